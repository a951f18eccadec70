// CastleSkillUndead: the resist cut at battle start and raising skeletons.
#include "game/flow/CastleSkillUndead.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/LegionManager.h"
#include "game/flow/CastleSide.h"

namespace legion {

void CastleSkillUndead::ResistCut(bool side) {
    genSkeletonPer = 25;
    float v13 = GetSkillLvValue(13, side);
    if (v13 <= 0) return;
    // The other side's base resist, for the rest of the battle.
    for (engine::GameObject* body : castleside::LivingBodies(!side)) {
        if (auto* abil = body->GetComponent<HeroAbillity>()) abil->resist -= v13;
    }
}

int CastleSkillUndead::SkeletonLevel(float average) {
    // An average of no squads, or a broken one, must not make a level-0 or undefined skeleton.
    if (!std::isfinite(average) || average < 1) return 1;
    if (average >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(average);
}

void CastleSkillUndead::GenSkeletonOne(GridSlot* curGrid, bool side) {
    Summon(curGrid, side);
    if (GetSkillLvValue(15, side) > static_cast<float>(engine::Random::Range(0, 100))) Summon(curGrid, side);
}

void CastleSkillUndead::Summon(GridSlot* curGrid, bool side) {
    LegionManager* legion = LegionManager::instance;
    HeroInfo* info = genSkeleton ? genSkeleton->GetComponent<HeroInfo>() : nullptr;
    if (!legion || !info) {
        engine::Debug::LogWarning("CastleSkillUndead: no skeleton template or roster; no skeleton raised");
        return;
    }
    info->unitLv = SkeletonLevel(legion->curAverLv);
    info->heroEnhGrade = SkeletonLevel(legion->curAverGrade);
    info->forceCount = 1;
    legion->GenerateSpawnUnitRandomPos(*info, curGrid, side);
}

}  // namespace legion
