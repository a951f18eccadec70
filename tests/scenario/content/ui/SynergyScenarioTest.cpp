// Tribe synergies as a player meets them: two heroes of one tribe placed from the roster announce their
// synergy once, the home screen's synergy list shows the tribe with its tier, a tribe chip shows its
// tooltip under the pointer, and the battle's bodies fight with the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/SynergyManager.h"
#include "game/ui/PanelSynergy.h"
#include "game/ui/UIMessage.h"
#include "game/ui/UISynergyTootip.h"
#include "game/ui/UITooltipSlot.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace playtest {
namespace {

constexpr const char* kBright = "<color=#ffffffff>";

class SynergyScenarioTest : public PlayFixture {
  protected:
    // Two kinds the player does not own yet that share the Human tribe and no other.
    std::vector<std::string> HumanPair() const {
        const std::vector<std::vector<std::string>> pairs = {{"UnitHumanArcher", "UnitHumanMage"},
                                                             {"UnitHumanShieldman", "UnitHumanPriest"},
                                                             {"UnitHumanSpearman", "UnitHumanBishop"}};
        LegionManager* legion = LegionManager::instance;
        for (const auto& p : pairs) {
            if (!legion->GetHeroInfoFromUnitKey(p[0]) && !legion->GetHeroInfoFromUnitKey(p[1])) return p;
        }
        return {};
    }
    std::vector<std::string> SynergyToasts() const {
        std::vector<std::string> out;
        for (const auto& slot : UIMessage::instance->msgList) {
            if (slot.rootObj && slot.rootObj->activeSelf() &&
                slot.label->text.find("Synergy") != std::string::npos)
                out.push_back(slot.label->text);
        }
        return out;
    }
    static engine::Vec2 Centre(GameObject* go) {
        engine::Canvas::ForceUpdateCanvases();  // the chips' row lays them out
        engine::Rect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(SynergyScenarioTest, TwoHeroesOfOneTribeMakeItsSynergy) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    LegionManager* legion = LegionManager::instance;
    std::vector<std::string> kinds = HumanPair();
    ASSERT_EQ(kinds.size(), 2u);
    // Granted as a purchase would; the player places them.
    std::vector<int> keys;
    for (const auto& k : kinds) keys.push_back(legion->AddUnit(k));

    ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
    auto* roster = dynamic_cast<PanelHero*>(Home()->panelBase[kPanelHeroRoster].get());
    ASSERT_NE(roster, nullptr);
    for (int key : keys) {
        ASSERT_TRUE(Tap(roster->heroDic.Find(key)->get()));
        ASSERT_EQ(roster->curHeroIdx, key);
        ASSERT_TRUE(Tap(roster->btnInsert->gameObject()));
        ASSERT_TRUE(legion->IsHeroRocated(key));
    }
    EXPECT_EQ(SynergyToasts(), std::vector<std::string>{"Synergy activated: Human"});

    // The selected hero's Human chip explains the synergy while the pointer rests on it.
    GameObject* chip = nullptr;
    for (engine::Transform* t : roster->synergyPanel->transform()->children()) {
        auto* slot = t->gameObject()->GetComponent<UITooltipSlot>();
        if (slot && slot->tribe == TRIBE::Human) chip = t->gameObject();
    }
    ASSERT_NE(chip, nullptr);
    engine::EventSystem::current->InjectPointerMove(Centre(chip));
    Run(1);
    UISynergyTootip* tooltip = UISynergyTootip::instance;
    ASSERT_TRUE(tooltip && tooltip->Shown());
    EXPECT_EQ(tooltip->name1->text.rfind("Human(", 0), 0u) << tooltip->name1->text;
    EXPECT_NE(tooltip->name1->text.find(std::string(kBright) + "2"), std::string::npos)
        << tooltip->name1->text;
    EXPECT_FALSE(tooltip->text1->text.empty());
    ASSERT_TRUE(Tap(Child(roster->gameObject(), "BtnClose")));
    EXPECT_FALSE(tooltip->Shown()) << "closing the panel hides the tooltip";

    // The home screen's list: the Human row with its count and the reached tier bright.
    ASSERT_TRUE(Tap(Child(HomePanel(), "SynergyHome/SynergyBtn")));
    auto* list = Child(HomePanel(), "SynergyHome/PanelSynergy")->GetComponent<PanelSynergy>();
    ASSERT_TRUE(list->gameObject()->activeInHierarchy());
    GameObject* row = nullptr;
    int shown = 0;
    for (engine::Transform* t : list->synergyPanelOut->transform()->children()) {
        if (!t->gameObject()->activeSelf()) continue;
        ++shown;
        if (t->gameObject()->GetComponent<UITooltipSlot>()->tribe == TRIBE::Human) row = t->gameObject();
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Child(row, "CountFrame/Count")->GetComponent<engine::Text>()->text, "2");
    std::string title = Child(row, "Title")->GetComponent<engine::Text>()->text;
    EXPECT_NE(title.find(std::string(kBright) + "2"), std::string::npos) << title;
    EXPECT_EQ(shown, 5);  // Human and the two kinds' other four tribes

    // In battle the placed bodies carry the Human value.
    ASSERT_TRUE(Tap(Child(list->gameObject(), "BtnClose")));
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    const SynergyManager* synergy = SynergyManager::instance;
    float value = synergy->ValueOf(SynergyType::SynergyHuman);
    EXPECT_GT(value, 0);
    int bodies = 0;
    for (GameObject* body : GameObject::FindGameObjectsWithTag("PlayerHero")) {
        auto* abil = body->GetComponent<HeroAbillity>();
        if (!abil || (abil->unitKeyString != kinds[0] && abil->unitKeyString != kinds[1])) continue;
        ++bodies;
        EXPECT_FLOAT_EQ(body->GetComponent<HeroSynergy>()->listTribeFinal[ToInt(TRIBE::Human)], value);
    }
    EXPECT_GT(bodies, 0);
}

}  // namespace
}  // namespace playtest
