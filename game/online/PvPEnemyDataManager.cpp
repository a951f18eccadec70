// PvPEnemyDataManager: tier tables, badges, the opponent's load and its field build.
#include "game/online/PvPEnemyDataManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/SynergyManager.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveListJson.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/ui/PvpModePanel.h"

namespace legion {

using engine::Debug;
using savejson::ParseList;

// The newest instance to wake takes the singleton. The tables are emptied before they are filled,
// so their index stays equal to the tier.
void PvPEnemyDataManager::Awake() {
    instance = this;
    rewardRuby.clear();
    rewardGem.clear();
    rewardChest.clear();
    rewardArenaTicket.clear();
    rankPointList.clear();
    for (int j = 0; j < kTierCount; ++j) {
        // Tier j stands at 100 * j points. Tier 3, for example, has 300 points, 260 rubies, 16
        // gems and no chest. Rubies reach their cap of 500 at tier 15, gems their cap of 30 at
        // tier 10, and the chest starts at tier 16, as far as kTierCount allows.
        rankPointList.push_back(100 * j);
        rewardRuby.push_back(std::min(200 + 20 * j, 500));
        rewardGem.push_back(std::min(10 + 2 * j, 30));
        rewardChest.push_back(j > 15 ? 1 : 0);
        rewardArenaTicket.push_back(1);
    }
}

// Finds the first tier whose threshold is not below the points, so it rounds up: 0 gives tier 0,
// 100 gives 1, and 101 gives 2. Negative points give tier 0, and points above the last threshold
// give the last tier.
int PvPEnemyDataManager::TierOf(int points) {
    for (int j = 0; j < kTierCount; ++j) {
        if (100 * j >= points) return j;
    }
    return kTierCount - 1;
}

const engine::Prefab* PvPEnemyDataManager::GetCurPvpImage() const {
    SaveManager* save = SaveManager::instance;
    return GetCurPvpImage(save ? save->severData.pvpRankPoint2 : 0);
}

// The image list may be shorter than the tier table; a tier without an image gives null, which
// PutBadge takes as "no badge".
const engine::Prefab* PvPEnemyDataManager::GetCurPvpImage(int save) const {
    size_t tier = size_t(TierOf(save));
    return tier < rankImageList.size() ? rankImageList[tier] : nullptr;
}

// Replaces the badge under a holder and returns the new copy, or null when there is no holder or
// no badge. With a null badge the old one is still removed, so the holder ends up without one.
engine::GameObject* PvPEnemyDataManager::PutBadge(engine::GameObject* holder, const engine::Prefab* badge,
                                                  float scale, engine::Vec3 at) {
    if (!holder) return nullptr;
    engine::Transform* t = holder->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        // A destroyed child stays in the list until the frame ends. Skipping it lets a second call
        // in the same frame reach the badge the first call put in.
        if (!engine::IsAlive(child)) continue;  // destroyed earlier this frame
        engine::Destroy(child);
        // One live child is removed, the first in order; the holder's other children stay.
        break;
    }
    if (!badge) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*badge, t);
    copy->SetActive(true);
    // Keeps the badge at the front, where the loop above looks for it on the next call.
    copy->transform()->SetAsFirstSibling();
    copy->transform()->SetLocalScale({scale, scale, scale});
    copy->transform()->SetLocalPosition(at);
    return copy;
}

