// A player raises the castle's skill tree from the castle screen: the gold and the castle level, the saved
// tree after a quit, and the next battle's units carrying the raised effect.
#include <gtest/gtest.h>

#include <string>

#include "PlayFixture.h"
#include "engine/store/SaveStore.h"
#include "game/battle/CastleHumanObj.h"
#include "game/ui/PanelCastle.h"
#include "game/ui/PanelCastleSkill.h"

using namespace legion;

namespace playtest {
namespace {

class CastleTreePlayTest : public PlayFixture {};

TEST_F(CastleTreePlayTest, RaisingNodeZeroTwiceFromTheCastleScreen) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_EQ(Record().curCastle, "CastleHuman");
    ASSERT_TRUE(Tap(Child(HomePanel(), "CastleBtn")));
    auto* castle = dynamic_cast<PanelCastle*>(Home()->panelBase[kPanelCastleView].get());
    ASSERT_TRUE(castle && castle->gameObject()->activeInHierarchy());
    ASSERT_TRUE(Tap(castle->skillBtn->gameObject()));
    PanelCastleSkill* tree = castle->panelCastleSkill.get();
    ASSERT_TRUE(tree && tree->gameObject()->activeInHierarchy());

    const int gold = Record().gold;
    ASSERT_TRUE(Tap(tree->treeSlotDic.at(0).get()));
    ASSERT_TRUE(tree->infoBtn->gameObject()->activeInHierarchy());
    ASSERT_TRUE(Tap(tree->infoBtn->gameObject()));
    EXPECT_EQ(Record().gold, gold - 50);
    ASSERT_TRUE(Tap(tree->infoBtn->gameObject()));
    EXPECT_EQ(Record().gold, gold - 150);
    EXPECT_EQ(SaveManager::instance->castleLv[0], 3);
    EXPECT_EQ(tree->castleLv->text, "Lv. 3");

    // Closing shows the castle screen again with the new level on its skill button.
    ASSERT_TRUE(Tap(Child(tree->gameObject(), "BtnClose")));
    EXPECT_FALSE(tree->gameObject()->activeSelf());
    ASSERT_TRUE(castle->gameObject()->activeInHierarchy());
    EXPECT_EQ(castle->skillBtn->transform()->GetChild(2)->gameObject()->GetComponent<engine::Text>()->text,
              "Lv.3");
    ASSERT_TRUE(Tap(Child(castle->gameObject(), "BtnClose")));

    // Node 0 at level 2 of the shipped tree: potions heal 25% + 10% of max hit points.
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    int bodies = 0;
    for (GameObject* body : GameObject::FindGameObjectsWithTag("PlayerHero")) {
        auto* human = body->GetComponent<CastleHumanObj>();
        ASSERT_NE(human, nullptr) << body->name;
        EXPECT_FLOAT_EQ(human->holypotionRatoi, 0.35f);
        ++bodies;
    }
    EXPECT_GT(bodies, 0);
    Shutdown();

    engine::SaveStore store;
    ASSERT_TRUE(store.Open(Path("save.db")));
    EXPECT_EQ(store.LoadString("esJsonList_castleSkillTreeHuman"),
              R"({"target":[2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
}

}  // namespace
}  // namespace playtest
