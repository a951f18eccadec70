// TownArt: the town from the art package (assets/town_art.json): buildings per kind and grade, figures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/visual/Flipbook.h"
#include "game/flow/TownLook.h"

namespace legion {

// A building kind's pictures: one per `gradesPerPicture` grades (the last for every grade above),
// `width` world units wide at grade 1, tinted by `tint`.
struct TownArtBuildingDef {
    std::string kind;
    std::vector<std::string> grades;
    float width = 4;
    std::vector<float> tint{1, 1, 1};
    template <class V>
    void Visit(V& v) {
        v("kind", kind);
        v("grades", grades);
        v("width", width);
        v("tint", tint);
    }
};

// A town figure's frames: standing, idle loop, work swing and gesture.
struct TownArtFigureDef {
    std::string name;
    std::string stand;
    std::vector<std::string> idle, work, gesture;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("stand", stand);
        v("idle", idle);
        v("work", work);
        v("gesture", gesture);
    }
    bool operator==(const TownArtFigureDef&) const = default;
};

struct TownArtWorkerDef {
    std::string action;  // a PeopleAnimType member name
    std::string figure;
    template <class V>
    void Visit(V& v) {
        v("action", action);
        v("figure", figure);
    }
};

struct TownArtTable {
    std::string source;
    int gradesPerPicture = 3;
    float growth = 0.05f;   // of a picture's width, per grade above 1
    int growthGrades = 10;  // grades that still add growth
    std::vector<TownArtBuildingDef> buildings;
    std::vector<TownArtFigureDef> figures;
    float unitsPerPixel = 0.03f;         // figures, before their own scale
    float ground = 21;                   // pixels from a figure frame's centre down to its feet
    std::vector<std::string> workClips;  // clips that play the work frames; others the gesture
    std::vector<TownArtWorkerDef> workers;
    std::string defaultFigure;
    std::vector<std::string> villagers;  // figure names, taken in turn
    template <class V>
    void Visit(V& v) {
        v("source", source);
        v("gradesPerPicture", gradesPerPicture);
        v("growth", growth);
        v("growthGrades", growthGrades);
        v("buildings", buildings);
        v("figures", figures);
        v("unitsPerPixel", unitsPerPixel);
        v("ground", ground);
        v("workClips", workClips);
        v("workers", workers);
        v("defaultFigure", defaultFigure);
        v("villagers", villagers);
    }
    const TownArtBuildingDef* Building(const std::string& kind) const;
    const TownArtFigureDef* Figure(const std::string& name) const;
    // The figure of a worker doing `action`, else the default one; nullptr when neither is listed.
    const TownArtFigureDef* Worker(const std::string& action) const;
    // The figure of villager number `i`; nullptr when none is listed.
    const TownArtFigureDef* Villager(size_t i) const;
};

class TownArt {
  public:
    static std::string DefaultPath();
    // Reads a table: a building without a kind or a picture, a figure without a name or a standing
    // frame, a worker or villager naming no listed figure, a bad number, is logged with the file and
    // skipped. False (logged) when the file cannot be read.
    static bool Load(TownArtTable& out, const std::string& path);
    // The shipped table, read once (empty when it cannot be read).
    static const TownArtTable& Table();
    // Starts reading the shipped table on a worker thread; Table takes it (main thread).
    static void Preload();

    // Gives the building template `root` its pictures on a "Picture" child and hands them to `look`
    // (which then shows the grade's picture and hides the body and roof shapes). False, nothing
    // added, without the art or without pictures of `kind`.
    static bool AttachBuilding(engine::GameObject& root, const std::string& kind, TownBuildingLook& look,
                               int light);
    // Draws the town figure whose drawn body is `body` (under `root`, which has the animator) as the
    // art figure `fig` at `scale` in the light of lightmap `light`: a sprite playing the animator's
    // clips of `controller`. False without the art. Figures with the same frames, clip names and
    // lengths and work clips share one MakeFlipbook flipbook, made when first drawn.
    static bool AttachFigure(engine::GameObject& root, engine::GameObject& body, const TownArtFigureDef& fig,
                             const engine::AnimatorController* controller, float scale, int light);
    // The frames of every clip of `controller` for `fig`.
    static std::shared_ptr<engine::Flipbook> MakeFlipbook(const TownArtFigureDef& fig,
                                                          const engine::AnimatorController* controller,
                                                          const std::vector<std::string>& workClips);
};

}  // namespace legion
