// UITextOverlayState: one floating combat number that rises from a world point and fades.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"

namespace legion {

class UIOverlayState;

// Its first child holds the label text, its second an image. The item is free while its object is
// hidden; it shows for 1.5 s of game time, fully opaque until the last 0.25 s. Its pool places it
// over its point before each drawn frame (UpdateScreenPos).
class UITextOverlayState : public engine::Behaviour {
  public:
    static constexpr float kShowTime = 1.5f;
    static constexpr float kFadeTime = 0.25f;
    static constexpr float kRiseSpeed = 0.5f;  // world units per game second

    engine::Vec3 targetPos{};
    float duration = 0;  // seconds left
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::RectTransform> rectT;
    engine::Ref<engine::CanvasGroup> canvasG;
    bool isInit = false;
    // The pool that shows this item and its place there (set when the pool takes it).
    engine::Ref<UIOverlayState> pool;
    int poolIndex = -1;

    void Init();
    void Show(const std::string& msg, engine::Vec3 pos, engine::Color color, bool isScale);
    // As Show, with the image showing `img`; nothing without an image part.
    void ShowImg(const std::string& msg, std::shared_ptr<engine::Sprite> img, engine::Vec3 pos,
                 engine::Color color, bool isScale);
    void UpdateScreenPos();
    bool IsActive() const;

    void Update() override;
    void OnDisable() override;
};

}  // namespace legion
