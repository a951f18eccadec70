// LightmapConnection and LoadLightMap: copying lightmap indices and scale-offsets between renderers.
#include "game/flow/LightmapConnection.h"

#include "game/flow/TownLook.h"

namespace legion {

// Copies baked-light settings onto the renderer of the same object. LightmapConnection does it
// once, in Awake, taking the override object first, then the connected renderer, then its stored
// values; an override that is switched on but unset leaves the renderer untouched. LoadLightMap
// repeats its copy in each update while TownSight::Shown() holds.
void LightmapConnection::Awake() {
    auto* own = GetComponent<engine::Renderer>();
    if (!own) return;
    const engine::Renderer* from = nullptr;
    if (useoverrideObject) {
        from = overrideObject.get();
    } else if (connectedRenderer) {
        from = connectedRenderer.get();
    }
    if (from) {
        own->lightmapIndex = from->lightmapIndex;
        own->lightmapScaleOffset = from->lightmapScaleOffset;
    } else if (!useoverrideObject) {
        own->lightmapIndex = lightmapIndex;
        own->lightmapScaleOffset = lightmapScaleOffset;
    }
}

void LoadLightMap::Update() {
    if (TownSight::Shown()) Copy();
}

void LoadLightMap::Copy() {
    auto* own = GetComponent<engine::Renderer>();
    const engine::Renderer* from = oriPrefeb ? oriPrefeb->GetComponent<engine::Renderer>() : nullptr;
    // Without a renderer on both sides the present values stay.
    if (!own || !from) return;
    own->lightmapIndex = from->lightmapIndex;
    own->lightmapScaleOffset = from->lightmapScaleOffset;
    own->realtimeLightmapIndex = from->realtimeLightmapIndex;
    own->realtimeLightmapScaleOffset = from->realtimeLightmapScaleOffset;
}

}  // namespace legion
