// TutorialLayout: the tutorial's arrows on their targets and the roster's guided steps.
#pragma once

#include "engine/core/GameObject.h"
#include "game/ui/PanelHero.h"
#include "game/ui/UITutorial.h"

namespace legion {

// The flag key of the roster's guided steps.
inline constexpr const char* kGuidedStepsName = "tutorialHeroPanel";

// Where an arrow stands beside its target; it points at the target.
enum class ArrowSide { Above, Left, Right };

// A hidden arrow "TutorialArrow" on the `side` of `target` (its child; taps pass through), pulsing while
// it shows. Returns it for TutorialManager's list.
engine::GameObject* AddTutorialArrow(engine::GameObject* target, ArrowSide side);

// The guided steps over the roster window: an overlay that takes every tap but the current step's
// button: place the selected hero (over Insert), level it (over Level Up), then an OK that hands over
// to the arrow on the second hero. UITutorial goes on the roster's object; the roster's close button
// also tells it (the exit arrow).
UITutorial* BuildGuidedSteps(PanelHero& roster);

}  // namespace legion
