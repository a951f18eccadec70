// QuestManager: counting, paying and drawing the quest chain.
#include "game/flow/QuestManager.h"

#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/text/Localization.h"
#include "game/data/RecordBounds.h"
#include "game/data/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIMessage.h"
#include "game/ui/Utility.h"

namespace legion {

// Moves the player along a chain of quests, one row at a time. Other code reports events to
// CheckQuest, which counts those that match curQuest, pays when the count is full and advances the
// saved row number. UpdatePanel then loads the row that number points to and redraws the banner.
// The saved record holds the progress, while curQuest is the working copy that CheckQuest compares
// with, so UpdatePanel must have run before an event can count.
void QuestManager::Awake() {
    instance = this;
}

void QuestManager::OnEnable() {
    engine::Ref<QuestManager> self(this);
    // The returned id is kept because OnDisable needs it to remove this listener. The callback
    // tests its Ref first, in case the manager is already gone.
    listener_ = engine::Localization::AddLanguageListener([self] {
        if (self && self->popUpPanel && self->popUpPanel->activeInHierarchy()) self->UpdatePanel();
    });
}

void QuestManager::OnDisable() {
    engine::Localization::RemoveLanguageListener(listener_);
    listener_ = 0;
}

int QuestManager::RowCount() const {
    return quest ? static_cast<int>(quest->dataArray.size()) : 0;
}

int QuestManager::GetQuestGold() const {
    SaveManager* save = SaveManager::instance;
    if (!singleStageReward || singleStageReward->dataArray.empty() || !save) return 0;
    const SingleStageRewardData& row = singleStageReward->dataArray[0];
    // Widened to 64 bits before multiplying, so large stages and rates don't overflow an int. With
    // mulAd 2, a start of 100, 10 per level and maxStage 4, the reward is 2 x (100 + 10 x 5) =
    // 300.
    int64_t perStage = static_cast<int64_t>(row.cleargoldperlevel) * (int64_t{save->severData.maxStage} + 1);
    int64_t g = int64_t{mulAd} * (row.cleargoldstart + perStage);
    // Computed in integers, then through a float and back, as the reward always was.
    return SaturatedTrunc(static_cast<float>(SaturatedInt(g)));
}

void QuestManager::CheckQuest(std::string_view questDescKey) {
    SaveManager* save = SaveManager::instance;
    if (!curQuest || curQuest->questdesc != questDescKey || !save) return;
    auto& rec = save->severData;
    // Past the chain's end the last row stays in memory; it must neither count nor pay again.
    if (rec.questClearNumber >= RowCount()) return;
    rec.questClearCount += 1;
    if (rec.questClearCount >= curQuest->count) {
        rec.questClearNumber += 1;
        // Cleared here because UpdatePanel clears the count only when the next row has a different
        // name; two rows in succession with one name would otherwise carry it over.
        rec.questClearCount = 0;
        // curQuest is still the finished row at this point; the UpdatePanel call at the end is
        // what replaces it.
        std::string name = engine::Localization::Get(curQuest->questname);
        std::string counts = std::to_string(curQuest->count);
        std::string line = name + " (" + counts + " / " + counts + ")";
        if (curQuest->rewardgold > 0) {
            // For a gold quest rewardgold only selects the currency; the amount comes from
            // GetQuestGold. A ruby quest pays the row's own number.
            int g = GetQuestGold();
            // UseGold takes an amount to spend, so a negative one adds to the balance. UseRuby
            // below works the same way.
            save->UseGold(-g);
            UIMessage::DisplayMessage(engine::Localization::Get("QuestReward"), gold, false);
            UIMessage::DisplayPanel("x" + std::to_string(g), line, gold, false);
        } else if (curQuest->rewardruby > 0) {
            save->UseRuby(-curQuest->rewardruby);
            UIMessage::DisplayMessage(engine::Localization::Get("QuestReward"), ruby, false);
            UIMessage::DisplayPanel("x" + std::to_string(curQuest->rewardruby), line, ruby, false);
        }
    }
    UpdatePanel();
}

void QuestManager::UpdatePanel() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    auto& rec = save->severData;
    int g = GetQuestGold();
    Utility::SetLocalizeAddLocalize(questDesc.get());
    int n = rec.questClearNumber;
    // Tested before the row is indexed, which also covers a missing sheet, as RowCount is then 0.
    // Dropping curQuest makes CheckQuest return early.
    if (n < 0 || n >= RowCount()) {
        curQuest.reset();
        ClosePanel();
        return;
    }
    if (popUpPanel) popUpPanel->SetActive(true);
    const QuestData& row = quest->dataArray[static_cast<size_t>(n)];
    bool changed = false;
    // The first load after a start keeps the saved count, so a half-finished quest goes on where
    // it stopped. The name check below starts from 0 instead, because there the chain has moved to
    // another quest.
    if (!curQuest) {
        curQuest = row;
        changed = true;
    }
    if (curQuest->questname != row.questname) {
        curQuest = row;
        rec.questClearCount = 0;
        changed = true;
    }
    const QuestData& q = *curQuest;
    std::string progress = std::to_string(rec.questClearCount) + " / " + std::to_string(q.count);
    // A row with a count of 0 would divide by zero and shows an empty bar; 3 events of 4 give
    // 0.75.
    if (slider) slider->SetValue(q.count != 0 ? static_cast<float>(rec.questClearCount) / q.count : 0.0f);
    if (sliderText) sliderText->SetText(progress);
    if (questDesc) questDesc->SetText(engine::Localization::Get(q.questname) + " (" + progress + ")");
    if (q.rewardgold > 0) {
        if (rewardImg) rewardImg->sprite = gold;
        if (questRewardGold) questRewardGold->SetText("x" + std::to_string(g));
    } else if (q.rewardruby > 0) {
        if (rewardImg) rewardImg->sprite = ruby;
        if (questRewardGold) questRewardGold->SetText("x" + std::to_string(q.rewardruby));
    } else if (!changed && questRewardGold) {
        questRewardGold->SetText("x" + std::to_string(q.rewardgold));
    }
}

void QuestManager::Open() {
    gameObject()->SetActive(true);
    UpdatePanel();
}

void QuestManager::ClosePanel() {
    if (popUpPanel) popUpPanel->SetActive(false);
}

void QuestManager::OnClaim(int idx) {
    (void)idx;
    AudioManager::OnShopBuy();
}

}  // namespace legion
