// LegionManager: unit database, the two rosters, grade points, prices, roster save and load, portraits.
#include "game/data/LegionManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/SynergyManager.h"
#include "game/data/ItemManager.h"
#include "game/data/RecordBounds.h"
#include "game/data/SaveManager.h"
#include "game/flow/QuestManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CtrHome.h"

namespace legion {

using engine::Debug;
using engine::GameObject;
using engine::Ref;

UnitGetType LegionManager::unitget = UnitGetType::None;

void LegionManager::Awake() {
    // The first manager to wake stays the shared instance; a later one does not replace it.
    if (!instance) instance = this;
}

// ---- Start-up and queries ------------------------------------------------------------------------

void LegionManager::DestroyRosterObjects(HeroMap& map) {
    // The objects are destroyed before the map is emptied, since the map is how they are reached.
    for (auto& [key, hero] : map) {
        if (GameObject* obj = hero.get()) engine::Destroy(obj);
    }
    map.Clear();
}

void LegionManager::Init() {
    // Repeated calls do nothing while bInit is set, so starting over requires it to be cleared
    // first.
    if (bInit) return;
    bInit = true;
    if (castleLevel && !castleLevel->dataArray.empty()) {
        unitLevelUpFactor = static_cast<float>(castleLevel->dataArray[0].levelupfactor);
        unitGradeUpFactor = static_cast<float>(castleLevel->dataArray[0].gradeupfactor);
    } else {
        Debug::LogWarning("LegionManager.Init: no castle-level row 0; level and grade factors stay 0");
    }
    HeroAbillity::unitLevelUpFactor = unitLevelUpFactor;
    HeroAbillity::unitGradeUpFactor = unitGradeUpFactor;
    // Each slot of the shared list is written, and those beyond this manager's own list get 0, so
    // no value from an earlier setup remains.
    for (size_t i = 0; i < HeroAbillity::stateValueList.size(); ++i) {
        HeroAbillity::stateValueList[i] = i < stateValueList.size() ? stateValueList[i] : 0.0f;
    }

    // A second Init (after a load or a record reset) starts the rosters over; the hero objects of
    // the old ones would otherwise linger under heroParent.
    DestroyRosterObjects(dicHeroTreeObject);
    DestroyRosterObjects(dicHeroTreeObjectArena);
    // These maps refer to the hero objects just destroyed, so they are emptied together with the
    // trees. The held records go too; otherwise AddHero would take the same heroes for duplicates
    // on the next load.
    unitDB.Clear();
    unitDBKeyHeroInfo.Clear();
    unitDBKeyHeroInfoArena.Clear();
    CurRocateHeroPlayer().Clear();
    CurRocateHeroEnemy().Clear();
    totalUnitDic.Clear();
    heldHeroRecords_.clear();
    heldHeroKeys_.clear();
    for (const Ref<GameObject>& tmpl : heroInfos) {
        HeroInfo* info = tmpl ? tmpl->GetComponent<HeroInfo>() : nullptr;
        if (!info) {
            Debug::LogWarning("LegionManager.Init: a template without a HeroInfo is left out");
            continue;
        }
        unitDB[info->unitKey] = tmpl;  // a later template of the same key replaces an earlier one
    }
    UpdateRocateUnitText();
    if (SynergyManager* synergy = SynergyManager::instance) {
        synergy->ClearSynergy();
        synergy->CheckSynergy();
        synergy->MakeTribeTable();
    }
    testLegionData.clear();
}

void LegionManager::ReadUnitData(const UNIT& sheet) {
    // The pools are emptied first, so reading the sheet again does not enter a unit twice and
    // shift its odds.
    for (auto& pool : heroRandomList) pool.clear();
    for (auto& pool : heroRandomTypeList) pool.clear();
    for (auto& pool : heroRandomGrade) pool.clear();
    randomPercent.Clear();
    for (const UNITData& row : sheet.dataArray) {
        // Init must have filled unitDB by now, because a row whose key has no template is skipped
        // and gets no place in the random pools.
        GameObject* tmpl = Template(row.key);
        HeroAbillity* abil = tmpl ? tmpl->GetComponent<HeroAbillity>() : nullptr;
        if (!abil) {
            Debug::Log("Not exist Here data ");
            continue;
        }
        // The row is written into the template itself. Heroes instantiated later start with these
        // values, while existing ones receive them through CopyTemplateStats.
        abil->ReadUnitRow(row);
        AddRandomUnitSeed(row.key, row);
    }
    for (auto& pool : heroRandomList) ShuffleList(pool);
}

void LegionManager::UpdateHeroState(GameObject* hero) {
    // Success implies that the hero has a stat block, which is why the next line uses the
    // component without a test. Health is set up last, from the values just copied.
    if (!CopyTemplateStats(hero)) return;
    hero->GetComponent<HeroAbillity>()->InitHealth();
}

// The template is found through the unit key in the hero's HeroInfo, so that key must be set
// beforehand. If any piece is missing, the hero is left unchanged and the result is false.
bool LegionManager::CopyTemplateStats(GameObject* hero) {
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    HeroAbillity* abil = hero ? hero->GetComponent<HeroAbillity>() : nullptr;
    GameObject* tmpl = info ? Template(info->unitKey) : nullptr;
    HeroAbillity* src = tmpl ? tmpl->GetComponent<HeroAbillity>() : nullptr;
    if (!abil || !src) {
        Debug::LogWarning("LegionManager: hero or template lacks a stat block; no stats copied");
        return false;
    }
    // Only the values of the kind are copied. The hero's own stat points in state, and critical,
    // are left as they are.
    abil->heroTypeGrade = src->heroTypeGrade;
    abil->slotnum = src->slotnum;
    abil->damage = src->damage;
    abil->maxHP = src->maxHP;
    abil->originAP = src->originAP;
    abil->originDmg = src->originDmg;
    abil->moveSpeed = src->moveSpeed;
    abil->attackRange = src->attackRange;
    abil->attackSpeed = src->attackSpeed;
    abil->originHP = src->originHP;
    abil->trube = src->trube;
    abil->trube1 = src->trube1;
    abil->trube2 = src->trube2;
    abil->unitKeyString = src->unitKeyString;
    abil->unitName = src->unitName;
    abil->rType = src->rType;
    // Derived from the range type copied on the line above instead of being taken from the
    // template, so the two cannot disagree.
    abil->canAirAttack = abil->rType == RTYPE::R;
    abil->slotType = src->slotType;
    abil->unitSize = src->unitSize;
    abil->unitType = src->unitType;
    abil->detectRange = src->detectRange;
    abil->atkType = src->atkType;
    abil->armorType = src->armorType;
    abil->aoeFactor = src->aoeFactor;
    abil->passive = src->passive;
    abil->passiveValue = src->passiveValue;
    abil->skillValue = src->skillValue;
    abil->skillCooldown = src->skillCooldown;
    abil->ADFactor = src->ADFactor;
    abil->APFactor = src->APFactor;
    return true;
}

void LegionManager::InitUnitData() {
    for (auto& [key, hero] : unitDBKeyHeroInfo) {
        // critical is not among the copied stats, so it is set separately. Only the ordinary
        // roster is covered, and unlike UpdateHeroState this does not set up health again.
        if (CopyTemplateStats(hero.get())) hero->GetComponent<HeroAbillity>()->critical = 20;
    }
}

engine::GameObject* LegionManager::Template(const std::string& unitKey) const {
    const Ref<GameObject>* t = unitDB.Find(unitKey);
    // Null stands both for an unknown key and for an entry whose reference is empty, so callers
    // need a single test.
    return t ? t->get() : nullptr;
}

GameObject* LegionManager::CopyTemplate(const std::string& unitKey, engine::Transform* parent) {
    GameObject* tmpl = Template(unitKey);
    // This is the only way to a null result, so the methods that add heroes test Template first
    // and then use the copy directly.
    if (!tmpl) return nullptr;
    GameObject* copy = engine::Instantiate(*tmpl, parent);
    copy->SetActive(false);
    return copy;
}

LegionManager::HeroMap& LegionManager::UnitDBKeyHero() {
    // GetHero goes through this choice, so pricing, level-ups and grade-ups act on the arena
    // roster in arena mode and on the ordinary one otherwise. Saving and RemoveHero name the
    // ordinary roster directly.
    return ZRGameManager::ArenaMode() ? unitDBKeyHeroInfoArena : unitDBKeyHeroInfo;
}

GameObject* LegionManager::GetHero(int heroKey) {
    Ref<GameObject>* hero = UnitDBKeyHero().Find(heroKey);
    return hero ? hero->get() : nullptr;
}

HeroInfo* LegionManager::GetHeroInfoFromUnitKey(const std::string& unitKey) const {
    const auto* list = totalUnitDic.Find(unitKey);
    if (!list) return nullptr;
    // Emptied references are passed over, and the first live hero of the kind answers for it.
    for (const Ref<GameObject>& hero : *list) {
        if (hero) return hero->GetComponent<HeroInfo>();
    }
    return nullptr;
}

bool LegionManager::AddTotalDic(GameObject* hero, const std::string& unitKey) {
    auto& list = totalUnitDic[unitKey];
    // Emptied references are purged before the test; a leftover would otherwise block the kind
    // from being added again. False means a live hero of the kind is already listed and the caller
    // still has to deal with its own object.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<GameObject>& h) { return !h; }),
               list.end());
    if (!list.empty()) return false;
    list.emplace_back(hero);
    return true;
}

