// SkillRegistry: the table from class name to factory.
#include "game/skills/SkillRegistry.h"

#include <map>

#include "game/skills/HeroSkill.h"

namespace legion {

namespace {

// Keeps skill factories by class name in one shared table and uses them to put skills on bodies.
// Register fills the table during static initialisation; AddSkill later looks a name up and lets
// the factory found add its component. Refused repeats are kept aside for Duplicates.
struct Table {
    std::map<std::string, SkillRegistry::Factory, std::less<>> factories;
    std::vector<std::string> duplicates;
};

// Built on first use: registrations run during static initialisation, in no fixed order.
Table& Registered() {
    static Table t;
    return t;
}

constexpr std::string_view kBaseClass = "HeroSkill";

}  // namespace

bool SkillRegistry::Register(std::string_view className, Factory factory) {
    if (className.empty() || !factory) return false;
    Table& t = Registered();
    if (!t.factories.emplace(std::string(className), factory).second) {
        // Each refused repeat adds an entry, so a name registered three times is listed twice.
        t.duplicates.emplace_back(className);
        return false;
    }
    return true;
}

bool SkillRegistry::Has(std::string_view className) {
    if (className.empty()) return true;
    const Table& t = Registered();
    return t.factories.find(className) != t.factories.end();
}

HeroSkill* SkillRegistry::AddSkill(engine::GameObject& body, std::string_view className) {
    // From here "" takes the same lookup as "HeroSkill", so it also yields null if that class has
    // not registered.
    if (className.empty()) className = kBaseClass;
    const Table& t = Registered();
    auto it = t.factories.find(className);
    return it != t.factories.end() ? it->second(body) : nullptr;
}

std::vector<std::string> SkillRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Registered().factories) names.push_back(name);
    return names;
}

std::vector<std::string> SkillRegistry::Duplicates() {
    return Registered().duplicates;
}

}  // namespace legion
