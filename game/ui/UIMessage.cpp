// UIMessage: toast slots with their real-time show sequence, the announcement panel and the main text.
#include "game/ui/UIMessage.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;
using engine::Ref;
using engine::Routine;

// Runs toasts in a fixed set of slots, one announcement panel and one main text. A toast request
// passes from the static call to the current instance, takes the first slot whose root is
// inactive, fills in its text and image, and starts ShowToast. That sequence and the fade and
// scale steps it starts are kept in slotRoutines_ under the slot's index in msgList, so StopSlot
// ends them together. The announcement has no queue: a new one stops the sequence and fade of the
// one before. Slots are built once, on first need.
void UIMessage::UIMsgItem::Init(GameObject* root) {
    rootObj = root;
    canvasG = root->GetComponent<engine::CanvasGroup>();
    if (!canvasG) canvasG = root->AddComponent<engine::CanvasGroup>();
    rectT = root->GetComponent<engine::RectTransform>();
    engine::Transform* t = root->transform();
    if (t->childCount() > 0) label = t->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    if (t->childCount() > 1) image = t->GetChild(1)->gameObject()->GetComponent<engine::Image>();
    canvasG->interactable = false;
    canvasG->blocksRaycasts = false;
}

void UIMessage::Awake() {
    // The lines below use canvasGroup unchecked, so it has to be set by the time the base Awake
    // returns.
    UIScreen::Awake();
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    canvasGroup->alpha = 1;
    instance = this;
    gameObject()->SetActive(true);
}

void UIMessage::Start() {
    BuildSlots();
}

// Built at the first activation, or earlier when a toast arrives before it (a toast posted in the
// frame the scene is built must not be lost).
void UIMessage::BuildSlots() {
    // The build must run just once and before any toast: ShowToast moves its slot to the end of
    // the sibling order, after which child indices no longer match slot numbers. The flag is set
    // before the loop, so a build cut short by a missing object is not tried again.
    if (slotsBuilt_) return;
    slotsBuilt_ = true;
    engine::Transform* self = transform();
    for (int index = 0; index < kSlotCount; ++index) {
        GameObject* root = nullptr;
        // Slot 0 comes from messageObj; slot n from 1 up is child n, so child 0 is never read
        // here.
        if (index == 0) {
            root = messageObj.get();
        } else if (index < self->childCount()) {
            root = self->GetChild(index)->gameObject();
        }
        if (!root) {
            engine::Debug::LogError("UIMessage: toast slot {} has no object; {} slots are used", index,
                                    index);
            // Stopping at the first gap keeps slot numbers equal to list positions, which is why
            // index serves in the log both as the missing slot and as the count of usable ones.
            break;
        }
        UIMsgItem item;
        item.Init(root);
        msgList.push_back(item);
        // Kept parallel to msgList: StartForSlot and StopSlot index this list with no range check.
        slotRoutines_.emplace_back();
        root->SetActive(false);
    }
}

int UIMessage::GetUnusedTextIndex() {
    BuildSlots();
    for (int i = 0; i < static_cast<int>(msgList.size()); ++i) {
        const UIMsgItem& item = msgList[static_cast<size_t>(i)];
        // Activity is tested in the hierarchy, so while the message layer itself is inactive each
        // slot with a root counts as free.
        if (item.rootObj && !item.rootObj->activeInHierarchy()) return i;
    }
    // One past the last index means none is free: with ten slots all showing this returns 10,
    // which the caller must test before indexing.
    return static_cast<int>(msgList.size());
}

void UIMessage::DisplayMessage(const std::string& msg, std::shared_ptr<engine::Sprite> sprite,
                               bool isImportant) {
    if (instance) instance->DisplayMessageStack(msg, std::move(sprite), isImportant);
}

void UIMessage::DisplayPanel(const std::string& msg, const std::string& msg2,
                             std::shared_ptr<engine::Sprite> sprite, bool /*isImportant*/) {
    if (instance) instance->DisplayPanelSingle(msg, msg2, std::move(sprite));
}

void UIMessage::DisplayMessageStack(const std::string& msg, std::shared_ptr<engine::Sprite> sprite,
                                    bool isImportant) {
    _DisplayMessageStack(msg, std::move(sprite), isImportant);
}

void UIMessage::_DisplayMessageStack(const std::string& msg, std::shared_ptr<engine::Sprite> sprite,
                                     bool isImportant) {
    int slot = GetUnusedTextIndex();
    if (slot >= static_cast<int>(msgList.size())) return;  // every slot busy: the toast is dropped
    UIMsgItem& item = msgList[static_cast<size_t>(slot)];
    if (item.label) {
        Utility::SetLocalizeAddLocalize(item.label);
        item.label->text = msg;
        item.label->color = isImportant ? kImportantColor : engine::Color::white();
    }
    if (item.image) {
        // Without a sprite the old picture stays assigned, but the image object is switched off.
        if (sprite) item.image->sprite = sprite;
        item.image->gameObject()->SetActive(sprite != nullptr);
    }
    // A slot is judged free by its root alone, so routines of its previous toast may still be
    // listed and have to end before the new sequence starts.
    StopSlot(slot);
    StartForSlot(slot, ShowToast(slot));
}

