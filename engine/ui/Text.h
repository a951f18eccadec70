// Text: a label with a font size, colour, alignment, wrapping and rich-text colour tags.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

// One piece of text with one colour; `newline` marks a line break before this run's text.
struct TextRun {
    std::string text;
    bool hasColor = false;  // false: the label's own colour
    Color color;
    bool bold = false;
    bool newline = false;
    bool operator==(const TextRun&) const = default;
};

// Labels take no raycasts by default, so a label never swallows a tap meant for what lies below it
// (a button's own label passes the tap to the button either way, as events go to the parents).
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    // Font choice: "" picks by the text (Latin font, CJK font for CJK code points); a name that
    // contains "kor", "jpn", "jap", "chn", "chi", "cjk", "ko", "ja" or "zh" picks the CJK font.
    // The Localize component sets it from its secondary term.
    std::string font;

    void SetText(std::string s) { text = std::move(s); }

    // The text split into coloured runs (tags applied when richText, line breaks for CR LF, LF, CR).
    std::vector<TextRun> Runs() const;
    // Width and height the text needs at its font size (wrapped to maxWidth when > 0).
    float preferredWidth() const;
    float preferredHeight() const;

    // Measures text in canvas units; render/ installs one backed by its fonts. Without one an
    // estimate from the font size is used.
    using Measurer = std::function<Vec2(const Text& text, float maxWidth)>;
    static void SetMeasurer(Measurer m);
};

// Parses `<color=#RRGGBB>`, `<color=#RRGGBBAA>` and `</color>` (nesting), drops `<b>`, `</b>`, `<i>`,
// `</i>`, `<size=..>` and `</size>` (bold is recorded), and splits lines at CR LF, LF and CR. A tag
// that does not parse stays as literal text, and so does everything between `<noparse>` and
// `</noparse>`. Without richText only the line breaks apply.
std::vector<TextRun> ParseRichText(std::string_view s, bool richText = true);
// Text from outside (another player's name) made to show literally inside rich text, tags included.
std::string EscapeRichText(std::string_view s);
// Text without the tags.
std::string StripRichText(std::string_view s);
// "#RRGGBB" / "#RRGGBBAA" (leading '#' optional) to a colour; false when malformed.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine
