// HeroPortrait: the picture of a hero kind on lobby lists: its portrait sprite, or a lettered badge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

namespace legion {

class HeroInfo;
class HeroAbillity;

class HeroPortrait {
  public:
    // The hero's heroImg when it has one; otherwise a round badge in the colour of its rarity with
    // the first letter of its translated name (one generated sprite per unit key, cached).
    static std::shared_ptr<engine::Sprite> Of(const HeroInfo* info, const HeroAbillity* abil);
    // The colour of a rarity (UnitGradeType 0 to 3: grey-blue, blue, purple, gold); white outside.
    static engine::Color GradeColor(int grade);

    // Presentation names: a rarity's term ("Normal" .. "Legendary") and the default term per UNIYTYPE
    // ("UnitType" + member).
    static std::string GradeName(int grade);
    static std::vector<std::string> DefaultUnitTypeNames();
};

}  // namespace legion
