// LegionManager: squads on the board: owned heroes, random cells, summons, formations, PvP opponents, slots.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/text/Localization.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/battle/BattleStatics.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/SynergyManager.h"
#include "game/battle/UnitSet.h"
#include "game/data/CollectionManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIMessage.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Debug;
using engine::GameObject;
using engine::Ref;

namespace {

// Without a game manager this answers false, so squads are then built with the heroes' own levels.
bool PvPMode() {
    return ZRGameManager::instance && ZRGameManager::instance->isPvPMode;
}

// A null cell counts as taken, so callers can pass a grid entry without testing it first. An air
// occupant blocks the cell just as a ground one does.
bool CellFree(const GridSlot* cell) {
    return cell && !cell->curUnit && !cell->curUnitAir;
}

// The placeable field cells of a side with neither a ground nor an air occupant, as indices.
std::vector<int> FreeFieldCells(const GridIndexer& board, bool isPlayer) {
    // The placeable indices are one list shared by both sides; `isPlayer` only chooses the grid
    // they point into. The list and the grids are separate containers, hence the range test before
    // each lookup.
    const auto& grid = isPlayer ? board.gridListPlayer : board.gridListEnemy;
    std::vector<int> out;
    for (int idx : board.canRocateGridList) {
        if (idx >= 0 && idx < static_cast<int>(grid.size()) && CellFree(grid[static_cast<size_t>(idx)].get()))
            out.push_back(idx);
    }
    return out;
}

// The level is a parameter, not read from `info`, so that a caller can override it, as
// GenerateUnit does in PvP. The item slots are set to 0 here.
Unit HeroUnit(const HeroInfo& info, int lv, int cell) {
    Unit u;
    u.unitKey = info.unitKey;
    u.lv = lv;
    u.grade = info.heroEnhGrade;
    u.gridIdx = cell;
    u.unitKeynum = info.heroKeyNum;
    u.curItem0 = u.curItem1 = u.curItem2 = 0;
    return u;
}

// A null on either side makes this a no-op, so the result of GenerateUnits can be passed straight
// in, and a scene without a parent object leaves the squad where it is.
void Parent(GameObject* root, GameObject* parent) {
    if (root && parent) root->transform()->SetParent(parent->transform(), true);
}

UnitSet* SetOf(GameObject* root) {
    return root ? root->GetComponent<UnitSet>() : nullptr;
}

}  // namespace

// ---- Board state ---------------------------------------------------------------------------------

LegionManager::HeroMap& LegionManager::CurRocateHeroPlayer() {
    // The board is looked up on each call, so a reference from here should not be kept: once a
    // board exists, calls return its map, and entries made in the fallback map are not carried
    // over.
    GridIndexer* board = GridIndexer::instance.get();
    return board ? board->curRocateHeroPlayer : noBoardPlayer_;
}

LegionManager::HeroMap& LegionManager::CurRocateHeroEnemy() {
    GridIndexer* board = GridIndexer::instance.get();
    return board ? board->curRocateHeroEnemy : noBoardEnemy_;
}

const std::vector<int>& LegionManager::CanRocateGridList() const {
    // Static, because the function returns a reference and the empty list must outlive the call.
    static const std::vector<int> kNone;
    GridIndexer* board = GridIndexer::instance.get();
    return board ? board->canRocateGridList : kNone;
}

void LegionManager::RegisterSquad(UnitSet* set, int key, bool isPlayer) {
    // `set` must not be null; the callers test it. An entry already under `key` is overwritten and
    // its object is not destroyed here, so the key should be free or its old squad cleared
    // beforehand.
    set->unitIdx = key;
    (isPlayer ? CurRocateHeroPlayer() : CurRocateHeroEnemy())[key] = set->gameObject();
    Parent(set->gameObject(), isPlayer ? playerHeros.get() : enemyHeros.get());
}

// ---- Owned heroes --------------------------------------------------------------------------------

