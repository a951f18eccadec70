// CastleSkillHuman: the Human castle's skill object; no castle-wide effect, the potion effect template.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/CastleSkills.h"

namespace legion {

class CastleSkillHuman : public CastleSkills {
  public:
    // The object of the scene; the last to wake replaces it.
    static inline engine::Ref<CastleSkillHuman> instance;
    const engine::Prefab* potionEffect = nullptr;  // scene value

    void Awake() override { instance = this; }
};

}  // namespace legion
