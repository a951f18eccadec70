// TextRenderer: fonts through SDL2_ttf (DejaVu Sans for Latin, WenQuanYi Micro Hei for CJK, chosen
// per run of code points or by the label's font name), line layout with wrapping and alignment, and a
// cache of rendered pieces. Internal to render/.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace render::detail {

class Painter;

enum class FontFace { Latin = 0, Cjk = 1 };

// One piece of a laid-out line: text in one face and colour.
struct TextPiece {
    std::string text;
    FontFace face;
    engine::Color color;
    float width;
};
struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
};

class TextRenderer {
  public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return ok_; }

    // Lays out runs at a pixel size; maxWidth <= 0 does not wrap. Face forced when `cjk`.
    std::vector<TextLine> Layout(const std::vector<engine::TextRun>& runs, engine::Color base, int px,
                                 float maxWidth, bool cjk);
    // A label's lines at a pixel size, as Layout(t.Runs(), t.color, px, maxWidth, UsesCjkFont(t.font))
    // gives them, kept while the label shows the same text in the same colour, size and width (labels
    // are drawn again every frame). Transient: valid until the next call.
    const std::vector<TextLine>& LaidOut(const engine::Text& t, int px, float maxWidth);
    float LineHeight(int px, float spacing);
    // Draws a label into a screen rect (pixels, lower-left origin). Returns where a caret after the
    // last character goes: x, bottom y, and the line height in z.
    engine::Vec3 DrawLabel(Painter& p, const engine::Text& t, engine::Rect r, float scale, float alpha);
    // Draws one centred line (glyphs on generated sprites and shapes).
    void DrawCentred(Painter& p, const std::string& s, engine::Vec2 centre, int px, engine::Color c);
    // Size a label needs in canvas units (installed as the Text measurer).
    engine::Vec2 Measure(const engine::Text& t, float maxWidth);
    // Ends a frame: drops pieces unused for a while.
    void EndFrame();

    static bool UsesCjkFont(const std::string& fontName);
    static bool IsCjk(uint32_t cp);

  private:
    TTF_Font* Font(FontFace face, int px);
    // Advance width of a string in one face and size (normal style), measured once while in use.
    float Width(const std::string& s, FontFace face, int px);
    SDL_Texture* Piece(Painter& p, const TextPiece& piece, int px, bool bold);

    struct CachedPiece {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int lastUsed = 0;
    };
    bool ok_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, CachedPiece> pieces_;
    struct CachedWidth {
        float width = 0;
        int lastUsed = 0;
    };
    // Labels are laid out again every frame: their pieces' widths come from here.
    std::unordered_map<std::string, CachedWidth> widths_;
    std::string widthKey_;
    struct CachedLines {
        std::vector<TextLine> lines;
        int lastUsed = 0;
    };
    std::unordered_map<std::string, CachedLines> layouts_;
    std::string layoutKey_;
    std::string pieceKey_;
    SDL_Renderer* piecesOwner_ = nullptr;
    int frame_ = 0;
};

}  // namespace render::detail
