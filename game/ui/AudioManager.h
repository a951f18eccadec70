// AudioManager: plays the game's one-shot sounds on pools of sources, scaled by the player's volume.
//
// Every operation is static and silent while no manager exists or when the clip is unset. The
// volume is read from the player record (SaveManager::audioValume, 0.5 without a record) at each
// play, so a change applies to the next sound.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace legion {

class AudioManager : public engine::Behaviour {
  public:
    // The first manager that woke; a later one leaves it unchanged and does nothing itself.
    static inline engine::Ref<AudioManager> instance;

    // Pools, built when the manager wakes as children "AudioSource1".., "AudioSourceEffectLow1"..,
    // "AudioSourceEffectMiddle1".., "AudioSourceEffectHigh1"..
    std::vector<engine::Ref<engine::AudioSource>> audioSourceList;              // general road, 3
    std::vector<engine::Ref<engine::AudioSource>> audioSourceEffectLowList;     // tier 0, 10
    std::vector<engine::Ref<engine::AudioSource>> audioSourceEffectMiddleList;  // tier 1, 5
    std::vector<engine::Ref<engine::AudioSource>> audioSourceEffectHighList;    // tier 2, 5

    // The event clips (scene values); an unset clip silences its event.
    engine::AudioClipPtr playerWon, playerLost, lostLife, newWave, waveCleared, buildStart, buildComplete,
        upgradeStart, upgradeComplete, towerSold, synergyGet, perkPurchased, invalidAction, gainEnergy,
        buttonClick, popupPanel, shopBuy, weaponBuy, randomUpgrade, getItem, lv5Gen, lv6Gen;

    static constexpr int kGeneralCount = 3, kLowCount = 10, kMiddleCount = 5, kHighCount = 5;
    // Volume factor of tiers 0, 1 and 2.
    static constexpr float kTierFactor[3] = {0.3f, 0.5f, 0.7f};

    void Awake() override;

    // Plays `clip` once at `position` on the first idle source of the tier's pool (its first source
    // when all play), at the volume setting times the tier's factor. Tiers other than 0-2 play nothing.
    static void PlaySound(engine::AudioClipPtr clip, engine::Vec3 position, int tier);
    // The same on the general pool at the volume setting times `v`.
    static void PlaySoundEffect(engine::AudioClipPtr clip, engine::Vec3 position, float v);

    // Sound events, each at the world origin.
    static void OnPlayerWon();
    static void OnPlayerLost();
    static void OnLostLife();
    static void OnNewWave();
    static void OnWaveCleared();
    static void OnBuildStart();
    static void OnBuildComplete();
    static void OnUpgradeStart();
    static void OnUpgradeComplete();
    static void OnTowerSold();
    static void OnSynergyGet();
    static void OnPerkPurchased();
    static void OnInvalidAction();
    static void OngainEnergy();
    static void OnButtonClick();
    static void OnPopupPanel();
    static void OnShopBuy();
    static void OnWeaponBuy();
    static void OnGetRandomUpgrade();
    static void OnGetItem();
    static void OnLv5Gen();
    static void OnLv6Gen();

  private:
    using Pool = std::vector<engine::Ref<engine::AudioSource>>;
    void BuildPool(Pool& pool, const std::string& prefix, int count, float volume);
    static void PlayOn(Pool& pool, const engine::AudioClipPtr& clip, engine::Vec3 position, float factor);
    static void Event(engine::AudioClipPtr AudioManager::*clip, float factor);
};

}  // namespace legion
