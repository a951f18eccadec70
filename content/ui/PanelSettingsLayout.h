// PanelSettingsLayout: the settings panel (a centred window over the lobby) and its language list.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/Switch.h"

namespace legion {

// The five languages as the list shows them: the localisation's name, the flag, the entry's term.
struct LanguageEntry {
    const char* name;
    const char* term;
};
inline constexpr LanguageEntry kLanguageEntries[] = {{"English", "LanguageEnglish"},
                                                     {"Korean", "LanguageKorean"},
                                                     {"Japanese", "LanguageJapanese"},
                                                     {"Chinese(CN)", "LanguageChineseCN"},
                                                     {"Chinese(TW)", "LanguageChineseTW"}};

// Builds "PanelSettings" under `panelRoot` (inactive): "Window" with "LanguageBtn" (the flag opens the
// list), the sound "Switch", the sliders "SoundFx" and "Music" (0 to 10) with their mute icons, the
// "AboutArt" line (the art's source and licence) and "SaveBtn".
PanelSettings* BuildPanelSettings(engine::Transform* panelRoot);
// Builds the panel's "PopupLanguage" under `popupRoot` (inactive), with one entry per language
// ("Lang<name>", each with its "Check").
void BuildLanguagePopup(engine::Transform* popupRoot, PanelSettings& panel);

}  // namespace legion
