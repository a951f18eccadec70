// UIMessage: the message layer: ten stacking toast slots, the announcement panel and the main text.
//
// Any system posts through the static operations (no reference needed); each does nothing while no
// UIMessage exists. Toasts run on the real clock (game speed and pause do not change them); the
// announcement's hold runs on game time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/UIScreen.h"

namespace legion {

class UIMessage : public UIScreen {
  public:
    // One toast slot: free exactly while its root is inactive.
    struct UIMsgItem {
        engine::Ref<engine::GameObject> rootObj;
        engine::Ref<engine::RectTransform> rectT;
        engine::Ref<engine::CanvasGroup> canvasG;
        engine::Ref<engine::Text> label;   // child 0
        engine::Ref<engine::Image> image;  // child 1
        virtual ~UIMsgItem() = default;
        // Takes the parts of `root` and makes its group non-interactable and not raycast-blocking.
        virtual void Init(engine::GameObject* root);
    };

    static constexpr int kSlotCount = 10;
    static constexpr float kZoomTime = 0.1f;     // real s
    static constexpr float kUnzoomTime = 0.25f;  // real s
    static constexpr float kHoldTime = 4.25f;    // real s after the zoom
    static constexpr float kPanelHold = 3.0f;    // game s
    static constexpr engine::Color kImportantColor{0.9f, 0.9f, 0.2f, 1.0f};

    // The last UIMessage that woke.
    static inline engine::Ref<UIMessage> instance;

    engine::Vec3 scale{1, 1, 1};  // the toasts' rest scale
    float scaleZoomed = 1.15f;
    // Scene values: slot 0's root (the other nine are this object's children 1 to 9), the
    // announcement panel (with a canvas group), its parts, and the main text.
    engine::Ref<engine::GameObject> messageObj;
    std::vector<UIMsgItem> msgList;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Image> panelImg;
    engine::Ref<engine::Text> panelName;
    engine::Ref<engine::Text> panelDesc;
    engine::Ref<engine::Text> MainText;

    void Awake() override;
    void Start() override;

    // A toast of finished (translated) text in the first free slot; dropped when all are busy.
    // Important toasts are pale yellow, others white; `sprite` null hides the slot's image.
    static void DisplayMessage(const std::string& msg, std::shared_ptr<engine::Sprite> sprite,
                               bool isImportant);
    // The announcement: title `msg`, description `msg2`, image `sprite`; the latest one wins.
    // `isImportant` has no effect.
    static void DisplayPanel(const std::string& msg, const std::string& msg2,
                             std::shared_ptr<engine::Sprite> sprite, bool isImportant);

    void DisplayMessageStack(const std::string& msg, std::shared_ptr<engine::Sprite> sprite,
                             bool isImportant);
    void _DisplayMessageStack(const std::string& msg, std::shared_ptr<engine::Sprite> sprite,
                              bool isImportant);
    void DisplayPanelSingle(const std::string& msg, const std::string& msg2,
                            std::shared_ptr<engine::Sprite> sprite);

    // Shows `msg` in MainText with a scale punch; OffMainText hides it.
    void SetMainText(const std::string& msg);
    void OffMainText();
    // Frees every toast slot at once (no fade).
    void StartRound();
    // The lowest slot whose root is not active in the hierarchy; the slot count when all are busy.
    int GetUnusedTextIndex();

  private:
    void BuildSlots();
    engine::Routine ShowToast(int slot);
    // Starts a routine that belongs to a slot's current toast.
    engine::RoutineHandle StartForSlot(int slot, engine::Routine routine);
    void StopSlot(int slot);
    engine::Routine ShowPanel();
    static engine::Routine ScaleStep(engine::Ref<engine::Transform> t, engine::Vec3 from, engine::Vec3 to,
                                     float duration);

    bool slotsBuilt_ = false;
    // The routines of each slot's toast, stopped when the slot is freed early and reused, so that a
    // stale sequence cannot fade out or rescale the next toast.
    std::vector<std::vector<engine::RoutineHandle>> slotRoutines_;
    engine::RoutineHandle panelRoutine_, panelFade_;
};

}  // namespace legion
