// SkillRegistry: the skill classes by name, each registered from its own file, and the one way a body gets
// its skill.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace legion {

class HeroSkill;

// A unit kind names its skill class in the unit table's "skill" field (assets/units.json); the unit
// factory gives each template that class through AddSkill, and the unit table check reports a name
// that no class registered. An empty name is the base HeroSkill (basic attacks only).
//
// A class registers itself with one line at namespace scope in its own .cpp, after its includes:
//
//     LEGION_REGISTER_SKILL(HeroSkillDevil);
//
// The class must be default- and copy-constructible (templates are copied into squads). No shared
// list is edited. Registration runs during static initialisation, before main; the build links the
// objects of game/skills whole (cmake/game.cmake), so a class that nothing else names still registers.
// Main thread only once main has started.
class SkillRegistry {
  public:
    // Adds the class's component to a body and returns it.
    using Factory = HeroSkill* (*)(engine::GameObject& body);

    // Records `className`; false for an empty name or a name already taken (the first stays, and
    // the name is listed in Duplicates()).
    static bool Register(std::string_view className, Factory factory);
    // True for a registered class and for "" (the base HeroSkill).
    static bool Has(std::string_view className);
    // Adds the named class's component to `body` ("" adds the base HeroSkill). An unknown name adds
    // nothing and returns null: the caller decides (the unit factory falls back to the base).
    static HeroSkill* AddSkill(engine::GameObject& body, std::string_view className);
    // Registered class names in name order.
    static std::vector<std::string> Names();
    // Names registered more than once (a content or build error the unit table check reports).
    static std::vector<std::string> Duplicates();
};

#define LEGION_REGISTER_SKILL(Class)                                                                       \
    [[maybe_unused]] static const bool kLegionSkillRegistered_##Class = ::legion::SkillRegistry::Register( \
        #Class,                                                                                            \
        [](::engine::GameObject& body) -> ::legion::HeroSkill* { return body.AddComponent<Class>(); })

}  // namespace legion
