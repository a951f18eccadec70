// AudioContent: the audio manager object and the clip name of every sound event.
#include "content/ui/AudioContent.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"

namespace legion {

namespace {

// Ties each sound event field of AudioManager to a clip name, so that one loop can fill them all.
// Each row pairs a pointer to member with a name, and BuildAudioManager looks the name up in the
// clip library and stores the result in that field.
struct EventClip {
    engine::AudioClipPtr AudioManager::*field;
    const char* name;
};

// A new event needs a row here, because a field without one is not set by the loop. Row order has
// no effect, as each row writes a different field.
const EventClip kEventClips[] = {
    {&AudioManager::playerWon, "PlayerWon"},
    {&AudioManager::playerLost, "PlayerLost"},
    {&AudioManager::lostLife, "LostLife"},
    {&AudioManager::newWave, "NewWave"},
    {&AudioManager::waveCleared, "WaveCleared"},
    {&AudioManager::buildStart, "BuildStart"},
    {&AudioManager::buildComplete, "BuildComplete"},
    {&AudioManager::upgradeStart, "UpgradeStart"},
    {&AudioManager::upgradeComplete, "UpgradeComplete"},
    {&AudioManager::towerSold, "TowerSold"},
    {&AudioManager::synergyGet, "SynergyGet"},
    {&AudioManager::perkPurchased, "PerkPurchased"},
    {&AudioManager::invalidAction, "InvalidAction"},
    {&AudioManager::gainEnergy, "GainEnergy"},
    {&AudioManager::buttonClick, "ButtonClick"},
    {&AudioManager::popupPanel, "PopupPanel"},
    {&AudioManager::shopBuy, "ShopBuy"},
    {&AudioManager::weaponBuy, "WeaponBuy"},
    {&AudioManager::randomUpgrade, "RandomUpgrade"},
    {&AudioManager::getItem, "GetItem"},
    {&AudioManager::lv5Gen, "Lv5Gen"},
    {&AudioManager::lv6Gen, "Lv6Gen"},
};

}  // namespace

AudioManager* BuildAudioManager(engine::Transform* parent) {
    auto* manager = engine::GameObject::Create("AudioManager", parent)->AddComponent<AudioManager>();
    // The row {playerWon, "PlayerWon"} becomes manager->playerWon = Get("PlayerWon"). The clips
    // arrive after AddComponent has returned, so anything run inside that call cannot rely on
    // them.
    for (const EventClip& e : kEventClips) manager->*e.field = engine::ClipLibrary::Get(e.name);
    return manager;
}

}  // namespace legion
