// PopupBonusPanel: the count labels, the once-per-record bonus, the compensation and the rank badge.
#include "game/ui/PopupBonusPanel.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "game/data/SaveManager.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/PanelTools.h"

namespace legion {

using engine::Localization;

namespace {
// Fills and shows the reward popup for three occasions: the first-purchase bonus, the compensation
// and a PvP rank-up. Amounts come from the count fields, which feed both the labels and the
// payments. Payments go through the record's spending calls with negated counts, so a gemCount of
// 50 becomes UseRuby(-50). The isFirstPurchase flag guards the bonus and also decides which
// description Open leaves in place.
void SetCount(engine::Text* label, int count) {
    if (label) label->SetText("x" + std::to_string(count));
}
}  // namespace

void PopupBonusPanel::SetLabels() {
    SetCount(gemText, gemCount);
    SetCount(steelText, steelCount);
    SetCount(diamondText, diamondCount);
    SetCount(ticketText, ticketCount);
    SetCount(chestText, chestCount);
}

void PopupBonusPanel::Open() {
    SaveManager* save = SaveManager::instance;
    if (save && !save->severData.isFirstPurchase && desc)
        desc->SetText(Localization::Get("FirstPurchaseDesc"));
    SetLabels();
    gameObject()->SetActive(true);
}

void PopupBonusPanel::ClosePanel() {
    gameObject()->SetActive(false);
}

void PopupBonusPanel::SetFirstPurchase() {
    SaveManager* save = SaveManager::instance;
    // Without a player record the button keeps whatever state it had.
    if (bonusBtn && save) bonusBtn->SetActive(!save->severData.isFirstPurchase);
}

void PopupBonusPanel::GetReward() {
    SaveManager* save = SaveManager::instance;
    if (!save || save->severData.isFirstPurchase) return;
    save->UseRuby(-gemCount);
    save->UseGem(-diamondCount);
    save->UseStone(-steelCount);
    save->UseWeaponChest(-chestCount);
    // Set before Open runs: with the flag still false, Open would overwrite the paid text below
    // with the unpaid "FirstPurchaseDesc".
    save->severData.isFirstPurchase = true;
    if (desc) desc->SetText(Localization::Get("FirstPurchaseDesc1"));
    Open();
}

void PopupBonusPanel::GetRewardAlpah() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    save->UseRuby(-gemCount);
    save->UseGem(-diamondCount);
    save->UseStone(-steelCount);
    save->UseWeaponChest(-chestCount);
    save->severData.arenaScroll += ticketCount;
    save->UpdateTopList();
    if (desc) desc->SetText(Localization::Get("ArenaRewardDesc2"));
    SetLabels();
    // Activates the popup directly instead of through Open, which would replace the compensation
    // text while the first-purchase bonus is still unpaid.
    gameObject()->SetActive(true);
}

void PopupBonusPanel::OpenPvpRank(int rank) {
    SetLabels();
    PvPEnemyDataManager* enemy = PvPEnemyDataManager::instance;
    PvPEnemyDataManager::PutBadge(pvpImage.get(), enemy ? enemy->GetCurPvpImage() : nullptr, 1, {0, 0, 0});
    if (rankDesc) {
        // The localized word and the number are joined without a space and fill the format as one
        // argument.
        std::string arg = Localization::Get("Rank") + std::to_string(rank);
        rankDesc->SetText(engine::Format::Apply(Localization::Get("RankGradeUpDesc"), arg));
    }
    gameObject()->SetActive(true);
}

}  // namespace legion