// ---- Saved form ----------------------------------------------------------------------------------

std::vector<int> LegionManager::ParseStateList(const std::string& stateList, const std::string& context,
                                               std::string* damage) {
    // The result has kStateCount entries on every path, so callers can index it without checking
    // its length. An empty text yields zeros and is not reported as damage.
    std::vector<int> state(kStateCount, 0);
    if (stateList.empty()) return state;
    SaveManager::Serialization<int> wrapper;
    engine::json::ReadOptions options;
    options.mode = engine::json::ReadMode::Strict;
    options.context = context;
    if (!engine::json::Read(stateList, wrapper, options)) {
        Debug::LogWarning("{}: stat points '{}' do not parse; they count as zeros", context, stateList);
        if (damage) *damage = "stat points do not parse";
        return state;
    }
    const std::vector<int>& points = wrapper.ToList();
    // A wrong length is reported but not rejected: the values that fit are kept. A list two short
    // leaves the last two entries at 0.
    if (points.size() != static_cast<size_t>(kStateCount)) {
        Debug::LogWarning("{}: {} stat points instead of {}; the list is cut or padded with zeros", context,
                          points.size(), kStateCount);
        if (damage) *damage = std::to_string(points.size()) + " stat points";
    }
    // The loop ends with the shorter of the two lists. Points of 5 and -2 become 5 and 0, and the
    // damage text keeps only the latest problem found.
    for (size_t i = 0; i < state.size() && i < points.size(); ++i) {
        if (points[i] < 0) {
            Debug::LogWarning("{}: stat point {} is negative ({}); it counts as 0", context, i, points[i]);
            if (damage) *damage = "a negative stat point";
        }
        state[i] = std::max(points[i], 0);
    }
    return state;
}

