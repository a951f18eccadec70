// The ranking screen through the lobby against a loopback server: home -> Ranking -> a tab's rows
// around the player, the top ten, a row -> that player's profile; the castle band's name -> the
// player's own cloud record.
#include "content/ui/PanelHomeLayout.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/ui/PanelRank.h"
#include "game/ui/UserInfoPanel.h"
#include "tests/scenario/online/OnlineFixture.h"

using namespace legion;

namespace onlinetest {
namespace {

class RankScenario : public OnlineFixture {
  protected:
    // Other players on the board: ids, names, a public record, a single-mode value.
    void SeedPlayers() {
        for (int i = 0; i < 12; ++i) {
            std::string id = "OTHER" + std::to_string(i);
            ASSERT_TRUE(storage->CreatePlayer(id, std::nullopt, "seed" + std::to_string(i), 1));
            if (i % 2 == 0)
                storage->SetDisplayName(id, "Rival" + std::to_string(i), "rival" + std::to_string(i));
            storage->SubmitStatistic("Single_Publish", id, 100 - i);
            std::string record =
                R"({"userName":"Rival)" + std::to_string(i) + R"(","ladderStage":44,"userLv":7})";
            int64_t v = 0;
            storage->UpdatePlayerData(id, 0, {{"general_savedata", record}}, "Public", 1, 16, &v);
        }
    }
    std::vector<std::string> Names() {
        auto* rank = dynamic_cast<PanelRank*>(Home()->panelBase[kPanelRank].get());
        std::vector<std::string> out;
        engine::Transform* list = rank->listRect[size_t(rank->curTap)]->transform();
        for (int i = 0; i < list->childCount(); ++i) {
            out.push_back(engine::StripRichText(
                list->GetChild(i)->Find("Name")->gameObject()->GetComponent<engine::Text>()->text));
        }
        return out;
    }
};

TEST_F(RankScenario, HomeRankingTabsRowsAndProfiles) {
    SeedPlayers();
    NewDevice();
    SignIn("Jora", "password1", true);
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    FirstStart();
    SaveManager::instance->severData.ladderStage = 95;

    // Home -> Ranking: the single tab uploads 95 and lists the ten around the player.
    GameObject* rankBtn = Child(HomePanel(), "RankBtn");
    ASSERT_TRUE(rankBtn);
    Home()->UpdateBtnNetworl();
    ASSERT_TRUE(Tap(rankBtn));
    auto* rank = dynamic_cast<PanelRank*>(Home()->panelBase[kPanelRank].get());
    ASSERT_TRUE(rank && rank->gameObject()->activeSelf());
    ASSERT_TRUE(TickUntil([&] { return Names().size() == 10; }));
    auto names = Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Ysolde"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "OTHER5"), names.end());  // no display name: the id
    EXPECT_EQ(Record().chatLadder, 7);  // 100..96 and the earlier 95 stand above it

    // The top ten.
    ASSERT_TRUE(Tap(Child(rank->gameObject(), "Top0")));
    ASSERT_TRUE(TickUntil([&] { return !Names().empty() && Names()[0] == "Rival0"; }));
    EXPECT_EQ(Record().chatLadder, 7);

    // A row -> that player's profile from the public record.
    GameObject* first = rank->listRect[0]->transform()->GetChild(0)->gameObject();
    ASSERT_TRUE(Tap(first));
    UserInfoPanel* profile = rank->userInfoPanel.get();
    ASSERT_TRUE(TickUntil([&] { return profile->gameObject()->activeInHierarchy(); }));
    EXPECT_EQ(profile->userRank->text, "Single Mode : 3-3");
    EXPECT_EQ(engine::StripRichText(profile->userId->text), "Rival0");
    ASSERT_TRUE(Tap(Child(profile->gameObject(), "Window/BtnClose")));

    // The castle band's name -> the player's own cloud record (not the running one).
    SaveManager::instance->SaveServer(false);
    ASSERT_TRUE(TickUntil([&] { return !SaveManager::instance->isSaving; }));
    SaveManager::instance->severData.userName = "Changed Locally";
    ASSERT_TRUE(TickUntil([&] { return HomePanel()->activeInHierarchy(); }));
    CastleHPUpdater::instance->userInfoBtn->onClick.Invoke();
    ASSERT_TRUE(TickUntil([&] { return profile->gameObject()->activeInHierarchy(); }));
    EXPECT_EQ(engine::StripRichText(profile->userId->text), "Ysolde");
}

}  // namespace
}  // namespace onlinetest