void LegionManager::GenerateUnit(int heroKey, int cell) {
    // Looks in the current roster and returns silently when the hero is missing. The formation is
    // not written and the cell is not tested here: ClearAndUpdateCurRocateHero calls this while
    // walking the saved formation and has already settled both.
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    if (!info) return;
    // In PvP the squad is built at level 1 whatever the hero's level, while its grade still
    // counts: a level 7, grade 3 hero fights as level 1, grade 3. LoadEnemyLegionData gives the
    // opponent level 1 as well.
    Unit u = HeroUnit(*info, PvPMode() ? 1 : info->unitLv, cell);
    UnitSet* set = SetOf(info->GenerateUnits(u, *hero, true));
    if (!set) return;
    RegisterSquad(set, heroKey, true);
    UpdateUnitInfos(set);
}

UnitSet* LegionManager::GenerateUnitRandomPos(int heroKey, bool isArenaMode) {
    // The roster follows the argument, not the mode in play, unlike GenerateUnit, which goes
    // through GetHero.
    Ref<GameObject> heroRef;
    (isArenaMode ? unitDBKeyHeroInfoArena : unitDBKeyHeroInfo).TryGetValue(heroKey, heroRef);
    GameObject* hero = heroRef.get();
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    GridIndexer* board = GridIndexer::instance.get();
    if (!info || !board) {
        Debug::LogWarning("LegionManager.GenerateUnitRandomPos: no hero {} or no board", heroKey);
        return nullptr;
    }
    std::vector<int> free = FreeFieldCells(*board, true);
    if (free.empty()) return nullptr;
    // The upper bound has to be exclusive for this lookup: with three free cells the index must be
    // 0, 1 or 2. The empty list was turned away just before.
    int cell = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    UnitSet* set = SetOf(info->GenerateUnits(HeroUnit(*info, info->unitLv, cell), *hero, true));
    if (!set) return nullptr;
    RegisterSquad(set, heroKey, true);
    // The cell is saved only after the squad exists and is registered, so a failed build leaves
    // the formation as it was. The arena has its own save call, which keeps a run from changing
    // the normal formation.
    if (SaveManager* save = SaveManager::instance) {
        if (isArenaMode)
            save->SaveCurRocateIdxArena(heroKey, cell);
        else
            save->SaveCurRocateIdx(heroKey, cell);
    }
    UpdateUnitInfos(set);
    return set;
}

bool LegionManager::IsHeroRocated(int heroKey) {
    return CurRocateHeroPlayer().ContainsKey(heroKey);
}

int LegionManager::RemoveCurRocateHero(int heroKey) {
    GridIndexer* board = GridIndexer::instance.get();
    if (!board) return -1;
    // Read before the board removes the hero, because the map can't be relied on to tell
    // afterwards. The count text is refreshed only if the hero stood on the board; without a board
    // the result is -1.
    bool placed = IsHeroRocated(heroKey);
    int cell = board->RemoveCurRocateHero(heroKey);
    if (placed) UpdateRocateUnitText();
    return cell;
}

// ---- Summons -------------------------------------------------------------------------------------

