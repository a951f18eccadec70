// HeroPortrait: portrait sprites of heroes, with generated badges where no art exists.
#include "game/ui/HeroPortrait.h"

#include "engine/text/Localization.h"
#include "engine/visual/Sprite.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"

namespace legion {

// Finds a hero's picture by falling through three sources: the hero's own image, a sprite
// registered under "Portrait" plus the unit key, and last a generated round badge. The badge takes
// its colour from GradeColor and its letter from the translated name. Either argument of Of may be
// null.
engine::Color HeroPortrait::GradeColor(int grade) {
    static constexpr engine::Color kColors[] = {{0.62f, 0.68f, 0.76f, 1},
                                                {0.28f, 0.56f, 0.98f, 1},
                                                {0.66f, 0.34f, 0.92f, 1},
                                                {1.0f, 0.72f, 0.18f, 1}};
    if (grade < 0 || grade > 3) return engine::Color::white();
    return kColors[grade];
}

std::shared_ptr<engine::Sprite> HeroPortrait::Of(const HeroInfo* info, const HeroAbillity* abil) {
    if (info && info->heroImg) return info->heroImg;
    std::string key = info ? info->unitKey : (abil ? abil->unitKeyString : std::string());
    std::string name = "Portrait" + key;
    // The badge below is generated under this same name, so one badge serves a unit key.
    if (engine::Sprites::Has(name)) return engine::Sprites::Get(name);
    std::string shown =
        abil && !abil->unitKeyString.empty() ? engine::Localization::Get(abil->unitKeyString) : key;
    // The first code point of the name (UTF-8), so that CJK names keep a whole character.
    std::string glyph;
    if (!shown.empty()) {
        // The lead byte gives the length of the character: 0x4B (K) keeps 1 byte, 0xE7 takes 3.
        size_t len = 1;
        auto lead = static_cast<unsigned char>(shown[0]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        glyph = shown.substr(0, len);
    }
    // Without an ability component the badge gets the colour of rarity 0.
    int grade = abil ? static_cast<int>(abil->heroTypeGrade) : 0;
    return engine::Sprites::Generate(name, engine::SpriteShape::Circle, GradeColor(grade), glyph, 128);
}

std::string HeroPortrait::GradeName(int grade) {
    static const char* const kNames[] = {"Normal", "Rare", "Epic", "Legendary"};
    return grade >= 0 && grade < 4 ? kNames[grade] : "";
}

std::vector<std::string> HeroPortrait::DefaultUnitTypeNames() {
    // The position is the unit type's number, so a reordering would attach terms to the wrong
    // types.
    return {"UnitTypeKEEPER",  "UnitTypeGIANT", "UnitTypeAIR",    "UnitTypeRIDER",
            "UnitTypeASSASIN", "UnitTypeMAGIC", "UnitTypeDEALER", "UnitTypeTANK"};
}

}  // namespace legion
