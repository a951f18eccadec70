// PanelSettingsLayout: language, sound and save rows in a framed window; the language list as a popup.
#include "content/ui/PanelSettingsLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/SliderBar.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr Vec2 kWindow{1120, 880};
constexpr float kRowX = 70;
// Left edge of the control column. Labels start at 70 and are 330 wide, so they end at 400, 20
// short of it.
constexpr float kControlX = 420;

// The y passed here is measured down from the window's top and names the row. Controls of the same
// row centre themselves on y + 40, the middle of this 80-high label: the switch, for example,
// starts at y + 4 and is 72 high.
void RowLabel(UiBuilder& window, const char* name, const char* term, float y) {
    UiBuilder label = window.Child(name);
    TopLeft(label, kRowX, y, 330, 80);
    TermLabel(label, term, kBodySize, kText, TextAnchor::MiddleLeft);
}

// A 0-10 slider with its value label at child 1 / child 0 (SliderBar's parts) and its two mute icons.
SliderBar* SoundSlider(UiBuilder& window, const char* name, float y, bool isSound,
                       std::array<engine::Ref<engine::GameObject>, 2>& icons) {
    UiBuilder muted = window.Child(std::string(name) + "Muted");
    TopLeft(muted, kControlX, y + 12, 56, 56).Image(Color::white(), Icon(icons::kSoundOff));
    NoRaycast(muted);
    UiBuilder sounding = window.Child(std::string(name) + "On");
    TopLeft(sounding, kControlX, y + 12, 56, 56).Image(Color::white(), Icon(icons::kSoundOn));
    NoRaycast(sounding);
    // Index 0 is the muted icon and index 1 the sounding one. They lie on the same spot and both
    // are left active here, so which one is seen depends on the panel toggling them through this
    // array.
    icons = {muted.go(), sounding.go()};

    UiBuilder bar = window.Child(name);
    // The bar starts at 5 and the label's text is "5" to match, so a new start value has to be
    // changed in both places.
    TopLeft(bar, kControlX + 80, y + 26, 440, 28).Slider(0, 10, 5, kGold, kPanelInset);
    // The value's label sits right of the bar, as the bar's child 1.
    UiBuilder value = bar.Child("Value");
    value.Anchor({1, 0.5f}).Pivot({0, 0.5f}).At({24, 0}).Size({80, 60});
    value.go()->transform()->SetSiblingIndex(1);
    value.Child("Text",
                [](UiBuilder& t) { t.Stretch().Label("5", kCountSize, kTitle, TextAnchor::MiddleLeft); });
    auto* slider = bar.go()->AddComponent<SliderBar>();
    // Tells the two sliders apart: true for the sound effects, false for the music.
    slider->isSound = isSound;
    return slider;
}

// The on/off switch: child 0 the back (its child 1 the lit back), child 1 the texts Off and On, child 2
// the handle (its child 1 the lit knob).
Switch* BuildSwitch(UiBuilder& window, float y) {
    UiBuilder sw = window.Child("Switch");
    // The image is invisible but covers the full 220 by 72, giving the switch one area for taps,
    // while the back and the knob images opt out of raycasts.
    TopLeft(sw, kControlX, y + 4, 220, 72).Image(Color::clear());
    sw.Child("Back", [](UiBuilder& b) {
        b.Stretch().Image(kButtonGrey, RoundedSprite());
        NoRaycast(b);
        b.Child("BackOff", [](UiBuilder& o) {
            o.Stretch(4, 4, 4, 4).Image(kPanelInset, RoundedSprite());
            NoRaycast(o);
        });
        b.Child("BackOn", [](UiBuilder& o) {
            o.Stretch(4, 4, 4, 4).Image(kButtonConfirm, RoundedSprite());
            NoRaycast(o);
        });
    });
    sw.Child("Texts", [](UiBuilder& t) {
        t.Stretch();
        t.Child("Off", [](UiBuilder& l) {
            // "Off" fills the right side, 110 to 210, and "On" the left, 10 to 110. The handle
            // starts at the left, covering 12 to 108, so "Off" is the word left readable.
            l.Stretch(110, 0, 10, 0);
            TermLabel(l, "Off", 30, kTextDim, TextAnchor::MiddleCenter);
        });
        t.Child("On", [](UiBuilder& l) {
            l.Stretch(10, 0, 110, 0);
            TermLabel(l, "On", 30, kText, TextAnchor::MiddleCenter);
        });
    });
    sw.Child("Handle", [](UiBuilder& h) {
        h.At({-50, 0}).Size({96, 60});
        h.Child("Knob", [](UiBuilder& k) {
            k.Stretch().Image(kText, RoundedSprite());
            NoRaycast(k);
        });
        h.Child("KnobOn", [](UiBuilder& k) {
            k.Stretch(6, 6, 6, 6).Image(kGold, RoundedSprite());
            NoRaycast(k);
        });
    });
    // Added last, so the children that the switch reaches by index already exist when the
    // component is attached.
    return sw.go()->AddComponent<Switch>();
}

}  // namespace

