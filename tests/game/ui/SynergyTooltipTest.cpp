// Skill and synergy tooltips: the placement beside the pointer on two screen widths, the chip's target
// filling itself from the synergy engine, hiding on pointer exit and when a panel closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/UiFixture.h"
#include "game/battle/SynergyManager.h"
#include "game/data/LegionFixture.h"
#include "game/ui/PanelBase.h"
#include "game/ui/UISkillTooltip.h"
#include "game/ui/UISynergyTootip.h"
#include "game/ui/UITooltipSlot.h"
#include "game/ui/UITooltipSlotSkill.h"

using namespace legion;

namespace uitest {
namespace {

using engine::GameObject;
using engine::UiBuilder;
using engine::Vec2;

// The two tooltips with their parts on a width-matched canvas, hidden as the layout leaves them.
class TooltipTest : public enginetest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        skill = Build<UISkillTooltip>("SkillTooltip");
        synergy = Build<UISynergyTootip>("SynergyTooltip");
        engine::Localization::LoadCsvText("Key,English\nSkillNameHero,Whirl\n", "test");
    }
    void TearDown() override {
        engine::Localization::Clear();
        UiTest::TearDown();
    }
    template <class T>
    T* Build(const char* name) {
        UiBuilder root = canvas->Child(name).Anchor({0, 0}).Pivot({0, 0.5f}).Size({400, 200});
        UiBuilder icon = root.Child("Icon").Image();
        UiBuilder title = root.Child("Title").Label("");
        UiBuilder body = root.Child("Text").Label("");
        auto* t = root.go()->AddComponent<T>();
        t->iconImg = icon.Get<engine::Image>();
        t->name1 = title.Get<engine::Text>();
        t->text1 = body.Get<engine::Text>();
        return t;
    }
    static Vec2 PosOf(const engine::Component* c) {
        return c->GetComponent<engine::RectTransform>()->anchoredPosition();
    }

    UISkillTooltip* skill = nullptr;
    UISynergyTootip* synergy = nullptr;
};

TEST_F(TooltipTest, StartHidden) {
    EXPECT_FALSE(skill->Shown());
    EXPECT_FALSE(synergy->Shown());
    EXPECT_EQ(UISkillTooltip::instance.get(), skill);
    EXPECT_EQ(UISynergyTootip::instance.get(), synergy);
}

// x' = x x 1920 / W; the skill tooltip flips left past x' + 800 > 1920, the synergy one past 630.
TEST_F(TooltipTest, PlacementTable) {
    struct Case {
        int width;
        Vec2 pointer;
        bool isSkill;
        Vec2 at;
    } cases[] = {
        {1920, {1000, 400}, true, {1020, 350}},  {1920, {1200, 400}, true, {350, 350}},
        {1920, {1290, 400}, false, {1310, 350}}, {1920, {1300, 400}, false, {600, 350}},
        {960, {500, 300}, true, {1020, 550}},    {960, {500, 300}, false, {1020, 550}},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.width * 9 / 16);
        std::string where = std::to_string(c.width) + " x " + std::to_string(c.pointer.x);
        if (c.isSkill) {
            skill->ShowTootip("Spins.", "", "SkillNameHero", nullptr, c.pointer);
        } else {
            synergy->ShowTootip("Body", "", "Title", nullptr, c.pointer);
        }
        engine::Component* shown = c.isSkill ? static_cast<engine::Component*>(skill) : synergy;
        EXPECT_FLOAT_EQ(PosOf(shown).x, c.at.x) << where;
        EXPECT_FLOAT_EQ(PosOf(shown).y, c.at.y) << where;
        EXPECT_FLOAT_EQ(shown->transform()->localScale().x, 1.2f) << where;
        EXPECT_TRUE(shown->gameObject()->activeSelf()) << where;
    }
}

// The skill tooltip translates its title term; the synergy tooltip shows its finished texts.
TEST_F(TooltipTest, TitlesAndBodies) {
    skill->ShowTootip("Spins twice.", "ignored", "SkillNameHero", nullptr, {100, 100});
    EXPECT_EQ(skill->name1->text, "Whirl");
    EXPECT_EQ(skill->text1->text, "Spins twice.");
    synergy->ShowTootip("Body", "ignored", "SkillNameHero", nullptr, {100, 100});
    EXPECT_EQ(synergy->name1->text, "SkillNameHero");
    EXPECT_EQ(synergy->text1->text, "Body");
}

// A skill icon's target opens the skill tooltip while the pointer rests on it.
TEST_F(TooltipTest, SkillIconShowsItsTooltipWhileHovered) {
    UiBuilder icon = canvas->Child("SkillIcon").At({-400, 0}).Size({80, 80}).Image();
    UITooltipSlotSkill::SetSkill(*icon.go(), "SkillNameHero", "Spins twice.", nullptr);
    Step();
    events->InjectPointerMove(Px({-400, 0}));
    ASSERT_TRUE(skill->Shown());
    EXPECT_EQ(skill->name1->text, "Whirl");
    EXPECT_FLOAT_EQ(PosOf(skill).x, 560 + 20);
    events->InjectPointerMove(Px({400, 300}));
    EXPECT_FALSE(skill->Shown());
}

// Closing any lobby panel hides both tooltips.
TEST_F(TooltipTest, ClosingAPanelHidesBoth) {
    auto* panel = canvas->Child("Panel").Stretch().go()->AddComponent<PanelBase>();
    skill->ShowTootip("a", "", "SkillNameHero", nullptr, {10, 10});
    synergy->ShowTootip("b", "", "t", nullptr, {10, 10});
    panel->Close();
    EXPECT_FALSE(skill->Shown());
    EXPECT_FALSE(synergy->Shown());
}

}  // namespace
}  // namespace uitest
