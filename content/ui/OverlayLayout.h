// OverlayLayout: the overlay layer of unit bars, squad level labels and combat numbers, with its colours.
#pragma once

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/ui/OverlayHPManager.h"
#include "game/ui/UIOverlayLv.h"
#include "game/ui/UIOverlayState.h"

namespace legion {

// The colours of assets/overlay.json; a missing or bad entry keeps its default (logged).
struct OverlayColors {
    engine::Color criticalColor{1.0f, 0.55f, 0.1f, 1};
    engine::Color magicColor{0.62f, 0.45f, 1.0f, 1};
    engine::Color dodgeColor{0.8f, 0.8f, 0.8f, 1};
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color slowColor{0.4f, 0.7f, 1.0f, 1};
    engine::Color stunColor{1.0f, 0.95f, 0.3f, 1};
    engine::Color barEmpty{0.12f, 0.12f, 0.12f, 0.85f};
    engine::Color barPlayer{0.25f, 0.85f, 0.35f, 1};
    engine::Color barEnemy{0.9f, 0.25f, 0.2f, 1};
    engine::Color barShield{0.85f, 0.85f, 0.95f, 1};

    static std::string DefaultPath() { return engine::Assets::Path("overlay.json"); }
    // False (logged) when the file cannot be read; bad entries are logged and skipped.
    static bool Load(OverlayColors& out, const std::string& path = DefaultPath());
};

struct OverlayLayer {
    OverlayHPManager* bars = nullptr;
    UIOverlayLv* labels = nullptr;
    UIOverlayState* texts = nullptr;
};

// Registers the bar template "OverlayHP" (children "Hp", "SH" under it and "Mana", each a 0..1
// slider) and the label template "OverlayLv" ("LvText", "GradeText", "Items/Item0".."Item2").
void RegisterOverlayTemplates(const OverlayColors& colors);

// Builds three full-canvas layers under `canvasRoot` (the 1920x1080 reference canvas), each with
// its pivot at the lower left so that the managers' children sit at reference pixels from the
// lower-left corner: "OverlayLv" (labels, drawn first), "OverlayHP" (bars) and "OverlayState"
// (combat numbers, on top). The managers get the field camera, the templates and the colours; the
// number pool (30 items, the first is the "Text" template) is made before it wakes. Takes no input.
OverlayLayer BuildOverlayLayer(engine::Transform* canvasRoot, engine::Camera* fieldCamera,
                               const OverlayColors& colors);

}  // namespace legion
