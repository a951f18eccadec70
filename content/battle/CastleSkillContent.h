// CastleSkillContent: the scene values of the four race castle skill objects: race numbers, the castle
// skill rows, their effect looks and the Undead castle's skeleton.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/Sheets.h"
#include "game/flow/CastleSkillElf.h"
#include "game/flow/CastleSkillHuman.h"
#include "game/flow/CastleSkillOrc.h"
#include "game/flow/CastleSkillUndead.h"

namespace legion {

// The unit kind the Undead castle raises.
inline constexpr const char* kCastleSkeletonKey = "UnitSpawnSkeleton";

struct CastleSkillObjects {
    CastleSkillHuman* human = nullptr;
    CastleSkillOrc* orc = nullptr;
    CastleSkillElf* elf = nullptr;
    CastleSkillUndead* undead = nullptr;
    // In race-number order.
    std::vector<CastleSkills*> All() const { return {human, orc, elf, undead}; }
};

// Sets each object's race number and rows, the effect templates (registered by the shot table) and the
// skeleton: the first of `unitTemplates` of kind kCastleSkeletonKey (logged when there is none).
void WireCastleSkills(const CastleSkillObjects& objs, std::shared_ptr<const CastleSkill> rows,
                      const std::vector<engine::GameObject*>& unitTemplates);

}  // namespace legion
