// CastleSkills: binding of the player's tree and the castle components of a battle's units.
#include "game/flow/CastleSkills.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/battle/CastleObj.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"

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

CastleObj* CastleSkills::AddRaceComponent(engine::GameObject& body, int) {
    return body.AddComponent<CastleObj>();
}

void CastleSkills::AddRaceComponentToBody(engine::GameObject& body, int race) {
    SaveManager* save = SaveManager::instance;
    if (!save || race < 0 || race >= static_cast<int>(save->castleSkills.size()) ||
        !save->castleSkills[static_cast<size_t>(race)]) {
        engine::Debug::LogWarning(
            "CastleSkills: no castle skill object for race {}; the unit gets no castle effect", race);
        return;
    }
    for (CastleObj* old : body.GetComponents<CastleObj>()) engine::Destroy(old);
    save->castleSkills[static_cast<size_t>(race)]->AddRaceComponent(body, race);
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
            if (!engine::IsAlive(body) || !body->GetComponent<HeroStateControl>()) continue;
            // A body carries at most one castle component.
            for (CastleObj* old : body->GetComponents<CastleObj>()) engine::Destroy(old);
            AddRaceComponent(*body, race);
        }
    }
}

void CastleSkills::ApplySkill() {
    // During an arena run the arena tree's castle is the castle in play (set by the run's choice).
    int race = CastleManager::instance ? CastleManager::instance->curCastle : 0;
    ApplyToSquads(true, race);
}

void CastleSkills::ApplySkillEnemy(int enemyRace) {
    ApplyToSquads(false, enemyRace);
}
