// StatusBar: singleton registration and the counts.
#include "game/ui/StatusBar.h"

StatusBar* StatusBar::instance = nullptr;

void StatusBar::Awake() {
    instance = this;
}

void StatusBar::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StatusBar::UpdateStatus(int goldCount, int rubyCount, int gemCount, int stoneCount, int scrollCount,
                             int weaponChestCount) {
    gold = goldCount;
    ruby = rubyCount;
    gem = gemCount;
    stone = stoneCount;
    scroll = scrollCount;
    weaponChest = weaponChestCount;
}
