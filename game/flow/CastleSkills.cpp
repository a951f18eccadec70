// CastleSkills: tree binding, the four readers and the castle components of a battle's units.
#include "game/flow/CastleSkills.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "game/battle/CastleElfObj.h"
#include "game/battle/CastleHumanObj.h"
#include "game/battle/CastleOrcObj.h"
#include "game/battle/CastleUndeadObj.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/PanelCastleSkillArena.h"

namespace legion {

// Turns saved castle skill levels into numbers and descriptions, and equips squad bodies with
// their race's castle component. The player's tree is bound by pointer and the opponent's is
// stored as a checked copy; until that is done, the readers see no tree and give level 0, apart
// from the player's side in an arena run, which reads the arena tree. Readers combine two lookups,
// SideTree for the level and Row for the sheet entry, and fall back to 0 or an empty text when one
// fails. The component half works apart from the trees and needs only the placed squads and a race
// number.
void CastleSkills::InitCastleSkill() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    switch (castleNum) {
        case 0:
            castleSkillLv = &save->castleSkillTreeHuman;
            break;
        case 1:
            castleSkillLv = &save->castleSkillTreeOrc;
            break;
        case 2:
            castleSkillLv = &save->castleSkillTreeElf;
            break;
        case 3:
            castleSkillLv = &save->castleSkillTreeUndead;
            break;
        default:
            break;
    }
}

void CastleSkills::InitCastleSkillEnemy(const std::vector<int>& castleSkillList, int castleEnemyIdx) {
    // The race is stored before the length check, so after a rejected list the enemy rows are
    // still found, but their value reads 0.
    castleNumEnemy = castleEnemyIdx;
    if (castleSkillList.size() != static_cast<size_t>(kNodeCount)) {
        engine::Debug::LogWarning("CastleSkills: the opponent's tree holds {} levels, not {}; it has no tree",
                                  castleSkillList.size(), kNodeCount);
        castleSkillLvEnemy.reset();
        return;
    }
    std::vector<int> tree = castleSkillList;
    for (size_t n = 0; n < tree.size(); ++n) {
        // Out-of-range levels are pulled to the nearest bound instead of rejecting the tree: 7
        // becomes 5 and -2 becomes 0.
        int lv = std::clamp(tree[n], 0, kMaxNodeLv);
        if (lv != tree[n]) {
            engine::Debug::LogWarning("CastleSkills: the opponent's node {} at level {} is read as {}", n,
                                      tree[n], lv);
        }
        tree[n] = lv;
    }
    castleSkillLvEnemy = std::move(tree);
}

// ---- Readers -----------------------------------------------------------------------------------

const std::vector<int>* CastleSkills::SideTree(bool player) const {
    if (!player) return castleSkillLvEnemy ? &*castleSkillLvEnemy : nullptr;
    if (ZRGameManager::ArenaMode())
        return SaveManager::instance ? &SaveManager::instance->castleSkillTreeArena : nullptr;
    return castleSkillLv;
}

const CastleSkillData* CastleSkills::Row(int skillNum, bool player) const {
    if (!castleSkillData || skillNum < 0 || skillNum >= kNodeCount) return nullptr;
    int race = SideRace(player);
    if (race < 0) return nullptr;
    // Rows lie in blocks of 18 per race, so node 4 of race 2 is row 4 + 18 x 2 = 40. A race beyond
    // the sheet is caught by the size test below.
    size_t idx = static_cast<size_t>(skillNum + kNodeCount * race);
    return idx < castleSkillData->dataArray.size() ? &castleSkillData->dataArray[idx] : nullptr;
}

int CastleSkills::GetSkillLv(int skillNum, bool player) const {
    const std::vector<int>* tree = SideTree(player);
    if (!tree || tree->size() != static_cast<size_t>(kNodeCount) || skillNum < 0 || skillNum >= kNodeCount)
        return 0;
    return (*tree)[static_cast<size_t>(skillNum)];
}

float CastleSkills::GetSkillLvValue(int skillNum, bool player) const {
    int lv = GetSkillLv(skillNum, player);
    const CastleSkillData* row = lv > 0 ? Row(skillNum, player) : nullptr;
    if (!row) return 0;
    // The first level gives valuestart alone, hence lv - 1: with valuestart 10 and value 5, level
    // 3 gives 10 + 5 x 2 = 20.
    return row->valuestart + row->value * static_cast<float>(lv - 1);
}

float CastleSkills::GetSkillValue(int skillNum, bool player) const {
    const std::vector<int>* tree = SideTree(player);
    const CastleSkillData* row = Row(skillNum, player);
    // A tree of another length reads 0 here too, as in the other readers.
    if (!tree || tree->size() != static_cast<size_t>(kNodeCount) || !row) return 0;
    // A non-null row means skillNum is within 0 to 17, and the length test covers that range, so
    // both checks must stay ahead of this index.
    int lv = (*tree)[static_cast<size_t>(skillNum)];
    // Without this branch level 0 would give valuestart minus value, 5 instead of 10 for a row of
    // 10 and 5.
    if (lv <= 1) return row->valuestart;
    return row->valuestart + row->value * static_cast<float>(lv - 1);
}

std::string CastleSkills::GetSkillDesc(int skillNum, bool player) const {
    const CastleSkillData* row = Row(skillNum, player);
    if (!row) return "";
    std::optional<std::string> text = engine::Localization::GetTranslation(row->name);
    if (!text) return "";
    return engine::Format::Apply(*text, GetSkillValue(skillNum, player));
}

// ---- Castle components -------------------------------------------------------------------------

CastleObj* CastleSkills::AddRaceComponentToBody(engine::GameObject& body, int race) {
    // The lookup uses the base type, so a component left by a different race is found as well.
    for (CastleObj* old : body.GetComponents<CastleObj>()) engine::Destroy(old);
    switch (race) {
        case 0:
            return body.AddComponent<CastleHumanObj>();
        case 1:
            return body.AddComponent<CastleOrcObj>();
        case 2:
            return body.AddComponent<CastleElfObj>();
        default:
            return body.AddComponent<CastleUndeadObj>();
    }
}

void CastleSkills::ApplyToSquads(bool player, int race) {
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    auto& squads = player ? legion->CurRocateHeroPlayer() : legion->CurRocateHeroEnemy();
    for (const auto& [key, root] : squads) {
        if (!root) continue;
        engine::Transform* t = root->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* body = t->GetChild(i)->gameObject();
            // Dying bodies are not filtered out here, unlike in castleside::LivingBodies.
            if (!engine::IsAlive(body) || !body->GetComponent<HeroStateControl>()) continue;
            AddRaceComponentToBody(*body, race);
        }
    }
}

// The race comes from the game's current state, not from this object's castleNum; outside an arena
// run it is 0 when there is no CastleManager.
void CastleSkills::ApplySkill() {
    // During an arena run, the castle of the arena tree (the arena tree panel's).
    int race = CastleManager::instance ? CastleManager::instance->curCastle : 0;
    if (ZRGameManager::ArenaMode()) race = PanelCastleSkillArena::curCastleNum;
    ApplyToSquads(true, race);
}

// The race is the caller's argument; castleNumEnemy is not consulted.
void CastleSkills::ApplySkillEnemy(int enemyRace) {
    ApplyToSquads(false, enemyRace);
}

}  // namespace legion
