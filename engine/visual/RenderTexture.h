// RenderTexture lives with Texture; this header exists so that cameras and images can name it alone.
#pragma once

#include "engine/visual/Texture.h"
