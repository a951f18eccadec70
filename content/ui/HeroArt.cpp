// HeroArt: lettered shapes in the lobby's palette for unit types and tribes.
#include "content/ui/HeroArt.h"

#include <cmath>
#include <string>

#include "content/ui/LobbyStyle.h"
#include "game/ui/HeroPortrait.h"

namespace legion {

namespace heroart {

std::vector<std::shared_ptr<engine::Sprite>> UnitTypeIcons() {
    struct Type {
        const char* name;
        const char* glyph;
    };
    static const Type kTypes[] = {{"KEEPER", "K"},  {"GIANT", "G"}, {"AIR", "A"},    {"RIDER", "R"},
                                  {"ASSASIN", "S"}, {"MAGIC", "M"}, {"DEALER", "D"}, {"TANK", "T"}};
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    for (const Type& t : kTypes) {
        icons.push_back(lobbystyle::Icon(std::string("IconUnitType") + t.name, engine::SpriteShape::Square,
                                         {0.30f, 0.38f, 0.58f, 1}, t.glyph));
    }
    return icons;
}

std::shared_ptr<engine::Sprite> TribeIcon(TRIBE tribe) {
    std::string name = HeroPortrait::TribeName(static_cast<int>(tribe));
    if (name.empty()) name = "Other";
    // A hue per tribe number, spread round the colour wheel at a calm saturation.
    float h = static_cast<float>((static_cast<int>(tribe) * 47) % 360) / 60.0f;
    float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    if (h < 1) {
        r = 1;
        g = x;
    } else if (h < 2) {
        r = x;
        g = 1;
    } else if (h < 3) {
        g = 1;
        b = x;
    } else if (h < 4) {
        g = x;
        b = 1;
    } else if (h < 5) {
        r = x;
        b = 1;
    } else {
        r = 1;
        b = x;
    }
    engine::Color c{0.25f + 0.55f * r, 0.25f + 0.55f * g, 0.25f + 0.55f * b, 1};
    return lobbystyle::Icon("IconTribe" + name, engine::SpriteShape::Circle, c, name.substr(0, 1));
}

}  // namespace heroart

}  // namespace legion
