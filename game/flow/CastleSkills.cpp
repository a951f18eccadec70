// CastleSkills: binding of the player's tree.
#include "game/flow/CastleSkills.h"

#include "game/data/SaveManager.h"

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
