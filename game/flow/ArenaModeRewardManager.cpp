// ArenaModeRewardManager: badge and currencies of a run end, granted at once, and the badge's item.
#include "game/flow/ArenaModeRewardManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/ItemManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/RewardGrant.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AudioManager.h"

namespace legion {

using engine::Debug;

void ArenaModeRewardManager::Awake() {
    if (!instance) instance = this;
}

void ArenaModeRewardManager::RunLost() {
    // Two separate claims are opened: ArenaRewardOpen uses up this one, GetItem the other. They
    // are flags and not counters, so a second lost run before the claim adds nothing.
    rewardPending = true;
    itemPending = true;
    if (itemBtn) itemBtn->interactable = true;
}

int ArenaModeRewardManager::BadgeOf(int clearStage) const {
    // Guards the integer division below against a factor of 0.
    if (arenaFactor <= 0) {
        Debug::LogError("ArenaModeRewardManager: arenaFactor {} is not positive; badge 0", arenaFactor);
        return 0;
    }
    // The division drops the remainder: with a factor of 5, 12 cleared stages give badge 2.
    int b = std::max(0, clearStage / arenaFactor);
    ZRGameManager* flow = ZRGameManager::instance;
    int sprites = flow ? static_cast<int>(flow->arenaSprite.size()) : 0;
    // Runs beyond the last badge picture keep the last badge. Without any pictures the badge is
    // not capped.
    if (sprites > 0 && b >= sprites) b = sprites - 1;
    return b;
}

int ArenaModeRewardManager::GemsOf(int clearStage) {
    // The 32-bit float division of the formula: 14 / 3.5 is exactly 4.
    return std::min(kMaxGems, static_cast<int>(static_cast<float>(clearStage) / kStagesPerGem));
}

void ArenaModeRewardManager::PlayOpenSound() const {
    // A badge without a sound of its own stays silent.
    if (badge >= 0 && badge < static_cast<int>(openSound.size()))
        AudioManager::PlaySound(openSound[static_cast<size_t>(badge)], {0, 0, 0}, 0);
}

void ArenaModeRewardManager::ArenaRewardOpen(int clearStage) {
    if (!rewardPending) {
        Debug::Log("ArenaModeRewardManager.ArenaRewardOpen: no run end to reward");
        return;
    }
    // Cleared before anything is paid, so opening the popup again cannot pay the same run twice.
    rewardPending = false;
    // 1-2. The badge and the popup.
    badge = BadgeOf(clearStage);
    ZRGameManager* flow = ZRGameManager::instance;
    // BadgeOf returns 0 even when there are no pictures, so the index still needs this check.
    if (arenaBadge && flow && badge < static_cast<int>(flow->arenaSprite.size()))
        arenaBadge->sprite = flow->arenaSprite[static_cast<size_t>(badge)];
    PlayOpenSound();
    if (rewardPopup) rewardPopup->SetActive(true);
    // 3-5. The amounts, their icons and the texts.
    gem = GemsOf(clearStage);
    // Gems and rubies are overwritten for each run end. Gold, scrolls and experience are not
    // computed here and are paid as their fields stand.
    ruby = kRubiesPerStage * clearStage;
    // The icons read the same fields that GetReward pays from, so the amounts must be set before
    // this call.
    MakeCurrentRewardIcon(slotList.get());
    if (textTitle) textTitle->SetText("Cleared Arena Stage : " + std::to_string(clearStage));
    if (arenaBadgeText) arenaBadgeText->SetText(std::to_string(clearStage));
    // 6. Paid at once.
    GetReward();
    if (itemBtn) itemBtn->interactable = itemPending;
}

// Concerns the display alone: a kind added to this list is not paid unless GetReward grants it
// too.
void ArenaModeRewardManager::MakeCurrentRewardIcon(engine::GameObject* root) {
    std::vector<RewardIconKind> shown = RewardIconRow::Earned({
        {gold, goldSprite, nullptr},
        {gem, gemSprite, nullptr},
        {ruby, rubySprite, nullptr},
        {exp, expSprite, "Exp"},
        {arenaPoint, arenaSprite, "Arena Point"},
        {scroll, scrollSprite, "Scroll"},
        {unitSlot, slotSprite, "Unit Slot"},
    });
    icons_.Show(*this, root, rewardSlot.get(), shown);
}

// Pays on every call; the limit of one payment per run end is kept by the rewardPending test in
// ArenaRewardOpen.
void ArenaModeRewardManager::GetReward() {
    SaveManager* save = SaveManager::instance;
    if (!save) {
        Debug::LogWarning("ArenaModeRewardManager.GetReward: no player record; nothing granted");
        return;
    }
    GrantCurrencies(*save, gold, gem, ruby, scroll);
    // Arena points and the unit slot are shown only.
    if (CastleManager::instance) {
        CastleManager::instance->AddExp(exp);
    } else if (exp != 0) {
        Debug::LogWarning("ArenaModeRewardManager.GetReward: no castle manager; {} experience not granted",
                          exp);
    }
}

void ArenaModeRewardManager::GetItem() {
    // While the reward is still unopened, badge holds the value of an earlier run or its initial
    // one, so the item has to wait for ArenaRewardOpen.
    if (!itemPending || rewardPending) {
        Debug::Log("ArenaModeRewardManager.GetItem: no item owed");
        return;
    }
    // Badge 0 and badges above kMaxItemBadge bring no item, though the claim is still used up and
    // the sound still plays.
    bool brings = badge >= 1 && badge <= kMaxItemBadge;
    ItemManager* items = ItemManager::instance;
    // Tested before the claim is cleared, so the player can press the button again later.
    if (brings && !items) {
        Debug::LogWarning("ArenaModeRewardManager.GetItem: no item manager; the item stays owed");
        return;
    }
    itemPending = false;
    if (itemBtn) itemBtn->interactable = false;
    PlayOpenSound();
    if (!brings) return;
    int num = items->AddRandomItem(false, false);
    if (num < 0) return;  // logged by the roll
    // The first badge gives the item as rolled, and each further badge raises it once: badge 3
    // means two upgrades.
    for (int i = 1; i < badge; ++i) items->GradeUpItem(num, false);
    if (panelItemPopup) {
        panelItemPopup->Open(num, nullptr);
    } else {
        Debug::LogWarning("ArenaModeRewardManager.GetItem: no item popup; item {} is not shown", num);
    }
}

void ArenaModeRewardManager::ClosePopup() {
    // Only hides the popup; an item still owed can be claimed afterwards.
    if (rewardPopup) rewardPopup->SetActive(false);
}

}  // namespace legion