UnitSet* LegionManager::GenerateSpawnUnitRandomPos(HeroInfo& heroInfo, GridSlot* curGrid, bool isPlayer) {
    GridIndexer* board = GridIndexer::instance.get();
    // 1. The cell: a random free field cell, or a neighbour of curGrid without a ground occupant.
    Unit u;
    GridSlot* fixSlot = nullptr;
    if (!curGrid) {
        // No board gives an empty list, which ends in the same nullptr as a full field.
        std::vector<int> free = board ? FreeFieldCells(*board, isPlayer) : std::vector<int>{};
        if (free.empty()) return nullptr;
        u.gridIdx = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    } else {
        std::vector<GridSlot*> near;
        // Looser than CellFree: an air occupant does not rule a neighbour out. `isPlayer` plays no
        // part in this choice, since the neighbours come from `curGrid` itself.
        for (const Ref<GridSlot>& c : curGrid->nearGridArray) {
            if (c && !c->curUnit) near.push_back(c.get());
        }
        if (near.empty()) return nullptr;
        fixSlot = near[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(near.size())))];
        // A placeholder: the chosen cell reaches GenerateUnits as `fixSlot`, not as an index.
        u.gridIdx = 0;
    }
    // 2-3. The squad.
    u.unitKey = heroInfo.unitKey;
    u.lv = PvPMode() ? 1 : heroInfo.unitLv;
    u.grade = heroInfo.heroEnhGrade;
    // A summon is nobody's hero: no hero key on the squad or its bodies (the template's own key, often
    // 0, would name an owned hero to the stat and item code).
    u.unitKeynum = -1;
    u.curItem0 = u.curItem1 = u.curItem2 = 0;
    UnitSet* set = SetOf(heroInfo.GenerateUnits(u, *heroInfo.gameObject(), isPlayer, nullptr, fixSlot));
    if (!set) return nullptr;
    // Clears the key on the bodies too, and does so before StartSpawnedBodies, so their start-up
    // code already sees -1.
    for (engine::Transform* t : set->transform()->children()) {
        if (auto* info = t->gameObject()->GetComponent<HeroInfo>()) info->heroKeyNum = -1;
    }
    // 4. Summon keys come from their own range (above kSummonKeyBase), never a hero key.
    set->isSpawn = true;
    // A reference, so the increment below lands in whichever counter is in use and the next summon
    // gets a new number.
    int& counter = ZRGameManager::instance ? ZRGameManager::instance->curSpawnUnitCount : spawnCountNoFlow_;
    int n = counter++;
    // With the counter at 1000 the map key is 1073741824 + 1001 = 1073742825. RegisterSquad also
    // writes that key into `unitIdx`, so the assignment that lowers it to 1073742824 has to come
    // after this call.
    RegisterSquad(set, kSummonKeyBase + n + 1, isPlayer);
    set->unitIdx = kSummonKeyBase + n;
    // 5-6.
    UpdateRocateUnitText();
    // Runs last, when the squad is registered and parented and its keys are final.
    StartSpawnedBodies(set->gameObject(), isPlayer);
    return set;
}

void LegionManager::StartSpawnedBodies(GameObject* root, bool isPlayer) {
    // The player's race is the castle in play (an arena run's castle is not the saved one).
    int castleNum = enemyCastleIdx;
    if (isPlayer) {
        // Falls back in steps: the castle in play, then the one in the save, then 0.
        castleNum = CastleManager::instance ? CastleManager::instance->curCastle
                    : SaveManager::instance
                        ? CastleManager::GetCastleIdx(SaveManager::instance->severData.curCastle)
                        : 0;
    }
    CharactorManager* bodies = CharactorManager::instance.get();
    // The children are copied out first, so the loop does not depend on the child list staying the
    // same while the start-up calls run.
    std::vector<GameObject*> children;
    for (engine::Transform* t : root->transform()->children()) children.push_back(t->gameObject());
    for (GameObject* body : children) {
        HeroStateControl* state = body->GetComponent<HeroStateControl>();
        // Order matters here: the body is initialised, joins its side's list and gets its race
        // component before GameStart and InitBuff run. A body without a HeroStateControl still
        // joins the list and gets the component, but is not started.
        if (state) state->StartInit();
        if (bodies) bodies->GetHeroList(isPlayer).emplace_back(body);
        CastleSkills::AddRaceComponentToBody(*body, castleNum);
        if (!state) continue;
        // Set ahead of GameStart, so that the flag is already there for whatever the start reads.
        state->isSpawn = true;
        state->GameStart();
        state->InitBuff();
    }
}

// ---- Formation rebuild and clearing --------------------------------------------------------------

void LegionManager::ClearAndUpdateCurRocateHero() {
    // The recounts of a rebuild announce nothing.
    SynergyManager* synergy = SynergyManager::instance;
    // Has to be switched on again at the end. There is no return in between; keep it so, or the
    // synergy display stays silent.
    if (synergy) synergy->updateFlag = false;
    if (CollectionManager* collections = CollectionManager::instance) collections->CalculateCollection();
    ClearPlayerLegionData();
    SaveManager* save = SaveManager::instance;
    if (save) {
        // A reference into the save manager, so each Remove below edits the formation itself.
        SaveManager::RocateMap& formation =
            ZRGameManager::ArenaMode() ? save->unitRocatelistArena : save->GetCurRocateIdx();
        // Each hero keeps its first cell; heroes no longer in the roster leave the formation.
        std::unordered_set<int> seen;
        // Loops over a copy, because removing from the map being walked would upset the iteration.
        // If cells 3 and 5 both name hero 7 and cell 3 comes first, cell 5 is dropped.
        for (const auto& [cell, heroKey] : SaveManager::RocateMap(formation)) {
            if (!seen.insert(heroKey).second) formation.Remove(cell);
        }
        HeroMap& roster = UnitDBKeyHero();
        for (const auto& [cell, heroKey] : SaveManager::RocateMap(formation)) {
            if (!roster.ContainsKey(heroKey)) formation.Remove(cell);
        }
        // Must follow both clean-up passes: each remaining entry is a hero of the roster with one
        // cell. GenerateUnit also reports each squad to the synergy engine through
        // UpdateUnitInfos.
        for (const auto& [cell, heroKey] : SaveManager::RocateMap(formation)) GenerateUnit(heroKey, cell);
    }
    // The per-unit synergy start: the Human death bonus begins anew.
    ResetBattleStatics(BattleStaticsScope::Battle);
    if (synergy) {
        // Discards what the AddTribe calls of the rebuild added, so that CheckSynergy starts from
        // a cleared state with the whole formation standing.
        synergy->ClearSynergy();
        synergy->CheckSynergy();
        synergy->MakeTribeTable();
        synergy->updateFlag = true;
    }
}

namespace {

void ClearSide(GameObject* parent, LegionManager::HeroMap& squads) {
    if (parent) {
        engine::Transform* t = parent->transform();
        // Backwards, so that the indices still to visit stay valid even if a destroyed child
        // leaves the list at once. This also takes squads that were parented but never registered,
        // such as those of LoadPlayerLegionData.
        for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
    }
    // Squads registered without a parent object go too.
    for (auto& [key, root] : squads) {
        if (root) engine::Destroy(root.get());
    }
    squads.Clear();
}

}  // namespace

void LegionManager::ClearPlayerLegionData() {
    ClearSide(playerHeros.get(), CurRocateHeroPlayer());
}

void LegionManager::ClearEnemyLegionData() {
    ClearSide(enemyHeros.get(), CurRocateHeroEnemy());
}

// ---- The PvP opponent ----------------------------------------------------------------------------

namespace {

// Stat points of an opponent's hero: eight, none negative, summing to at most the grade (the points a
// hero of that grade can have); extra points are taken from the last kinds first.
std::vector<int> OpponentState(const HeroSaveStruct& h, int grade, const std::string& context) {
    // ParseStateList returns eight entries, none negative, so a negative entry can't offset an
    // excess in the sum.
    std::vector<int> state = LegionManager::ParseStateList(h.stateList, context);
    int sum = 0;
    for (int p : state) sum += p;
    if (sum > grade) {
        Debug::LogWarning("{}: {} stat points for grade {}; clamped", context, sum, grade);
        // Example for grade 4 and points 3,0,2,0,0,0,0,1, sum 6: the last entry gives 1, the zeros
        // give nothing, the third gives 1 of its 2. The result is 3,0,1,0,0,0,0,0 with sum 4.
        for (size_t i = state.size(); i-- > 0 && sum > grade;) {
            int take = std::min(state[i], sum - grade);
            state[i] -= take;
            sum -= take;
        }
    }
    return state;
}

}  // namespace

