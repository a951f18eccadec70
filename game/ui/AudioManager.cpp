// AudioManager: source pools, the first-idle pick, and the sound events with their volume factors.
#include "game/ui/AudioManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/SaveManager.h"

namespace legion {

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::Vec3;

namespace {

// The stored default when no player record exists yet.
constexpr float kDefaultVolume = 0.5f;

// Plays one-shot sounds by lending each one to a source from a fixed pool. The first manager to
// wake builds four pools of child sources. Event sends its clip to the general pool through
// PlaySoundEffect, while PlaySound picks a pool by tier. Both roads end in PlayOn, which chooses a
// source, places it, sets its volume and starts it.
float VolumeSetting() {
    return SaveManager::instance ? SaveManager::instance->audioValume : kDefaultVolume;
}

}  // namespace

void AudioManager::Awake() {
    // A later manager leaves before building pools, so it creates no child sources of its own.
    if (instance) return;
    instance = this;
    BuildPool(audioSourceList, "AudioSource", kGeneralCount, 1.0f);
    BuildPool(audioSourceEffectLowList, "AudioSourceEffectLow", kLowCount, 0.07f);
    BuildPool(audioSourceEffectMiddleList, "AudioSourceEffectMiddle", kMiddleCount, 0.5f);
    BuildPool(audioSourceEffectHighList, "AudioSourceEffectHigh", kHighCount, 0.7f);
}

void AudioManager::BuildPool(Pool& pool, const std::string& prefix, int count, float volume) {
    pool.clear();
    for (int i = 1; i <= count; ++i) {
        engine::GameObject* go = engine::GameObject::Create(prefix + std::to_string(i), transform());
        go->transform()->SetLocalPosition({0, 0, 0});
        AudioSource* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        // PlayOn looks for a source that has stopped; a looping one would not become idle again by
        // itself.
        source->loop = false;
        // A starting value only: PlayOn sets the volume anew at each play, so loudness there
        // follows its factor argument.
        source->volume = volume;
        pool.push_back(source);
    }
}

void AudioManager::PlayOn(Pool& pool, const AudioClipPtr& clip, Vec3 position, float factor) {
    if (pool.empty()) return;
    AudioSource* source = nullptr;
    // Pool order decides: with the first source busy and the second idle, the second is taken. The
    // pool's size therefore limits how many of its sounds can overlap.
    for (const auto& s : pool) {
        if (s && !s->isPlaying()) {
            source = s.get();
            break;
        }
    }
    // A full pool: its first source is taken over, cutting what it played.
    if (!source) source = pool.front().get();
    // The front entry was not checked by the loop's null test in a way that rules out an empty
    // reference, so it is tested again here.
    if (!source) return;
    source->transform()->SetPosition(position);
    source->clip = clip;
    // With the setting at 0.5, a tier 0 sound (factor 0.3) plays at 0.15.
    source->volume = VolumeSetting() * factor;
    source->Play();
}

void AudioManager::PlaySound(AudioClipPtr clip, Vec3 position, int tier) {
    if (!instance || !clip) return;
    Pool* pool = nullptr;
    switch (tier) {
        case 0:
            pool = &instance->audioSourceEffectLowList;
            break;
        case 1:
            pool = &instance->audioSourceEffectMiddleList;
            break;
        case 2:
            pool = &instance->audioSourceEffectHighList;
            break;
        default:
            engine::Debug::LogWarning("AudioManager::PlaySound: tier {} has no pool; '{}' is not played",
                                      tier, clip->name());
            return;
    }
    // The switch has already returned for other tiers, so the index stays within the three
    // factors.
    PlayOn(*pool, clip, position, kTierFactor[tier]);
}

void AudioManager::PlaySoundEffect(AudioClipPtr clip, Vec3 position, float v) {
    if (!instance || !clip) return;
    PlayOn(instance->audioSourceList, clip, position, v);
}

// Takes a pointer to member, so a caller can name a clip before it is known whether a manager
// exists; the clip is read only after that check.
void AudioManager::Event(AudioClipPtr AudioManager::*clip, float factor) {
    if (!instance) return;
    if (const AudioClipPtr& c = instance->*clip) PlaySoundEffect(c, {0, 0, 0}, factor);
}

void AudioManager::OnPlayerWon() {
    Event(&AudioManager::playerWon, 1.0f);
}
void AudioManager::OnPlayerLost() {
    Event(&AudioManager::playerLost, 1.0f);
}
void AudioManager::OnLostLife() {
    Event(&AudioManager::lostLife, 0.5f);
}
void AudioManager::OnNewWave() {
    Event(&AudioManager::newWave, 1.0f);
}
void AudioManager::OnWaveCleared() {
    Event(&AudioManager::waveCleared, 1.0f);
}
void AudioManager::OnBuildStart() {
    // The clip is read from the instance to form the argument, before PlaySound can make its own
    // check, so the test is needed here too. Tier 1 keeps building sounds off the three general
    // sources that the other events share.
    if (instance) PlaySound(instance->buildStart, {0, 0, 0}, 1);
}
void AudioManager::OnBuildComplete() {
    if (instance) PlaySound(instance->buildComplete, {0, 0, 0}, 1);
}
void AudioManager::OnUpgradeStart() {
    Event(&AudioManager::upgradeStart, 1.0f);
}
void AudioManager::OnUpgradeComplete() {
    Event(&AudioManager::upgradeComplete, 1.0f);
}
void AudioManager::OnTowerSold() {
    Event(&AudioManager::towerSold, 1.0f);
}
void AudioManager::OnSynergyGet() {
    Event(&AudioManager::synergyGet, 1.0f);
}
void AudioManager::OnPerkPurchased() {
    Event(&AudioManager::perkPurchased, 0.2f);
}
void AudioManager::OnInvalidAction() {
    Event(&AudioManager::invalidAction, 0.2f);
}
void AudioManager::OngainEnergy() {
    Event(&AudioManager::gainEnergy, 1.0f);
}
void AudioManager::OnButtonClick() {
    Event(&AudioManager::buttonClick, 1.0f);
}
void AudioManager::OnPopupPanel() {
    Event(&AudioManager::popupPanel, 1.0f);
}
void AudioManager::OnShopBuy() {
    Event(&AudioManager::shopBuy, 0.2f);
}
void AudioManager::OnWeaponBuy() {
    Event(&AudioManager::weaponBuy, 0.2f);
}
void AudioManager::OnGetRandomUpgrade() {
    Event(&AudioManager::randomUpgrade, 0.2f);
}
void AudioManager::OnGetItem() {
    Event(&AudioManager::getItem, 0.2f);
}
void AudioManager::OnLv5Gen() {
    Event(&AudioManager::lv5Gen, 0.2f);
}
void AudioManager::OnLv6Gen() {
    Event(&AudioManager::lv6Gen, 0.7f);
}

}  // namespace legion
