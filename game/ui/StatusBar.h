// StatusBar: the currency bar at the top of the lobby: six counts and their icon groups.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class StatusBar : public engine::Behaviour {
  public:
    // The singleton; a later wake replaces it.
    static StatusBar* instance;

    // The six icon groups (scene values); the currency operations punch their scale.
    engine::Ref<engine::GameObject> statusEnerge;  // rubies
    engine::Ref<engine::GameObject> statusGem;
    engine::Ref<engine::GameObject> statusGold;
    engine::Ref<engine::GameObject> statusStone;
    engine::Ref<engine::GameObject> statusScroll;
    engine::Ref<engine::GameObject> statusWeapon;  // weapon chests

    // The counts last shown, in UpdateStatus order.
    int gold = 0, ruby = 0, gem = 0, stone = 0, scroll = 0, weaponChest = 0;

    void Awake() override;
    void OnDestroy() override;

    // Shows the six counts (the labels come with the lobby layout).
    void UpdateStatus(int gold, int ruby, int gem, int stone, int scroll, int weaponChest);
};
