// FigureTable: the figure of every unit kind (assets/figures.json, written by tools/gen_figures from
// the installed art): frames per clip, scale, stance, flyer height and shadow, tint and portrait.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/visual/Flipbook.h"
#include "engine/visual/Sprite.h"

namespace legion {

// One sequence of frames; `blow` is the frame shown from the moment the clip's hit event fires.
struct FigureClipDef {
    std::vector<std::string> frames;
    int blow = 0;
    template <class V>
    void Visit(V& v) {
        v("frames", frames);
        v("blow", blow);
    }
    bool operator==(const FigureClipDef&) const = default;
};

struct FigureDef {
    std::string key;
    std::string sprite;  // the standing frame
    float unitsPerPixel = 0.027f;
    float ground = 0;  // pixels from the frames' centre down to where the figure stands
    bool fly = false;
    std::string shadow;  // an image drawn on the ground under a flyer ("" = an oval)
    std::vector<float> tint{1, 1, 1};
    std::string portrait;  // "" = the standing frame, framed
    std::vector<std::string> idle, walk;
    std::vector<FigureClipDef> attacks;  // one per attack trigger, in trigger order (repeating)
    FigureClipDef skill;
    std::vector<std::string> stun, die;
    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("sprite", sprite);
        v("unitsPerPixel", unitsPerPixel);
        v("ground", ground);
        v("fly", fly);
        v("shadow", shadow);
        v("tint", tint);
        v("portrait", portrait);
        v("idle", idle);
        v("walk", walk);
        v("attacks", attacks);
        v("skill", skill);
        v("stun", stun);
        v("die", die);
    }
    bool operator==(const FigureDef&) const = default;
};

struct FigureTable {
    std::string source;
    std::vector<FigureDef> units;
    template <class V>
    void Visit(V& v) {
        v("source", source);
        v("units", units);
    }
    const FigureDef* Find(const std::string& key) const;
};

class Figures {
  public:
    static std::string DefaultPath();
    // Reads a table; entries without a key or a standing frame, or with a bad scale, are logged with
    // the file and skipped. False (logged) when the file cannot be read.
    static bool Load(FigureTable& out, const std::string& path);
    // The shipped table, read once (empty when it cannot be read).
    static const FigureTable& Table();
    // Starts reading the shipped table on a worker thread; Table takes it (main thread).
    static void Preload();

    // The frames of every clip of `controller` (the attack triggers' clips named in `attackClips`,
    // in trigger order): swings and casts put their blow frame on the clip's hit events, so the
    // picture strikes when the hit lands; clip lengths are the controller's.
    static std::shared_ptr<engine::Flipbook> MakeFlipbook(const FigureDef& fig,
                                                          const engine::AnimatorController* controller,
                                                          const std::vector<std::string>& attackClips);
    // Puts the figure on a body's model object: a camera-facing sprite that plays `body`'s animator,
    // takes its side's colours from the body's layer and turns towards its heading. False (nothing
    // added) without the art. Bodies with the same figure, clips and attack clips share one
    // MakeFlipbook flipbook, made when first drawn.
    static bool Attach(engine::GameObject& model, engine::GameObject& body, const FigureDef& fig,
                       const engine::AnimatorController* controller,
                       const std::vector<std::string>& attackClips, float flyHeight);
    // The kind's portrait: the package's painted one, or the standing frame; none without the art.
    static std::shared_ptr<engine::Sprite> Portrait(const FigureDef& fig);
};

}  // namespace legion
