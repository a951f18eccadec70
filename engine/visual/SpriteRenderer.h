// SpriteRenderer lives with ShapeRenderer (both small data-only renderables).
#pragma once

#include "engine/visual/ShapeRenderer.h"
