// Utility: hexadecimal colours and the localisation terms of labels.
#include "game/ui/Utility.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localize.h"
#include "engine/ui/Text.h"

namespace legion {

namespace {

// Colour text is stripped of its prefixes, read two digits at a time and scaled to 0..1; labels
// get a Localize component on demand before their terms are set.
void RemoveAll(std::string& s, std::string_view what) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what)) s.erase(at, what.size());
}

// Needs at + 2 <= s.size(), which HexToColor checks before each call. The end test turns away a
// pair such as "1g", where from_chars succeeds but stops after one digit.
bool ParseByte(std::string_view s, size_t at, int& out) {
    const char* first = s.data() + at;
    auto [end, ec] = std::from_chars(first, first + 2, out, 16);
    return ec == std::errc() && end == first + 2;
}

engine::Localize* EnsureLocalize(engine::Text* label) {
    engine::GameObject* go = label->gameObject();
    engine::Localize* loc = go->GetComponent<engine::Localize>();
    return loc ? loc : go->AddComponent<engine::Localize>();
}

}  // namespace

engine::Color Utility::HexToColor(std::string_view hex) {
    std::string s(hex);
    RemoveAll(s, "0x");
    RemoveAll(s, "#");
    int r = 0, g = 0, b = 0, a = 255;
    // "#FF8000" leaves "FF8000": r 255, g 128, b 0 and the preset alpha 255, returned as about (1,
    // 0.5, 0, 1). The size test comes first because ParseByte does not check bounds.
    bool ok = s.size() >= 6 && ParseByte(s, 0, r) && ParseByte(s, 2, g) && ParseByte(s, 4, b);
    if (ok && s.size() == 8) ok = ParseByte(s, 6, a);
    if (!ok) {
        engine::Debug::LogWarning("Utility::HexToColor: '{}' is not a hexadecimal colour", hex);
        return engine::Color::white();
    }
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void Utility::SetLocalizeAddLocalize(engine::Text* label) {
    if (!label) return;
    EnsureLocalize(label)->SetSecondaryTerm(kFontTerm);
}

void Utility::SetLocalizeTerm(const std::string& term, engine::Text* label) {
    if (!label) return;
    engine::Localize* loc = EnsureLocalize(label);
    loc->SetTerm(term);
    loc->SetSecondaryTerm(kFontTerm);
}

}  // namespace legion