std::string LegionManager::StateListJson(const std::vector<int>& state) {
    // Uses the same wrapper type that ParseStateList reads, so the text can be read back; the two
    // must change together.
    return engine::json::Write(SaveManager::Serialization<int>(state));
}

namespace {

// A saved hero that the load changes or drops: the hero list is then copied aside before the next save.
void NoteHeroDamaged(int heroKey, const std::string& what) {
    if (SaveManager* save = SaveManager::instance)
        save->NoteDamaged(SaveManager::kKeyHeroSaveList, "hero " + std::to_string(heroKey) + ": " + what);
}

}  // namespace

bool LegionManager::AddHero(const HeroSaveStruct& saved) {
    // SaveTotalDic refuses to write until this is set, which keeps a roster that was never loaded
    // from replacing the saved heroes with an empty list.
    rosterLoaded_ = true;
    const std::string context = "LegionManager: saved hero " + std::to_string(saved.heroKeyNum);
    // Held heroes never enter the roster map, so their keys are looked up separately. The test
    // comes before the others so that a repeated key is also caught among records that would be
    // held. False means the record was dropped; true means it was placed or held.
    if (unitDBKeyHeroInfo.ContainsKey(saved.heroKeyNum) || heldHeroKeys_.count(saved.heroKeyNum)) {
        Debug::LogWarning("{} appears twice; the later one is skipped", context);
        NoteHeroDamaged(saved.heroKeyNum, "a second record of the key dropped");
        return false;
    }
    if (saved.heroKeyNum < 0 || saved.heroKeyNum >= kSummonKeyBase) {
        // Such a key would clash with "none" or with the summons on the board.
        Debug::LogWarning("{}: key outside 0 to {}; the hero is kept aside, not placed", context,
                          kSummonKeyBase - 1);
        // The record is stored as it was read, before any clamping, so the next save writes it
        // back unchanged.
        HoldHero(saved);
        return true;
    }
    if (!Template(saved.unitKey)) {
        // Kept, not dropped: a kind missing from this build must not cost the player the hero.
        Debug::LogWarning("{}: kind '{}' has no template; the hero is kept aside, not placed", context,
                          saved.unitKey);
        HoldHero(saved);
        return true;
    }
    // Checked before the copy: a damaged list may repeat one kind thousands of times.
    if (const auto* owned = totalUnitDic.Find(saved.unitKey);
        owned &&
        std::any_of(owned->begin(), owned->end(), [](const Ref<GameObject>& h) { return bool(h); })) {
        Debug::LogWarning("{}: a second hero of kind '{}'; only the first is kept", context, saved.unitKey);
        NoteHeroDamaged(saved.heroKeyNum, "a second hero of kind " + saved.unitKey + " dropped");
        return false;
    }
    GameObject* hero = CopyTemplate(saved.unitKey, heroParent ? heroParent->transform() : nullptr);
    auto* info = hero->GetComponent<HeroInfo>();
    info->heroKeyNum = saved.heroKeyNum;
    // Level and grade start at 1 and points at 0, so a saved grade of 0 becomes 1 and -3 points
    // become 0. The comparison with the saved values below then reveals that something was
    // changed.
    info->heroEnhGrade = std::clamp(saved.heroEnhGrade, 1, RecordBounds::kMaxGrade);
    info->remainGradePoint = std::clamp(saved.remainGradePoint, 0, RecordBounds::kMaxGrade);
    info->unitKey = saved.unitKey;
    info->unitLv = std::clamp(saved.unitLv, 1, RecordBounds::kMaxLevel);
    if (info->heroEnhGrade != saved.heroEnhGrade || info->unitLv != saved.unitLv ||
        info->remainGradePoint != saved.remainGradePoint) {
        Debug::LogWarning("{}: level {}, grade {} or points {} outside their range; clamped to {}, {}, {}",
                          context, saved.unitLv, saved.heroEnhGrade, saved.remainGradePoint, info->unitLv,
                          info->heroEnhGrade, info->remainGradePoint);
        NoteHeroDamaged(saved.heroKeyNum, "level, grade or points clamped");
    }
    if (auto* item = hero->GetComponent<HeroItem>()) {
        item->curItem0 = saved.heroWeapon0;
        item->curItem1 = saved.heroWeapon1;
        item->curItem2 = saved.heroWeapon2;
    }
    if (auto* abil = hero->GetComponent<HeroAbillity>()) {
        std::string damage;
        // The text stays empty unless the list had to be altered, so an intact hero is not noted
        // as damaged.
        abil->state = ParseStateList(saved.stateList, context, &damage);
        if (!damage.empty()) NoteHeroDamaged(saved.heroKeyNum, damage);
    }
    // A hero is entered in three places: by kind to block a second one, by key for lookups and
    // saving, and in the tree map through which its object is later destroyed. RemoveHero has to
    // undo all three.
    AddTotalDic(hero, saved.unitKey);
    unitDBKeyHeroInfo.Add(saved.heroKeyNum, hero);
    dicHeroTreeObject.Add(saved.heroKeyNum, hero);
    return true;
}