// Fills a short formation up to kFullField with random unplaced heroes on random free cells.
// heroKeys and slots are parallel lists, hero i standing on cell i, so a new squad is added to
// both.
void PvPEnemyDataManager::MakeRocateDataCompletely(const std::vector<HeroSaveStruct>& heroes,
                                                   std::vector<int>& slots,
                                                   std::vector<int>& heroKeys) const {
    if (int(heroKeys.size()) >= kFullField) return;
    std::vector<int> candidates;
    for (const HeroSaveStruct& h : heroes) {
        // Skips heroes already on the field and repeated keys, so the same hero is not drawn
        // twice.
        if (std::find(heroKeys.begin(), heroKeys.end(), h.heroKeyNum) == heroKeys.end() &&
            std::find(candidates.begin(), candidates.end(), h.heroKeyNum) == candidates.end())
            candidates.push_back(h.heroKeyNum);
    }
    const LegionManager* legion = legionManager ? legionManager.get() : LegionManager::instance.get();
    std::vector<int> cells = legion ? legion->CanRocateGridList() : std::vector<int>{};
    // Counted once before the loop, because heroKeys grows inside it. The loop also ends early
    // when the candidates run out, leaving a smaller field.
    int missing = kFullField - int(heroKeys.size());
    for (int n = 0; n < missing && !candidates.empty(); ++n) {
        // A cell drawn among the free ones: redrawing among all cells could never end on a full board.
        std::vector<int> free;
        for (int c : cells) {
            if (std::find(slots.begin(), slots.end(), c) == slots.end()) free.push_back(c);
        }
        // Checked before the hero is drawn, so stopping here leaves both lists at equal growth.
        if (free.empty()) {
            Debug::LogWarning(
                "PvPEnemyDataManager: no free cell for the opponent's squad {}; the field stays at {}",
                heroKeys.size() + 1, heroKeys.size());
            return;
        }
        size_t pick = size_t(engine::Random::Range(0, int(candidates.size())));
        heroKeys.push_back(candidates[pick]);
        // Removing the drawn hero keeps it out of the next draw; its cell drops out because free
        // is rebuilt from slots on each pass.
        candidates.erase(candidates.begin() + std::ptrdiff_t(pick));
        slots.push_back(free[size_t(engine::Random::Range(0, int(free.size())))]);
    }
}

// Takes over another player's record in two phases: first checks that can refuse it, then the
// change of state. True means the load has started, not finished; LoadData completes it after a
// wait.
bool PvPEnemyDataManager::LoadEnemyData(const SaveManager::ServerSaveData& record, const std::string& id) {
    // Checked before anything changes: a refused opponent leaves the one loaded before in place.
    if (record.curHeroStruct.empty() || record.unitRocatelistValue0.empty() ||
        record.unitRocatelistKey0.empty()) {
        Debug::LogWarning("PvPEnemyDataManager: opponent {} has no heroes or no formation 0", id);
        return false;
    }
    std::vector<HeroSaveStruct> heroes =
        ParseList<HeroSaveStruct>("opponent curHeroStruct", record.curHeroStruct);
    std::vector<int> heroKeys = ParseList<int>("opponent unitRocatelistValue0", record.unitRocatelistValue0);
    std::vector<int> slots = ParseList<int>("opponent unitRocatelistKey0", record.unitRocatelistKey0);
    // A text can be present and still yield no elements, so the parsed lists are checked as well.
    if (heroes.empty() || heroKeys.empty() || slots.empty()) {
        Debug::LogWarning("PvPEnemyDataManager: opponent {} has no usable heroes or formation 0", id);
        return false;
    }
    CastleManager* castles = castleManager ? castleManager.get() : CastleManager::instance.get();
    // The castle name comes from the record, so it is looked up before it is used to switch the
    // enemy castle.
    const CastleInfo* known = castles ? castles->dic.Find(record.curCastle) : nullptr;
    if (!known || !known->castleGameObject) {
        Debug::LogWarning("PvPEnemyDataManager: opponent {} has the unknown castle '{}'; not used", id,
                          record.curCastle);
        return false;
    }

    // A load still waiting for the previous opponent must stop first, or it would wake up later
    // and build the field from the new data a second time.
    CancelLoad();
    curData = record;
    curEnemyId = id;
    // Another player's record: points below 0 read as 0 (badge, name line).
    curData.pvpRankPoint2 = std::max(0, curData.pvpRankPoint2);
    heroes_ = std::move(heroes);
    heroKeys_ = std::move(heroKeys);
    slots_ = std::move(slots);
    // Works on the parsed lists; the texts in curData keep the formation as it was recorded.
    MakeRocateDataCompletely(heroes_, slots_, heroKeys_);
    engine::GameObject* castle = castles->ChangePlayerCastleEnemy(record.curCastle, true);
    curCastleName = record.curCastle;
    curCastleIdx = CastleManager::GetCastleIdx(record.curCastle);
    if (LegionManager* legion = LegionManager::instance) legion->enemyCastleIdx = curCastleIdx;

    // The order is Human, Orc, Elf, Undead and has to match the index GetCastleIdx returns, or the
    // opponent gets the tree of another castle.
    const std::string* trees[] = {&record.castleSkillTreeHumanArray, &record.castleSkillTreeOrcArray,
                                  &record.castleSkillTreeElfArray, &record.castleSkillTreeUndeadArray};
    std::vector<int> tree = ParseList<int>("opponent castle tree", *trees[curCastleIdx]);
    SaveManager* save = SaveManager::instance;
    if (save && size_t(curCastleIdx) < save->castleSkills.size() &&
        save->castleSkills[size_t(curCastleIdx)]) {
        save->castleSkills[size_t(curCastleIdx)]->InitCastleSkillEnemy(tree, curCastleIdx);
    }
    castle_ = castle;
    loaded_ = false;
    // Started last, once the castle, the lists and the cleared loaded_ flag are in place, since
    // the coroutine reads them from the members.
    load_ = StartCoroutine(LoadData());
    return true;
}

