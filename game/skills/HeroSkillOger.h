// HeroSkillOger: the ogre brute's marker component; it has no behaviour and is no skill class.
#pragma once

#include "engine/core/Component.h"

namespace legion {

// The brute's body carries it beside the base HeroSkill (basic attacks only, the base description).
class HeroSkillOger : public engine::Behaviour {};

}  // namespace legion
