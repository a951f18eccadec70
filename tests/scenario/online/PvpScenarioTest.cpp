// PvP through the lobby against a loopback server holding players made by plain API clients: home ->
// PvP -> start -> the PvP main screen -> refresh -> battle -> result -> claim -> exit; the ticket's
// return, the refresh race, the lobby's fallback and gate, and a headless PvP battle.
#include <cstdio>
#include <optional>

#include "content/play/HeadlessPlayer.h"
#include "content/ui/PanelPvpLayout.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/data/SaveListJson.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/RewardManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/PopupBonusPanel.h"
#include "game/ui/PvpModePanel.h"
#include "server/core/PracticeOpponents.h"
#include "server/http/BlockingClient.h"
#include "tests/scenario/online/OnlineFixture.h"

using namespace legion;

namespace onlinetest {
namespace {

class PvpScenario : public OnlineFixture {
  protected:
    // A player made as any client would: account, login, name, public record, PvP value.
    // Without points the player stays off the PvP board.
    std::string MakePlayer(const std::string& name, std::optional<int> points, const std::string& record) {
        legion::server::BlockingClient c("127.0.0.1", server->port());
        api::SignInReply code;
        EXPECT_TRUE(api::Decode(
            c.Post(api::kSignIn, api::Encode(api::SignInRequest{name, "password1", true})).body, code));
        api::LoginReply login;
        EXPECT_TRUE(api::Decode(c.Post(api::kLoginWithAuthCode, api::Encode(api::LoginWithAuthCodeRequest{
                                                                    "legion", code.authCode, true}))
                                    .body,
                                login));
        const std::string& t = login.sessionTicket;
        EXPECT_EQ(c.Post(api::kUpdateDisplayName, api::Encode(api::UpdateDisplayNameRequest{name}), t).status,
                  200);
        api::UpdateUserDataRequest update;
        update.data = {{"general_savedata", record}};
        update.permission = "Public";
        EXPECT_EQ(c.Post(api::kUpdateUserData, api::Encode(update), t).status, 200);
        if (points) {
            api::UpdateStatisticsRequest stats;
            stats.statistics = {{"PvP_Mode_2", *points}};
            EXPECT_EQ(c.Post(api::kUpdateStatistics, api::Encode(stats), t).status, 200);
        }
        return login.playerId;
    }
    // A legion of three shipped kinds in formation 0 on the given castle.
    static std::string Legion(const std::string& name, const std::string& castle = "CastleOrc",
                              int points = 40) {
        SaveManager::ServerSaveData d;
        d.userName = name;
        d.curCastle = castle;
        d.pvpRankPoint2 = points;
        std::vector<HeroSaveStruct> heroes = {{"UnitOrcGrunt", 2, 0, 1, 0, -1, -1, -1, ""},
                                              {"UnitHumanArcher", 2, 1, 1, 0, -1, -1, -1, ""},
                                              {"UnitUndeadGhoul", 2, 2, 1, 0, -1, -1, -1, ""}};
        d.curHeroStruct = savejson::ListJson(heroes);
        d.unitRocatelistKey0 = savejson::ListJson(std::vector<int>{227, 277, 212});
        d.unitRocatelistValue0 = savejson::ListJson(std::vector<int>{0, 1, 2});
        return engine::json::Write(d);
    }
    // One level-1 squad on the human castle: a legion a new player beats.
    static std::string WeakLegion(const std::string& name) {
        SaveManager::ServerSaveData d;
        d.userName = name;
        d.curCastle = "CastleHuman";
        std::vector<HeroSaveStruct> heroes = {{"UnitOrcGrunt", 1, 0, 1, 0, -1, -1, -1, ""}};
        d.curHeroStruct = savejson::ListJson(heroes);
        d.unitRocatelistKey0 = savejson::ListJson(std::vector<int>{227});
        d.unitRocatelistValue0 = savejson::ListJson(std::vector<int>{0});
        return engine::json::Write(d);
    }
    void EnterGame(const std::string& name) {
        NewDevice();
        SignIn(name, "password1", true);
        ASSERT_TRUE(TickUntil([&] { return InGame(); }));
        FirstStart();
        me = PlayFabSaveData::instance->myPlayFabeId;
    }
    PvpModePanel* Pvp() { return dynamic_cast<PvpModePanel*>(Home()->panelBase[kPanelPvp].get()); }
    GameObject* Main() { return Home()->panelBase[kPanelPvPMain]->gameObject(); }
    static bool On(engine::Selectable* s) { return s && s->IsInteractable(); }
    void OpenLobby() {
        Home()->UpdateBtnNetworl();
        ASSERT_TRUE(Tap(Child(HomePanel(), "PvpBtn")));
        ASSERT_TRUE(Pvp()->gameObject()->activeInHierarchy());
    }
    void Start() {
        ASSERT_TRUE(TickUntil([&] { return On(Pvp()->btn.get()); }));
        ASSERT_TRUE(Tap(Pvp()->btn->gameObject()));
        ASSERT_TRUE(Main()->activeInHierarchy());
    }
    void Exit() {
        ASSERT_TRUE(Tap(Child(Main(), "ExitBtn")));
        ASSERT_TRUE(Tap(Child(Pvp()->pvpExitPanel.get(), "Window/ConfirmBtn")));
        EXPECT_TRUE(HomePanel()->activeInHierarchy());
        EXPECT_FALSE(ZRGameManager::instance->isPvPMode);
    }
    bool Loaded() { return On(Pvp()->battleBtn.get()); }
    int StatisticOf(const std::string& id) {
        for (const auto& e : storage->LeaderboardAround("PvP_Mode_2", id, 1))
            if (e.playerId == id) return e.value;
        return -1;
    }
    std::string PlayHeadless(const std::string& name);
    std::string me;
};

TEST_F(PvpScenario, StartRefreshBattleClaimAndExit) {
    std::vector<std::string> rivals = {MakePlayer("Ardent", 60, Legion("Ardent")),
                                       MakePlayer("Brisk", 30, Legion("Brisk", "CastleElf")),
                                       MakePlayer("Cinder", 10, Legion("Cinder", "CastleHuman"))};
    EnterGame("Pia");
    PlaceHeroes();

    // The lobby lists the others once each, never the player.
    OpenLobby();
    PanelRank* list = Pvp()->panelRank.get();
    ASSERT_TRUE(TickUntil([&] { return On(Pvp()->btn.get()); }));
    ASSERT_EQ(list->userPvpIdList.size(), 3u);
    EXPECT_EQ(std::count(list->userPvpIdList.begin(), list->userPvpIdList.end(), me), 0);
    for (const auto& r : rivals)
        EXPECT_EQ(std::count(list->userPvpIdList.begin(), list->userPvpIdList.end(), r), 1);
    EXPECT_EQ(Pvp()->rewardText->text, "x" + std::to_string(Record().arenaScroll));

    // Start: a ticket, the PvP main screen, an opponent once loaded.
    const int tickets = Record().arenaScroll;
    Start();
    EXPECT_EQ(Record().arenaScroll, tickets - 1);
    ASSERT_TRUE(TickUntil([&] { return Loaded(); }));
    std::string first = PvPEnemyDataManager::instance->curEnemyId;
    EXPECT_NE(std::find(rivals.begin(), rivals.end(), first), rivals.end());
    EXPECT_EQ(engine::StripRichText(Pvp()->enemyNameInfo->text),
              PvPEnemyDataManager::instance->curData.userName);
    EXPECT_EQ(Pvp()->enemyImage->transform()->childCount(), 1);

    // One refresh: another opponent, then the button is spent.
    ASSERT_TRUE(Tap(Pvp()->releshBtn->gameObject()));
    EXPECT_FALSE(On(Pvp()->releshBtn.get()));
    EXPECT_EQ(Pvp()->refleshCountText->text, "x0");
    ASSERT_TRUE(TickUntil([&] { return Loaded(); }));
    EXPECT_NE(PvPEnemyDataManager::instance->curEnemyId, first);
    const int idx = list->curUserIdx;
    EXPECT_EQ(Pvp()->ScoredUserIdx(), idx);

    // The battle, its result scored with that position, the claim.
    const int points = Record().pvpRankPoint2, ruby = Record().ruby;
    ASSERT_TRUE(Tap(Pvp()->battleBtn->gameObject()));
    EXPECT_EQ(Pvp()->enemyName->text, Pvp()->enemyNameInfo->text);
    EXPECT_EQ(BattleStageLabel(), "<hidden>") << "a PvP battle has no stage to show";
    ZRGameManager* flow = ZRGameManager::instance;
    ASSERT_TRUE(TickUntil(
        [&] {
            return flow->panelPlayerWinPvp->activeInHierarchy() ||
                   flow->panelPlayerLosePvp->activeInHierarchy();
        },
        120));
    bool win = flow->panelPlayerWinPvp->activeInHierarchy();
    int expected = win ? points + 1 - idx + 15 : std::max(0, points - idx - 3);
    EXPECT_EQ(Record().pvpRankPoint2, expected);
    EXPECT_EQ(RewardManager::instance->rankPoint, win ? 16 - idx : -(idx + 3));
    GameObject* panel = win ? flow->panelPlayerWinPvp.get() : flow->panelPlayerLosePvp.get();
    // A first win reaches tier 1: its popup comes first.
    EXPECT_EQ(Pvp()->rewardRankPanel->activeInHierarchy(), win);
    if (win) {
        ASSERT_TRUE(Tap(Child(Pvp()->rewardRankPanel.get(), "Window/OkBtn")));
    }
    ASSERT_TRUE(Tap(Child(panel, "Window/ContinueBtn")));
    EXPECT_GE(Record().ruby, ruby + (win ? 30 : 10));
    ASSERT_TRUE(TickUntil([&] { return StatisticOf(me) == expected; })) << StatisticOf(me) << " " << expected;
    // The claim leaves PvP: home, single mode, the ticket spent (a new tier pays one back).
    EXPECT_TRUE(HomePanel()->activeInHierarchy());
    EXPECT_FALSE(ZRGameManager::instance->isPvPMode);
    EXPECT_EQ(Record().arenaScroll, tickets - 1 + (Record().pvpTopRankPoint > 0 ? 1 : 0));
}

// The name of the badge under a holder: its first child, a copy of the tier's template.
std::string BadgeOf(GameObject* holder) {
    if (!holder || holder->transform()->childCount() == 0) return "none";
    return holder->transform()->GetChild(0)->gameObject()->name;
}

TEST_F(PvpScenario, AWinIntoANewTierShowsItsRewardPopupAndTheBadges) {
    struct Case {
        const char* what;
        int pointsBefore, topBefore;
        int tier, ruby, gem, chest;
        const char* rankLine;
    };
    const Case cases[] = {
        {"the first win", 0, 0, 1, 220, 12, 0, "You reached Rank 1!"},
        {"into the tiers that pay a chest", 1590, 15, 17, 500, 30, 1, "You reached Rank 17!"},
    };
    MakePlayer("Sprout", 20, WeakLegion("Sprout"));
    EnterGame("Vale");
    PlaceHeroes();
    CastleHPUpdater* hud = CastleHPUpdater::instance;
    EXPECT_EQ(BadgeOf(hud->pvpImageMain.get()), "PvpBadge0");
    ZRGameManager* flow = ZRGameManager::instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveManager::ServerSaveData& r = SaveManager::instance->severData;
        r.pvpRankPoint2 = c.pointsBefore;
        r.pvpTopRankPoint = c.topBefore;
        r.winContiPoint = 0;
        const int ruby = Record().ruby, gem = Record().gem, chest = Record().weaponChest;
        OpenLobby();
        Start();
        ASSERT_TRUE(TickUntil([&] { return Loaded(); }));
        ASSERT_TRUE(Tap(Pvp()->battleBtn->gameObject()));
        ASSERT_TRUE(TickUntil(
            [&] {
                return flow->panelPlayerWinPvp->activeInHierarchy() ||
                       flow->panelPlayerLosePvp->activeInHierarchy();
            },
            120));
        ASSERT_TRUE(flow->panelPlayerWinPvp->activeInHierarchy());
        EXPECT_EQ(PvPEnemyDataManager::TierOf(Record().pvpRankPoint2), c.tier);

        // The popup: the tier's line, badge and counts, paid into the record once.
        GameObject* shown = Pvp()->rewardRankPanel.get();
        ASSERT_TRUE(shown && shown->activeInHierarchy());
        auto* popup = shown->GetComponent<PopupBonusPanel>();
        EXPECT_EQ(popup->rankDesc->text, c.rankLine);
        EXPECT_EQ(BadgeOf(popup->pvpImage.get()), "PvpBadge" + std::to_string(c.tier));
        EXPECT_EQ(popup->pvpImage->transform()->childCount(), 1);
        EXPECT_EQ(popup->gemText->text, "x" + std::to_string(c.ruby));
        EXPECT_EQ(popup->diamondText->text, "x" + std::to_string(c.gem));
        EXPECT_EQ(popup->chestText->text, "x" + std::to_string(c.chest));
        EXPECT_EQ(popup->ticketText->text, "x1");
        EXPECT_EQ(Record().ruby - ruby, c.ruby);
        EXPECT_EQ(Record().gem - gem, c.gem);
        EXPECT_EQ(Record().weaponChest - chest, c.chest);
        EXPECT_EQ(Record().pvpTopRankPoint, c.tier);
        ASSERT_TRUE(Tap(Child(shown, "Window/OkBtn")));
        EXPECT_FALSE(shown->activeInHierarchy());

        // The claim goes home; every screen's badge is the new tier's.
        ASSERT_TRUE(Tap(Child(flow->panelPlayerWinPvp.get(), "Window/ContinueBtn")));
        EXPECT_TRUE(HomePanel()->activeInHierarchy());
        Run(2);
        for (GameObject* anchor : {hud->pvpImagePlay.get(), hud->pvpImageMain.get(), hud->pvpImageArena.get(),
                                   hud->pvpImagePvp.get()}) {
            ASSERT_NE(anchor, nullptr);
            EXPECT_EQ(BadgeOf(anchor), "PvpBadge" + std::to_string(c.tier))
                << anchor->transform()->parent()->gameObject()->name;
            EXPECT_EQ(anchor->transform()->childCount(), 1);
        }
    }
}

TEST_F(PvpScenario, TheTicketComesBackOnceWhenNoOpponentOfTheStartLoaded) {
    SaveManager::ServerSaveData empty;
    empty.userName = "Hollow";
    MakePlayer("Nowhere", 20, Legion("Nowhere", "CastleOfNowhere"));
    MakePlayer("Hollow", 30, engine::json::Write(empty));
    EnterGame("Quill");
    const int tickets = Record().arenaScroll;

    // Only unusable opponents: each is tried once, then the ticket returns and the lobby goes home.
    OpenLobby();
    Start();
    ASSERT_TRUE(TickUntil([&] { return HomePanel()->activeInHierarchy(); }));
    EXPECT_EQ(Record().arenaScroll, tickets);
    EXPECT_FALSE(ZRGameManager::instance->isPvPMode);
    EXPECT_TRUE(PvPEnemyDataManager::instance->curEnemyId.empty());

    // The player leaves before the slow answer: the ticket returns; the late answer loads nothing.
    std::string good = MakePlayer("Steady", 40, Legion("Steady"));
    server->faults().Parse("/v1/data/get=delay:1500");
    OpenLobby();
    Start();
    Exit();
    EXPECT_EQ(Record().arenaScroll, tickets);
    Run(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    Run(30);
    EXPECT_NE(PvPEnemyDataManager::instance->curEnemyId, good);
    server->faults().ClearAll();

    // Once an opponent loaded, leaving keeps the ticket spent.
    OpenLobby();
    Start();
    ASSERT_TRUE(TickUntil([&] { return Loaded(); }));
    Exit();
    EXPECT_EQ(Record().arenaScroll, tickets - 1);
}

TEST_F(PvpScenario, OnlyTheLatestPickLoadsAndNoLoadAfterTheBattleStarts) {
    for (const char* n : {"Alder", "Birch", "Cedar", "Dogwood"}) MakePlayer(n, 30, Legion(n));
    EnterGame("Rook");
    PlaceHeroes();
    OpenLobby();

    // The first pick's answer is slow; the refresh's answer comes first and is the one fielded.
    server->faults().Parse("/v1/data/get=delay:1200");
    Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the first read has reached the server
    server->faults().ClearAll();
    ASSERT_TRUE(Tap(Pvp()->releshBtn->gameObject()));
    ASSERT_TRUE(TickUntil([&] { return Loaded(); }));
    std::string second = PvPEnemyDataManager::instance->curEnemyId;
    int secondIdx = Pvp()->panelRank->curUserIdx;
    std::this_thread::sleep_for(std::chrono::milliseconds(1400));
    Run(30);
    EXPECT_EQ(PvPEnemyDataManager::instance->curEnemyId, second);
    EXPECT_EQ(Pvp()->ScoredUserIdx(), secondIdx);

    // A battle cannot start while a pick is on its way (no refresh is left here: a new start).
    Exit();
    OpenLobby();
    Start();
    ASSERT_TRUE(TickUntil([&] { return Loaded(); }));
    server->faults().Parse("/v1/data/get=delay:1500");
    ASSERT_TRUE(Tap(Pvp()->releshBtn->gameObject()));
    EXPECT_FALSE(Loaded());
    Pvp()->StartStage();  // refused: the refreshed opponent has not loaded
    EXPECT_NE(ZRGameManager::instance->gameState, ZRGameManager::GAME_STATE_PLAY);
    ASSERT_TRUE(TickUntil([&] { return Loaded(); }));
    server->faults().ClearAll();
    int fought = Pvp()->panelRank->curUserIdx;
    ASSERT_TRUE(Tap(Pvp()->battleBtn->gameObject()));
    EXPECT_EQ(ZRGameManager::instance->gameState, ZRGameManager::GAME_STATE_PLAY);
    EXPECT_EQ(Pvp()->ScoredUserIdx(), fought);
}

TEST_F(PvpScenario, TheLobbyFallsBackOnceAndGatesTheStart) {
    // Nobody else on the PvP board: the single board's players, asked once.
    std::string single = MakePlayer("Solo", std::nullopt, Legion("Solo"));
    storage->SubmitStatistic("Single_Publish", single, 12);
    EnterGame("Tamsin");
    OpenLobby();
    ASSERT_TRUE(TickUntil([&] { return On(Pvp()->btn.get()); }));
    EXPECT_EQ(Pvp()->panelRank->userPvpIdList, std::vector<std::string>{single});

    // A title version other than the app's: the notice with both, no start.
    ASSERT_TRUE(Tap(Child(Pvp()->gameObject(), "BtnClose")));
    storage->SetTitleData("CurrentVersion", "0.0.1-old");
    OpenLobby();
    ASSERT_TRUE(TickUntil([&] { return Pvp()->versionText->gameObject()->activeSelf(); }));
    EXPECT_NE(Pvp()->versionText->text.find("0.0.1-old"), std::string::npos);
    EXPECT_NE(Pvp()->versionText->text.find(LEGION_VERSION), std::string::npos);
    EXPECT_FALSE(On(Pvp()->btn.get()));

    // No ticket: no start.
    ASSERT_TRUE(Tap(Child(Pvp()->gameObject(), "BtnClose")));
    storage->SetTitleData("CurrentVersion", LEGION_VERSION);
    SaveManager::instance->severData.arenaScroll = 0;
    OpenLobby();
    Run(200);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Run(50);
    EXPECT_FALSE(On(Pvp()->btn.get()));
}

// Headless play on a new device: signs in as `name`, fights one PvP battle and claims it (back home,
// out of PvP, past a new tier's popup on a win); returns its line.
std::string PvpScenario::PlayHeadless(const std::string& name) {
    NewDevice();
    std::FILE* out = std::tmpfile();
    HeadlessPlayer player(out, name, HeadlessPlayer::Mode::Pvp);
    player.SignInAs(name, "password1");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto claimed = [&] {
        return player.battles() >= 1 && !ZRGameManager::instance->isPvPMode &&
               HomePanel()->activeInHierarchy();
    };
    while (!claimed() && !player.finished() && std::chrono::steady_clock::now() < end) {
        engine::Input::BeginFrame();
        eng->Tick();
        player.Step();
    }
    EXPECT_TRUE(claimed());
    std::rewind(out);
    char buf[512] = {};
    std::string line = std::fgets(buf, sizeof buf, out) ? buf : "";
    std::fclose(out);
    EXPECT_EQ(player.battles(), 1) << line;
    EXPECT_EQ(line.rfind("battle 1: pvp vs ", 0), 0u) << line;
    EXPECT_NE(line.find(" points "), std::string::npos) << line;
    return line;
}

TEST_F(PvpScenario, HeadlessPlaysAPvpBattleAgainstAPracticeOpponent) {
    legion::server::SeedPracticeOpponents(*storage, 1);
    PlayHeadless("Wren");
}

TEST_F(PvpScenario, HeadlessClosesANewTiersPopupAndClaims) {
    MakePlayer("Sprout", 20, WeakLegion("Sprout"));
    std::string line = PlayHeadless("Yarrow");
    EXPECT_NE(line.find("vs Sprout win"), std::string::npos) << line;
    EXPECT_EQ(Record().pvpTopRankPoint, 1);
}

}  // namespace
}  // namespace onlinetest
