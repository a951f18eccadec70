// Utility: shared helpers of the lobby screens: hexadecimal colours and localisation terms on labels.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace legion {

class Utility {
  public:
    // "RRGGBB" or "RRGGBBAA", with any "0x" and "#" removed first; alpha 255 unless eight digits
    // remain. Text that is too short or not hexadecimal gives opaque white (logged).
    static engine::Color HexToColor(std::string_view hex);
    // Gives the label a Localize component when it has none and sets its secondary term to
    // "Mat_eng" (the font choice per language); the primary term is left alone.
    static void SetLocalizeAddLocalize(engine::Text* label);
    // The same, and the label shows the translation of `term` in the current language.
    static void SetLocalizeTerm(const std::string& term, engine::Text* label);

    static constexpr const char* kFontTerm = "Mat_eng";
};

}  // namespace legion
