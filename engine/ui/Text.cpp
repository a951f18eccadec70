// Text: rich-text parsing into coloured runs and size estimates.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Turns a label's markup into styled runs and works out how much room the label needs.
// ParseRichText walks the text once, flushing plain stretches into a RunBuilder whenever it meets
// a line break or a '<', while ApplyTag changes the builder's colour stack and bold depth for the
// text that follows. Stripping and size estimates work on those same runs, so both see the same
// line breaks and literal tags. Measuring goes through one process-wide slot: an installed
// measurer is preferred, and Estimate answers while the slot is empty.
Text::Measurer& MeasurerSlot() {
    // Built on the first call, so a measurer can be installed even while other static objects are
    // still being initialised.
    static Text::Measurer m;
    return m;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only s is lowered, so p must already be lower case; an upper-case letter in p would never match.
bool StartsWithI(std::string_view s, std::string_view p) {
    if (s.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
    }
    return true;
}

struct RunBuilder {
    std::vector<TextRun> runs;
    // A stack: the innermost open colour is last, and closing it brings back the one around it.
    std::vector<Color> colors;
    int boldDepth = 0;
    // A break has been seen but no run carries it yet; the next run pushed takes it as its newline
    // flag.
    bool pendingNewline = false;

    void Add(std::string_view s) {
        if (s.empty()) return;
        bool hasColor = !colors.empty();
        Color c = hasColor ? colors.back() : Color{};
        bool bold = boldDepth > 0;
        // Text after a break must start its own run, as the newline flag belongs to a whole run.
        if (!runs.empty() && !pendingNewline) {
            TextRun& last = runs.back();
            if (last.hasColor == hasColor && (!hasColor || last.color == c) && last.bold == bold) {
                last.text.append(s);
                return;
            }
        }
        runs.push_back({std::string(s), hasColor, c, bold, pendingNewline});
        pendingNewline = false;
    }
    void Newline() {
        // Two breaks in a row leave an empty line: record it as an empty run.
        if (pendingNewline) runs.push_back({"", false, {}, false, true});
        pendingNewline = true;
    }
};

constexpr std::string_view kNoParseStart = "<noparse>";
constexpr std::string_view kNoParseEnd = "</noparse>";

// Position of `what` in s at or after `from`, ignoring ASCII case; npos when absent.
size_t FindI(std::string_view s, std::string_view what, size_t from) {
    // Adding to i instead of subtracting the sizes keeps the test right when s is shorter than
    // what, since unsigned subtraction would wrap.
    for (size_t i = from; i + what.size() <= s.size(); ++i) {
        if (StartsWithI(s.substr(i), what)) return i;
    }
    return std::string_view::npos;
}

// Applies one tag starting at s[0] == '<'; returns its length, or 0 when it is not a known tag.
size_t ApplyTag(std::string_view s, RunBuilder& b) {
    size_t close = s.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view tag = s.substr(1, close - 1);
    if (StartsWithI(tag, "color=")) {
        std::string_view v = tag.substr(6);
        // Drops the opening quote and the last character, which is taken to be the closing quote
        // without a check.
        if (!v.empty() && (v.front() == '"' || v.front() == '\''))
            v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
        Color c;
        // Fails before anything is pushed, so the stack is unchanged and the caller keeps the
        // whole tag as text.
        if (!ParseHexColor(v, c)) return 0;
        b.colors.push_back(c);
        return close + 1;
    }
    if (StartsWithI(tag, "/color")) {
        if (!b.colors.empty()) b.colors.pop_back();
        return close + 1;
    }
    // The size test keeps longer tags that merely begin with b from counting as bold.
    if (StartsWithI(tag, "b") && tag.size() == 1) {
        ++b.boldDepth;
        return close + 1;
    }
    if (StartsWithI(tag, "/b") && tag.size() == 2) {
        // Without the floor, a stray end tag would leave the depth at -1 and the next bold tag
        // would have no effect.
        b.boldDepth = std::max(0, b.boldDepth - 1);
        return close + 1;
    }
    // Consumed without changing any state, so text on both sides can still merge into one run.
    if ((StartsWithI(tag, "i") && tag.size() == 1) || (StartsWithI(tag, "/i") && tag.size() == 2) ||
        StartsWithI(tag, "size=") || StartsWithI(tag, "/size")) {
        return close + 1;
    }
    return 0;
}
}  // namespace