void LegionManager::HoldHero(const HeroSaveStruct& saved) {
    // The list keeps the full record for saving and the set answers duplicate checks by key. They
    // are always filled and emptied together.
    heldHeroRecords_.push_back(saved);
    heldHeroKeys_.insert(saved.heroKeyNum);
}

void LegionManager::LoadTotalDic() {
    // The templates must be in place before any hero is added; without them each saved hero would
    // be held aside instead of placed.
    if (!bInit) Init();
    // Set here as well as in AddHero, so that an empty saved list also counts as loaded and can be
    // saved again.
    rosterLoaded_ = true;
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    for (const HeroSaveStruct& hero : save->heroSaveDB) AddHero(hero);
    // Keys are never reused: a record whose counter fell behind its own heroes moves it past them.
    int next = save->severData.curHeroNum;
    // The counter must lie above the highest key in use: a counter of 4 with heroes 3 and 7
    // becomes 8.
    for (const auto& [key, hero] : unitDBKeyHeroInfo) next = std::max(next, key + 1);
    for (const HeroSaveStruct& h : heldHeroRecords_) {
        // Held keys count too, as those heroes may be placed by a later load. Keys out of range
        // are ignored; one at or above the summon base would push the counter to the point where
        // no hero could be added.
        if (h.heroKeyNum >= 0 && h.heroKeyNum < kSummonKeyBase) next = std::max(next, h.heroKeyNum + 1);
    }
    if (next != save->severData.curHeroNum) {
        Debug::LogWarning("LegionManager: hero key counter {} is not above the saved heroes; it becomes {}",
                          save->severData.curHeroNum, next);
        save->severData.curHeroNum = next;
    }
}

