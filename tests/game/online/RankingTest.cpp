// The ladder client, the ranking screen and the profile against the scripted backend: submits and
// their gate, rows and their value forms, the chat rank, other players' names, profile records.
#include "engine/services/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/online/PlayFabLadder.h"
#include "game/online/PlayFabLogin.h"
#include "game/ui/PanelRank.h"
#include "game/ui/UserInfoPanel.h"
#include "tests/game/online/CloudFixture.h"

using namespace legion;

namespace cloudtest {
namespace {

// A ranking screen with three tabs of lists and a row template, the ladder and the profile panel.
class Ranking : public CloudFixture {
  protected:
    // Nobody is signed in here; tests that need a login call SignIn themselves, which lets the
    // others check what a guest may send.
    void SetUp() override {
        CloudFixture::SetUp();
        save->LoadGuestData();
        login = GameObject::Create("PlayFabLogin")->AddComponent<PlayFabLogin>();
        ladder = GameObject::Create("PlayFabLadder")->AddComponent<PlayFabLadder>();
        rank = GameObject::Create("PanelRank")->AddComponent<PanelRank>();
        ladder->rankPanel = rank;
        for (int k = 0; k < 3; ++k) {
            rank->scrollRect.emplace_back(GameObject::Create("Scroll"));
            rank->listRect.emplace_back(GameObject::Create("List"));
        }
        GameObject* row = GameObject::Create("RankSlot");
        // The order of the children matters, because Rows reads them by index: 0 is the rank, 2
        // the name and 4 the value. Badge, at 1, gets no Text.
        for (const char* n : {"Rank", "Badge", "Name", "Note", "Value"}) {
            GameObject* c = GameObject::Create(n);
            c->transform()->SetParent(row->transform());
            if (std::string(n) != "Badge") c->AddComponent<engine::Text>();
        }
        row->AddComponent<engine::Image>();
        row->AddComponent<engine::Button>();
        row->SetActive(false);
        rank->rankSlot = row;
        // Two separate sprite objects, so the player's own row can be told from the others by
        // comparing pointers.
        rank->mySprite = std::make_shared<engine::Sprite>();
        rank->otherSprite = std::make_shared<engine::Sprite>();
        profile = GameObject::Create("UserInfoPanel")->AddComponent<UserInfoPanel>();
        profile->userId = GameObject::Create("Name")->AddComponent<engine::Text>();
        profile->userRank = GameObject::Create("Single")->AddComponent<engine::Text>();
        profile->castleLv = GameObject::Create("CastleLv")->AddComponent<engine::Text>();
        rank->userInfoPanel = profile;
    }
    // Reads one column of a tab's list from top to bottom. The child must carry a Text, so index
    // 1, the badge, can't be asked for.
    std::vector<std::string> Rows(int tab, int child) {
        std::vector<std::string> out;
        engine::Transform* list = rank->listRect[size_t(tab)]->transform();
        for (int i = 0; i < list->childCount(); ++i) {
            out.push_back(
                list->GetChild(i)->GetChild(child)->gameObject()->GetComponent<engine::Text>()->text);
        }
        return out;
    }
    // Builds a leaderboard answer from id, display name, position and value. Positions count from
    // 0, while the screen shows them from 1.
    api::LeaderboardReply Board(
        std::vector<std::tuple<std::string, std::optional<std::string>, int, int>> rows) {
        api::LeaderboardReply r;
        for (auto& [id, name, pos, value] : rows) r.entries.push_back({id, name, pos, value});
        return r;
    }
    PlayFabLogin* login = nullptr;
    PlayFabLadder* ladder = nullptr;
    PanelRank* rank = nullptr;
    UserInfoPanel* profile = nullptr;
};

TEST_F(Ranking, SignedOutSubmitsNothingAndTheTopReadIsRefusedByTheBackend) {
    // Opening the screen signed out sends nothing, yet the top-ten read is sent without a login
    // and left to the backend to refuse. The refusal is logged and the list stays empty.
    rank->Open();
    EXPECT_TRUE(backend->calls().empty());
    rank->DisplayTopRankSingle();
    ASSERT_EQ(backend->Count(api::kGetLeaderboard), 1u);
    backend->Fail(0, api::err::kNotAuthenticated);
    Step();
    EXPECT_TRUE(Logged("Something went wrong with your API call"));
    EXPECT_TRUE(Rows(0, 0).empty());
}

TEST_F(Ranking, ChoosingATabUploadsTheOwnValueAndShowsTheTenAroundThePlayer) {
    SignIn("ME");
    save->severData.ladderStage = 41;
    // Tab 0 is the single-player ladder: choosing it submits ladderStage as it stands, 41, and the
    // list of players around the own id is asked for as well.
    rank->Click_Tap(0);
    ASSERT_EQ(backend->Count(api::kUpdateStatistics), 1u);
    auto sent = backend->Request<api::UpdateStatisticsRequest>(0);
    EXPECT_EQ(sent->statistics[0].name, "Single_Publish");
    EXPECT_EQ(sent->statistics[0].value, 41);
    backend->Reply(0, api::EmptyReply{});
    Step();
    ASSERT_EQ(backend->Count(api::kGetLeaderboardAround), 1u);
    EXPECT_EQ(backend->Request<api::GetLeaderboardAroundRequest>(1)->playerId, "ME");
    backend->Reply(1, Board({{"A", std::string("Ann"), 3, 0},
                             {"B", std::nullopt, 4, 20},
                             {"ME", std::string("<color=#FF0000>Me</color>"), 5, 21},
                             {"C", std::string("Cy"), 6, 41}}));
    Step();
    EXPECT_EQ(Rows(0, 0), (std::vector<std::string>{"4", "5", "6", "7"}));
    // A stage value is split into chapters of 21 stages, both parts shown from 1: value / 21 + 1,
    // then value % 21 + 1. So 20 is still "1-21", 21 opens "2-1", and 41 gives "2-21".
    EXPECT_EQ(Rows(0, 4), (std::vector<std::string>{"1-1", "1-21", "2-1", "2-21"}));
    EXPECT_EQ(engine::StripRichText(Rows(0, 2)[1]), "B");                          // no display name: the id
    EXPECT_EQ(engine::StripRichText(Rows(0, 2)[2]), "<color=#FF0000>Me</color>");  // shown literally
    // The player's own entry is at position 5, so the rank kept for the chat prefix is 6, the same
    // number as in the row.
    EXPECT_EQ(save->severData.chatLadder, 6);
    engine::Transform* mine = rank->listRect[0]->transform()->GetChild(2);
    EXPECT_EQ(mine->gameObject()->GetComponent<engine::Image>()->sprite, rank->mySprite);

    // A top-ten list draws the rows but keeps the chat rank.
    rank->DisplayTopRankSingle();
    // The own entry now stands at position 0, which would make the chat rank 1 if this list
    // counted; the 6 below shows that it doesn't. The single row also shows that the four old ones
    // were cleared. 99 is 4 * 21 + 15, hence "5-16".
    backend->Reply(*backend->Last(api::kGetLeaderboard), Board({{"ME", std::nullopt, 0, 99}}));
    Step();
    EXPECT_EQ(Rows(0, 4), std::vector<std::string>{"5-16"});
    EXPECT_EQ(save->severData.chatLadder, 6);
}

TEST_F(Ranking, PvpValuesGoUpOnlyWhenTheVersionsMatch) {
    SignIn("ME");
    save->severData.pvpRankPoint2 = 250;
    // A server version that differs from the app's holds back the PvP submit. Once they are equal,
    // the same tap sends pvpRankPoint2 under the statistic "PvP_Mode_2".
    login->curServerVersion = "0.0.1-old";
    rank->Click_Tap(2);
    EXPECT_EQ(backend->Count(api::kUpdateStatistics), 0u);
    login->curServerVersion = engine::Device::AppVersion();
    rank->Click_Tap(2);
    ASSERT_EQ(backend->Count(api::kUpdateStatistics), 1u);
    // The index runs over all calls, so the update being at 0 also shows that the tap with the
    // wrong version sent nothing.
    EXPECT_EQ(backend->Request<api::UpdateStatisticsRequest>(0)->statistics[0].name, "PvP_Mode_2");
    // The top-ten button still fills the list.
    rank->DisplayTopRankPvp();
    backend->Reply(*backend->Last(api::kGetLeaderboard), Board({{"X", std::string("Xi"), 0, 250}}));
    Step();
    // PvP values are shown as plain numbers, not in the chapter and stage form of the
    // single-player list.
    EXPECT_EQ(Rows(2, 4), std::vector<std::string>{"250"});
}

TEST_F(Ranking, TitleDataSetsTheServerVersion) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> data;
        bool fail;
        std::string expected;
    } cases[] = {{"present", {{"CurrentVersion", "1.4"}}, false, "1.4"},
                 {"absent", {{"Other", "x"}}, false, ""},
                 {"failed", {}, true, ""}};
    login->ClientGetTitleData();  // a guest sends nothing
    EXPECT_TRUE(backend->calls().empty());
    SignIn("ME");
    for (const auto& c : cases) {
        // Set to a known old value, so the cases with a missing key or a failed query show that
        // the version is overwritten and not left as it was.
        login->curServerVersion = "stale";
        login->ClientGetTitleData();
        size_t i = *backend->Last(api::kGetTitleData);
        c.fail ? backend->Fail(i, "Internal") : backend->Reply(i, api::TitleDataReply{c.data});
        Step();
        EXPECT_EQ(login->curServerVersion, c.expected) << c.what;
    }
}

