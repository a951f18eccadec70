// HeroSkillOger: its table entry gives the body the marker and the base skill.
#include "game/skills/HeroSkillOger.h"

#include "game/skills/HeroSkill.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

namespace {
[[maybe_unused]] const bool kRegistered =
    SkillRegistry::Register("HeroSkillOger", [](engine::GameObject& body) -> HeroSkill* {
        body.AddComponent<HeroSkillOger>();
        return body.AddComponent<HeroSkill>();
    });
}  // namespace

}  // namespace legion
