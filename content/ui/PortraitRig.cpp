// PortraitRig: portrait spots in a row under the board, one camera and texture each.
#include "content/ui/PortraitRig.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"

namespace legion {

namespace {

// Sets up the places where hero models are drawn into textures for the user interface. MakeSpot
// builds one place, a root with an anchor for the model and a camera that draws into its own
// texture, and the three builders set such places along the x axis and hand anchor, camera and
// texture to their panel or manager. The x ranges share one row, so a new group needs a stretch of
// its own.
constexpr int kTextureSize = 256;
constexpr float kSpotY = -400;  // below the board, out of the field cameras' view
constexpr float kSpotStep = 12;
constexpr engine::Color kBackground{0.09f, 0.11f, 0.18f, 1};

struct Spot {
    engine::GameObject* anchor;
    engine::GameObject* camera;
    std::shared_ptr<engine::RenderTexture> texture;
};

Spot MakeSpot(const std::string& name, engine::Transform* parent, float x) {
    engine::GameObject* root = engine::GameObject::Create(name);
    // Parenting comes before the position is set, so the spot is placed after the parent's
    // transform has taken effect.
    if (parent) root->transform()->SetParent(parent, false);
    root->transform()->SetPosition({x, kSpotY, 0});
    engine::GameObject* anchor = engine::GameObject::Create("Anchor");
    anchor->transform()->SetParent(root->transform(), false);
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform()->SetParent(root->transform(), false);
    // The camera and the returned Spot share ownership of the texture.
    auto texture = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize, name);
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 40;
    cam->depth = -10;
    cam->backgroundColor = kBackground;
    cam->targetTexture = texture;
    // The default pose until a model is shown.
    camera->transform()->SetLocalPosition({-1.4f, 1.68f, -2.06f});
    camera->transform()->SetLocalEulerAngles({25, 33, 0});
    return {anchor, camera, texture};
}

}  // namespace

// The preview stands at x = -100 and the list portraits follow at -88, -76 and so on. With more
// than 15 of them the last comes closer than one step to the hero pick's first spot at 100. A
// count of zero leaves an empty group. Portraits are appended, so a second call on the same
// manager adds to its lists.
std::shared_ptr<engine::RenderTexture> BuildRosterPortraits(LegionManager& legion,
                                                            engine::Transform* worldParent, int listCount) {
    Spot preview = MakeSpot("HeroPreview", worldParent, -100);
    legion.renderTextPos = preview.anchor;
    legion.cameraRender = preview.camera;
    engine::GameObject* group = engine::GameObject::Create("UnitCameraList");
    if (worldParent) group->transform()->SetParent(worldParent, false);
    legion.unitCameraList = group;
    for (int i = 0; i < listCount; ++i) {
        Spot s = MakeSpot("HeroPortrait" + std::to_string(i), group->transform(),
                          -100 + kSpotStep * static_cast<float>(i + 1));
        // The three lists grow together, so one index names the anchor, camera and texture of the
        // same portrait.
        legion.renderTextPosList.emplace_back(s.anchor);
        legion.cameraRenderList.emplace_back(s.camera);
        legion.renderTextures.push_back(s.texture);
    }
    return preview.texture;
}

std::shared_ptr<engine::RenderTexture> BuildInventoryPortrait(PanelInventory& panel,
                                                              engine::Transform* worldParent) {
    // Beside the roster's spots (the preview and the list portraits to its right).
    Spot s = MakeSpot("InventoryPortrait", worldParent, -100 - kSpotStep);
    engine::GameObject::Create("Placeholder", s.anchor->transform());
    panel.renderTextPos = s.anchor;
    panel.cameraRender = s.camera;
    return s.texture;
}

// Places the picks at 100, 112 and onwards, and appends to the popup's three lists in step, so a
// card's index finds all its parts.
void BuildHeroSelectPortraits(HeroSelectPopup& popup, engine::Transform* worldParent) {
    for (int i = 0; i < HeroSelectPopup::kOfferSize; ++i) {
        Spot s = MakeSpot("PickPortrait" + std::to_string(i), worldParent,
                          100 + kSpotStep * static_cast<float>(i));
        popup.renderTexturePosList.emplace_back(s.anchor);
        popup.cameraRenderList.emplace_back(s.camera);
        popup.renderTextureList.push_back(s.texture);
    }
}

}  // namespace legion
