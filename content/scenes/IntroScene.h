// IntroScene: the builder of the intro scene.
#pragma once

#include "engine/core/Scene.h"

namespace legion {

// The intro canvas (version line, login panel, loading circle) with its event system, and the
// cloud-save object kept across the scene switch (made once).
void BuildIntroScene(engine::Scene& scene);

}  // namespace legion