Routine UIMessage::ScaleStep(Ref<engine::Transform> t, engine::Vec3 from, engine::Vec3 to, float duration) {
    // Progress from the real clock itself, so the step ends in the frame its real-time wait ends.
    const double start = engine::Time::unscaledTimeAsDouble();
    // The reference is tested again each frame, so the step ends quietly when its object is
    // destroyed midway.
    while (t) {
        // The tiny addition absorbs rounding, so that elapsed does not fall just short of duration
        // in the final frame.
        double elapsed = engine::Time::unscaledTimeAsDouble() - start + 1e-9;
        // Going from 1 to 1.15 over 0.1 s, 0.05 s gives k = 0.5 and a scale of 1.075. A duration
        // of zero or less jumps straight to the end value.
        float k = duration > 0 ? static_cast<float>(std::min(elapsed / duration, 1.0)) : 1.0f;
        t->SetLocalScale(k >= 1 ? to : engine::Vec3::LerpUnclamped(from, to, k));
        if (k >= 1) co_return;
        co_await engine::NextFrame();
    }
}

engine::RoutineHandle UIMessage::StartForSlot(int slot, Routine routine) {
    auto& list = slotRoutines_[static_cast<size_t>(slot)];
    // Finished handles are dropped at each start, so the list does not keep growing while a slot
    // is in use.
    std::erase_if(list, [](const engine::RoutineHandle& h) { return !h.running(); });
    engine::RoutineHandle handle = StartCoroutine(std::move(routine));
    list.push_back(handle);
    return handle;
}

void UIMessage::StopSlot(int slot) {
    for (const engine::RoutineHandle& h : slotRoutines_[static_cast<size_t>(slot)]) StopCoroutine(h);
    slotRoutines_[static_cast<size_t>(slot)].clear();
}

Routine UIMessage::ShowToast(int slot) {
    // A copy, so the coroutine holds no reference into msgList across its waits.
    const UIMsgItem item = msgList[static_cast<size_t>(slot)];
    Ref<engine::Transform> t = item.rootObj->transform();
    t->SetAsLastSibling();  // drawn in front of the other slots
    StartForSlot(slot, _Fade(item.canvasG, 10, 0, 1, item.rootObj));
    const engine::Vec3 zoomed = scale * scaleZoomed;
    engine::RoutineHandle zoom = StartForSlot(slot, ScaleStep(t, scale, zoomed, kZoomTime));
    co_await engine::WaitReal(kZoomTime);
    StopCoroutine(zoom);  // the way back starts from the zoomed scale exactly
    StartForSlot(slot, ScaleStep(t, zoomed, scale, kUnzoomTime));
    // The hold starts along with the shrink, not after it: zoom until 0.1 s, shrink until 0.35 s,
    // fade-out from 4.35 s.
    co_await engine::WaitReal(kHoldTime);
    StartForSlot(slot, _Fade(item.canvasG, 1, 1, 0, item.rootObj));
}

void UIMessage::DisplayPanelSingle(const std::string& msg, const std::string& msg2,
                                   std::shared_ptr<engine::Sprite> sprite) {
    if (!panel) {
        engine::Debug::LogWarning("UIMessage: no announcement panel; '{}' is not shown", msg);
        return;
    }
    // The latest announcement wins: the running sequence and any fade of the panel stop first.
    StopCoroutine(panelRoutine_);
    StopCoroutine(panelFade_);
    if (panelImg) {
        panelImg->sprite = sprite;
        panelImg->SetEnabled(sprite != nullptr);
    }
    if (panelName) panelName->text = msg;
    if (panelDesc) panelDesc->text = msg2;
    panelRoutine_ = StartCoroutine(ShowPanel());
}

Routine UIMessage::ShowPanel() {
    Ref<engine::CanvasGroup> group = panel->GetComponent<engine::CanvasGroup>();
    if (!group) group = panel->AddComponent<engine::CanvasGroup>();
    // The fade runs as a routine of its own, so its handle is kept for DisplayPanelSingle to stop;
    // stopping panelRoutine_ alone would leave it running.
    panelFade_ = StartCoroutine(_Fade(group, 10, 0, 1, panel));
    panel->SetActive(true);
    co_await engine::Wait(kPanelHold);
    // The panel may have been destroyed during the hold.
    if (!panel) co_return;
    panelFade_ = StartCoroutine(_Fade(group, 1, 1, 0, panel));
}

void UIMessage::SetMainText(const std::string& msg) {
    if (!MainText) return;
    MainText->text = msg;
    MainText->gameObject()->SetActive(true);
    engine::Transform* t = MainText->transform();
    // Ends a punch still running from the previous text, so that two tweens do not drive the same
    // scale.
    engine::Tweens::Kill(t);
    engine::Tweens::PunchScale(t, {0.4f, 0.4f, 0.4f}, 0.3f, 2, 1.0f);
}

void UIMessage::OffMainText() {
    if (MainText) MainText->gameObject()->SetActive(false);
}

void UIMessage::StartRound() {
    BuildSlots();
    for (size_t i = 0; i < msgList.size(); ++i) {
        // The routines stop before the root is hidden, so no pending fade or scale step acts on
        // the freed slot.
        StopSlot(static_cast<int>(i));
        if (msgList[i].rootObj) msgList[i].rootObj->SetActive(false);
    }
}

}  // namespace legion
