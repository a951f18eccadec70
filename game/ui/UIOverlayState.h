// UIOverlayState: the pool of floating combat numbers and their colours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "engine/visual/Sprite.h"

namespace legion {

class UITextOverlayState;

// Sits on the overlay root beside the template item. The pool starts with kPoolSize items (the
// template itself and clones of it) and grows only when every item is showing, so a number costs no
// allocation in the common case.
class UIOverlayState : public engine::Behaviour {
  public:
    UIOverlayState() = default;
    // Out of line: copying the links needs the complete linked types.
    UIOverlayState(const UIOverlayState& o);

    static constexpr int kPoolSize = 30;

    static inline engine::Ref<UIOverlayState> instance;
    static bool isInit;

    engine::Ref<engine::GameObject> rootOverlayItem;  // scene value: the template item
    std::vector<engine::Ref<UITextOverlayState>> overlayItemList;
    // Scene values (content reads them from the overlay colour table).
    engine::Color criticalColor{1.0f, 0.55f, 0.1f, 1};
    engine::Color slowColor{0.4f, 0.7f, 1.0f, 1};
    engine::Color stunColor{1.0f, 1.0f, 0.3f, 1};
    engine::Color magicColor{0.6f, 0.4f, 1.0f, 1};
    engine::Color dodgeColor{0.8f, 0.8f, 0.8f, 1};
    engine::Color normalColor{1, 1, 1, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A number `msg` rising from the world point `pos`; `scale` gives the larger font and a short
    // punch of the scale on real time.
    void Show(const std::string& msg, engine::Vec3 pos, engine::Color color, bool scale);
    void ShowImg(const std::string& msg, std::shared_ptr<engine::Sprite> img, engine::Vec3 pos,
                 engine::Color color, bool scale);
    // The first free item; a new clone appended when every item is showing.
    int GetUnusedItemIndex();
    // An item of this pool left the screen (OnDisable): it may be free from now on.
    void ItemFreed(int index);
    // A copy of srcObj under its parent at its local position + posOffset, with its local scale.
    engine::GameObject* Clone(engine::GameObject* srcObj, const std::string& name, engine::Vec3 posOffset);
    static float GetDuration() { return 2; }
    // Places every showing item over its point (before each drawn frame; nothing is placed in runs
    // that draw nothing).
    void PlaceItems();

  private:
    void MakePool();
    UITextOverlayState* AddItem(engine::GameObject* obj);
    UITextOverlayState* Prepare(bool scale);

    engine::UiEventConnection<> placing_;
    // Every item before this index is showing or gone, so the search for a free one starts here: a hit in
    // a crowded battle finds its item without walking the pool. An item leaving the screen lowers it
    // (OnDisable); items are hidden only by their fade, so none is hidden unseen while its canvas is.
    size_t freeFrom_ = 0;
};

}  // namespace legion
