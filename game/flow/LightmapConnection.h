// LightmapConnection, LoadLightMap, BuildingPanel: the town's light links between renderers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/visual/ShapeRenderer.h"

namespace legion {

// Gives the renderer on its object the baked light of another renderer (or stored values) when the
// object first becomes active: the town adds one to every building copy it places, linked to the
// template's renderer, so a copy looks lit as the template placed in the town is.
class LightmapConnection : public engine::Behaviour {
  public:
    bool useoverrideObject = false;
    engine::Ref<engine::Renderer> overrideObject;
    engine::Ref<engine::Renderer> connectedRenderer;
    int lightmapIndex = -1;
    engine::Vec4 lightmapScaleOffset{1, 1, 0, 0};

    void Awake() override;
    void AddData(int index, engine::Vec4 scaleOffset) {
        lightmapIndex = index;
        lightmapScaleOffset = scaleOffset;
    }
    void AddRendererConnection(engine::Renderer* r) { connectedRenderer = r; }
};

// Keeps its object's renderer in step with the renderer of `oriPrefeb`, at first activation and
// then every frame the town can be in view (baked and real-time light alike).
class LoadLightMap : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> oriPrefeb;

    void Awake() override { Copy(); }
    void Update() override;

  private:
    void Copy();
};

// A marker of the town's scene objects; it does nothing.
class BuildingPanel : public engine::Behaviour {};

}  // namespace legion
