// CastleManager: castle table, castle changes, level and experience, unit-slot purchase.
#include "game/flow/CastleManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle/GridIndexer.h"
#include "game/data/GoogleDataManager.h"
#include "game/data/LegionManager.h"
#include "game/data/RecordBounds.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/RewardManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/TutorialManager.h"

namespace legion {

using engine::Debug;
using engine::GameObject;

namespace {

// A copy placed at the anchor's origin, unturned and at scale 1, active.
void PlaceAtAnchor(GameObject* obj, GameObject* anchor, bool resetRotation) {
    // Callers may pass the null of an unset scene reference. Parenting comes first so that the
    // position, rotation and scale set below count from the anchor; without an anchor they count
    // from the parent the object already has.
    if (!obj) return;
    engine::Transform* t = obj->transform();
    if (anchor) t->SetParent(anchor->transform(), false);
    t->SetLocalPosition({0, 0, 0});
    if (resetRotation) t->SetLocalRotation(engine::Quat{});
    t->SetLocalScale({1, 1, 1});
    obj->SetActive(true);
}

}  // namespace

void CastleManager::Awake() {
    if (!instance) instance = this;
}

// The scene sheet wins whenever it is set, even if it has no rows; the holder's sheet is tried
// just for a null pointer. The result points into the sheet and is not owned by the caller.
const CastleLevelData* CastleManager::LevelRow() const {
    const CastleLevel* sheet = castleLevelData.get();
    if (!sheet && GoogleDataManager::instance) sheet = GoogleDataManager::instance->castleLevelData.get();
    if (!sheet || sheet->dataArray.empty()) return nullptr;
    return &sheet->dataArray[0];
}

// ---- Castle table ----------------------------------------------------------------------------------

void CastleManager::ReadCastleData() {
    // Cleared before the sheet is checked, so a missing sheet leaves an empty table and later
    // lookups find no castle.
    dic.Clear();
    if (!castleData) {
        Debug::LogError("CastleManager.ReadCastleData: no CASTLE sheet");
        return;
    }
    // A scene list shorter than the sheet yields an unset reference or null sprite for the rows
    // beyond its end.
    auto at = [](const auto& list, size_t i) { return i < list.size() ? list[i] : decltype(list[i]){}; };
    for (size_t i = 0; i < castleData->dataArray.size(); ++i) {
        const CASTLEData& row = castleData->dataArray[i];
        // Row i takes entry i of each list, so the lists must keep the sheet's order. The values
        // follow CastleInfo's member order; model and shadow share a type, so swapping them would
        // still compile.
        CastleInfo info{row, at(castleList, i), at(castleListShadow, i), at(castleImageList, i),
                        at(castleImageSkillList, i)};
        dic[row.key] = std::move(info);
    }
}

// The number also indexes the record's castleLv. An unknown key is indistinguishable from 0 here,
// so GetCastleLv and ChangePlayerCastle look the key up in dic first.
int CastleManager::GetCastleIdx(const std::string& castleKey) {
    if (castleKey == "CastleOrc") return 1;
    if (castleKey == "CastleElf") return 2;
    if (castleKey == "CastleUndead") return 3;
    return 0;
}

// The callers differ just in the term: for "CastleElf" they ask for "NameCastleElf",
// "SkillCastleElf" and "CastleElf". An unknown castle and a term without translation both give an
// empty string.
std::string CastleManager::Localized(const std::string& castleName, const std::string& term) const {
    if (!dic.ContainsKey(castleName)) return {};
    return engine::Localization::GetTranslation(term).value_or(std::string());
}

std::string CastleManager::GetCastleName(const std::string& castleName) const {
    return Localized(castleName, "Name" + castleName);
}

std::string CastleManager::GetCastleSkillName(const std::string& castleName) const {
    return Localized(castleName, "Skill" + castleName);
}

std::string CastleManager::GetCastleDesc(const std::string& castleName) const {
    return Localized(castleName, castleName);
}

std::shared_ptr<engine::Sprite> CastleManager::GetCastleImage(const std::string& castleName) const {
    const CastleInfo* info = dic.Find(castleName);
    return info ? info->castleImage : nullptr;
}

std::shared_ptr<engine::Sprite> CastleManager::GetCastleSkillImage(const std::string& castleName) const {
    const CastleInfo* info = dic.Find(castleName);
    return info ? info->castleSkillImage : nullptr;
}

int CastleManager::GetCastleLv(const std::string& castleName) const {
    SaveManager* save = SaveManager::instance;
    if (!save || !dic.ContainsKey(castleName)) return 0;
    auto idx = static_cast<size_t>(GetCastleIdx(castleName));
    return idx < save->castleLv.size() ? save->castleLv[idx] : 0;
}

// ---- Castles on the board --------------------------------------------------------------------------

void CastleManager::Init() {
    SaveManager* save = SaveManager::instance;
    if (!save) {
        Debug::LogWarning("CastleManager.Init: no player record");
        return;
    }
    ChangePlayerCastle(save->severData.curCastle, true);
    ZRGameManager* game = ZRGameManager::instance;
    // The generic castle shares its slot with ChangePlayerCastleEnemy, so loading it in PvP would
    // destroy a copy placed there.
    if (!game || game->curGameMode != ZRGameManager::GAME_STATE_PVP) LoadEnemyCastle();
}

void CastleManager::ChangePlayerCastle(const std::string& castleName, bool isRerocate) {
    // The shadow is a copy made here and has to be destroyed, while the castle models are scene
    // objects that are merely switched on and off.
    if (playerCastleShadow) engine::Destroy(playerCastleShadow.get());
    playerCastleShadow = nullptr;
    if (const CastleInfo* info = dic.Find(castleName)) {
        if (info->castleGameObjectShadow) {
            GameObject* copy = engine::Instantiate(*info->castleGameObjectShadow, nullptr);
            PlaceAtAnchor(copy, playerCastleRoot.get(), false);
            playerCastleShadow = copy;
        }
        // All models go off first, the chosen one included; PlaceAtAnchor then switches that one
        // back on. In the reverse order the chosen castle would end up hidden.
        for (const auto& [key, other] : dic) {
            if (other.castleGameObject) other.castleGameObject->SetActive(false);
        }
        curCastle = GetCastleIdx(castleName);
        PlaceAtAnchor(info->castleGameObject.get(), playerCastleRoot.get(), false);
        curCastleName = castleName;
        // During an arena run the saved castle stays; Init shows it again after the run.
        if (!ZRGameManager::ArenaMode() && SaveManager::instance)
            SaveManager::instance->severData.curCastle = castleName;
    } else {
        Debug::LogWarning("CastleManager.ChangePlayerCastle: unknown castle '{}'", castleName);
    }
    if (isRerocate) {
        // Several changes before the physics step lead to one rebuild, which uses the castle in
        // play when it resumes.
        if (rerocate_.running()) StopCoroutine(rerocate_);
        rerocate_ = StartCoroutine(RerocateUnit());
    }
}

// The castle is looked up after the wait, so no pointer into dic is held across it. The cells are
// updated before the squads, which are refreshed even when the castle has no model.
engine::Routine CastleManager::RerocateUnit() {
    co_await engine::NextPhysicsStep();
    const CastleInfo* info = dic.Find(curCastleName);
    if (GridIndexer* grid = GridIndexer::instance.get(); grid && info && info->castleGameObject)
        grid->UpdateCastleGrid(info->castleGameObject.get());
    if (LegionManager* legion = LegionManager::instance) legion->ClearAndUpdateCurRocateHero();
}

GameObject* CastleManager::LoadEnemyCastle() {
    // The old copy goes before the template is checked, so a missing template leaves the enemy
    // side empty.
    if (playerCastleShadowEnemy) engine::Destroy(playerCastleShadowEnemy.get());
    playerCastleShadowEnemy = nullptr;
    if (!enemyCastle) {
        Debug::LogWarning("CastleManager.LoadEnemyCastle: no enemy castle template");
        return nullptr;
    }
    GameObject* copy = engine::Instantiate(*enemyCastle, nullptr);
    PlaceAtAnchor(copy, playerCastleRootEnemy.get(), true);
    playerCastleShadowEnemy = copy;
    return copy;
}

// The model is copied instead of moved, so both sides can show the same castle. The copy is
// switched on even if its source is hidden. The second argument is ignored: no cells are rebuilt
// here.
GameObject* CastleManager::ChangePlayerCastleEnemy(const std::string& castleName, bool) {
    if (playerCastleShadowEnemy) engine::Destroy(playerCastleShadowEnemy.get());
    playerCastleShadowEnemy = nullptr;
    const CastleInfo* info = dic.Find(castleName);
    if (!info || !info->castleGameObject) return nullptr;
    GameObject* copy = engine::Instantiate(*info->castleGameObject, nullptr);
    PlaceAtAnchor(copy, playerCastleRootEnemy.get(), true);
    playerCastleShadowEnemy = copy;
    return copy;
}

// ---- Level and experience --------------------------------------------------------------------------

int CastleManager::GetCastleHP(int lv) const {
    const CastleLevelData* row = LevelRow();
    if (!row) {
        Debug::LogError("CastleManager: CastleLevel row 0 is missing");
        return 0;
    }
    // The 64-bit product keeps a high level from wrapping before the cap applies. With starthp
    // 1000, perlevel 200 and maxhp 1500, level 3 gives 1400 and level 5 gives 1500 instead of
    // 1800.
    return std::min(row->maxhp, SaturatedInt(row->starthp + static_cast<int64_t>(row->perlevel) * (lv - 1)));
}

int CastleManager::GetExpThreshold(int lv) const {
    const CastleLevelData* row = LevelRow();
    // AddExp and the experience bar both treat 0 as "no threshold", so nothing is logged here.
    if (!row) return 0;
    return std::min(row->maxexp,
                    SaturatedInt(row->lexpstart + static_cast<int64_t>(row->lexpfactor) * (lv - 1)));
}

// Several level-ups are handled by recursion through GetReward, not by a loop. With a threshold of
// 100 and 90 experience stored, adding 250 leaves 240, then 140, then 40 in nested calls; the
// level rises three times as they return.
void CastleManager::AddExp(int exp) {
    SaveManager* save = SaveManager::instance;
    if (!save) {
        Debug::LogWarning("CastleManager.AddExp: no player record; {} experience not added", exp);
        return;
    }
    auto& rec = save->severData;
    int threshold = GetExpThreshold(rec.userLv);
    if (threshold <= 0) {
        Debug::LogError("CastleManager.AddExp: experience threshold {} at level {}; no level-up", threshold,
                        rec.userLv);
        rec.userExp = SaturatedAdd(rec.userExp, exp);
    } else if (static_cast<int64_t>(rec.userExp) + exp < threshold) {
        // The 64-bit test above has shown the sum to be below an int threshold, so this addition
        // cannot overflow upwards.
        rec.userExp += exp;
    } else {
        AudioManager::PlaySound(lvUpSound, {0, 0, 0}, 0);
        // The threshold must be taken off before the reward is granted: the nested AddExp reads
        // this stored value and would otherwise find the same level-up again.
        rec.userExp = SaturatedInt(static_cast<int64_t>(rec.userExp) + exp - threshold);
        // The grant ends with AddExp(0) before the level is raised: experience left for another
        // threshold levels up again at once, paid at the same level.
        if (RewardManager* reward = RewardManager::instance) {
            reward->SetLevelUpReward(rec.userLv);
            // Icons are made before the grant, because a nested level-up inside GetReward sets the
            // reward anew.
            reward->MakeCurrentRewardIcon(levelUpRewardPanel.get());
            reward->GetReward();
        } else {
            Debug::LogWarning("CastleManager.AddExp: no reward manager; the level-up pays nothing");
        }
        // At the maximum level the threshold is still consumed and the reward still paid; the
        // level just stays.
        rec.userLv = std::min(rec.userLv + 1, RecordBounds::kMaxLevel);
        if (levelUpPanel) levelUpPanel->SetActive(true);
        if (TutorialManager* tutorial = TutorialManager::instance) tutorial->NextTutorial("tutorialGridBtn");
    }
    // InitGame also refills both castles' hit points and updates the slot button. After nested
    // level-ups the outermost call refreshes last, with the final level.
    if (CastleHPUpdater::instance) CastleHPUpdater::instance->InitGame();
}

// ---- Unit slots ------------------------------------------------------------------------------------

int CastleManager::GridUpCost() const {
    SaveManager* save = SaveManager::instance;
    const CastleLevelData* row = LevelRow();
    if (!save || !row) return 0;
    // With 5 units n is 3, so the factor is 10; a lvrewardgold of 50 then makes the price 10 x 150
    // = 1500. At 2 units the factor is 1.
    int64_t n = save->severData.unitCount - 2;
    return SaturatedInt((n * n + 1) * (static_cast<int64_t>(row->lvrewardgold) + 100));
}

void CastleManager::GridUp() {
    if (TutorialManager* tutorial = TutorialManager::instance) {
        tutorial->DisableArrow("tutorialGridBtn");
        tutorial->NextTutorial("tutorialAddHero");
    }
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    // The price depends on unitCount, so it is charged before the slot is added; the button update
    // at the end shows the price of the following slot.
    save->UseGold(GridUpCost());
    if (LegionManager* legion = LegionManager::instance) legion->AddSlotCount();
    UpdateGridButton();
}

void CastleManager::UpdateGridButton() {
    SaveManager* save = SaveManager::instance;
    if (!gridBtn || !save) return;
    int price = GridUpCost();
    engine::Transform* bt = gridBtn->transform();
    // Without a second child the price is not shown, but the button's visibility and state are
    // still set below.
    if (bt->childCount() > 1) {
        if (auto* label = bt->GetChild(1)->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText("x" + std::to_string(price));
    }
    LegionManager* legion = LegionManager::instance;
    int maxUnits = legion ? legion->maxUnitCount : 10;
    if (save->severData.unitCount < maxUnits) {
        gridBtn->gameObject()->SetActive(true);
        // This reflects the gold at the time of the call; a later change of gold needs another
        // call to show.
        gridBtn->SetInteractable(save->severData.gold >= price);
    } else {
        gridBtn->gameObject()->SetActive(false);
    }
}

}  // namespace legion
