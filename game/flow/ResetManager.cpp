// ResetManager: the offer, the eight steps of the reset in their order, the grant and its icons.
#include "game/flow/ResetManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/text/Localization.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/RewardGrant.h"
#include "game/flow/StageManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Utility.h"

namespace legion {

namespace {

// Trades the player's stage progress for currencies and a higher rebirth count. Open works out an
// offer from the highest stage, stores it in the reward fields and has DrawOffer show it. Reset
// checks the requirement, overwrites those fields with the actual grant, clears the progress, and
// then MakeCurrentRewardIcon and GetReward read the same fields. The order inside Reset matters,
// because the grant and the kept maxima depend on values that a later step sets to zero.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (!label) return;
    Utility::SetLocalizeAddLocalize(label.get());
    label->SetText(text);
}

}  // namespace

// The requirement grows by one block per rebirth: none yet needs one block, one rebirth needs two.
// It stops growing at kMaxCountedRebirths, and a negative count is treated as 0.
int ResetManager::RequiredStage(int rebirthCount) {
    return std::min(std::max(rebirthCount, 0), kMaxCountedRebirths) * kStagesPerBlock + kStagesPerBlock;
}

// Adds a tenth of (a - 1) to a and cuts off the fraction: 5 gives 5.4 and so 5, 12 gives 13.1 and
// so 13. For 0 the sum is -0.1, which the cast turns into 0.
int ResetManager::RebirthFactor(int a) {
    return static_cast<int>(static_cast<float>(a - 1) * 0.1f + static_cast<float>(a));
}

void ResetManager::OnEnable() {
    engine::Ref<ResetManager> self(this);
    listener_ = engine::Localization::AddLanguageListener([self] {
        if (self && self->rebirthPanel && self->rebirthPanel->activeInHierarchy()) self->DrawOffer();
    });
}

void ResetManager::OnDisable() {
    engine::Localization::RemoveLanguageListener(listener_);
    listener_ = 0;
}

void ResetManager::Open() {
    SaveManager* save = SaveManager::instance;
    if (!save) {
        engine::Debug::LogWarning("ResetManager.Open: no player record");
        return;
    }
    int m = save->severData.maxStage;
    int a = m / kStagesPerBlock;
    int n = RebirthFactor(a);
    // These are the offer's amounts; a factor of 13, for example, offers 10 x 13 + 250 = 380
    // rubies.
    ruby = 10 * n + 250;
    gem = m / 63 + 5;
    streel = a + 15;
    scroll = a + 5;
    // One ticket plus one for each full 63 stages, five at most: stage 130 gives 2 + 1 = 3, and
    // from stage 252 on it stays at 5.
    arenaScroll = std::min(m / 63, 4) + 1;
    if (rebirthPanel) rebirthPanel->SetActive(true);
    // The same test that Reset makes again before it changes anything.
    if (btn) btn->SetInteractable(m >= RequiredStage(save->severData.rebirthCount));
    DrawOffer();
}

// Only displays the stored amounts and computes none, so the language listener can call it again
// without altering the offer.
void ResetManager::DrawOffer() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    int count = save->severData.rebirthCount;
    int r = RequiredStage(count);
    using engine::Format;
    using engine::Localization;
    SetText(rebirthDesc1, Format::Apply(Localization::Get("RebirthDesc"), r));
    SetText(rebirthDesc2, Format::Apply(Localization::Get("RebirthDesc3"), r));
    SetText(rebirthDesc3, Format::Apply(Localization::Get("RebirthDesc4"), count, r));
    SetText(rewardCount, "x" + std::to_string(gem));
    SetText(rewardCount1, "x" + std::to_string(ruby));
    SetText(rewardCount2, "x" + std::to_string(streel));
    SetText(rewardCount3, "x" + std::to_string(scroll));
    SetText(rewardCount4, "x0");
    SetText(rewardCount5, "x" + std::to_string(arenaScroll));
}

