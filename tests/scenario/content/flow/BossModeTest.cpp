// Boss and raid battles on the shipped game scene: the boss panel's cards and their states, a card's
// set-up, the follow-up on the shared result panel (levels, unlocks, reward, the single-mode stage back).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/UnitSet.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpawnManager.h"
#include "game/ui/PanelBoss.h"
#include "game/ui/UISkillTooltip.h"
#include "tests/game/flow/QuestProbe.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

namespace {

using namespace legion;
using engine::GameObject;

// Taps through the home screen's boss panel and checks which army a card prepares and how a
// finished battle changes the saved levels. Levels hands out the save's own lists, so a test sets
// them before it opens the panel with OpenTab or prepares a boss straight through BossModeManager.
// Result replaces the fight by raising the win or lose panel at once, while the last test plays a
// battle out. The stage label, the save record and the spawner's built stage then show whether
// single mode came back.
class BossModeTest : public playtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // A failed ASSERT inside a helper returns from that helper only, so the wrapper is needed
        // to end SetUp too, before the singletons below are read.
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        boss = BossModeManager::instance;
        spawn = SpawnManager::instance;
        // The cast gives null when the panel at this index has another type, and the assertion
        // below then stops the test before the pointer is used.
        panel = dynamic_cast<PanelBoss*>(Home()->panelBase[kPanelBoss].get());
        ASSERT_TRUE(boss && spawn && panel);
        questtest::CountingQuest("Clear boss mode");
    }

    SaveManager& Save() const { return *SaveManager::instance; }
    // Returns a reference into the save, so an assign through it changes the live record, and a
    // caller that keeps the reference sees later level changes without asking again.
    std::vector<int>& Levels(bool raid) const { return raid ? Save().curRaidModeLv : Save().curBossModeLv; }
    // The unit keys of the enemy squads on the board, by army position.
    std::vector<std::string> Army() const {
        // Empty slots are skipped, so an index into the result counts occupied slots only: with
        // squads in slots 0 and 3, the second squad is at index 1.
        std::vector<std::string> keys;
        for (auto& [idx, root] : LegionManager::instance->CurRocateHeroEnemy())
            if (root) keys.push_back(root->GetComponent<UnitSet>()->cur.unitKey);
        return keys;
    }
    std::string UnitName(bool raid, int i) const {
        const std::string& key =
            (raid ? spawn->enemyRaidModeKey : spawn->enemyBossModeKey)[static_cast<size_t>(i)];
        return LegionManager::instance->unitDB.Find(key)->get()->GetComponent<HeroAbillity>()->unitName;
    }
    // Opens the panel from the home screen on the tab; returns the tab's cards.
    std::vector<GameObject*> OpenTab(bool raid) {
        Tap(Child(HomePanel(), "BossBtn"));
        // The tab is tapped on every opening, so the returned cards do not depend on which tab was
        // shown last.
        Tap(Child(panel->gameObject(), raid ? "Tabs/TabRaid" : "Tabs/TabBoss"));
        std::vector<GameObject*> cards;
        GameObject* parent = raid ? panel->raidPanelTran.get() : panel->bossPanelTran.get();
        // Cards are collected in child order, which the tests rely on to match the key list:
        // cards[1] belongs to boss index 1.
        for (engine::Transform* t : parent->transform()->children()) cards.push_back(t->gameObject());
        return cards;
    }
    // Ends a battle of the prepared boss with that result and presses the shared panel's continue.
    void Result(bool win) {
        // No squad fights here: the boss state is entered and the chosen panel raised directly, so
        // the outcome does not hang on hero strength. The continue press acts on the manager's
        // current selection and boss, so both must be set before the call.
        ZRGameManager* flow = ZRGameManager::instance;
        flow->StartStage(ZRGameManager::GAME_STATE_BOSS);
        if (win) {
            flow->PopUpPlayerWinPanel();
        } else {
            flow->PopUpPlayerLosePanel();
        }
        GameObject* shown = win ? flow->panelPlayerWin.get() : flow->panelPlayerLose.get();
        // These assertions leave only Result, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(shown->activeSelf());
        ASSERT_TRUE(Tap(Child(shown, "Window/ContinueBtn")));
    }

    BossModeManager* boss = nullptr;
    SpawnManager* spawn = nullptr;
    PanelBoss* panel = nullptr;
};

