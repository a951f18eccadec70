// Combat text of the damage intake: the numbers, their colours and which are large.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/UIOverlayState.h"
#include "game/ui/UITextOverlayState.h"

using namespace legion;

namespace battletest {
namespace {

using engine::UiBuilder;

// Values copied out of one visible pool item, so a test can go on checking them whatever happens
// to the item later.
struct Shown {
    std::string text;
    engine::Color color;
    bool large;
};

// The hit test's victim and attacker with a pool of combat numbers on a canvas.
class CombatTextTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        UiBuilder canvas = UiBuilder::CreateCanvas("Overlay");
        GameObject* root = canvas.Child("Texts").go();
        root->SetActive(false);  // the template item is given before the pool wakes
        GameObject* item = UiBuilder::Of(root)
                               .Child("Text",
                                      [](UiBuilder& t) {
                                          t.Group();
                                          t.Child("Label", [](UiBuilder& l) { l.Label("", 20); });
                                          t.Child("Icon", [](UiBuilder& i) { i.Image(); });
                                      })
                               .go();
        texts = root->AddComponent<UIOverlayState>();
        texts->rootOverlayItem = item;
        root->SetActive(true);
        // With no speed and a detection range of 0.5 on bodies placed far apart, neither is
        // expected to walk up and strike. That matters because a hit landed by the battle itself
        // would add numbers and break the exact counts in the tests.
        victim = Body(PlayerCell(3, 0), {.detect = 0.5f, .speed = 0});
        attacker = Body(EnemyCell(3, 6), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        StartBattle();
        Step();  // items start hidden
    }
    // Walks the pool in list order and keeps the active items, so the indexes used by the tests
    // follow the order of the pool. Empty references are skipped.
    std::vector<Shown> ShownNow() const {
        std::vector<Shown> out;
        for (const auto& ref : texts->overlayItemList) {
            UITextOverlayState* it = ref.get();
            if (!it || !it->IsActive()) continue;
            // A label counts as large at exactly font size 30; the template is built with 20, so a
            // large number must have had its size raised.
            out.push_back({it->label->text, it->label->color, it->label->fontSize == 30});
        }
        return out;
    }
    UIOverlayState* texts = nullptr;
    GameObject* victim = nullptr;
    GameObject* attacker = nullptr;
};

TEST_F(CombatTextTest, CriticalBasicHitShowsBothNumbersLarge) {
    AttackInfo info(61.8f, 0, 0, 0, 2);  // 123.6 physical after the critical factor
    info.magicDamage = 20;               // 40
    info.srcUnit = State(attacker);
    State(victim)->GetDamage(info);
    // Read without a step after the hit: the numbers have to be up as soon as GetDamage returns.
    // 123.6 is shown as 124, so the text is rounded, not cut.
    auto shown = ShownNow();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "124");
    EXPECT_EQ(shown[0].color, texts->criticalColor);
    EXPECT_TRUE(shown[0].large);
    EXPECT_EQ(shown[1].text, "40");
    EXPECT_EQ(shown[1].color, texts->magicColor);
    EXPECT_TRUE(shown[1].large);
}

TEST_F(CombatTextTest, PlainHitAndSkillDamageColours) {
    AttackInfo info(12.4f, 0, 0, 0, 1);
    info.srcUnit = State(attacker);
    State(victim)->GetDamage(info);
    // Skill damage that is not critical shows its physical part in the magic colour.
    State(victim)->GetDamage(attacker, 10, 0, 0, 1, 0, 5);
    auto shown = ShownNow();
    // One text from the basic hit and two from the skill. The magic part of 0 in both hits gives
    // no text, otherwise the count would be higher.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "12");
    EXPECT_EQ(shown[0].color, texts->normalColor);
    EXPECT_FALSE(shown[0].large);
    EXPECT_EQ(shown[1].text, "10");
    EXPECT_EQ(shown[1].color, texts->magicColor);
    EXPECT_FALSE(shown[1].large);
    EXPECT_EQ(shown[2].text, "5");  // the constant part
    EXPECT_EQ(shown[2].color, texts->magicColor);
}

TEST_F(CombatTextTest, DodgeShowsTheWord) {
    Item(victim)->dodge = 60;
    // A draw of 0 is below the chance of 60, so the dodge is certain. The source is shared by all
    // rolls, hence the reset right after the hit.
    engine::Random::SetSource([] { return 0u; });
    AttackInfo info(10, 0, 0, 0, 1);
    State(victim)->GetDamage(info);
    engine::Random::ResetSource();
    auto shown = ShownNow();
    // The word stands in place of the number: the 10 damage leaves no second text.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Dodge");
    EXPECT_EQ(shown[0].color, texts->dodgeColor);
    EXPECT_FALSE(shown[0].large);
}

}  // namespace
}  // namespace battletest
