// CastleHPUpdater: castle hit points, the HUD texts and bars, and the end of a battle at 0.
#include "game/flow/CastleHPUpdater.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/PlayFabSaveData.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/PanelRank.h"

namespace legion {

using engine::Format;

namespace {

void SetBar(engine::Slider* bar, float max, float value) {
    if (!bar) return;
    bar->SetMaxValue(max);
    bar->SetValue(value);
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void CastleHPUpdater::Awake() {
    if (!instance) instance = this;
}

std::string CastleHPUpdater::HpText(float cur, float max, bool withPrefix) {
    return Format::Apply(withPrefix ? "HP. {0} / {1}" : "{0} / {1}", cur, max);
}

void CastleHPUpdater::InitGame() {
    SaveManager* save = SaveManager::instance;
    CastleManager* castles = CastleManager::instance;
    if (!save || !castles) {
        engine::Debug::LogWarning("CastleHPUpdater.InitGame: no player record or castle manager");
        return;
    }
    const auto& rec = save->severData;
    // 1-2. Both castles full, at the level of the player (of the arena stage during a run).
    int level = rec.userLv;
    if (ZRGameManager::ArenaMode() && ArenaModeManager::instance)
        level = ArenaModeManager::instance->curStage;
    float hp = static_cast<float>(castles->GetCastleHP(level));
    maxEnemyCastleHP = maxPlayerCastleHP = hp;
    curPlayerCastleHP = maxPlayerCastleHP;
    curEnemyCastleHP = maxEnemyCastleHP;
    // 3-4. Bars and texts, battle HUD and home screen.
    SetBar(playerCastleHP.get(), maxPlayerCastleHP, curPlayerCastleHP);
    SetBar(playerCastleHPMain.get(), maxPlayerCastleHP, curPlayerCastleHP);
    SetBar(enemyCastleHP.get(), maxEnemyCastleHP, curEnemyCastleHP);
    SetBar(enemyCastleHPMain.get(), maxEnemyCastleHP, curEnemyCastleHP);
    std::string playerHp = HpText(curPlayerCastleHP, maxPlayerCastleHP, true);
    std::string enemyHp = HpText(curEnemyCastleHP, maxEnemyCastleHP, true);
    SetLabel(playerText.get(), playerHp);
    SetLabel(playerTextMain.get(), playerHp);
    SetLabel(enemyText.get(), enemyHp);
    SetLabel(enemyTextMain.get(), enemyHp);
    // 5. Experience of the player's own level, also during an arena run.
    int threshold = castles->GetExpThreshold(rec.userLv);
    float share = threshold > 0 ? static_cast<float>(rec.userExp) / static_cast<float>(threshold) : 0.0f;
    SetBar(playerEXP.get(), 1.0f, share);
    SetLabel(playerExpText.get(), "Exp. " + Format::F(share * 100.0f, 1) + "%");
    // 6-8. Labels, badges, the slot button.
    SetLabel(userLevel.get(), "Lv." + std::to_string(level));
    SetLabel(userLevelMain.get(), "Lv." + std::to_string(level));
    SetLabel(userName.get(), rec.userName);
    SetRankImage();
    SetLabel(userNameMain.get(), rec.userName);
    SetLabel(userNameSetting.get(), rec.userName);
    castles->UpdateGridButton();
}

void CastleHPUpdater::Attack(bool isPlayerCastle, float dmg) {
    if (isPlayerCastle) {
        curPlayerCastleHP -= dmg;
        SetLabel(playerText.get(), HpText(curPlayerCastleHP, maxPlayerCastleHP, false));
    } else {
        curEnemyCastleHP -= dmg;
        SetLabel(enemyText.get(), HpText(curEnemyCastleHP, maxEnemyCastleHP, false));
    }
    // Both castles are tested after every hit; the battle flow ends a battle once, so hits after
    // the fall (the same step or later) end nothing more.
    if (curPlayerCastleHP <= 0) {
        PopupRewardPanel(false);
    } else if (playerCastleHP) {
        playerCastleHP->SetValue(curPlayerCastleHP);
    }
    if (curEnemyCastleHP <= 0) {
        PopupRewardPanel(true);
    } else if (enemyCastleHP) {
        enemyCastleHP->SetValue(curEnemyCastleHP);
    }
}

void CastleHPUpdater::PopupRewardPanel(bool isPlayerWin) {
    ZRGameManager* game = ZRGameManager::instance;
    if (!game) return;
    if (isPlayerWin) {
        game->PopUpPlayerWinPanel();
    } else {
        game->PopUpPlayerLosePanel();
    }
}

void CastleHPUpdater::UpdateName(const std::string& name) {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    save->severData.userName = name;
    save->severData.isNameSet = true;
    SetLabel(userNameMain.get(), name);
    SetLabel(userName.get(), save->severData.userName);
    SetLabel(userNameSetting.get(), save->severData.userName);
    if (hooks.chatInit) hooks.chatInit();
}

void CastleHPUpdater::UpdateInfoBtn() {
    if (!userInfoBtn) return;
    userInfoBtn->onClick.RemoveAllListeners();
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    if (!cloud) return;
    // The id as it stands now; a later login does not rebind the button.
    std::string id = cloud->myPlayFabeId;
    userInfoBtn->onClick.AddListener([id] {
        if (PanelRank::instance) PanelRank::instance->GetUserDataCustom(id);
    });
}

void CastleHPUpdater::SetRankImage() {
    const engine::Prefab* badge =
        PvPEnemyDataManager::instance ? PvPEnemyDataManager::instance->GetCurPvpImage() : nullptr;
    for (engine::GameObject* anchor :
         {pvpImagePlay.get(), pvpImageMain.get(), pvpImageArena.get(), pvpImagePvp.get()})
        PvPEnemyDataManager::PutBadge(anchor, badge, 1.5f, {0, 50, 0});
}

}  // namespace legion
