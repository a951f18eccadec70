// UITextOverlayState: showing, rising and fading of one combat number.
#include "game/ui/UITextOverlayState.h"

#include "engine/core/Time.h"
#include "game/ui/OverlayHPManager.h"
#include "game/ui/UIOverlayState.h"

namespace legion {

// Runs one reusable combat number. Show sets the text, the timer and full opacity and activates
// the object; Update then raises the world point and counts down in game time. When the alpha
// reaches zero the object deactivates, and OnDisable returns its index to the pool. Update moves
// the point only in the world, so UpdateScreenPos must be called for the number to move on screen.
void UITextOverlayState::Init() {
    isInit = true;
    thisObj = gameObject();
    rectT = GetComponent<engine::RectTransform>();
    canvasG = GetComponent<engine::CanvasGroup>();
    engine::Transform* t = transform();
    label = t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<engine::Text>() : nullptr;
    image = t->childCount() > 1 ? t->GetChild(1)->gameObject()->GetComponent<engine::Image>() : nullptr;
}

void UITextOverlayState::Show(const std::string& msg, engine::Vec3 pos, engine::Color color, bool isScale) {
    // A reused item may still show the picture of an earlier ShowImg.
    if (image) image->gameObject()->SetActive(false);
    targetPos = pos + engine::Vec3{0, 0.6f, 0} + engine::Vec3{0, 0.25f * engine::Time::deltaTime(), 0};
    if (!label) Init();
    duration = kShowTime;
    if (engine::Text* l = label.get()) {
        l->fontSize = isScale ? 30 : 20;
        l->color = color;
        l->text = msg;
    }
    if (canvasG) canvasG->alpha = 1;
    gameObject()->SetActive(true);
}

void UITextOverlayState::ShowImg(const std::string& msg, std::shared_ptr<engine::Sprite> img,
                                 engine::Vec3 pos, engine::Color color, bool isScale) {
    if (!image) return;
    // Show comes first because it hides the image, which is switched on again below.
    Show(msg, pos, color, isScale);
    image->sprite = std::move(img);
    image->gameObject()->SetActive(true);
}

void UITextOverlayState::UpdateScreenPos() {
    engine::Vec3 at;
    if (OverlayHPManager::ToOverlay(targetPos, false, at)) transform()->SetLocalPosition(at);
}

bool UITextOverlayState::IsActive() const {
    return gameObject()->activeSelf();
}

void UITextOverlayState::Update() {
    if (!isInit) return;
    float dt = engine::Time::deltaTime();
    targetPos.y += kRiseSpeed * dt;
    duration -= dt;
    // With 0.1 s left the alpha is 0.1 / 0.25 = 0.4; once the time is used up it is zero or
    // negative, which ends the item.
    float alpha = duration > kFadeTime ? 1.0f : duration / kFadeTime;
    if (canvasG) canvasG->alpha = alpha;
    if (alpha <= 0) gameObject()->SetActive(false);
}

void UITextOverlayState::OnDisable() {
    if (UIOverlayState* p = pool.get()) p->ItemFreed(poolIndex);
}

}  // namespace legion
