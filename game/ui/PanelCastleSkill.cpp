// PanelCastleSkill: opening a castle's tree, the price and level of a raise, the raise and the reset.
#include "game/ui/PanelCastleSkill.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/QuestManager.h"
#include "game/ui/PanelCastle.h"
#include "game/ui/PanelSelect.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/Utility.h"

namespace legion {

// Shows the skill tree of one lobby castle and handles its paid raises and resets. Open picks the
// castle, then InitPanel builds the slots and binds the reset button. A raise goes from
// OnUpgradeBtn to UpgradeCastle, which takes the gold and adds the castle level, and back to
// OnUpgradeBtn, which adds the node level and redraws. Balances and levels live in SaveManager and
// curCastleNum selects the castle there, so it has to be set before anything is drawn or paid.
std::vector<int>* PanelCastleSkill::Tree() const {
    return SaveManager::instance ? SaveManager::instance->GetCastleSkillLvList(curCastleNum) : nullptr;
}

int PanelCastleSkill::CurCastleLv() const {
    SaveManager* save = SaveManager::instance;
    if (!save || curCastleNum < 0 || curCastleNum >= static_cast<int>(save->castleLv.size())) return 0;
    return save->castleLv[static_cast<size_t>(curCastleNum)];
}

// The castle is chosen before InitPanel because the tree, the level, the price and the name drawn
// there all depend on curCastleNum and curCastleKey.
void PanelCastleSkill::Open(const std::string& castleKey) {
    if (PanelSelect::instance) PanelSelect::instance->Close();
    ChooseCastle(castleKey);
    curCastleKey = castleKey;
    gameObject()->SetActive(true);
    InitPanel();
    UpdateScroll();
    prevIdx = 0;
}

void PanelCastleSkill::InitPanel() {
    if (TutorialManager* tutorial = TutorialManager::instance)
        tutorial->DisableArrow("tutorialCastleUpgrade");
    treeSlotDic.clear();
    SaveManager* save = SaveManager::instance;
    if (resetBtn) {
        resetBtn->SetInteractable(save && save->severData.ruby >= kResetRuby);
        engine::Ref<PanelCastleSkill> self(this);
        // InitPanel runs again after a raise or a reset; without this removal the listeners would
        // pile up and one tap would reset, and charge, several times.
        resetBtn->onClick.RemoveAllListeners();
        resetBtn->onClick.AddListener([self] {
            if (self) self->ResetPoint();
        });
    }
    UpdateUpgradeBtn();
    BuildSlots();
    // -1 stands for no node: a fresh draw starts without a selection, and OnUpgradeBtn refuses a
    // negative index.
    UpdateInfoPanel(-1);
}

void PanelCastleSkill::UpdateScroll() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    if (scroll) scroll->SetText(std::to_string(save->severData.gold));
    if (gem) gem->SetText(std::to_string(save->severData.ruby));
    if (resetBtn) resetBtn->SetInteractable(save->severData.ruby >= kResetRuby);
}

// The argument is ignored and the level comes from the record. With lvrewardgold 300 a level is
// worth 300 / 3 - 50 = 50, so a raise at castle level 4 costs 200. Without a sheet, or with an
// empty one, gold is 0, the unit price is 1 and the raise costs 4.
int PanelCastleSkill::GetUpgradeCost(int) const {
    const CastleLevel* sheet = castleLevelData.get();
    if (!sheet && CastleManager::instance) sheet = CastleManager::instance->castleLevelData.get();
    int gold = sheet && !sheet->dataArray.empty() ? sheet->dataArray[0].lvrewardgold : 0;
    // A sheet with lvrewardgold below 153 would make the price 0 or negative: a raise that pays.
    return CurCastleLv() * std::max(1, gold / 3 - 50);
}

void PanelCastleSkill::UpdateUpgradeBtn() {
    const int lv = CurCastleLv();
    SaveManager* save = SaveManager::instance;
    if (lv < kMaxCastleLv) {
        if (castleLv) castleLv->SetText("Lv. " + std::to_string(lv));
        if (infoBtn) infoBtn->SetInteractable(save && save->severData.gold >= GetUpgradeCost(lv));
    } else {
        if (castleLv) castleLv->SetText("Lv. Max");
        if (infoBtn) infoBtn->SetInteractable(false);
    }
}

void PanelCastleSkill::UpdateInfoPanel(int num) {
    const int cost = GetUpgradeCost(CurCastleLv());
    if (upgradeCostText) upgradeCostText->SetText("x" + std::to_string(cost));
    if (castleName) {
        Utility::SetLocalizeAddLocalize(castleName.get());
        castleName->SetText(CastleManager::instance ? CastleManager::instance->GetCastleName(curCastleKey)
                                                    : curCastleKey);
    }
    UpdateUpgradeBtn();
    SaveManager* save = SaveManager::instance;
    bool affordable = save && save->severData.gold >= cost && CurCastleLv() < kMaxCastleLv;
    ShowNodeInfo(num, affordable);
}

void PanelCastleSkill::OnUpgradeBtn(int num) {
    std::vector<int>* tree = Tree();
    // The range test stands before CanUpgrade and GetSkillLevel, so neither gets an index outside
    // the tree.
    if (!tree || num < 0 || num >= static_cast<int>(tree->size()) || !CanUpgrade(num) ||
        GetSkillLevel(num) >= kMaxNodeLv || CurCastleLv() >= kMaxCastleLv) {
        engine::Debug::LogWarning("PanelCastleSkill: node {} cannot rise now; nothing raised", num);
        return;
    }
    UpgradeCastle();
    (*tree)[static_cast<size_t>(num)] += 1;
    // InitPanel clears the node info, so the raised node has to be shown and selected again after
    // it.
    InitPanel();
    UpdateInfoPanel(num);
    Reselect(num);
}

void PanelCastleSkill::UpgradeCastle() {
    SaveManager* save = SaveManager::instance;
    if (!save || curCastleNum < 0 || curCastleNum >= static_cast<int>(save->castleLv.size())) return;
    PlayChange();
    // The price is taken before the level rises. At 50 gold per level, going from 4 to 5 costs
    // 200; after the increment the same call would give 250.
    save->UseGold(GetUpgradeCost(CurCastleLv()));
    save->castleLv[static_cast<size_t>(curCastleNum)] += 1;
    if (QuestManager* quests = QuestManager::instance) quests->CheckQuest("Castle level up");
    UpdateUpgradeBtn();
    UpdateInfoPanel(prevIdx);
    UpdateScroll();
}

void PanelCastleSkill::ResetPoint() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    save->UseRuby(kResetRuby);
    save->ResetCastle(curCastleNum);
    InitPanel();
    UpdateScroll();
    UpdateUpgradeBtn();
}

void PanelCastleSkill::ResetCastle() {
    // Filling in place keeps the list's length, against which OnUpgradeBtn checks its index.
    if (std::vector<int>* tree = Tree()) std::fill(tree->begin(), tree->end(), 0);
    UpdateInfoPanel(-1);
}

void PanelCastleSkill::OnClosePanel() {
    PanelCastle* castle = panelCastle ? panelCastle.get() : nullptr;
    if (castle) {
        // The castle screen is redrawn first, then given this castle's key as if its slot had been
        // clicked.
        castle->InitPanel();
        castle->OnClickBtn(curCastleKey);
    }
    gameObject()->SetActive(false);
}

}  // namespace legion
