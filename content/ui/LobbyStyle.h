// LobbyStyle: the colours, type sizes and icon sprites shared by the lobby layouts.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/visual/Sprite.h"

namespace lobbystyle {

// Panels: a deep blue-grey under light text, gold for titles and frames.
inline constexpr engine::Color kPanel{0.07f, 0.09f, 0.15f, 0.90f};
inline constexpr engine::Color kPanelSolid{0.07f, 0.09f, 0.15f, 1.0f};  // inside gold frames
inline constexpr engine::Color kPanelSoft{0.07f, 0.09f, 0.15f, 0.72f};
inline constexpr engine::Color kFrame{0.86f, 0.68f, 0.26f, 1.0f};
inline constexpr engine::Color kTitle{1.0f, 0.84f, 0.36f, 1.0f};
inline constexpr engine::Color kText{0.93f, 0.94f, 0.97f, 1.0f};
inline constexpr engine::Color kTextDim{0.74f, 0.77f, 0.84f, 1.0f};

// Button faces: confirm, neutral (cancel, close), danger (give up, sell), premium (advertisement).
inline constexpr engine::Color kButtonConfirm{0.18f, 0.55f, 0.32f, 1.0f};
inline constexpr engine::Color kButtonNeutral{0.30f, 0.34f, 0.42f, 1.0f};
inline constexpr engine::Color kButtonDanger{0.72f, 0.20f, 0.20f, 1.0f};
inline constexpr engine::Color kButtonPremium{0.55f, 0.30f, 0.75f, 1.0f};

// Type sizes in reference pixels (1920x1080 canvas).
inline constexpr int kTitleSize = 52;
inline constexpr int kBodySize = 34;
inline constexpr int kCountSize = 38;
inline constexpr int kToastSize = 34;
inline constexpr int kBannerSize = 96;

// The named sprite when art exists, otherwise a generated shape with a glyph (registered under
// the name, so every later Get finds the same sprite).
inline std::shared_ptr<engine::Sprite> Icon(const std::string& name, engine::SpriteShape shape,
                                            engine::Color color, const std::string& glyph) {
    if (engine::Sprites::Has(name)) return engine::Sprites::Get(name);
    return engine::Sprites::Generate(name, shape, color, glyph);
}

}  // namespace lobbystyle