TEST_F(BossModeTest, ACardShowsItsOwnModesLevelAndOpensFromOneToTheClearedLevel) {
    // The rows sit on the edges of the open range. Level 0 is locked but still reads "Lv. 1",
    // levels from 1 are open, and the card counts as cleared at 10 for a boss and at 20 for a
    // raid. So 9 and 19 are the last open levels.
    const struct {
        bool raid;
        int lv;
        const char* shown;
        bool open, lock, cleared;
    } cases[] = {{false, 0, "Lv. 1", false, true, false}, {false, 1, "Lv. 1", true, false, false},
                 {false, 9, "Lv. 9", true, false, false}, {false, 10, "Lv. 10", false, false, true},
                 {true, 0, "Lv. 1", false, true, false},  {true, 19, "Lv. 19", true, false, false},
                 {true, 20, "Lv. 20", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.raid ? "raid " : "boss ") + std::to_string(c.lv));
        Levels(c.raid).assign(10, 0);
        // Only index 1 gets a level, and cards[1] is the card read below, so a card that took its
        // neighbour's level would show up as locked.
        Levels(c.raid)[1] = c.lv;
        Levels(!c.raid).assign(10, 7);  // the other mode's levels play no part
        std::vector<GameObject*> cards = OpenTab(c.raid);
        ASSERT_EQ(cards.size(), (c.raid ? spawn->enemyRaidModeKey : spawn->enemyBossModeKey).size());
        GameObject* card = cards[1];
        // Card parts are found by child position: 3 is the level text, 8 the state overlay with
        // the lock at 0 and the cleared mark at 1, and child 2 of 5 the chest chip. Reordering the
        // card's children shifts these numbers.
        EXPECT_EQ(card->transform()->GetChild(3)->gameObject()->GetComponent<engine::Text>()->text, c.shown);
        EXPECT_EQ(card->GetComponent<engine::Button>()->interactable, c.open);
        GameObject* state = card->transform()->GetChild(8)->gameObject();
        EXPECT_EQ(state->activeSelf(), !c.open);
        EXPECT_EQ(state->transform()->GetChild(0)->gameObject()->activeSelf(), c.lock);
        EXPECT_EQ(state->transform()->GetChild(1)->gameObject()->activeSelf(), c.cleared);
        GameObject* chest = card->transform()->GetChild(5)->GetChild(2)->gameObject();
        EXPECT_EQ(chest->activeSelf(), c.raid) << "only raid cards show the chest chip";
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        // Closing the panel returns to the home screen, where OpenTab looks for the boss button in
        // the next round.
        ASSERT_TRUE(Tap(Child(panel->gameObject(), "BtnClose")));
    }
}

TEST_F(BossModeTest, ACardPreparesItsBossAtItsLevelAndTheHomeStartFightsIt) {
    Levels(false).assign(10, 0);
    // Boss 0 gets a different level from boss 1, so a card that used the wrong index would give
    // stage 3 instead of 1.
    Levels(false)[0] = 3;
    Levels(false)[1] = 1;
    std::vector<GameObject*> cards = OpenTab(false);
    ASSERT_TRUE(Tap(cards[1]));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(HomePanel()->activeSelf());
    EXPECT_EQ(boss->curSelect, BossPanelSelect::Boss);
    EXPECT_EQ(boss->curBossIdx, 1);
    EXPECT_EQ(boss->curStage, 1);
    // The label shows the stage plus one, as in single mode: stored level 1 reads as 2 after the
    // boss name.
    EXPECT_EQ(StageLabel(), UnitName(false, 1) + " 2");
    Run(2);
    std::vector<std::string> army = Army();
    ASSERT_FALSE(army.empty());
    EXPECT_EQ(army[0], spawn->enemyBossModeKey[1]);
    // Called for the counts it leaves in the spawner. The army was copied into strings beforehand,
    // so this call cannot alter the value being compared.
    spawn->MakeSpawnBossLevel(1, 1);
    EXPECT_EQ(static_cast<int>(army.size()), spawn->bossModeCount + spawn->unitCount)
        << "the army of level 1";
    ASSERT_TRUE(Tap(Child(HomePanel(), "StartBtn")));
    EXPECT_TRUE(ZRGameManager::instance->isBossMode);
    EXPECT_EQ(BattleStageLabel(), UnitName(false, 1) + " 2") << "the battle shows the boss and its level";
}