// Builds the popup under its own root but stores its root and check marks in the given settings
// panel, so BuildPanelSettings has to run first.
void BuildLanguagePopup(engine::Transform* popupRoot, PanelSettings& settings) {
    PanelSettings* panel = &settings;
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PopupLanguage");
    UiBuilder window = MakeDialog(root, {900, 820}, "LanguageTitle");
    engine::Ref<PanelSettings> self(panel);
    AddDialogClose(window, [self] {
        if (self) self->PopupClose();
    });
    // Both arrays are matched by index with kLanguageEntries, whose size drives the loop. The
    // order must agree in all three, and a sixth language needs a flag and a check field here,
    // otherwise the loop would read past the end.
    const IconDef* flags[] = {&icons::kFlagEnglish, &icons::kFlagKorean, &icons::kFlagJapanese,
                              &icons::kFlagChineseCN, &icons::kFlagChineseTW};
    engine::Ref<engine::GameObject>* checks[] = {&panel->checkEng, &panel->checkKor, &panel->checkJpn,
                                                 &panel->checkChi1, &panel->checkChi2};
    for (size_t i = 0; i < std::size(kLanguageEntries); ++i) {
        const LanguageEntry& e = kLanguageEntries[i];
        // Copied into a string that the click handler keeps for itself. ChooseLanguage is called
        // as a static function, so unlike the close button this handler needs no reference to the
        // panel.
        std::string name = e.name;
        UiBuilder entry = MakeButton(window, std::string("Lang") + e.name, e.term, {0, 0}, {600, 104},
                                     kButtonGrey, [name] { PanelSettings::ChooseLanguage(name); });
        // Entries are 104 high and start every 124, leaving 20 between them. The fifth starts 616
        // below the window's top and ends at 720, inside the 820-high window.
        entry.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -120 - static_cast<float>(i) * 124});
        entry.Child("Flag", [&](UiBuilder& f) {
            f.Anchor({0, 0.5f}).At({60, 0}).Size({84, 60}).Image(Color::white(), Icon(*flags[i]));
            NoRaycast(f);
        });
        UiBuilder check = entry.Child("Check");
        check.Anchor({1, 0.5f}).At({-56, 0}).Size({56, 56}).Image(Color::white(), Icon(icons::kCheck));
        NoRaycast(check);
        // All marks start hidden; the panel gets each one in its check field.
        check.Active(false);
        *checks[i] = check.go();
    }
    panel->languagePopup = root.go();
    root.Active(false);
}

// The component is added before the window is filled, because the handlers and the parts below
// need the panel to refer to. The language popup is not made here; BuildLanguagePopup adds it to
// the finished panel.
PanelSettings* BuildPanelSettings(engine::Transform* panelRoot) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("PanelSettings");
    auto* panel = root.go()->AddComponent<PanelSettings>();
    UiBuilder window = MakeDialog(root, kWindow, "SettingsTitle");
    engine::Ref<PanelSettings> self(panel);
    AddDialogClose(window, [self] {
        if (self) self->Close();
    });

    RowLabel(window, "LanguageLabel", "Language", 130);
    // The current language's flag and own name (the term's text is each language's name for itself).
    UiBuilder language =
        MakeButton(window, "LanguageBtn", "CurrentLanguage", {0, 0}, {440, 92}, kButtonGrey, [self] {
            if (self) self->PopupLanguage();
        });
    TopLeft(language, kControlX, 124, 440, 92);
    // The button's own label is moved to start at 130, since the flag spans 22 to 118 at the left.
    language.Find("Text").Stretch(130, 0, 16, 0);
    language.Child("Flag", [&](UiBuilder& f) {
        f.Anchor({0, 0.5f}).At({70, 0}).Size({96, 64}).Image(Color::white(), Icon(icons::kFlagEnglish));
        f.Get<engine::Image>()->preserveAspect = true;
        NoRaycast(f);
        // Kept so that the panel can swap the flag. English is shown until then, and the sprites
        // to choose from are assigned at the end of this function.
        panel->imgLanguge = f.Get<engine::Image>();
    });

    RowLabel(window, "SoundLabel", "Sound", 250);
    panel->soundSwitch = BuildSwitch(window, 250);
    // The switch reports a bool while the panel's handler takes a number, so on becomes 1 and off
    // becomes 0.
    panel->soundSwitch->onSwitched.AddListener([self](bool on) {
        if (self) self->OnAudioValueChange(on ? 1 : 0);
    });
    RowLabel(window, "SoundFxLabel", "SoundFx", 360);
    panel->sliderBarSoundFx = SoundSlider(window, "SoundFx", 360, true, panel->imageSoundFx);
    RowLabel(window, "MusicLabel", "Music", 470);
    panel->sliderBarMusic = SoundSlider(window, "Music", 470, false, panel->imageMusic);

    // Where the art comes from and its licence, wrapped within the control column.
    RowLabel(window, "AboutLabel", "About", 590);
    UiBuilder about = window.Child("AboutArt");
    // The text box runs from 420 to 1060 in the 1120-wide window and is 110 high, taller than the
    // 80-high row labels, to leave room for wrapped lines.
    TopLeft(about, kControlX, 580, 640, 110);
    TermLabel(about, "AboutArt", 28, kTextDim, TextAnchor::MiddleLeft);

    UiBuilder save = MakeButton(window, "SaveBtn", "SaveGame", {0, 0}, {360, 100}, kButtonConfirm, [self] {
        if (self) self->SaveAndExit();
    });
    save.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 44});

    panel->eng = Icon(icons::kFlagEnglish);
    panel->kor = Icon(icons::kFlagKorean);
    panel->jpn = Icon(icons::kFlagJapanese);
    panel->chi1 = Icon(icons::kFlagChineseCN);
    panel->chi2 = Icon(icons::kFlagChineseTW);
    // Hidden once everything is in place, so the panel is handed back closed and the caller
    // decides when it opens.
    root.Active(false);
    return panel;
}

}  // namespace legion