void LegionManager::LoadEnemyLegionData(const std::vector<HeroSaveStruct>& heroStructList,
                                        const std::vector<int>& heroStructListValue,
                                        const std::vector<int>& curHeroListKey) {
    // Clears first, so a formation whose entries are all rejected leaves an empty side, not the
    // previous opponent.
    ClearEnemyLegionData();
    size_t count = std::min(heroStructListValue.size(), curHeroListKey.size());
    if (heroStructListValue.size() != curHeroListKey.size()) {
        Debug::LogWarning("LegionManager: opponent formation has {} heroes for {} cells; {} entries are used",
                          heroStructListValue.size(), curHeroListKey.size(), count);
    }
    // Holds pointers into `heroStructList`, which must stay unchanged during the call. `emplace`
    // does not replace an existing key, so the first record wins.
    std::unordered_map<int, const HeroSaveStruct*> byKey;
    for (const HeroSaveStruct& h : heroStructList) {
        if (!byKey.emplace(h.heroKeyNum, &h).second)
            Debug::LogWarning("LegionManager: opponent hero key {} appears twice; the first counts",
                              h.heroKeyNum);
    }
    GridIndexer* board = GridIndexer::instance.get();
    std::unordered_set<int> usedCells;
    for (size_t i = 0; i < count; ++i) {
        const std::string context = "LegionManager: opponent formation entry " + std::to_string(i);
        // Despite the names, `heroStructListValue` holds the hero keys and `curHeroListKey` the
        // cells; entry i of one belongs to entry i of the other.
        auto found = byKey.find(heroStructListValue[i]);
        if (found == byKey.end()) {
            Debug::LogWarning("{}: no hero {}; skipped", context, heroStructListValue[i]);
            continue;
        }
        const HeroSaveStruct& h = *found->second;
        GameObject* tmpl = Template(h.unitKey);
        HeroInfo* info = tmpl ? tmpl->GetComponent<HeroInfo>() : nullptr;
        if (!info) {
            Debug::LogWarning("{}: unknown kind '{}'; skipped", context, h.unitKey);
            continue;
        }
        int cell = curHeroListKey[i];
        // The insert comes last in the chain, so a cell is marked as used only once it has proved
        // to exist on the opponent's side. Moving it forward would let rejected entries claim
        // cells.
        if (cell < 0 || !board || !board->ResolveCell(cell, false) || !usedCells.insert(cell).second) {
            Debug::LogWarning("{}: cell {} is not a free opponent cell; skipped", context, cell);
            continue;
        }
        // Clamped before the stat points are checked, because OpponentState uses the grade as
        // their upper limit. A grade of 0 becomes 1.
        int grade = std::clamp(h.heroEnhGrade, 1, kMaxOpponentGrade);
        if (grade != h.heroEnhGrade)
            Debug::LogWarning("{}: grade {} clamped to {}", context, h.heroEnhGrade, grade);
        // No saved points: the bodies keep the template's own list.
        std::vector<int> state = h.stateList.empty() ? std::vector<int>{} : OpponentState(h, grade, context);
        Unit u;
        u.unitKey = h.unitKey;
        u.lv = 1;
        u.grade = grade;
        u.gridIdx = cell;
        u.unitKeynum = h.heroKeyNum;
        u.curItem0 = h.heroWeapon0;
        u.curItem1 = h.heroWeapon1;
        u.curItem2 = h.heroWeapon2;
        // An empty `state` can only mean that nothing was saved, since OpponentState returns eight
        // entries even when all are zero. The template stands in as the source object, because the
        // opponent's heroes have no roster objects here.
        UnitSet* set = SetOf(info->GenerateUnits(u, *tmpl, false, state.empty() ? nullptr : &state));
        // The key is the position in the formation, not the hero key, and skipped entries leave
        // gaps: if entry 1 is rejected, the squads get keys 0 and 2.
        if (set) RegisterSquad(set, static_cast<int>(i), false);
    }
}

// ---- Test legions --------------------------------------------------------------------------------