bool LegionManager::SaveTotalDic() {
    SaveManager* save = SaveManager::instance;
    // On false the saved list is left untouched, so the earlier heroes remain in the record.
    if (!rosterLoaded_ || !save) return false;
    std::vector<HeroSaveStruct> list;
    for (const auto& [key, hero] : unitDBKeyHeroInfo) {
        HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
        HeroItem* item = hero ? hero->GetComponent<HeroItem>() : nullptr;
        HeroAbillity* abil = hero ? hero->GetComponent<HeroAbillity>() : nullptr;
        if (!info || !item || !abil) continue;
        // An empty list is filled with zeros so that the saved text has the full number of points
        // and the next load does not report it as damaged.
        if (abil->state.empty()) abil->state.assign(kStateCount, 0);
        // The braces fill the structure by position, so this order must match the order of its
        // fields.
        list.push_back(HeroSaveStruct{info->unitKey, info->unitLv, info->heroKeyNum, info->heroEnhGrade,
                                      info->remainGradePoint, item->curItem0, item->curItem1, item->curItem2,
                                      StateListJson(abil->state)});
    }
    // Heroes that could not be placed are written back as they came, so they survive any number of
    // saves.
    list.insert(list.end(), heldHeroRecords_.begin(), heldHeroRecords_.end());
    save->heroSaveDB = std::move(list);
    return true;
}

// ---- Acquiring heroes ----------------------------------------------------------------------------

int LegionManager::TakeHeroKey(int& counter, const HeroMap& roster) {
    while (counter < kSummonKeyBase && roster.ContainsKey(counter)) ++counter;
    // Keys from the summon base upward belong to the summons on the board, so running into it ends
    // the supply instead of overlapping with them.
    if (counter >= kSummonKeyBase) {
        Debug::LogError("LegionManager: hero keys are exhausted; no hero is added");
        return -1;
    }
    // The caller's counter is moved past the key handed out. With the counter at 5 and heroes 5
    // and 6 present, 7 is returned and the counter becomes 8.
    return counter++;
}

int LegionManager::AddUnit(const std::string& unitKey) {
    SaveManager* save = SaveManager::instance;
    // Checked before a key is taken, so a failed call does not use one up. The counter lives in
    // the save record and cannot be reached without it.
    if (!Template(unitKey) || !save) {
        Debug::LogWarning("LegionManager.AddUnit: no template for '{}' or no record; nothing added", unitKey);
        return -1;
    }
    int key = TakeHeroKey(save->severData.curHeroNum, unitDBKeyHeroInfo);
    if (key < 0) return -1;
    GameObject* hero = CopyTemplate(unitKey, heroParent ? heroParent->transform() : nullptr);
    auto* info = hero->GetComponent<HeroInfo>();
    info->unitLv = 1;
    info->heroKeyNum = key;
    info->heroEnhGrade = 1;
    info->unitKey = unitKey;
    // A kind can have one live hero only. The refused copy is in no map yet, so destroying it here
    // is all the tidying needed.
    if (!AddTotalDic(hero, unitKey)) {
        engine::Destroy(hero);
        return key;
    }
    if (auto* item = hero->GetComponent<HeroItem>()) item->Init();
    unitDBKeyHeroInfo.Add(key, hero);
    dicHeroTreeObject.Add(key, hero);
    // Comes after the unit key is set, because the template's stats are found through that key.
    UpdateHeroState(hero);
    return key;
}

int LegionManager::GetArenaKey(const std::string& unitKey) const {
    // The roster is indexed by hero key, so finding a kind takes a walk through it. Key 0 is
    // valid, hence -1 for none.
    for (const auto& [key, hero] : unitDBKeyHeroInfoArena) {
        HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
        if (info && info->unitKey == unitKey) return key;
    }
    return -1;
}

int LegionManager::AddUnitArenaMode(const std::string& unitKey) {
    int owned = GetArenaKey(unitKey);
    // A kind already in the arena roster is raised one grade instead of being added again. The
    // result is then -1 too, so -1 means that no new hero appeared, not necessarily that nothing
    // happened. GradeUpHero looks the key up by mode, so arena mode must be on.
    if (owned >= 0) {
        GradeUpHero(owned);
        return -1;
    }
    if (!Template(unitKey)) {
        Debug::LogWarning("LegionManager.AddUnitArenaMode: no template for '{}'; nothing added", unitKey);
        return -1;
    }
    // The arena has its own counter and roster, so its keys may equal ordinary ones without
    // clashing. These heroes are not entered in totalUnitDic; the search by kind above keeps them
    // unique.
    int key = TakeHeroKey(curHeroNumArena, unitDBKeyHeroInfoArena);
    if (key < 0) return -1;
    GameObject* hero = CopyTemplate(unitKey, heroParent ? heroParent->transform() : nullptr);
    auto* info = hero->GetComponent<HeroInfo>();
    info->unitLv = 1;
    info->heroKeyNum = key;
    info->heroEnhGrade = 1;
    info->unitKey = unitKey;
    if (auto* item = hero->GetComponent<HeroItem>()) item->Init();
    unitDBKeyHeroInfoArena.Add(key, hero);
    dicHeroTreeObjectArena.Add(key, hero);
    UpdateHeroState(hero);
    return key;
}

