// ArenaModeManager: the run's start in its order, the points, the stage clear with its offers, the run's end.
#include "game/flow/ArenaModeManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"
#include "game/flow/QuestManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/CtrHome.h"

namespace legion {

using engine::Debug;
using engine::GameObject;

namespace {

// A period of 0 or less (a bad scene value) never falls due.
bool MultipleOf(int x, int period) {
    // The period is tested first, which also keeps the remainder from dividing by zero. An x of 0
    // counts as a multiple of any positive period.
    return period > 0 && x % period == 0;
}

}  // namespace

void ArenaModeManager::Awake() {
    if (!instance) instance = this;
}

// Destroys the hero objects of the arena roster and empties both of its dictionaries.
void ArenaModeManager::ClearArenaRoster() {
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    // Both dictionaries hold the same hero objects.
    std::vector<GameObject*> heroes;
    // The pointers are gathered first, so no hero is destroyed while the dictionary is being
    // walked.
    for (auto& [key, hero] : legion->dicHeroTreeObjectArena) {
        if (hero) heroes.push_back(hero.get());
    }
    for (GameObject* hero : heroes) engine::Destroy(hero);
    legion->dicHeroTreeObjectArena.Clear();
    legion->unitDBKeyHeroInfoArena.Clear();
}

void ArenaModeManager::InitStage() {
    SaveManager* save = SaveManager::instance;
    // Checked before anything is changed, so a refused start leaves the current state as it was.
    if (!save || save->severData.arenaScroll <= 0) {
        Debug::LogWarning("ArenaModeManager.InitStage: no arena ticket; no run starts");
        return;
    }
    ZRGameManager* flow = ZRGameManager::instance;
    LegionManager* legion = LegionManager::instance;
    // 1-4. Stage 0, the popups hidden, the arena tree at 0, the unit panel closed.
    curStage = 0;
    // The label counts from 1 while curStage counts from 0.
    if (arenaStageText) arenaStageText->SetText("Stage" + std::to_string(1));
    if (townSelectPopup) townSelectPopup->gameObject()->SetActive(false);
    if (itemSelectPopup) itemSelectPopup->gameObject()->SetActive(false);
    if (heroSelectPopup) heroSelectPopup->gameObject()->SetActive(false);
    // Only the values are reset; the tree keeps its number of entries.
    std::fill(save->castleSkillTreeArena.begin(), save->castleSkillTreeArena.end(), 0);
    if (hooks.closeSelectPanel) hooks.closeSelectPanel();
    // 5-6. The ticket, the quest.
    save->severData.arenaScroll -= 1;
    if (QuestManager* quests = QuestManager::instance) quests->CheckQuest("Play Arena Mode");
    // 7-8. Arena mode and its screen, the points.
    if (flow) {
        flow->isArenaMode = true;
        if (flow->homeSynergyPanel) flow->homeSynergyPanel->SetActive(false);
    }
    if (CtrHome* home = PanelBase::CurrentHome()) home->SetArenaModeMain();
    curArenePoint = kStartPoints;
    // 9-10. Nothing of the last run is left: roster, formation, board, items.
    ClearArenaRoster();
    // The formation is emptied before the roster manager updates the board, so no placement of the
    // last run is left for that step.
    save->unitRocatelistArena.Clear();
    if (legion) legion->ClearAndUpdateCurRocateHero();
    if (ItemManager::instance) ItemManager::instance->InitArenaModeList();
    if (itemSelectPopup) {
        itemSelectPopup->nonEquipList.clear();
        itemSelectPopup->UpdateNonEquipList();
    }
    // Both key counters go back to 0 together, which is possible only because the roster has just
    // been emptied; otherwise new heroes could take keys already in use.
    curHeroNum = 0;
    if (legion) legion->curHeroNumArena = 0;
    isItemSelect = false;
    // 11-14. The castle choice (it clears both sides of the board), the castles, the army, the label.
    if (townSelectPopup) {
        townSelectPopup->Open();
    } else {
        Debug::LogWarning("ArenaModeManager.InitStage: no castle choice popup");
    }
    if (CastleHPUpdater::instance) CastleHPUpdater::instance->InitGame();
    // This only schedules the build, so the army appears after this method has returned.
    GenerateStage();
    UpdateArenaPoint();
}

void ArenaModeManager::StartUnitSet() {
    if (heroSelectPopup) {
        // At the opening picks curStage is still 0. The offers between stages go through
        // OpenSelect instead.
        heroSelectPopup->Open(curStage);
    } else {
        Debug::LogWarning("ArenaModeManager.StartUnitSet: no hero pick popup");
    }
}

// Callers must look at the result before handing out what was bought. A cost equal to the points
// held is accepted and leaves 0: with 10 points, 10 is spent and 11 is refused.
bool ArenaModeManager::UseArenaPoint(int cost) {
    if (cost < 0 || cost > curArenePoint) {
        Debug::LogWarning("ArenaModeManager.UseArenaPoint: {} points asked, {} held; nothing spent", cost,
                          curArenePoint);
        return false;
    }
    curArenePoint -= cost;
    UpdateArenaPoint();
    return true;
}

// Static, so callers need not hold the manager; without one, or without its popup, the call does
// nothing.
void ArenaModeManager::UpdateNonEquipList() {
    ArenaModeManager* arena = instance;
    if (arena && arena->itemSelectPopup) arena->itemSelectPopup->UpdateNonEquipList();
}

// Call this after each change of curArenePoint, because assigning the field alone updates neither
// the label nor the arena screen.
void ArenaModeManager::UpdateArenaPoint() {
    if (arenaPointText) arenaPointText->SetText(std::to_string(curArenePoint));
    if (hooks.pointsChanged) hooks.pointsChanged();
}

void ArenaModeManager::StartStage() {
    if (ZRGameManager::instance) ZRGameManager::instance->StartStage(ZRGameManager::GAME_STATE_ARENA);
}

ArenaModeManager::Offers ArenaModeManager::OffersAt(int s) const {
    Offers o;
    // With the periods at 2, 5 and 3, hero offers fall on stages 1, 3, 5, 6, 7 and 9, and item
    // offers on 3, 6 and 9. The separate test for stage 1 keeps the first hero offer even when
    // both hero periods are 0 or less.
    o.hero = s == 1 || MultipleOf(s - 1, unitRountCount) || MultipleOf(s - 1, unitRountCountBonus);
    o.item = MultipleOf(s, itemRountCount);
    return o;
}

void ArenaModeManager::AfterStageClear(bool isClear) {
    if (!isClear) return;
    // 1-3. The points the win panel showed, the next stage and its army.
    curArenePoint += curStage + kStagePoints;
    UpdateArenaPoint();
    curStage += 1;
    if (arenaStageText) arenaStageText->SetText("Stage " + std::to_string(curStage + 1));
    GenerateStage();
    // 4. The offers of the schedule; an item offer due with a hero offer follows its pick.
    Offers offers = OffersAt(curStage);
    if (offers.hero) {
        // The two popups do not open together; the flag remembers the item offer until the hero
        // pick is done. It is also set to false here when no item is due, so an old debt cannot
        // linger.
        isItemSelect = offers.item;
        if (heroSelectPopup) heroSelectPopup->OpenSelect(curStage);
    } else if (offers.item) {
        isItemSelect = false;
        if (itemSelectPopup) itemSelectPopup->Open(curStage);
    }
}

void ArenaModeManager::OpenArenaModeReward() {
    // The scene's reward manager comes before the singleton, the same choice as in ExitArenaMode,
    // so the object opened here is the one that was told of the lost run.
    ArenaModeRewardManager* reward =
        rewardManager ? rewardManager.get() : ArenaModeRewardManager::instance.get();
    if (!reward) {
        Debug::LogWarning("ArenaModeManager.OpenArenaModeReward: no end-of-run reward");
        return;
    }
    reward->ArenaRewardOpen(curStage);
}

// Must come before OpenArenaModeReward, because the reward opens only once RunLost has marked it
// pending. curStage is left untouched, as the reward is computed from it.
void ArenaModeManager::ExitArenaMode() {
    // The mode is switched off first, so the steps below already run outside arena mode.
    if (ZRGameManager::instance) ZRGameManager::instance->isArenaMode = false;
    if (CastleManager::instance) CastleManager::instance->Init();
    if (LegionManager::instance) LegionManager::instance->ClearAndUpdateCurRocateHero();
    if (StageManager::instance) StageManager::instance->InitStage();
    if (CtrHome* home = PanelBase::CurrentHome()) home->SetHome();
    ArenaModeRewardManager* reward =
        rewardManager ? rewardManager.get() : ArenaModeRewardManager::instance.get();
    if (reward) reward->RunLost();
}

void ArenaModeManager::GenerateStage() {
    // A build still waiting is dropped, so two calls within one physics step produce one army.
    if (deferredBuild_.running()) StopCoroutine(deferredBuild_);
    deferredBuild_ = StartCoroutine(RerocateUnit());
}

engine::Routine ArenaModeManager::RerocateUnit() {
    co_await engine::NextPhysicsStep();
    // The stage is read after the wait, so a change of curStage in the meantime is taken into
    // account.
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroupArena(curStage);
}

}  // namespace legion
