// HeroArt: lettered shapes in the lobby's palette for unit types and tribes.
#include "content/ui/HeroArt.h"

#include <cmath>
#include <iterator>
#include <string>

#include "content/ui/LobbyStyle.h"

namespace legion {

namespace heroart {

// The order of kTypes is the contract here: a badge is found by its position, so a new unit type
// needs its entry at the same place as its enum member.
std::vector<std::shared_ptr<engine::Sprite>> UnitTypeIcons() {
    struct Type {
        const char* name;
        const char* glyph;
    };
    static const Type kTypes[] = {{"KEEPER", "K"},  {"GIANT", "G"}, {"AIR", "A"},    {"RIDER", "R"},
                                  {"ASSASIN", "S"}, {"MAGIC", "M"}, {"DEALER", "D"}, {"TANK", "T"}};
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    for (const Type& t : kTypes) {
        // The name is also the key under which the icon table may supply art, as in
        // "IconUnitTypeKEEPER", so the spellings in kTypes have to match the table's entries.
        icons.push_back(lobbystyle::Icon(std::string("IconUnitType") + t.name, engine::SpriteShape::Square,
                                         {0.30f, 0.38f, 0.58f, 1}, t.glyph));
    }
    return icons;
}

std::string TribeStem(TRIBE tribe) {
    static const char* const kStems[] = {
        "Human",    "Orc",        "Elf",       "Undead",  "Dragon",        "Golem",         "DarkElf",
        "Oger",     "Mage",       "Machine",   "Shield",  "Buffer",        "Archer",        "Hammer",
        "Fire",     "Slayer",     "Knight",    "Frost",   "Warrior",       "Dummy1",        "Dummy2",
        "Dummy3",   "Dummy4",     "Dummy5",    "Dummy6",  "Dummy7",        "Dummy8",        "Dummy9",
        "Dummy10",  "Dummy11",    "Dummy12",   "Dummy13", "Dummy14",       "Dummy15",       "Dummy16",
        "Dummy17",  "Dummy18",    "Dummy19",   "Dummy20", "Dummy21",       "Dummy22",       "Dummy23",
        "Dummy24",  "Dummy25",    "Dummy26",   "Dummy27", "Dummy28",       "Dummy29",       "Dummy30",
        "Dummy31",  "Dummy32",    "Dummy33",   "Dummy34", "Dummy35",       "Dummy36",       "Dummy37",
        "Dummy38",  "Dummy39",    "Dummy40",   "Enemy",   "EnemyHuman",    "EnemyOrc",      "EnemyLegion",
        "EnemyElf", "MiddleBoss", "FinalBoss", "Spawn",   "EnemyBossMode", "EnemyRaidMode", "None"};
    // This catches a missing or surplus stem at build time, but not two stems in the wrong order.
    static_assert(std::size(kStems) == kEnumCount<TRIBE>);
    int t = ToInt(tribe);
    // The range test comes before the index, so a number cast to TRIBE from outside the
    // enumeration gives "" instead of reading past the table.
    return t >= 0 && t < kEnumCount<TRIBE> ? kStems[t] : "";
}

std::shared_ptr<engine::Sprite> TribeIcon(TRIBE tribe) {
    std::string name = TribeStem(tribe);
    if (name.empty()) name = "Other";
    // A hue per tribe number, spread round the colour wheel at a calm saturation.
    float h = static_cast<float>((static_cast<int>(tribe) * 47) % 360) / 60.0f;
    // x is the strength of the second channel, rising and falling between the pure hues. Tribe 1
    // has a hue of 47 degrees, so h is 0.783 and x is 0.783: full red with 0.783 green, an orange.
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
    // Moves each channel from 0..1 to 0.25..0.80, which softens the pure hue; tribe 1 ends at
    // about (0.80, 0.68, 0.25).
    engine::Color c{0.25f + 0.55f * r, 0.25f + 0.55f * g, 0.25f + 0.55f * b, 1};
    // The "Other" fallback above keeps the name from being empty, so there is a first letter to
    // draw.
    return lobbystyle::Icon("IconTribe" + name, engine::SpriteShape::Circle, c, name.substr(0, 1));
}

}  // namespace heroart

}  // namespace legion
