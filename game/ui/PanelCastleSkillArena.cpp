// PanelCastleSkillArena: the arena tree, its point gate and its raise.
#include "game/ui/PanelCastleSkillArena.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/CastleManager.h"
#include "game/ui/PanelCastleSkill.h"
#include "game/ui/PanelSelect.h"

namespace legion {

// Runs the skill tree of an arena run, where raises are paid in arena points. Open takes the
// castle key from ArenaModeManager and draws through InitPanel; OnUpgradeBtn checks the node and
// the points, raises, pays and redraws. The points stay in ArenaModeManager and the node levels in
// SaveManager's castleSkillTreeArena, while this static race is shared by all instances.
int PanelCastleSkillArena::curCastleNum = 0;

int PanelCastleSkillArena::Points() const {
    return ArenaModeManager::instance ? ArenaModeManager::instance->curArenePoint : 0;
}

std::vector<int>* PanelCastleSkillArena::Tree() const {
    return SaveManager::instance ? &SaveManager::instance->castleSkillTreeArena : nullptr;
}

void PanelCastleSkillArena::Open(const std::string&) {
    if (PanelSelect::instance) PanelSelect::instance->Close();
    // The icon lists are copied before InitPanel, so they are in place when the slots are built.
    if (PanelCastleSkill* lobby = panecastleskill.get()) {
        treeIconHuman = lobby->treeIconHuman;
        treeIconOrc = lobby->treeIconOrc;
        treeIconElf = lobby->treeIconElf;
        treeIconUndead = lobby->treeIconUndead;
    }
    std::string key = ArenaModeManager::instance ? ArenaModeManager::instance->curCastleKey : std::string();
    ChooseCastle(key);
    curCastleKey = key;
    gameObject()->SetActive(true);
    InitPanel();
    UpdateScroll();
    prevIdx = 0;
}

void PanelCastleSkillArena::InitPanel() {
    treeSlotDic.clear();
    UpdateUpgradeBtn();
    BuildSlots();
    UpdateInfoPanel(-1);
}

void PanelCastleSkillArena::UpdateScroll() {
    if (gem) gem->SetText(std::to_string(Points()));
}

// The scene's upgradeBtn follows the lobby castle's level too: closed from the level cap on.
bool PanelCastleSkillArena::LobbyLevelOpen() const {
    const CastleManager* castles = CastleManager::instance;
    // Level 29 is still open and 30 is closed; without a CastleManager it counts as closed.
    return castles && castles->GetCastleLv(curCastleKey) < PanelCastleSkill::kMaxCastleLv;
}

void PanelCastleSkillArena::UpdateUpgradeBtn() {
    if (upgradeBtn) upgradeBtn->SetInteractable(LobbyLevelOpen() && Points() >= kRaisePoints);
}

void PanelCastleSkillArena::UpdateInfoPanel(int num) {
    if (castleName) {
        castleName->SetText(CastleManager::instance ? CastleManager::instance->GetCastleName(curCastleKey)
                                                    : curCastleKey);
    }
    UpdateUpgradeBtn();
    ShowNodeInfo(num, Points() >= kRaisePoints);
}

void PanelCastleSkillArena::OnUpgradeBtn(int num) {
    std::vector<int>* tree = Tree();
    if (!tree || num < 0 || num >= static_cast<int>(tree->size()) || !CanUpgrade(num) ||
        GetSkillLevel(num) >= kMaxNodeLv || Points() < kRaisePoints) {
        engine::Debug::LogWarning("PanelCastleSkillArena: node {} cannot rise now; nothing raised", num);
        return;
    }
    PlayChange();
    (*tree)[static_cast<size_t>(num)] += 1;
    // No null test is needed here: without an ArenaModeManager Points() is 0 and the check above
    // has already returned. With 5 points two raises pass and leave 1, and a third is refused.
    ArenaModeManager::instance->UseArenaPoint(kRaisePoints);
    InitPanel();
    // InitPanel has just cleared the info with -1, so the raised node is shown again.
    UpdateInfoPanel(num);
    Reselect(num);
    UpdateScroll();
}

void PanelCastleSkillArena::ResetCastle() {
    if (std::vector<int>* tree = Tree()) std::fill(tree->begin(), tree->end(), 0);
    UpdateInfoPanel(-1);
}

}  // namespace legion