TEST_F(BossModeTest, AWinRaisesTheLevelOpensTheNextBossAndPutsTheSingleStageBack) {
    auto& rec = SaveManager::instance->severData;
    rec.curStage = 4;
    rec.maxStage = 6;
    // A win adds one to the fought boss and lifts the next one from 0 to 1, but leaves a next boss
    // that is already open: {1, 0, 0} becomes {2, 1, 0}, while {1, 4, 0} becomes {2, 4, 0}. Index
    // 9 has no next boss, so only its own level moves. Raid wins raise levels in the raid list
    // without counting for the quest.
    const struct {
        bool raid, win;
        int boss;
        std::vector<int> before, after;
        int quests;
    } cases[] = {
        {false, true, 0, {1, 0, 0}, {2, 1, 0}, 1},
        {false, true, 0, {1, 4, 0}, {2, 4, 0}, 1},
        {false, false, 1, {2, 4, 0}, {2, 4, 0}, 0},
        {true, true, 2, {1, 1, 1}, {1, 1, 2, 1}, 0},
        {true, false, 0, {3, 0, 0}, {3, 0, 0}, 0},
        {false, true, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1, 5}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 6}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.raid ? "raid " : "boss ") + std::to_string(c.boss) +
                     (c.win ? " win" : " loss"));
        // The quest counter runs on through all the rows, so each row compares the difference and
        // not the total.
        int questsBefore = questtest::Counted();
        std::vector<int>& levels = Levels(c.raid);
        levels.assign(10, 0);
        std::copy(c.before.begin(), c.before.end(), levels.begin());
        // The panel is bypassed here, so the selection it would have made is set by hand; it
        // decides which mode's levels the result raises.
        boss->curSelect = c.raid ? BossPanelSelect::Raid : BossPanelSelect::Boss;
        if (c.raid) {
            boss->InitStageRaid(c.boss, "Boss");
        } else {
            boss->InitStage(c.boss, "Boss");
        }
        Run(2);
        int rubies = rec.ruby;
        ASSERT_NO_FATAL_FAILURE(Result(c.win));
        std::vector<int> expected(10, 0);
        std::copy(c.after.begin(), c.after.end(), expected.begin());
        EXPECT_EQ(levels, expected);
        EXPECT_EQ(questtest::Counted() - questsBefore, c.quests);
        EXPECT_EQ(rec.ruby > rubies, c.win) << "the reward is granted on a win only";
        EXPECT_EQ(rec.curStage, 4) << "a boss battle never moves the single stage";
        EXPECT_EQ(rec.maxStage, 6);
        EXPECT_EQ(boss->curStage, 4);
        EXPECT_EQ(StageLabel(), "Stage 5");
        EXPECT_EQ(spawn->builtSingleStage, 4) << "the single army is back";
        EXPECT_FALSE(ZRGameManager::instance->isBossMode);
        // A second continue finds no boss battle.
        std::vector<int> now = levels;
        // The copy taken above is needed because levels refers to the live list; comparing the
        // list with itself would hide a second raise.
        boss->AfterStageClear(true);
        EXPECT_EQ(levels, now);
    }
}

TEST_F(BossModeTest, AnotherSelectionChangesNoLevelButStillReturnsToTheSingleStage) {
    auto& rec = SaveManager::instance->severData;
    rec.curStage = 2;
    rec.maxStage = 2;
    Levels(false).assign(10, 0);
    Levels(false)[0] = 1;
    Levels(true).assign(10, 0);
    Levels(true)[0] = 1;
    boss->InitStage(0, "Boss");
    Run(2);
    // The boss is prepared first and the selection changed afterwards, so the win arrives with a
    // selection that is neither Boss nor Raid and has no level list to raise.
    boss->curSelect = BossPanelSelect::Infi;
    int rubies = rec.ruby, gems = rec.gem;
    ASSERT_NO_FATAL_FAILURE(Result(true));
    EXPECT_EQ(Levels(false)[0], 1);
    EXPECT_EQ(Levels(true)[0], 1);
    EXPECT_EQ(questtest::Counted(), 0);
    EXPECT_EQ(rec.ruby, rubies);
    EXPECT_EQ(rec.gem, gems);
    EXPECT_EQ(RewardManager::instance->pendingSource, RewardManager::RewardSource::None)
        << "nothing stays pending";
    EXPECT_EQ(spawn->builtSingleStage, 2);
    EXPECT_EQ(StageLabel(), "Stage 3");
    EXPECT_EQ(rec.curStage, 2);
}

