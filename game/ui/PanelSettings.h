// PanelSettings: the settings panel: the language with its flag and check marks, the sound sliders with
// their mute icons, the language list and the save button.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/visual/Sprite.h"
#include "game/ui/PanelBase.h"
#include "game/ui/SliderBar.h"
#include "game/ui/Switch.h"

namespace legion {

class PanelSettings : public PanelBase {
  public:
    // The stored setting that keeps the chosen language's name.
    static constexpr const char* kLanguageKey = "Language";

    // Scene values.
    engine::Ref<SliderBar> sliderBarSoundFx, sliderBarMusic;
    // Element 0 the muted icon, element 1 the sounding icon.
    std::array<engine::Ref<engine::GameObject>, 2> imageSoundFx, imageMusic;
    std::shared_ptr<engine::Sprite> eng, kor, jpn, chi1, chi2;
    engine::Ref<engine::GameObject> checkEng, checkKor, checkJpn, checkChi1, checkChi2;
    engine::Ref<engine::Image> imgLanguge;
    engine::Ref<engine::GameObject> languagePopup;
    // The sound switch (bound to OnAudioValueChange); it starts as the volume is: on above 0.
    engine::Ref<Switch> soundSwitch;

    // The first showing sets the switch from the volume, before the switch shows its state.
    void OnEnable() override;
    // Every frame while shown: the current language's check mark and flag, the mute icons.
    void Update() override;

    void PopupLanguage();
    void PopupClose();
    // Sets the sound volume to `value`, kept within [0, 1] (0 mutes, 1 is full); stores nothing.
    void OnAudioValueChange(int value);
    // Saves the whole record locally and sends the cloud copy; the panel stays open.
    void SaveAndExit();

    // A language entry: switches the texts to the language `name` and keeps the choice in the stored
    // settings. False (nothing changes) for a name that is not one of the five.
    static bool ChooseLanguage(std::string_view name);
    // At start-up: the stored choice; English when there is none.
    static void ApplyStoredLanguage();
};

}  // namespace legion
