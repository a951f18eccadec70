// IntroLayout: the intro scene's canvas: title, version line, login panel and loading circle, wired to Intro.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/Intro.h"

namespace legion {

// Builds the canvas "IntroCanvas" and returns its Intro. Named children: "Version", "LoginPanel" with
// "GuestBtn" (bound to OnGuest) and "SignInBtn" (hidden; the intro scene shows and binds it when a backend is
// there to sign in to), and "CirclePanel" (inactive) with "Circle" and "Text". The start sound is
// "StartSound".
Intro* BuildIntroCanvas(engine::Transform* parent = nullptr);

}  // namespace legion
