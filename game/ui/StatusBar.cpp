// StatusBar: singleton registration, the count labels and the group switches.
#include "game/ui/StatusBar.h"

#include <string>

namespace legion {

namespace {

// Keeps the counts last given to the currency bar and writes them to its labels. UpdateStatus
// stores all six before it writes the texts, while the Set methods only switch a group's
// visibility, so a hidden group's count is still kept up to date. Both helpers skip a missing
// part.
void Show(engine::Text* label, int count) {
    if (label) label->text = std::to_string(count);
}

void SetShown(engine::GameObject* group, bool value) {
    if (group) group->SetActive(value);
}

}  // namespace

void StatusBar::Awake() {
    instance = this;
}

// All six arguments are ints, so a swapped pair compiles unnoticed and shows one currency's count
// under another's icon.
void StatusBar::UpdateStatus(int goldCount, int rubyCount, int gemCount, int stoneCount, int scrollCount,
                             int weaponChestCount) {
    gold = goldCount;
    ruby = rubyCount;
    gem = gemCount;
    stone = stoneCount;
    scroll = scrollCount;
    weaponChest = weaponChestCount;
    Show(goldText, gold);
    Show(rubyText, ruby);
    Show(gemText, gem);
    Show(stoneText, stone);
    Show(scrollText, scroll);
    Show(weaponText, weaponChest);
}

void StatusBar::SetEnerge(bool value) {
    SetShown(statusEnerge, value);
}
void StatusBar::SetGem(bool value) {
    SetShown(statusGem, value);
}
void StatusBar::SetGold(bool value) {
    SetShown(statusGold, value);
}
void StatusBar::SetStone(bool value) {
    SetShown(statusStone, value);
}
void StatusBar::SetScroll(bool value) {
    SetShown(statusScroll, value);
}
void StatusBar::SetWeaponChest(bool value) {
    SetShown(statusWeapon, value);
}

}  // namespace legion