TEST_F(Ranking, ARowOpensThatPlayersProfile) {
    SignIn("ME");
    rank->DisplayLeaderboard({{"ZED", std::string("Zed"), 0, 44}}, false);
    // The list is filled directly, without a request, and the click on its row must then read the
    // record of that row's player and not of the one signed in.
    auto* button = rank->listRect[0]->transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>();
    button->onClick.Invoke();
    size_t read = *backend->Last(api::kGetUserData);
    EXPECT_EQ(backend->Request<api::GetUserDataRequest>(read)->playerId, "ZED");
    api::UserDataReply reply;
    // castleLvArray is a JSON text inside the JSON record, hence the escaped quotes. CastleOrc
    // takes the second level, 5, and ladderStage 44 is 2 * 21 + 2, shown as "3-3".
    reply.data.push_back(
        {"general_savedata",
         R"({"userName":"<b>Zed</b>","ladderStage":44,"curCastle":"CastleOrc","castleLvArray":"{\"target\":[1,5]}"})",
         "", "Public"});
    backend->Reply(read, reply);
    Step();
    EXPECT_TRUE(profile->gameObject()->activeSelf());
    EXPECT_EQ(profile->userRank->text, "Single Mode : 3-3");
    EXPECT_EQ(engine::StripRichText(profile->userId->text), "<b>Zed</b>");
    EXPECT_EQ(profile->castleLv->text, "Lv. 5");
}

