// LobbyStyle: the icon table's one definition per name, checked on every use.
#include "content/ui/LobbyStyle.h"

#include <string_view>
#include <unordered_map>

#include "content/ui/IconTable.h"
#include "engine/core/Debug.h"
#include "engine/visual/Art.h"

namespace legion {

namespace lobbystyle {

namespace {

struct Definition {
    engine::SpriteShape shape;
    engine::Color color;
    std::string glyph;
    bool operator==(const Definition&) const = default;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Kept apart from the sprite library: the library may be cleared (tests) while the definitions
// are the program's own and do not change. Looked up by name, never listed.
std::unordered_map<std::string, Definition, NameHash, std::equal_to<>>& Definitions() {
    static std::unordered_map<std::string, Definition, NameHash, std::equal_to<>> defs;
    return defs;
}

}  // namespace

std::shared_ptr<engine::Sprite> Icon(const std::string& name, engine::SpriteShape shape, engine::Color color,
                                     const std::string& glyph) {
    Definition def{shape, color, glyph};
    auto [it, added] = Definitions().try_emplace(name, def);
    if (!added && !(it->second == def)) {
        engine::Debug::LogError("Icon '{}' is defined twice with different looks; the first definition stays",
                                name);
    }
    // The icon table's art picture first; the drawn shape where the art lacks it.
    if (engine::Art::Available()) {
        const std::string& image = IconTable::Table().ImageOf(name);
        if (!image.empty() && engine::Art::Has(image))
            return engine::Art::Get(image, {engine::ArtTeam::None, 128, engine::Color::white(), true});
    }
    if (engine::Sprites::Has(name)) return engine::Sprites::Get(name);
    const Definition& kept = it->second;
    return engine::Sprites::Generate(name, kept.shape, kept.color, kept.glyph);
}

std::shared_ptr<engine::Sprite> Icon(const IconDef& def) {
    return Icon(def.name, def.shape, def.color, def.glyph);
}

}  // namespace lobbystyle

}  // namespace legion
