// CastleHPUpdater: both castles' hit points in battle, their bars and texts, the experience bar, level and
// name labels.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace legion {

// Castle blocks call Attack for every hit on a castle; a castle at 0 hit points or below ends the
// battle through the battle flow manager, which ends a battle only once. Both castles always have the
// same maximum: GetCastleHP of the player's level (of the arena stage during an arena run).
class CastleHPUpdater : public engine::Behaviour, public engine::HookOwner {
  public:
    // Collaborators of later subsystems (scene wiring); an unset one is skipped.
    struct Hooks {
        std::function<void()> chatInit;  // PhotonChat::Init
        LEGION_HOOKS(chatInit)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<CastleHPUpdater> instance;

    engine::Ref<engine::Slider> playerCastleHP, enemyCastleHP;          // battle HUD bars
    engine::Ref<engine::Slider> playerCastleHPMain, enemyCastleHPMain;  // home screen copies
    float curPlayerCastleHP = 0;
    float curEnemyCastleHP = 0;
    float maxPlayerCastleHP = 0;
    float maxEnemyCastleHP = 0;
    engine::Ref<engine::Text> playerText, enemyText;
    engine::Ref<engine::Text> playerTextMain, enemyTextMain;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> enemyName;  // not written
    engine::Ref<engine::Text> userNameMain, userNameSetting;
    engine::Ref<engine::Text> enemyNameMain;  // not written
    engine::Ref<engine::GameObject> pvpImagePlay, pvpImageMain, pvpImageArena, pvpImagePvp;
    engine::Ref<engine::Text> userLevel;
    engine::Ref<engine::Text> enemyLevel;  // not written
    engine::Ref<engine::Text> userLevelMain;
    engine::Ref<engine::Text> enemyLevelMain;  // not written
    engine::Ref<engine::Slider> playerEXP;
    engine::Ref<engine::Text> playerExpText;
    engine::Ref<engine::Button> userInfoBtn;

    void Awake() override;

    // Both castles back to full, and the whole display refreshed (bars, "HP. {0} / {1}" texts, the
    // experience bar and "Exp. {0}%", "Lv." labels, names, rank badges, the slot button).
    void InitGame();
    // A hit on a castle: its hit points drop by dmg and its battle text shows "{0} / {1}"; then a
    // player castle at 0 or below loses the battle and an enemy castle at 0 or below wins it.
    void Attack(bool isPlayerCastle, float dmg);
    // true: the win panel, false: the lose panel (both end the battle).
    void PopupRewardPanel(bool isPlayerWin);
    // The player's new name: into the record (with isNameSet), the three labels and the chat.
    void UpdateName(const std::string& name);
    // Rebinds the profile button to the player's own backend id (no listener without the cloud object).
    void UpdateInfoBtn();
    // The four PvP rank badges: each anchor's first child replaced by a copy of the current badge.
    void SetRankImage();

    // "HP. {0} / {1}" and "{0} / {1}" with hit points in the general float form.
    static std::string HpText(float cur, float max, bool withPrefix);
};

}  // namespace legion