// Leaves out untouched on failure. Six digits give an opaque colour: "#FF8000" becomes 1, 128/255
// (about 0.5), 0 and alpha 1.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view s, bool richText) {
    RunBuilder b;
    size_t start = 0, i = 0;
    bool noparse = false;  // inside <noparse>: every tag but its end is text
    auto flush = [&](size_t end) { b.Add(s.substr(start, end - start)); };
    while (i < s.size()) {
        char c = s[i];
        if (c == '\r' || c == '\n') {
            flush(i);
            // CR LF is one break, so both characters are skipped together.
            i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            b.Newline();
            start = i;
            continue;
        }
        if (richText && c == '<') {
            // Text before a '<' is flushed either way; same-styled pieces merge into one run.
            flush(i);
            // Points at the '<' itself: if no tag is recognised, it goes out as text with the next
            // flush.
            start = i;
            std::string_view rest = s.substr(i);
            size_t len = 0;
            if (noparse) {
                // Line breaks are handled earlier in the loop, so they still split runs in here.
                // Without an end tag, the rest of the text stays literal.
                if (StartsWithI(rest, kNoParseEnd)) len = kNoParseEnd.size(), noparse = false;
            } else if (StartsWithI(rest, kNoParseStart)) {
                len = kNoParseStart.size(), noparse = true;
            } else {
                len = ApplyTag(rest, b);
            }
            if (len > 0) {
                i += len;
                start = i;
                continue;
            }
        }
        ++i;
    }
    flush(s.size());
    // A final break has no text to carry it, so "a\n" ends with an empty run and counts as two
    // lines.
    if (b.pendingNewline) b.runs.push_back({"", false, {}, false, true});
    return b.runs;
}

// For example, "a</noparse>b" becomes "<noparse>a</noparse><<noparse>/noparse>b</noparse>", which
// parses back to the input.
std::string EscapeRichText(std::string_view s) {
    // An end tag inside the text: the escape ends, its '<' stands outside (a "<<" is no tag), and the
    // rest follows inside a new escape, in its own letter case.
    std::string out(kNoParseStart);
    size_t from = 0;
    for (size_t at; (at = FindI(s, kNoParseEnd, from)) != std::string_view::npos;
         from = at + kNoParseEnd.size()) {
        out.append(s.substr(from, at - from));
        out += "</noparse><<noparse>";
        out.append(s.substr(at + 1, kNoParseEnd.size() - 1));
    }
    out.append(s.substr(from));
    out += kNoParseEnd;
    return out;
}

// Each kind of line break comes out as a single '\n', so the result can differ from the input even
// without tags.
std::string StripRichText(std::string_view s) {
    std::string out;
    for (const TextRun& r : ParseRichText(s, true)) {
        if (r.newline) out += '\n';
        out += r.text;
    }
    return out;
}

std::vector<TextRun> Text::Runs() const {
    return ParseRichText(text, richText);
}

void Text::SetMeasurer(Measurer m) {
    MeasurerSlot() = std::move(m);
}

namespace {
// Without real fonts: about 0.55 em per Latin character, 1 em per wide character.
Vec2 Estimate(const Text& t, float maxWidth) {
    float lineW = 0, widest = 0;
    int lines = 1;
    for (const TextRun& r : t.Runs()) {
        if (r.newline) {
            widest = std::max(widest, lineW);
            lineW = 0;
            ++lines;
        }
        for (size_t i = 0; i < r.text.size();) {
            unsigned char c = static_cast<unsigned char>(r.text[i]);
            // The UTF-8 lead byte gives the length of the character; those of three or four bytes
            // count as wide.
            int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            float w = (len >= 3 ? 1.0f : 0.55f) * static_cast<float>(t.fontSize);
            if (maxWidth > 0 && t.horizontalOverflow == HorizontalWrapMode::Wrap && lineW + w > maxWidth &&
                lineW > 0) {
                widest = std::max(widest, lineW);
                lineW = 0;
                ++lines;
            }
            lineW += w;
            i += static_cast<size_t>(len);
        }
    }
    widest = std::max(widest, lineW);
    return {widest, static_cast<float>(lines) * static_cast<float>(t.fontSize) * 1.2f * t.lineSpacing};
}
}  // namespace

float Text::preferredWidth() const {
    auto& m = MeasurerSlot();
    // Zero means no limit, so only the breaks in the text itself divide the lines.
    return m ? m(*this, 0).x : Estimate(*this, 0).x;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // The height depends on the current rect width, so the width must be settled before this is
    // asked. Zero, used without a rect or with overflow, turns wrapping off.
    float maxW = rt && horizontalOverflow == HorizontalWrapMode::Wrap ? rt->rect().width : 0;
    auto& m = MeasurerSlot();
    return m ? m(*this, maxW).y : Estimate(*this, maxW).y;
}

}  // namespace engine
