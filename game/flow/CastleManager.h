// CastleManager: the castle table, the castle in play on both sides, the player's level and experience, the
// unit-slot purchase.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/visual/Sprite.h"
#include "game/data/Sheets.h"

namespace legion {

// One castle row with its scene objects.
struct CastleInfo {
    CASTLEData castleData;
    engine::Ref<engine::GameObject> castleGameObject;        // the castle model (carries its cells)
    engine::Ref<engine::GameObject> castleGameObjectShadow;  // its ground footprint
    std::shared_ptr<engine::Sprite> castleImage;
    std::shared_ptr<engine::Sprite> castleSkillImage;
};

// Castle keys and race numbers: "CastleHuman" 0, "CastleOrc" 1, "CastleElf" 2, "CastleUndead" 3; any
// other key counts as 0. Every formula here reads row 0 of the CastleLevel sheet (castleLevelData);
// without that row the hit points and prices are 0 and no level-up happens (logged).
class CastleManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<CastleManager> instance;

    std::shared_ptr<const CASTLE> castleData;
    // Row 0 holds the hit-point, experience and slot-price columns (scene value; falls back to the
    // sheet holder's castleLevelData).
    std::shared_ptr<const CastleLevel> castleLevelData;
    // Per castle row, in sheet order.
    std::vector<engine::Ref<engine::GameObject>> castleListShadow;
    std::vector<engine::Ref<engine::GameObject>> castleList;
    engine::Ref<engine::GameObject> castleEnemyShadow;  // not used
    engine::Ref<engine::GameObject> castleEnemy;        // not used
    std::vector<std::shared_ptr<engine::Sprite>> castleImageList;
    std::vector<std::shared_ptr<engine::Sprite>> castleImageSkillList;
    int curCastle = 0;       // race number of the castle in play
    int curEnemyCastle = 0;  // not used
    // Castle key to its record, in sheet row order.
    engine::Dictionary<std::string, CastleInfo> dic;
    int castleUnlockCost = 3;
    engine::Ref<engine::GameObject> playerCastleRoot;
    engine::Ref<engine::GameObject> playerCastleShadow;  // the current shadow copy
    engine::Ref<engine::GameObject> playerCastleRootEnemy;
    engine::Ref<engine::GameObject> playerCastleShadowEnemy;  // the current enemy castle copy
    std::string curCastleName;
    const engine::Prefab* enemyCastle = nullptr;  // the generic enemy castle
    // The slot purchase button; its second child holds the price label.
    engine::Ref<engine::Button> gridBtn;
    engine::Ref<engine::GameObject> levelUpPanel;
    engine::Ref<engine::GameObject> levelUpRewardPanel;
    engine::AudioClipPtr lvUpSound;

    void Awake() override;

    // Builds dic anew from castleData (a later row with the same key replaces the earlier one).
    void ReadCastleData();
    // Shows the saved castle (rebuilding the castle cells one step later) and, outside PvP, the
    // generic enemy castle.
    void Init();
    // Makes a castle the one in play on the player's side; outside arena mode it becomes the saved
    // castle. An unknown key only removes the shadow copy. With isRerocate the castle cells and the
    // placed squads are rebuilt one physics step later (also for an unknown key).
    void ChangePlayerCastle(const std::string& castleName, bool isRerocate);
    // Replaces the enemy castle copy by a copy of the generic enemy castle and returns it.
    engine::GameObject* LoadEnemyCastle();
    // Replaces the enemy castle copy by a copy of that castle's model; null for an unknown key.
    engine::GameObject* ChangePlayerCastleEnemy(const std::string& castleName, bool isRerocate);

    static int GetCastleIdx(const std::string& castleKey);
    std::string GetCastleName(const std::string& castleName) const;
    std::string GetCastleSkillName(const std::string& castleName) const;
    std::string GetCastleDesc(const std::string& castleName) const;
    std::shared_ptr<engine::Sprite> GetCastleImage(const std::string& castleName) const;
    std::shared_ptr<engine::Sprite> GetCastleSkillImage(const std::string& castleName) const;
    int GetCastleLv(const std::string& castleName) const;

    // min(maxhp, starthp + perlevel x (lv - 1)).
    int GetCastleHP(int lv) const;
    // Experience needed to complete level lv: min(maxexp, lexpstart + lexpfactor x (lv - 1)).
    int GetExpThreshold(int lv) const;
    // Adds experience to the player's level. Each completed threshold pays the level-up reward of
    // the level not yet raised (the grant's own AddExp(0) performs the next one) and raises the
    // level; the display is refreshed at the end of every call. A sheet whose threshold is 0 or
    // below adds the experience without levelling (logged), instead of levelling without end.
    void AddExp(int exp);

    // Gold price of the next unit slot: ((unitCount - 2)^2 + 1) x (lvrewardgold + 100).
    int GridUpCost() const;
    // Buys one unit slot (the button's state is the guard on gold and on the maximum).
    void GridUp();
    // "x" + price on the button; shown below LegionManager::maxUnitCount, pressable with the gold.
    void UpdateGridButton();

  private:
    const CastleLevelData* LevelRow() const;
    engine::Routine RerocateUnit();
    std::string Localized(const std::string& castleName, const std::string& term) const;
    engine::RoutineHandle rerocate_;
};

}  // namespace legion