void LegionManager::LoadPlayerLegionData(int tempidx) {
    // Tested before clearing, so a wrong index leaves the present squads standing.
    if (tempidx < 0 || tempidx >= static_cast<int>(testLegionData.size())) {
        Debug::LogWarning("LegionManager.LoadPlayerLegionData: no test legion {}", tempidx);
        return;
    }
    ClearPlayerLegionData();
    for (const Unit& u : testLegionData[static_cast<size_t>(tempidx)]) {
        GameObject* tmpl = Template(u.unitKey);
        HeroInfo* info = tmpl ? tmpl->GetComponent<HeroInfo>() : nullptr;
        if (!info) continue;
        // These squads are parented but not registered, so CanRocate and the count text do not
        // include them.
        Parent(info->GenerateUnits(u, *tmpl, true), playerHeros.get());
    }
}

// ---- Counts, text and slots ----------------------------------------------------------------------

void LegionManager::UpdateUnitInfos(UnitSet* newGroup) {
    // Callers register the squad first, so the count already includes it. A null `newGroup` still
    // refreshes the text and closes the panel but adds no synergy.
    UpdateRocateUnitText();
    if (hooks.selectPanel) hooks.selectPanel(newGroup);
    if (SynergyManager* synergy = SynergyManager::instance; synergy && newGroup)
        synergy->AddTribe(newGroup, true);
}

// With a limit of 10, 3 placed and 6 slots give "<term> 3 / 6", while 10 slots give "<term> 3 / 10
// (Max)". The suffix depends on the slots owned, not on how many are filled.
std::string LegionManager::RocateUnitText(const std::string& term, int placed, int unitCount,
                                          int maxUnitCount) {
    std::string text = term + " " + std::to_string(placed) + " / " + std::to_string(unitCount);
    if (unitCount == maxUnitCount) text += " (Max)";
    return text;
}

void LegionManager::UpdateRocateUnitText() {
    engine::Text* text = playerRocateText.get();
    SaveManager* save = SaveManager::instance;
    if (!text || !save) return;
    Utility::SetLocalizeAddLocalize(text);
    // The count is the size of the player's squad map, so summons registered there are included.
    text->SetText(RocateUnitText(engine::Localization::Get("CurRocate"),
                                 static_cast<int>(CurRocateHeroPlayer().Count()), save->severData.unitCount,
                                 maxUnitCount));
}

bool LegionManager::CanRocate() {
    SaveManager* save = SaveManager::instance;
    // With 6 slots, a fifth placed squad still leaves room and a sixth does not. GenerateUnit and
    // GenerateUnitRandomPos do not test this limit, so callers have to ask first. Without a save
    // manager nothing may be placed.
    return save && static_cast<int>(CurRocateHeroPlayer().Count()) < save->severData.unitCount;
}

void LegionManager::AddSlotCount() {
    SaveManager* save = SaveManager::instance;
    // At the limit it returns before any sound, message or change. No price is taken here; that is
    // up to the caller.
    if (!save || save->severData.unitCount >= maxUnitCount) return;
    AudioManager::PlaySound(addSlotSound, engine::Vec3{0, 0, 0}, 0);
    save->severData.unitCount += 1;
    UIMessage::DisplayMessage(engine::Localization::Get("MsgUnitSlot"), nullptr, true);
    UpdateRocateUnitText();
}

void LegionManager::ActiveGridSlotRender(bool flag, SLOTTYPE slottype) {
    GridIndexer* board = GridIndexer::instance.get();
    if (!board) return;
    auto show = [flag](GridSlot* cell) {
        // The visible marker is the cell's first child, so cells without children are skipped
        // before GetChild(0).
        if (!cell || cell->transform()->childCount() == 0) return;
        GameObject* first = cell->transform()->GetChild(0)->gameObject();
        if (auto* r = first->GetComponent<engine::ShapeRenderer>()) r->SetEnabled(flag);
        if (auto* r = first->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(flag);
    };
    for (const Ref<GridSlot>& cell : board->canRocateGridListSlot) show(cell.get());
    // Any other slot type leaves the castle cells as they are, so markers shown with ALL must also
    // be hidden with ALL.
    if (slottype == SLOTTYPE::ALL) {
        for (const Ref<GridSlot>& cell : board->canRocateGridListCastle) show(cell.get());
    }
}

}  // namespace legion
