// PopupMsg: filling the message popup for its four uses.
#include "game/ui/PopupMsg.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/Device.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"

namespace legion {

namespace {
// Fills one message popup for rewards, the review prompt and the arena notes. Each opener
// activates the object and then writes just the parts it needs, so texts and pictures it doesn't
// touch keep their earlier content. Player data is read at opening time, with zero standing in
// when the record or the arena manager is absent.
std::string FillFirst(const std::string& msg, int value) {
    std::string out = msg;
    const std::string slot = "{0}";
    // Replaces every "{0}", continuing after the inserted digits. In "Get {0} or {0}" with 25, the
    // first slot is at 4 and the search resumes at 6.
    for (size_t at = out.find(slot); at != std::string::npos; at = out.find(slot, at)) {
        std::string v = std::to_string(value);
        out.replace(at, slot.size(), v);
        at += v.size();
    }
    return out;
}
}  // namespace

void PopupMsg::OpenPanel(const std::string& name, const std::string& msg, std::shared_ptr<engine::Sprite> img,
                         const std::string&, int golds) {
    gameObject()->SetActive(true);
    if (infoName) infoName->SetText(name);
    // With golds at zero or below the message is shown untouched, including any "{0}" in it.
    if (infoDesc) infoDesc->SetText(golds > 0 ? FillFirst(msg, golds) : msg);
    if (infoImg) infoImg->sprite = img ? img : noneImg;
    if (goldImg) goldImg->gameObject()->SetActive(golds > 0);
    if (rewardText) rewardText->SetText(golds > 0 ? "x" + std::to_string(golds) : std::string());
}

void PopupMsg::Open() {
    gameObject()->SetActive(true);
}

void PopupMsg::OpenArenaMode() {
    gameObject()->SetActive(true);
    SaveManager* save = SaveManager::instance;
    int tickets = save ? save->severData.arenaScroll : 0;
    // A missing record counts as zero tickets, which disables the button.
    if (btn) btn->interactable = tickets > 0;
    if (rewardText) rewardText->SetText("x" + std::to_string(tickets));
}

void PopupMsg::OpenArenaModeExit() {
    gameObject()->SetActive(true);
    int stage = ArenaModeManager::instance ? ArenaModeManager::instance->curStage : 0;
    if (rewardText) rewardText->SetText(std::to_string(stage));
}

void PopupMsg::Review() {
    if (SaveManager* save = SaveManager::instance) {
        save->severData.isReview = true;
        // A negative amount grants gems, as in the other reward payments.
        save->UseGem(-30);
    } else {
        engine::Debug::LogWarning("PopupMsg::Review: no player record");
    }
    if (!storeLink.empty()) engine::Device::OpenURL(storeLink);
    ClosePanel();
}

void PopupMsg::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace legion
