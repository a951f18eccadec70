// UIOverlayState: pool creation, reuse and growth, and the punch of large numbers.
#include "game/ui/UIOverlayState.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UITextOverlayState.h"

namespace legion {

// Hands out pooled text items for floating combat numbers. Show and ShowImg go through Prepare,
// which takes the first inactive item, or clones the template when none is free, and punches its
// scale if asked; the item then displays itself. Each item knows its pool and index, which is what
// ItemFreed needs to move the search start back. While the manager is enabled, a canvas callback
// positions the showing items before rendering.
UIOverlayState::UIOverlayState(const UIOverlayState& o) = default;

bool UIOverlayState::isInit = false;

void UIOverlayState::Awake() {
    isInit = true;
    instance = this;
    overlayItemList.clear();
    if (rootOverlayItem) MakePool();
}

void UIOverlayState::OnEnable() {
    // The callback holds a reference it checks on each call, not a bare this, so a call after the
    // manager is gone does nothing.
    engine::Ref<UIOverlayState> self(this);
    placing_.Connect(engine::Canvas::willRenderCanvases(), [self] {
        if (UIOverlayState* m = self.get()) m->PlaceItems();
    });
}

void UIOverlayState::OnDisable() {
    placing_.Disconnect();
}

void UIOverlayState::PlaceItems() {
    for (const auto& ref : overlayItemList) {
        if (UITextOverlayState* item = ref.get(); item && item->isInit && item->isActiveAndEnabled())
            item->UpdateScreenPos();
    }
}

void UIOverlayState::MakePool() {
    freeFrom_ = 0;
    engine::GameObject* root = rootOverlayItem.get();
    // The template itself becomes item 0, so the loop adds only 29 clones to reach 30.
    AddItem(root);
    for (int i = 1; i < kPoolSize; ++i) AddItem(Clone(root, "", engine::Vec3{}));
}

UITextOverlayState* UIOverlayState::AddItem(engine::GameObject* obj) {
    if (!obj) return nullptr;
    auto* item = obj->GetComponent<UITextOverlayState>();
    if (!item) item = obj->AddComponent<UITextOverlayState>();
    item->Init();
    item->pool = this;
    // Taken before the push, so it equals the position the item is about to get; items are not
    // removed singly, so it stays valid.
    item->poolIndex = static_cast<int>(overlayItemList.size());
    overlayItemList.push_back(item);
    return item;
}

engine::GameObject* UIOverlayState::Clone(engine::GameObject* srcObj, const std::string& name,
                                          engine::Vec3 posOffset) {
    if (!srcObj) return nullptr;
    engine::Transform* parent = srcObj->transform()->parent();
    engine::GameObject* copy = engine::Instantiate(*srcObj, parent);
    copy->name = name.empty() ? srcObj->name : name;
    copy->transform()->SetLocalPosition(srcObj->transform()->localPosition() + posOffset);
    copy->transform()->SetLocalScale(srcObj->transform()->localScale());
    return copy;
}

int UIOverlayState::GetUnusedItemIndex() {
    // A manager woken before its template was given makes its pool on first use.
    if (overlayItemList.empty()) {
        if (!rootOverlayItem) {
            engine::Debug::LogWarning("UIOverlayState: no template item; combat number not shown");
            return -1;
        }
        MakePool();
    }
    for (size_t i = std::min(freeFrom_, overlayItemList.size()); i < overlayItemList.size(); ++i) {
        UITextOverlayState* item = overlayItemList[i].get();
        if (item && !item->gameObject()->activeSelf()) {
            // Set to i rather than i + 1 because the item is still inactive until the caller shows
            // it.
            freeFrom_ = i;
            return static_cast<int>(i);
        }
    }
    // With 30 items all showing, the start moves to 30, which is also the index of the clone added
    // next, so the following search begins at that clone.
    freeFrom_ = overlayItemList.size();
    engine::GameObject* root = rootOverlayItem.get();
    if (!root || !AddItem(Clone(root, "", engine::Vec3{}))) return -1;
    return static_cast<int>(overlayItemList.size()) - 1;
}

void UIOverlayState::ItemFreed(int index) {
    // The start only ever moves down here: with it at 30, freeing item 4 makes it 4, and freeing
    // item 9 afterwards leaves it at 4. A negative index is ignored.
    if (index >= 0) freeFrom_ = std::min(freeFrom_, static_cast<size_t>(index));
}

UITextOverlayState* UIOverlayState::Prepare(bool scale) {
    int idx = GetUnusedItemIndex();
    if (idx < 0) return nullptr;
    UITextOverlayState* item = overlayItemList[static_cast<size_t>(idx)].get();
    if (item && scale) {
        engine::Transform* t = item->transform();
        // A reused item may still carry the scale of an interrupted punch, so each punch begins
        // from 1.
        t->SetLocalScale(engine::Vec3{1, 1, 1});
        engine::Tweens::Kill(t);
        engine::Tweens::PunchScale(t, engine::Vec3{1.2f, 1.2f, 1.2f}, 0.2f, 10, 1.0f)
            ->SetEase(engine::Ease::OutElastic)
            ->SetUpdate(true);
    }
    return item;
}

void UIOverlayState::Show(const std::string& msg, engine::Vec3 pos, engine::Color color, bool scale) {
    if (UITextOverlayState* item = Prepare(scale)) item->Show(msg, pos, color, scale);
}

void UIOverlayState::ShowImg(const std::string& msg, std::shared_ptr<engine::Sprite> img, engine::Vec3 pos,
                             engine::Color color, bool scale) {
    if (UITextOverlayState* item = Prepare(scale)) item->ShowImg(msg, std::move(img), pos, color, scale);
}

}  // namespace legion
