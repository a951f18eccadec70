// StatusBar: the currency bar at the top of the lobby: six icon groups and their count labels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace legion {

class StatusBar : public engine::Behaviour {
  public:
    // The last bar that woke (the record's top-bar refresh falls back to it).
    static inline engine::Ref<StatusBar> instance;

    // The six groups, each shown or hidden as a whole (scene values); the currency operations punch
    // their scale. The energy group holds the ruby count.
    engine::Ref<engine::GameObject> statusEnerge;  // rubies
    engine::Ref<engine::GameObject> statusGem;
    engine::Ref<engine::GameObject> statusGold;
    engine::Ref<engine::GameObject> statusStone;
    engine::Ref<engine::GameObject> statusScroll;
    engine::Ref<engine::GameObject> statusWeapon;  // weapon chests

    // The count labels (scene values); a missing label is skipped.
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> gemText;
    engine::Ref<engine::Text> rubyText;
    engine::Ref<engine::Text> stoneText;
    engine::Ref<engine::Text> scrollText;
    engine::Ref<engine::Text> weaponText;

    // The counts last shown, in UpdateStatus order.
    int gold = 0, ruby = 0, gem = 0, stone = 0, scroll = 0, weaponChest = 0;

    void Awake() override;

    // Writes each count into its label as a plain decimal integer (no separators).
    void UpdateStatus(int gold, int ruby, int gem, int stone, int scroll, int weaponChest);

    // Show or hide one group each.
    void SetEnerge(bool value);
    void SetGem(bool value);
    void SetGold(bool value);
    void SetStone(bool value);
    void SetScroll(bool value);
    void SetWeaponChest(bool value);
};

}  // namespace legion
