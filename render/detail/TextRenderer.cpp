// TextRenderer: per-code-point font choice, word wrapping, alignment and the piece cache.
#include "render/detail/TextRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "render/detail/Painter.h"

namespace render::detail {

using engine::Color;
using engine::Vec2;

namespace {
// Turns label text into textures drawn through a Painter. Text is decoded code point by code
// point, split into tokens by face, gathered into lines of pieces, and each piece is rendered once
// and drawn again from a cache. Layout does the splitting, LaidOut keeps its results, Width
// supplies the measurements, and DrawLabel ties them to a rectangle. Cached widths, layouts and
// pieces carry the frame number of their last use, so EndFrame has to run once per frame, after
// drawing, for old entries to be dropped. Opened fonts stay until destruction.
const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

// Decodes one UTF-8 code point at s[i]; advances i. Invalid bytes give U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    // Needs i < s.size() on entry.
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A stray continuation byte or a sequence cut off by the end of the string consumes just one
    // byte, so a caller looping on i still moves forward.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte; each continuation byte then adds six. For E4 B8 AD:
    // 0x4, then 0x138, then 0x4E2D.
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(len);
    return cp;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 0x7F can be as plain char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// Layout uses this twice: to pick the face, and to allow a line break before and after the
// character. The ranges therefore include kana, Hangul and fullwidth forms as well as ideographs.
bool TextRenderer::IsCjk(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

bool TextRenderer::UsesCjkFont(const std::string& fontName) {
    if (fontName.empty()) return false;
    std::string f = Lower(fontName);
    for (const char* key : {"kor", "jpn", "jap", "chn", "chi", "cjk", "_ko", "_ja", "_zh", "wqy"}) {
        if (f.find(key) != std::string::npos) return true;
    }
    // The bare two-letter codes must be the whole name, since as substrings they would match
    // unrelated font names.
    return f == "ko" || f == "ja" || f == "zh";
}

TextRenderer::TextRenderer() {
    // Skips initialisation when SDL_ttf is already running. On failure ok_ stays false, and
    // DrawLabel and DrawCentred then draw nothing.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Debug::LogError("render: TTF_Init failed: {}", TTF_GetError());
        return;
    }
    ok_ = true;
}

TextRenderer::~TextRenderer() {
    for (auto& [k, p] : pieces_) SDL_DestroyTexture(p.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::Font(FontFace face, int px) {
    // Clamping before the key is built makes out-of-range sizes share one entry: 600 and 512 give
    // the same font.
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(static_cast<int>(face), px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(kFontFiles[static_cast<int>(face)], px, 0);
    if (!f && face == FontFace::Cjk) {
        static bool reported = false;
        if (!reported)
            engine::Debug::LogError("render: CJK font missing ({}); using the Latin font", kFontFiles[1]);
        reported = true;
        f = Font(FontFace::Latin, px);
        fonts_[key] = f;
        return f;
    }
    if (!f)
        engine::Debug::LogError("render: cannot open font {}: {}", kFontFiles[static_cast<int>(face)],
                                TTF_GetError());
    // A null result is stored too, so a Latin font that cannot be opened is logged once per size
    // instead of on every call.
    fonts_[key] = f;
    return f;
}

// The Latin face sets the height even for CJK text, so lines stay evenly spaced when faces mix.
// Without a font, size 20 with spacing 1.5 gives 20 * 1.2 * 1.5 = 36.
float TextRenderer::LineHeight(int px, float spacing) {
    TTF_Font* f = Font(FontFace::Latin, px);
    float h = f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(px) * 1.2f;
    return h * spacing;
}

float TextRenderer::Width(const std::string& s, FontFace face, int px) {
    if (s.empty()) return 0;
    widthKey_.clear();
    // The face is one digit and '|' ends the size, so keys cannot collide: face 1, size 24 and
    // "ab" give "124|ab".
    widthKey_ += static_cast<char>('0' + static_cast<int>(face));
    widthKey_ += std::to_string(px);
    widthKey_ += '|';
    widthKey_ += s;
    auto it = widths_.find(widthKey_);
    if (it == widths_.end()) {
        int w = 0, h = 0;
        TTF_Font* f = Font(face, px);
        if (f) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        it = widths_.emplace(widthKey_, CachedWidth{static_cast<float>(w), 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.width;
}

std::vector<TextLine> TextRenderer::Layout(const std::vector<engine::TextRun>& runs, Color base, int px,
                                           float maxWidth, bool cjk) {
    // Starts with one line, so the result has at least one even when there are no runs.
    std::vector<TextLine> lines(1);
    auto width = [&](const std::string& s, FontFace face) { return Width(s, face, px); };
    auto append = [&](const std::string& tok, FontFace face, Color c) {
        float w = width(tok, face);
        TextLine* line = &lines.back();
        // Half a pixel of slack absorbs rounding: with maxWidth 100 and 60 used, a token of 40
        // fits and one of 41 wraps. The width > 0 test keeps a token wider than the whole limit on
        // its own line, overflowing, rather than leaving an empty line before it.
        if (maxWidth > 0 && line->width + w > maxWidth + 0.5f && line->width > 0) {
            lines.emplace_back();
            line = &lines.back();
            if (tok == " ") return;  // a wrapped line does not start with a space
        }
        // Joining neighbours of the same face and colour means fewer textures. The joined text is
        // measured afresh because kerning can make it differ from the sum of its parts.
        if (!line->pieces.empty() && line->pieces.back().face == face && line->pieces.back().color == c) {
            line->pieces.back().text += tok;
            line->pieces.back().width = width(line->pieces.back().text, face);
        } else {
            line->pieces.push_back({tok, face, c, w});
        }
        line->width = 0;
        for (auto& p : line->pieces) line->width += p.width;
    };
    for (const engine::TextRun& run : runs) {
        if (run.newline) lines.emplace_back();
        Color c = run.hasColor ? run.color : base;
        // Tokens: words with their trailing text in one face, spaces alone, each CJK character alone.
        std::string tok;
        FontFace tokFace = FontFace::Latin;
        size_t i = 0;
        while (i < run.text.size()) {
            size_t start = i;
            uint32_t cp = NextCodePoint(run.text, i);
            std::string ch = run.text.substr(start, i - start);
            // Forcing the CJK face does not change where lines break: that depends on the code
            // point alone, so Latin words in such a label still wrap whole.
            FontFace face = (cjk || IsCjk(cp)) ? FontFace::Cjk : FontFace::Latin;
            bool breakable = cp == ' ' || IsCjk(cp);
            // Flushes the pending word before a break or face change. With cjk false, "ab 中c"
            // gives the tokens "ab", " ", "中" and "c"; append then joins the first two into one
            // piece.
            if (!tok.empty() && (breakable || face != tokFace)) {
                append(tok, tokFace, c);
                tok.clear();
            }
            if (breakable) {
                append(ch, face, c);
            } else {
                tok += ch;
                tokFace = face;
            }
        }
        // The last word is flushed per run because the next run may have another colour or begin a
        // new line.
        if (!tok.empty()) append(tok, tokFace, c);
    }
    return lines;
}

const std::vector<TextLine>& TextRenderer::LaidOut(const engine::Text& t, int px, float maxWidth) {
    // Everything the lines are made from: the runs come from the text and the rich-text flag.
    layoutKey_.clear();
    auto addBits = [&](float v) {
        const auto bits = std::bit_cast<uint32_t>(v);
        layoutKey_.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    };
    for (float v : {t.color.r, t.color.g, t.color.b, t.color.a, maxWidth}) addBits(v);
    const int fields[] = {px, t.richText ? 1 : 0, UsesCjkFont(t.font) ? 1 : 0};
    // The numeric fields have a fixed size and the text comes last, so different inputs cannot
    // build the same key. Alignment, line spacing and bold are left out because Layout does not
    // use them; anything new that affects Layout must be added here.
    layoutKey_.append(reinterpret_cast<const char*>(fields), sizeof fields);
    layoutKey_ += t.text;
    auto it = layouts_.find(layoutKey_);
    if (it == layouts_.end()) {
        it = layouts_
                 .emplace(layoutKey_,
                          CachedLines{Layout(t.Runs(), t.color, px, maxWidth, UsesCjkFont(t.font)), 0})
                 .first;
    }
    // Set on hits and new entries alike; the 0 given at insertion would otherwise make a new entry
    // look old.
    it->second.lastUsed = frame_;
    return it->second.lines;
}

SDL_Texture* TextRenderer::Piece(Painter& p, const TextPiece& piece, int px, bool bold) {
    if (piecesOwner_ != p.sdl()) {
        // Textures belong to one renderer: a new painter starts a new cache.
        for (auto& [k, e] : pieces_) SDL_DestroyTexture(e.texture);
        pieces_.clear();
        piecesOwner_ = p.sdl();
    }
    std::string& key = pieceKey_;
    key.clear();
    key += std::to_string(static_cast<int>(piece.face));
    key += '|';
    key += std::to_string(px);
    key += bold ? "|b|" : "||";
    key += piece.text;
    auto it = pieces_.find(key);
    if (it == pieces_.end()) {
        TTF_Font* f = Font(piece.face, px);
        if (!f) return nullptr;
        TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        // Rendered in white and keyed without colour, so one texture serves a text in every
        // colour; the colour is passed when drawing.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
        // The font object is shared with Width, which measures in normal style, so bold must not
        // be left on.
        TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
        if (!s) return nullptr;
        CachedPiece cp;
        cp.texture = SDL_CreateTextureFromSurface(p.sdl(), s);
        cp.w = s->w;
        cp.h = s->h;
        SDL_FreeSurface(s);
        if (!cp.texture) return nullptr;
        SDL_SetTextureBlendMode(cp.texture, SDL_BLENDMODE_BLEND);
        it = pieces_.emplace(key, cp).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

engine::Vec3 TextRenderer::DrawLabel(Painter& p, const engine::Text& t, engine::Rect r, float scale,
                                     float alpha) {
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)));
    int a = static_cast<int>(t.alignment);
    // Alignment counts row by row from the top left: 5 gives hAlign 1 and vAlign 0.5, the right
    // edge of the middle row.
    float hAlign = static_cast<float>(a % 3) * 0.5f, vAlign = static_cast<float>(a / 3) * 0.5f;
    if (!ok_ || t.text.empty()) {
        float lh = ok_ ? LineHeight(px, t.lineSpacing) : static_cast<float>(px);
        // With nothing to draw, the caret goes where a single empty line would sit under the same
        // alignment.
        return {r.x + r.width * hAlign, r.y + (r.height - lh) * (1 - vAlign), lh};
    }
    bool wrap = t.horizontalOverflow == engine::HorizontalWrapMode::Wrap;
    // The reference points into layouts_; the calls below do not touch that map, so it stays valid
    // through the loop. A width of 0 turns wrapping off.
    const std::vector<TextLine>& lines = LaidOut(t, px, wrap ? r.width : 0);
    float lh = LineHeight(px, t.lineSpacing);
    size_t count = lines.size();
    if (t.verticalOverflow == engine::VerticalWrapMode::Truncate) {
        // Lines that do not fit are dropped, but the first line always shows.
        size_t fit = static_cast<size_t>(std::floor((r.height + 0.5f) / lh));
        count = std::max<size_t>(1, std::min(count, fit));
    }
    float blockH = lh * static_cast<float>(count);
    // y grows upwards. In a rect of height 100, a middle-aligned block of 40 has its top at r.y +
    // 70. A block taller than the rect makes the difference negative and spills out evenly above
    // and below.
    float top = r.y + r.height - (r.height - blockH) * vAlign;
    bool bold = t.fontStyle == engine::FontStyle::Bold;
    engine::Vec3 caret{r.x, top - lh, lh};
    for (size_t i = 0; i < count; ++i) {
        const TextLine& line = lines[i];
        float x = r.x + (r.width - line.width) * hAlign;
        float baseY = top - lh * static_cast<float>(i + 1);
        for (const TextPiece& piece : line.pieces) {
            SDL_Texture* tex = Piece(p, piece, px, bold);
            if (tex) {
                int w, h;
                SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
                Color c = piece.color;
                c.a *= alpha;
                // Positions are rounded to whole pixels to keep glyphs sharp, while x itself stays
                // fractional so rounding errors do not add up. Centring by texture height lines up
                // faces of different heights.
                p.DrawSdlTexture(
                    tex, {std::round(x), std::round(baseY + (lh - static_cast<float>(h)) * 0.5f)}, w, h, c);
            }
            // Advances even when the piece has no texture, so later pieces and the caret keep
            // their places.
            x += piece.width;
        }
        caret = {x, baseY, lh};
    }
    return caret;
}

void TextRenderer::DrawCentred(Painter& p, const std::string& s, Vec2 centre, int px, Color c) {
    if (!ok_ || s.empty() || px < 2) return;
    engine::TextRun run;
    run.text = s;
    // Calls Layout directly, so the line itself is not kept; widths and textures still come from
    // their caches. A limit of 0 means no wrapping.
    auto lines = Layout({run}, c, px, 0, false);
    if (lines.empty()) return;
    float x = centre.x - lines[0].width * 0.5f;
    for (const TextPiece& piece : lines[0].pieces) {
        if (SDL_Texture* tex = Piece(p, piece, px, true)) {
            int w, h;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            p.DrawSdlTexture(tex, {std::round(x), std::round(centre.y - static_cast<float>(h) * 0.5f)}, w, h,
                             c);
        }
        x += piece.width;
    }
}

Vec2 TextRenderer::Measure(const engine::Text& t, float maxWidth) {
    // Uses the unscaled font size, unlike DrawLabel, so the result is in canvas units. Truncation
    // is not applied: the height covers all lines, and at least one.
    int px = std::max(1, t.fontSize);
    auto lines = Layout(t.Runs(), t.color, px, maxWidth, UsesCjkFont(t.font));
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, LineHeight(px, t.lineSpacing) * static_cast<float>(lines.size())};
}

void TextRenderer::EndFrame() {
    ++frame_;
    // Widths and layouts hold no SDL objects, so a sweep every 64 frames is enough. An entry last
    // used in frame 10 survives the sweep at 128 (age 118) and goes at 192.
    if (frame_ % 64 == 0) {
        std::erase_if(widths_, [&](const auto& e) { return frame_ - e.second.lastUsed > 120; });
        std::erase_if(layouts_, [&](const auto& e) { return frame_ - e.second.lastUsed > 120; });
    }
    // Pieces are checked every frame because they hold textures, which must be destroyed before
    // the entry is erased. One last used in frame 10 goes at frame 131.
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render::detail