// ---- Improving, selling, resetting ---------------------------------------------------------------

void LegionManager::RePlace(int heroKey) {
    // Only a hero on the board needs replacing; one in reserve is placed with its new values
    // later.
    if (!IsHeroRocated(heroKey)) return;
    // The cell comes from the removal itself and has to be kept, since it is needed to generate
    // the hero again in the same spot. The synergy update comes last, when the board is complete
    // again.
    int cell = RemoveCurRocateHero(heroKey);
    if (cell < 0) return;
    GenerateUnit(heroKey, cell);
    if (SaveManager* save = SaveManager::instance) save->SaveCurRocateIdx(heroKey, cell);
    if (SynergyManager* synergy = SynergyManager::instance) synergy->AfterAdd(false);
}

void LegionManager::RefreshPanel(int heroKey) {
    // The hook is optional; with no listener the change still takes effect and only the notice is
    // left out.
    if (hooks.heroChanged) hooks.heroChanged(heroKey);
}

int LegionManager::AddGradePoint(int heroKey, int count) {
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    if (!info) {
        Debug::LogWarning("LegionManager.AddGradePoint: no hero {}", heroKey);
        return ToInt(UnitGetType::None);
    }
    // The sum stops at the limit of int instead of wrapping round to a negative number of points.
    info->remainGradePoint = SaturatedAdd(info->remainGradePoint, count);
    // The threshold equals the current grade: at grade 3 with 1 point, adding 2 reaches 3, so the
    // hero becomes grade 4 with 0 points. One call raises at most one grade and keeps the rest. At
    // the highest grade points still pile up, and the result is Add.
    if (info->remainGradePoint < info->heroEnhGrade || info->heroEnhGrade >= RecordBounds::kMaxGrade)
        return ToInt(UnitGetType::Add);
    info->remainGradePoint -= info->heroEnhGrade;
    info->heroEnhGrade += 1;
    RePlace(heroKey);
    RefreshPanel(heroKey);
    return ToInt(UnitGetType::Upgrade);
}

int LegionManager::GetArenaLvUpCost(int heroKey) {
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    if (!info || !arenaStageReward || arenaStageReward->dataArray.empty()) {
        Debug::LogWarning("LegionManager.GetArenaLvUpCost: no hero {} or no arena reward row 0", heroKey);
        return 0;
    }
    const ArenaStageRewardData& row = arenaStageReward->dataArray[0];
    // Level 1 pays just the start value, since the per-level part counts from level - 1. Start 10
    // and 5 per level give 20 at level 3, and a factor of 1.5 makes that 30. The 64-bit product
    // keeps high levels from overflowing before the limit is applied.
    int c =
        SaturatedInt(row.clearpointstart + static_cast<int64_t>(row.clearpointperlevel) * (info->unitLv - 1));
    return SaturatedTrunc(static_cast<float>(c) * row.levelupcostfactor);
}

int LegionManager::GetLevelUpCost(int heroKey) {
    if (ZRGameManager::ArenaMode()) return GetArenaLvUpCost(heroKey);
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    if (!info || !singleStageReward || singleStageReward->dataArray.empty()) {
        Debug::LogWarning("LegionManager.GetLevelUpCost: no hero {} or no stage reward row 0", heroKey);
        return 0;
    }
    const SingleStageRewardData& row = singleStageReward->dataArray[0];
    // Here the whole level counts, unlike in the arena price: start 100 and 20 per level give 160
    // at level 3.
    return SaturatedInt(row.cleargoldstart + static_cast<int64_t>(info->unitLv) * row.cleargoldperlevel);
}