void ResetManager::Reset() {
    SaveManager* save = SaveManager::instance;
    if (!save) {
        engine::Debug::LogWarning("ResetManager.Reset: no player record");
        return;
    }
    auto& rec = save->severData;
    // Copied before step 5 sets maxStage to 0; the block count, the kept maximum and the ticket
    // grant are all worked out from this copy.
    int m = rec.maxStage;
    if (m < RequiredStage(rec.rebirthCount)) {
        engine::Debug::LogWarning("ResetManager.Reset: stage {} is short of the {} a rebirth needs", m,
                                  RequiredStage(rec.rebirthCount));
        return;
    }
    int a = m / kStagesPerBlock;
    int n = RebirthFactor(a);
    // 1. Sound and the mission.
    AudioManager::PlaySound(goldSound, {0, 0, 0}, 0);
    save->AddMission(MissionNumber::Rebirth, 1);
    // 2. The counters kept across rebirths.
    rec.rebirthCount += 1;
    // Both maxima must be taken before step 5 puts the level back to 1 and the stage to 0. They
    // never go down: a run that ends lower keeps the earlier value.
    rec.beforeRebirthMaxLv = std::max(rec.beforeRebirthMaxLv, rec.userLv);
    rec.beforeRebirthMaxStage = std::max(rec.beforeRebirthMaxStage, m);
    // 3. The grant replaces four of the offer's values; the arena tickets stay as offered.
    gem = 2 * a;
    ruby = 30 * n;
    streel = 6 * n;
    scroll = 2 * a;
    arenaScroll = std::min(m / 63, 4) + 1;
    // 4. The roster: formation cleared, every hero at level 1, the lobby home.
    if (LegionManager* legion = LegionManager::instance) legion->ResetHero();
    // 5. The record.
    rec.skipStage = 0;
    rec.gold = 500;
    rec.unitCount = 3;
    rec.userLv = 1;
    rec.userExp = 0;
    rec.curStage = 0;
    rec.maxStage = 0;
    // 6. Castle trees (not the arena one), castle levels (owned ones stay owned), boss levels.
    for (std::vector<int>* tree : {&save->castleSkillTreeOrc, &save->castleSkillTreeElf,
                                   &save->castleSkillTreeHuman, &save->castleSkillTreeUndead}) {
        std::fill(tree->begin(), tree->end(), 0);
    }
    for (int& lv : save->castleLv) {
        // A level of 0 marks a castle that is not owned and must stay 0, or the reset would hand
        // it out; an owned one at level 5 drops to 1.
        if (lv != 0) lv = 1;
    }
    std::fill(save->curBossModeLv.begin(), save->curBossModeLv.end(), 0);
    // The first boss mode starts at level 1 and the others at 0; the check covers an empty list.
    if (!save->curBossModeLv.empty()) save->curBossModeLv[0] = 1;
    // 7. Castle hit points, the stage label and (a physics step later) the army of stage 0, the
    // volume and the top bar, the hit points again.
    if (CastleHPUpdater* hp = CastleHPUpdater::instance) hp->InitGame();
    if (StageManager* stage = StageManager::instance) stage->InitStage();
    save->SaveES3();
    if (CastleHPUpdater* hp = CastleHPUpdater::instance) hp->InitGame();
    // 8. The result.
    if (ResetPanel) ResetPanel->SetActive(true);
    // Icons and payment both read the reward fields, so step 3 has to come before either.
    MakeCurrentRewardIcon(slotList.get());
    GetReward();
    Close();
}

void ResetManager::Close() {
    if (rebirthPanel) rebirthPanel->SetActive(false);
}

// Pays whatever the fields hold at the time, so each call pays again; Reset calls it once.
void ResetManager::GetReward() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    GrantCurrencies(*save, gold, gem, ruby, scroll);
    // UseStone spends its argument, so the sign is turned to add. The arena tickets go straight
    // into the record.
    save->UseStone(-streel);
    save->severData.arenaScroll += arenaScroll;
}

void ResetManager::MakeCurrentRewardIcon(engine::GameObject* root) {
    std::vector<RewardIconKind> shown = RewardIconRow::Earned({
        {gold, goldSprite, nullptr},
        {gem, gemSprite, nullptr},
        {ruby, rubySprite, nullptr},
        {exp, expSprite, "Exp"},
        {arenaPoint, arenaSprite, "Arena Point"},
        {arenaScroll, arenaScrollSprite, "Arena Scroll"},
        {scroll, scrollSprite, ""},
        {streel, streelSprite, ""},
    });
    iconRow_.Show(*this, root, rewardSlot.get(), shown);
}

}  // namespace legion
