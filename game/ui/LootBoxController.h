// LootBoxController: one reveal chest: its closed and opened looks, the tap that opens it, its burst.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace legion {

// The chest lies on the reveal canvas; its tap area (a button on the chest object) calls OnTap.
class LootBoxController : public engine::Behaviour {
  public:
    static constexpr int kMaxEffect = 9;
    static constexpr float kOpenDelay = 0.2f;   // tap to the opened look, game seconds
    static constexpr float kBurstDelay = 0.1f;  // opened look to the burst
    static constexpr float kIconDelay = 0.1f;   // reset to the closed look

    int idIcon = 0;
    int idEffect = 1;
    bool isOpened = false;
    // Look slot 0 (kept, not shown), 1 closed, 2 opened; templates.
    std::array<engine::Ref<engine::GameObject>, 3> IconPrefabs{};
    // Burst templates by idEffect (at least 10; scene value).
    std::vector<engine::Ref<engine::GameObject>> EffectPrefabs;
    engine::Ref<engine::GameObject> Lootbox;  // the look shown: a copy of a look template
    engine::Ref<engine::Text> effectsText, nameEffectText;
    engine::AudioClipPtr startSound;

    void Start() override;
    // Chooses the burst min(i, 9) (1 below 2) and resets the chest to closed.
    void ChangedFx(int i);
    // The tap on the chest: nothing once opened.
    void OnTap();
    void SkipBtn();
    void PlayAllVfx();

  private:
    void SetupVfx();
    void ResetVfx();
    void WriteLabels();
    void ReplaceLook(int slot);
    engine::Routine PlayFx();
    engine::Routine PlayIcon();
};

}  // namespace legion