TEST_F(Ranking, ProfileRecordsAreOutsideInput) {
    struct Case {
        const char* what;
        std::string castleLvArray, curCastle;
        std::string expected;
    } cases[] = {
        {"level of the castle's race", R"({"target":[2,3,4,5]})", "CastleUndead", "Lv. 5"},
        {"list too short for the castle", R"({"target":[2]})", "CastleElf", ""},
        {"unreadable list", "not json", "CastleHuman", ""},
        {"no list", "", "CastleHuman", ""},
    };
    for (const auto& c : cases) {
        SaveManager::ServerSaveData d;
        d.castleLvArray = c.castleLvArray;
        d.curCastle = c.curCastle;
        // Heroes of an unknown unit get no card; keys without a hero are skipped.
        d.curHeroStruct = R"({"target":[{"unitKey":"NoSuchUnit","heroKeyNum":1}]})";
        d.unitRocatelistValue0 = R"({"target":[1,2]})";
        // The record is set directly, past the read, so the panel is tested on the data alone.
        profile->curData = d;
        profile->OpenPanel();
        // The first case leaves "Lv. 5" on the label, so the empty results after it also show that
        // opening the panel clears what the previous record wrote.
        EXPECT_EQ(profile->castleLv->text, c.expected) << c.what;
    }
    profile->curData.reset();
    profile->OpenPanel();  // opens empty
    EXPECT_EQ(profile->userId->text, "");
}

}  // namespace
}  // namespace cloudtest