void PvPEnemyDataManager::CancelLoad() {
    if (load_) StopCoroutine(load_);
    load_ = {};
}

engine::Routine PvPEnemyDataManager::LoadData() {
    co_await engine::Wait(kLoadWait);
    // The squads are put in place before the synergy steps, which clear the previous opponent's
    // result and then work out the new one.
    BuildField(castle_.get());
    if (SynergyManager* synergy = SynergyManager::instance) {
        synergy->ClearSynergyEnemy();
        synergy->CheckSynergyEnemy();
        synergy->MakeTribeTableEnemy();
    }
    // Set before the panel is told, so code that reads the flag from OnOpponentLoaded sees a
    // finished load.
    loaded_ = true;
    // The assigned panel wins; the singleton is the fallback. The castle and legion managers are
    // chosen the same way.
    PvpModePanel* panel = pvpModePanel ? pvpModePanel.get() : PvpModePanel::instance.get();
    if (panel) {
        panel->UpdateInfo(curData.userName, curData.pvpRankPoint2);
        panel->OnOpponentLoaded();
    }
}

// Shared by the delayed load and ReloadEnemy. It works on the member lists, so they must be filled
// before the call.
void PvPEnemyDataManager::BuildField(engine::GameObject* castle) {
    if (GridIndexer* grid = GridIndexer::instance) grid->UpdateEnemyCastleGrid(castle, heroKeys_, slots_);
    std::vector<ItemSaveStruct> items =
        ParseList<ItemSaveStruct>("opponent curItemStruct", curData.curItemStruct);
    if (LegionManager* legion = legionManager ? legionManager.get() : LegionManager::instance.get())
        legion->LoadEnemyLegionData(heroes_, heroKeys_, slots_);
    // The item list is local to this call, so the pointer is valid until BuildField returns and no
    // longer.
    if (ItemManager* itemManager = ItemManager::instance) itemManager->LoadItemDBEnemy(&items);
}

// Rebuilds the current opponent at once from the stored record, without the wait of LoadData.
void PvPEnemyDataManager::ReloadEnemy() {
    // LoadEnemyData refuses a record with an empty hero text, so an empty one here means no
    // opponent has been accepted yet.
    if (curData.curHeroStruct.empty()) return;
    heroes_ = ParseList<HeroSaveStruct>("opponent curHeroStruct", curData.curHeroStruct);
    heroKeys_ = ParseList<int>("opponent unitRocatelistValue0", curData.unitRocatelistValue0);
    slots_ = ParseList<int>("opponent unitRocatelistKey0", curData.unitRocatelistKey0);
    CastleManager* castles = castleManager ? castleManager.get() : CastleManager::instance.get();
    engine::GameObject* castle =
        castles ? castles->ChangePlayerCastleEnemy(curData.curCastle, true) : nullptr;
    // Without a castle the field is left alone, but the panel's name and points are still
    // refreshed.
    if (castle) BuildField(castle);
    PvpModePanel* panel = pvpModePanel ? pvpModePanel.get() : PvpModePanel::instance.get();
    if (panel) panel->UpdateInfo(curData.userName, curData.pvpRankPoint2);
}

// The result is handed on to the panel; without one the call does nothing, and the loaded opponent
// stays unchanged here.
void PvPEnemyDataManager::AfterWin() {
    PvpModePanel* panel = pvpModePanel ? pvpModePanel.get() : PvpModePanel::instance.get();
    if (panel) panel->AfterWin();
}

void PvPEnemyDataManager::AfterLose() {
    PvpModePanel* panel = pvpModePanel ? pvpModePanel.get() : PvpModePanel::instance.get();
    if (panel) panel->AfterLose();
}

}  // namespace legion
