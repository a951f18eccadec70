// CastleSkills: the castle skill object of one race, bound to the record's tree of that race.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class CastleSkills : public engine::Behaviour {
  public:
    // Race number of this object: Human 0, Orc 1, Elf 2, Undead 3 (a scene value).
    int castleNum = 0;
    // The player's tree of this race: the record's own list (not a copy), bound by InitCastleSkill,
    // so edits in the lobby reach the effects at once. Null until bound.
    std::vector<int>* castleSkillLv = nullptr;

    // Binds castleSkillLv to the record's tree of castleNum; another number leaves it unchanged.
    // Runs each time the record's trees have been loaded.
    virtual void InitCastleSkill();
};