int LegionManager::LevelUpHero(int heroKey) {
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    if (!info) {
        Debug::LogWarning("LegionManager.LevelUpHero: no hero {}", heroKey);
        return 0;
    }
    // Tested before the sound and the payment, so a refused level-up costs nothing.
    if (info->unitLv >= RecordBounds::kMaxLevel) {
        Debug::LogWarning("LegionManager.LevelUpHero: hero {} is at the highest level {}", heroKey,
                          RecordBounds::kMaxLevel);
        return 0;
    }
    AudioManager::PlaySound(lvUpSound, engine::Vec3{0, 0, 0}, 0);
    // The price depends on the current level, so it is read before the level rises.
    int cost = GetLevelUpCost(heroKey);
    bool arena = ZRGameManager::ArenaMode();
    // In the arena nothing is charged here; the cost is only returned to the caller.
    if (!arena) {
        if (SaveManager* save = SaveManager::instance) save->UseGold(cost);
    }
    info->unitLv += 1;
    // The board copy is rebuilt and the panel told only after the level has changed, so both show
    // the new value.
    RePlace(heroKey);
    RefreshPanel(heroKey);
    if (!arena && QuestManager::instance) QuestManager::instance->CheckQuest("Unit level up");
    return cost;
}

int LegionManager::GetGradeUpCost(int heroKey) {
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    HeroAbillity* abil = hero ? hero->GetComponent<HeroAbillity>() : nullptr;
    if (!info || !abil) {
        Debug::LogWarning("LegionManager.GetGradeUpCost: no hero {}", heroKey);
        return 0;
    }
    // Points already collected lower the price. Grade 3 with 1 point and a type grade value of 1
    // costs (3 - 1) * (1 + 1) * 250 = 1000. Widening the first factor makes the whole product
    // 64-bit.
    return SaturatedInt((static_cast<int64_t>(info->heroEnhGrade) - info->remainGradePoint) *
                        (ToInt(abil->heroTypeGrade) + 1) * 250);
}

int LegionManager::GradeUpHero(int heroKey) {
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    if (!info) {
        Debug::LogWarning("LegionManager.GradeUpHero: no hero {}", heroKey);
        return 0;
    }
    if (info->heroEnhGrade >= RecordBounds::kMaxGrade) {
        Debug::LogWarning("LegionManager.GradeUpHero: hero {} is at the highest grade {}", heroKey,
                          RecordBounds::kMaxGrade);
        return 0;
    }
    // An arena grade-up is free and leaves the collected points alone, which is why it returns
    // before any price is worked out.
    if (ZRGameManager::ArenaMode()) {
        info->heroEnhGrade += 1;
        RePlace(heroKey);
        RefreshPanel(heroKey);
        return 0;
    }
    int cost = GetGradeUpCost(heroKey);
    if (SaveManager* save = SaveManager::instance) save->UseRuby(cost);
    // The points were already counted in the price, so they are used up here; clearing them any
    // earlier would raise the cost.
    info->remainGradePoint = 0;
    info->heroEnhGrade += 1;
    RePlace(heroKey);
    RefreshPanel(heroKey);
    if (QuestManager* quests = QuestManager::instance) quests->CheckQuest("Raise a unit rank by one level");
    return cost;
}

int LegionManager::GetSellCost(int heroKey) {
    GameObject* hero = GetHero(heroKey);
    HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
    // Only the grade counts: grade 4 sells for 20, whatever the level. An unknown hero is worth 0.
    return info ? info->heroEnhGrade * 5 : 0;
}

void LegionManager::RemoveHero(int heroKey) {
    // The hero's items go back to the free list on every way out of the roster.
    if (ItemManager::instance) ItemManager::instance->FreeItemsOf(heroKey);
    // A held hero has no object, no place on the board and no roster entry, so taking it out of
    // the two held collections completes its removal.
    auto held = std::find_if(heldHeroRecords_.begin(), heldHeroRecords_.end(),
                             [&](const HeroSaveStruct& h) { return h.heroKeyNum == heroKey; });
    if (held != heldHeroRecords_.end()) {
        // The key is taken out first, because it is read from the record that the next line
        // erases.
        heldHeroKeys_.erase(held->heroKeyNum);
        heldHeroRecords_.erase(held);
        return;
    }
    // Listeners are told while the hero is still in the roster, so they can look it up one last
    // time.
    if (hooks.heroRemoved) hooks.heroRemoved(heroKey);
    RemoveCurRocateHero(heroKey);
    Ref<GameObject> hero;
    unitDBKeyHeroInfo.TryGetValue(heroKey, hero);
    // The kind is read from the hero, so this has to come before its object is destroyed. Freeing
    // the kind allows AddUnit to add it again later.
    if (HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr) totalUnitDic.Remove(info->unitKey);
    unitDBKeyHeroInfo.Remove(heroKey);
    Ref<GameObject> tree;
    // The object goes last, after the board and the lookups have let go of it. The tree map is
    // used because it holds the object to destroy.
    if (dicHeroTreeObject.TryGetValue(heroKey, tree) && tree) engine::Destroy(tree.get());
    dicHeroTreeObject.Remove(heroKey);
}