// The pointer on a card's skill shows the skill tooltip with the card's own description; a tap there
// still picks the boss.
TEST_F(BossModeTest, ACardsSkillShowsItsTooltipAndATapOnItPicksTheBoss) {
    Levels(false).assign(10, 0);
    Levels(false)[0] = 1;
    std::vector<GameObject*> cards = OpenTab(false);
    ASSERT_FALSE(cards.empty());
    GameObject* card = cards[0];
    const std::string key = LegionManager::instance->unitDB.Find(spawn->enemyBossModeKey[0])
                                ->get()
                                ->GetComponent<HeroAbillity>()
                                ->unitKeyString;
    // The slot's name is built from the unit's own key string, not from the spawner's key, so the
    // two may differ.
    GameObject* slot = Child(card, ("SkillName" + key).c_str());
    ASSERT_NE(slot, nullptr) << "the tooltip slot is named for the skill";
    const std::string desc =
        card->transform()->GetChild(6)->GetChild(5)->gameObject()->GetComponent<engine::Text>()->text;
    // An empty description would let the tooltip comparison below pass without proving anything.
    ASSERT_FALSE(desc.empty());
    // Layout is brought up to date before the rectangle is read; with stale positions the pointer
    // could land beside the slot.
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect r = slot->GetComponent<engine::RectTransform>()->ScreenRect();
    // Aims at the slot's centre: a slot at x 100 with width 40 is pointed at x 120.
    engine::EventSystem::current->InjectPointerMove({r.x + r.width / 2, r.y + r.height / 2});
    Run(1);
    UISkillTooltip* tooltip = UISkillTooltip::instance;
    ASSERT_TRUE(tooltip && tooltip->Shown());
    EXPECT_EQ(tooltip->text1->text, desc);
    EXPECT_FALSE(tooltip->name1->text.empty());
    EXPECT_NE(tooltip->name1->text, "SkillName" + key) << "the title is the skill's translated name";
    ASSERT_TRUE(Tap(slot));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(boss->curSelect, BossPanelSelect::Boss);
    EXPECT_EQ(boss->curBossIdx, 0);
    EXPECT_FALSE(tooltip->Shown()) << "the panel closing hides the tooltip";
}

// One boss battle as a player fights it: the Boss button, the first open card, the home start, the
// battle, the shared panel's continue.
TEST_F(BossModeTest, ABossBattleFromThePanel) {
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    auto& rec = SaveManager::instance->severData;
    int stage = rec.curStage;
    std::vector<GameObject*> cards = OpenTab(false);
    ASSERT_FALSE(cards.empty());
    ASSERT_TRUE(Tap(cards[0]));
    Run(2);
    GameObject* result = Battle();
    ASSERT_NE(result, nullptr);
    // The outcome is not fixed, so it is read from which panel came up, and the expectations
    // follow it: from levels 1 and 0, a win gives 2 and 1 and a loss leaves both as they were.
    bool win = result == ZRGameManager::instance->panelPlayerWin.get();
    Run(60 * 3);
    ASSERT_TRUE(Tap(Child(result, "Window/ContinueBtn")));
    EXPECT_EQ(Levels(false)[0], win ? 2 : 1);
    EXPECT_EQ(Levels(false)[1], win ? 1 : 0);
    EXPECT_EQ(rec.curStage, stage);
    EXPECT_EQ(StageLabel(), "Stage " + std::to_string(stage + 1));
    EXPECT_EQ(spawn->builtSingleStage, stage);
}

}  // namespace
