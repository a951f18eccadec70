// LightmapSettings: the light table: the tint each lightmap index gives the renderers that take it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

// Main thread only. A renderer's colour is multiplied by the tint of its lightmap index when it is
// drawn; an index without an entry (and -1) tints white, so unlit objects look as they always did.
class LightmapSettings {
  public:
    static void SetTint(int lightmapIndex, Color tint);
    static Color Tint(int lightmapIndex);
    // Number of table entries (the highest set index + 1).
    static int Count();
    // Forgets the table (tests, scene rebuilds).
    static void Clear();
};

}  // namespace engine
