// PanelSettings: the per-frame marks, the volume, the save and the language choice.
#include "game/ui/PanelSettings.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/Localization.h"
#include "game/data/SaveManager.h"

namespace legion {

namespace {

// Keeps the settings panel in step with the current language and sound values, and passes the
// player's choices on. Update polls the language and the sliders each frame, so the handlers
// change only the underlying state and never touch the marks themselves. Volume goes to the
// SaveManager record, while the language name goes to PlayerPrefs, where ApplyStoredLanguage reads
// it back.
void ShowPair(const std::array<engine::Ref<engine::GameObject>, 2>& icons, bool sounding) {
    if (icons[0]) icons[0]->SetActive(!sounding);
    if (icons[1]) icons[1]->SetActive(sounding);
}

}  // namespace

void PanelSettings::OnEnable() {
    // Once the switch has started it keeps its own state, so later showings do not overwrite it
    // from the volume.
    if (soundSwitch && !soundSwitch->started() && SaveManager::instance)
        soundSwitch->isOn = SaveManager::instance->audioValume > 0;
}

void PanelSettings::Update() {
    struct Entry {
        const char* name;
        const std::shared_ptr<engine::Sprite>* flag;
        const engine::Ref<engine::GameObject>* check;
    };
    // The entries point at the members, so no sprite or reference is copied each frame. The names
    // must match what LanguageName returns, or that language gets no mark.
    const Entry table[] = {{"English", &eng, &checkEng},
                           {"Korean", &kor, &checkKor},
                           {"Japanese", &jpn, &checkJpn},
                           {"Chinese(CN)", &chi1, &checkChi1},
                           {"Chinese(TW)", &chi2, &checkChi2}};
    // All marks go off before the current one goes on, so a language change cannot leave two
    // showing.
    for (const Entry& e : table) {
        if (*e.check) (*e.check)->SetActive(false);
    }
    std::string_view current = engine::Localization::LanguageName(engine::Localization::CurrentLanguage());
    for (const Entry& e : table) {
        if (current != e.name) continue;
        if (*e.check) (*e.check)->SetActive(true);
        if (imgLanguge) imgLanguge->sprite = *e.flag;
    }
    if (sliderBarSoundFx) ShowPair(imageSoundFx, sliderBarSoundFx->value > 0);
    if (sliderBarMusic) ShowPair(imageMusic, sliderBarMusic->value > 0);
}

void PanelSettings::PopupLanguage() {
    if (languagePopup) languagePopup->SetActive(true);
}

void PanelSettings::PopupClose() {
    if (languagePopup) languagePopup->SetActive(false);
}

void PanelSettings::OnAudioValueChange(int value) {
    // The int is the volume itself: a 0-10 slider's value would turn it up to ten times full.
    if (SaveManager* save = SaveManager::instance)
        save->audioValume = static_cast<float>(std::clamp(value, 0, 1));
}

void PanelSettings::SaveAndExit() {
    if (SaveManager* save = SaveManager::instance) save->SaveServer(false);
}

bool PanelSettings::ChooseLanguage(std::string_view name) {
    // A rejected name returns before the write, so the earlier stored choice survives. What gets
    // stored is the name Localization reports, not the argument.
    if (!engine::Localization::SetLanguage(name)) return false;
    engine::PlayerPrefs::SetString(
        kLanguageKey, engine::Localization::LanguageName(engine::Localization::CurrentLanguage()));
    return true;
}

void PanelSettings::ApplyStoredLanguage() {
    std::string stored = engine::PlayerPrefs::GetString(kLanguageKey, "");
    if (stored.empty()) {
        engine::Localization::SetLanguage(engine::Language::English);
        return;
    }
    // The unknown name stays stored, so this warning returns at each start-up until a language is
    // chosen.
    if (!engine::Localization::SetLanguage(stored)) {
        engine::Debug::LogWarning(
            "PanelSettings: the stored language '{}' is unknown; the texts are in English", stored);
        engine::Localization::SetLanguage(engine::Language::English);
    }
}

}  // namespace legion