void LegionManager::ResetHero() {
    HeroMap& roster = UnitDBKeyHero();
    // The live placement and the saved one are emptied together so that they do not contradict
    // each other.
    CurRocateHeroPlayer().Clear();
    if (SaveManager* save = SaveManager::instance) save->GetCurRocateIdx().Clear();
    // The cast gives null unless the current controller is the home screen, so other screens skip
    // this step.
    if (auto* home = dynamic_cast<CtrHome*>(CtrBase::instance.get())) home->SetHome();
    ClearAndUpdateCurRocateHero();
    for (auto& [key, hero] : roster) {
        // Only the level goes back to 1; grade, grade points and items are kept.
        if (HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr) info->unitLv = 1;
    }
    if (SynergyManager* synergy = SynergyManager::instance) synergy->AfterAdd(false);
}

// ---- Portraits -----------------------------------------------------------------------------------

namespace {

void ShowPortrait(LegionManager& legion, GameObject* holder, GameObject* camera, const std::string& unitKey) {
    if (!holder) return;
    engine::Transform* t = holder->transform();
    // Goes from the last child to the first, so a removal cannot shift the indexes still to be
    // visited.
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
    // An empty key is a request to clear the holder, so it ends here without a warning.
    if (unitKey.empty()) return;
    const Ref<GameObject>* tmpl = legion.unitDB.Find(unitKey);
    if (!tmpl || !tmpl->get()) {
        Debug::LogWarning("LegionManager: no template for the portrait of '{}'", unitKey);
        return;
    }
    GameObject* model = engine::Instantiate(**tmpl, t);
    // Stats, movement and state control are switched off while the model is still inactive, so
    // they are not enabled when it is shown at the end; a portrait must not act like a hero in
    // battle.
    if (auto* c = model->GetComponent<HeroAbillity>()) c->SetEnabled(false);
    if (auto* c = model->GetComponent<HeroMoveControl>()) c->SetEnabled(false);
    if (auto* c = model->GetComponent<HeroStateControl>()) c->SetEnabled(false);
    engine::Transform* cameraPos = nullptr;
    // Only direct children are searched, and the first one with the name is used.
    for (engine::Transform* child : model->transform()->children()) {
        if (child->gameObject()->name == "CameraPos") {
            cameraPos = child;
            break;
        }
    }
    // The model is centred before the marker is read, because the camera takes the marker's world
    // position, which moves with the model.
    model->transform()->SetLocalPosition(engine::Vec3{0, 0, 0});
    if (cameraPos) {
        if (camera) camera->transform()->SetPositionAndRotation(cameraPos->position(), cameraPos->rotation());
    } else {
        // With no marker on the model, a fixed pose and camera position serve instead. A missing
        // camera leaves just the model turned.
        model->transform()->SetLocalEulerAngles(engine::Vec3{-15, 180, 0});
        if (camera) {
            camera->transform()->SetLocalPosition(engine::Vec3{-1.4f, 1.68f, -2.06f});
            camera->transform()->SetLocalEulerAngles(engine::Vec3{25, 33, 0});
        }
    }
    // Templates are kept inactive; the model is shown to its camera.
    model->SetActive(true);
}

}  // namespace

void LegionManager::ShowPortraitModel(GameObject* holder, GameObject* camera, const std::string& unitKey) {
    ShowPortrait(*this, holder, camera, unitKey);
}

void LegionManager::UpdateHeroCamera(const std::string& unitKey) {
    // Either reference may be empty: without a holder nothing is shown, and without a camera the
    // model still appears.
    ShowPortrait(*this, renderTextPos.get(), cameraRender.get(), unitKey);
}

void LegionManager::UpdateHeroCameraList(int index, const std::string& unitKey) {
    if (index < 0 || index >= static_cast<int>(renderTextPosList.size())) {
        Debug::LogWarning("LegionManager.UpdateHeroCameraList: no portrait holder {}", index);
        return;
    }
    // The camera list may be shorter than the holder list; the model is then shown without moving
    // any camera.
    GameObject* camera =
        index < static_cast<int>(cameraRenderList.size()) ? cameraRenderList[index].get() : nullptr;
    ShowPortrait(*this, renderTextPosList[index].get(), camera, unitKey);
}

void LegionManager::SetCameraList(bool flag) {
    if (unitCameraList) unitCameraList->SetActive(flag);
}

void LegionManager::ClearCamara() {
    if (!renderTextPos) return;
    engine::Transform* t = renderTextPos->transform();
    // The model is hidden, not destroyed; the next portrait for this holder deletes it.
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
}

}  // namespace legion
