// LootBoxController: resets, the tagged looks and bursts, the opening routine and its camera shake.
#include "game/ui/LootBoxController.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CameraShake.h"
#include "game/ui/PanelTools.h"
#include "game/ui/ShopEffectManager.h"

namespace legion {

using engine::GameObject;

namespace {
// Runs one chest from closed to opened to burst. ChangedFx picks the burst and resets the chest;
// OnTap starts PlayFx, which swaps the look and spawns the burst after short waits. Copies carry
// the tag "Icon" or "Effects", and a reset removes them by tag search, not only through Lootbox.
// isOpened blocks further taps until the next reset.
void DestroyTagged(const char* tag) {
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) engine::Destroy(go);
}
// Keeps the burst index in 1 to kMaxEffect: 0 gives 1, 5 stays 5, 12 gives 9.
int ClampEffect(int i) {
    int id = std::min(i, LootBoxController::kMaxEffect);
    return id < 2 ? 1 : id;
}
}  // namespace

void LootBoxController::Start() {
    // The first activation runs after the manager's first ChangedFx for this chest.
    idIcon += 1;
    // This can lift an index of 9 to 10; PlayFx clamps it again before using it.
    idEffect += 1;
    WriteLabels();
    SetupVfx();
    isOpened = false;
}

void LootBoxController::WriteLabels() {
    if (effectsText) effectsText->SetText("Type       " + std::to_string(idEffect) + " / 25");
    if (nameEffectText) {
        size_t i = static_cast<size_t>(idEffect);
        // An index past the list or an unset template gives an empty name.
        nameEffectText->SetText(i < EffectPrefabs.size() && EffectPrefabs[i] ? EffectPrefabs[i]->name : "");
    }
}

// The old look goes first, so an unset template leaves the chest with no look at all. The slot is
// not range-checked: callers must pass 0 to 2.
void LootBoxController::ReplaceLook(int slot) {
    if (Lootbox) engine::Destroy(Lootbox.get());
    Lootbox = nullptr;
    GameObject* look = IconPrefabs[static_cast<size_t>(slot)].get();
    if (!look) return;
    GameObject* copy =
        engine::Instantiate(*look, transform()->position(), transform()->rotation(), transform());
    copy->SetActive(true);
    copy->transform()->SetLocalScale({1, 1, 1});
    // ResetVfx and PlayIcon find the look by this tag; without it they would miss the copy.
    copy->SetTag("Icon");
    Lootbox = copy;
}

void LootBoxController::SetupVfx() {
    ReplaceLook(1);
}

void LootBoxController::ResetVfx() {
    if (ShopEffectManager* fx = ShopEffectManager::instance; fx && fx->skilBtn)
        fx->skilBtn->gameObject()->SetActive(false);
    DestroyTagged("Effects");
    isOpened = false;
    DestroyTagged("Icon");
    // The look was just destroyed through its tag, so the reference is dropped too. PlayIcon
    // brings the closed look back after kIconDelay.
    Lootbox = nullptr;
    StartCoroutine(PlayIcon());
}

engine::Routine LootBoxController::PlayIcon() {
    DestroyTagged("Icon");
    co_await engine::Wait(kIconDelay);
    ReplaceLook(1);
}

void LootBoxController::ChangedFx(int i) {
    ResetVfx();
    idEffect = ClampEffect(i);
    WriteLabels();
}

void LootBoxController::OnTap() {
    if (isOpened) return;
    StartCoroutine(PlayFx());
    if (ShopEffectManager* fx = ShopEffectManager::instance; fx && fx->skilBtn)
        fx->skilBtn->gameObject()->SetActive(true);
    if (startSound) AudioManager::PlaySound(startSound, {0, 0, 0}, 0);
}

void LootBoxController::PlayAllVfx() {
    if (!isOpened) OnTap();
}

// Timeline from the start: closed look at 0 s, opened look at 0.2 s, burst and shake at 0.3 s.
// isOpened is set before the first wait, so a second tap during the sequence does nothing.
engine::Routine LootBoxController::PlayFx() {
    SetupVfx();
    idEffect = ClampEffect(idEffect);
    isOpened = true;
    WriteLabels();
    co_await engine::Wait(kOpenDelay);
    ReplaceLook(2);
    co_await engine::Wait(kBurstDelay);
    size_t id = static_cast<size_t>(idEffect);
    // Without a template for this index the burst is skipped, but the camera still shakes.
    if (id < EffectPrefabs.size() && EffectPrefabs[id]) {
        GameObject* burst = engine::Instantiate(*EffectPrefabs[id], transform()->position(),
                                                transform()->rotation(), transform());
        burst->SetActive(true);
        burst->transform()->SetLocalScale({1, 1, 1});
        burst->SetTag("Effects");
    }
    if (CameraShake* shake = CameraShake::myCameraShake) shake->Shake(0.1f, 0.3f);
}

void LootBoxController::SkipBtn() {
    if (ShopEffectManager* fx = ShopEffectManager::instance) fx->CloseEffect();
}

}  // namespace legion
