// Settings and mission panels: the language's check mark and flag, the volume from the switch and from the
// sound slider (kept within full), the stored volume read back, and the mission tabs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/EngineFixture.h"
#include "game/data/SaveManager.h"
#include "game/ui/PanelMission.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/SliderBar.h"
#include "game/ui/Utility.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::UiBuilder;

// A settings panel with its five check marks and flags and two 0-10 sliders (the first the sound one),
// over a record store and stored settings in a temporary dir.
class SettingsPanelTest : public enginetest::EngineTest {
  protected:
    // The order matters: the stores are opened and the volume is set before the panel becomes
    // active, because the panel and its sliders read them when they start.
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal. Each test gets its own directory and so finds no
        // settings from another.
        char tmpl[] = "/tmp/legion-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        engine::PlayerPrefs::Open(dir + "/prefs.db");
        store = std::make_shared<engine::SaveStore>();
        ASSERT_TRUE(store->Open(dir + "/save.db"));
        save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        save->store = store;
        // Half volume, which the sound slider must show as 5 on its 0-10 range.
        save->audioValume = 0.5f;
        engine::Localization::SetLanguage(engine::Language::English);

        UiBuilder canvas = UiBuilder::CreateCanvas("Canvas");
        // Stays inactive until all fields are set, so the panel cannot start with empty
        // references.
        UiBuilder root = canvas.Child("Settings").Active(false);
        panel = root.go()->AddComponent<PanelSettings>();
        for (auto* check :
             {&panel->checkEng, &panel->checkKor, &panel->checkJpn, &panel->checkChi1, &panel->checkChi2})
            *check = root.Child("Check").go();
        // Each flag is a separate empty sprite. Tests compare the pointers, so the five can be
        // told apart without any image.
        for (auto* flag : {&panel->eng, &panel->kor, &panel->jpn, &panel->chi1, &panel->chi2})
            *flag = std::make_shared<engine::Sprite>();
        panel->imgLanguge = root.Child("Flag").Image().Get<engine::Image>();
        panel->sliderBarSoundFx = Slider(root, "SoundFx", true, panel->imageSoundFx);
        panel->sliderBarMusic = Slider(root, "Music", false, panel->imageMusic);
        root.Active(true);
        Step();
    }
    // The language is static, so it is put back for the next test. The objects are destroyed
    // before the settings and the store are closed, and the directory is removed last, when the
    // databases in it are no longer in use.
    void TearDown() override {
        engine::Localization::SetLanguage(engine::Language::English);
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // Builds one slider row and also fills the caller's icon pair: index 0 is the muted icon and
    // index 1 the sounding one.
    SliderBar* Slider(UiBuilder& root, const char* name, bool isSound,
                      std::array<engine::Ref<GameObject>, 2>& icons) {
        icons = {root.Child(std::string(name) + "Muted").go(), root.Child(std::string(name) + "On").go()};
        UiBuilder bar = root.Child(name).Slider(0, 10, 5);
        // The value label: child 0 of child 1.
        UiBuilder value = bar.Child("Value");
        // The slider may already have children of its own, so the label's holder is moved to index
        // 1 explicitly.
        value.go()->transform()->SetSiblingIndex(1);
        value.Child("Text").Label("");
        auto* s = bar.go()->AddComponent<SliderBar>();
        // Only a sound slider writes the volume; a music slider just shows its value.
        s->isSound = isSound;
        return s;
    }
    // In the order English, Korean, Japanese, Chinese (CN), Chinese (TW), which the expected lists
    // follow.
    std::vector<bool> Checks() const {
        return {panel->checkEng->activeSelf(), panel->checkKor->activeSelf(), panel->checkJpn->activeSelf(),
                panel->checkChi1->activeSelf(), panel->checkChi2->activeSelf()};
    }
    // The default of -1 lies outside the 0 to 1 volume range, so it can only mean that nothing was
    // stored.
    float StoredVolume() const { return store->LoadFloat("AudioVolume", -1); }

    std::string dir;
    std::shared_ptr<engine::SaveStore> store;
    SaveManager* save = nullptr;
    PanelSettings* panel = nullptr;
};

// The cases run on one panel and build on each other. English comes just before the unknown name,
// so that case must find English's check mark and flag unchanged.
TEST_F(SettingsPanelTest, TheCurrentLanguageCarriesTheOnlyCheckMarkAndItsFlag) {
    const struct {
        const char* name;
        std::vector<bool> checks;
        // A pointer to member, because the table is written without a panel object; it is resolved
        // against the panel in the loop.
        std::shared_ptr<engine::Sprite> PanelSettings::*flag;
    } cases[] = {
        {"Korean", {false, true, false, false, false}, &PanelSettings::kor},
        {"Japanese", {false, false, true, false, false}, &PanelSettings::jpn},
        {"Chinese(CN)", {false, false, false, true, false}, &PanelSettings::chi1},
        {"Chinese(TW)", {false, false, false, false, true}, &PanelSettings::chi2},
        {"English", {true, false, false, false, false}, &PanelSettings::eng},
        // Not one of the five: nothing changes.
        {"Klingon", {true, false, false, false, false}, &PanelSettings::eng},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool known = std::string(c.name) != "Klingon";
        EXPECT_EQ(PanelSettings::ChooseLanguage(c.name), known);
        // The marks and the flag are compared only after a frame, which gives the panel time to
        // follow the language.
        Step();
        EXPECT_EQ(Checks(), c.checks);
        EXPECT_EQ(panel->imgLanguge->sprite, panel->*c.flag);
    }
    // The refused name must not have overwritten the stored choice either.
    EXPECT_EQ(engine::PlayerPrefs::GetString(PanelSettings::kLanguageKey), "English");
}

// Checks the language applied from stored text, including a name that is not supported.
TEST_F(SettingsPanelTest, TheStoredLanguageAppliesAtStartAndAnUnknownOneFallsBackToEnglish) {
    const struct {
        const char* stored;
        engine::Language expected;
    } cases[] = {{"", engine::Language::English},
                 {"Korean", engine::Language::Korean},
                 {"Chinese(TW)", engine::Language::ChineseTW},
                 {"Elvish", engine::Language::English}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Japanese is not expected in any case, so a call that did nothing would fail each of
        // them.
        engine::Localization::SetLanguage(engine::Language::Japanese);
        engine::PlayerPrefs::SetString(PanelSettings::kLanguageKey, c.stored);
        PanelSettings::ApplyStoredLanguage();
        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.expected);
    }
}

// The switch passes a whole number, which is limited to 0 to 1: -3 gives 0 and 7 gives 1. It
// changes the volume in memory only, unlike the sound slider.
TEST_F(SettingsPanelTest, TheSwitchSetsTheVolumeWithinFullAndStoresNothing) {
    const struct {
        int value;
        float volume;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {7, 1}};
    for (const auto& c : cases) {
        panel->OnAudioValueChange(c.value);
        EXPECT_FLOAT_EQ(save->audioValume, c.volume) << c.value;
    }
    EXPECT_FLOAT_EQ(StoredVolume(), -1) << "nothing stored";
}

// The value is rounded up to a whole step and a tenth of that is the volume: 3.2 shows 4 and gives
// 0.4. Rounding up also means that 0.01 shows 1 and gives 0.1, so only a true 0 counts as muted
// and gets the other colour.
TEST_F(SettingsPanelTest, TheSoundSliderShowsWholeStepsAndStoresATenthAtOnce) {
    const struct {
        float value;
        const char* shown;
        const char* colour;
        float volume;
    } cases[] = {{3.2f, "4", "FAB037", 0.4f},
                 {0, "0", "76617D", 0},
                 {10, "10", "FAB037", 1},
                 {0.01f, "1", "FAB037", 0.1f}};
    SliderBar* fx = panel->sliderBarSoundFx;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fx->SetValue(c.value);
        EXPECT_EQ(fx->textValue->text, c.shown);
        EXPECT_EQ(fx->textValue->color, Utility::HexToColor(c.colour));
        EXPECT_FLOAT_EQ(save->audioValume, c.volume);
        // Read before any frame passes, so the slider has to store the volume inside SetValue.
        EXPECT_FLOAT_EQ(StoredVolume(), c.volume);
        // The icons are checked only after a frame, unlike the text and the volume.
        Step();
        EXPECT_EQ(panel->imageSoundFx[0]->activeSelf(), c.volume == 0) << "the muted icon";
        EXPECT_EQ(panel->imageSoundFx[1]->activeSelf(), c.volume > 0);
    }
    // The music slider shows its value and leaves the volume alone.
    panel->sliderBarMusic->SetValue(6.5f);
    EXPECT_EQ(panel->sliderBarMusic->textValue->text, "7");
    EXPECT_FLOAT_EQ(save->audioValume, 0.1f);
}

// The start position is 0.5 x 10 = 5. The second half writes to the store directly, past the
// slider's own range, so the limits must come from loading: 7 becomes 1, -2 becomes 0 and 0.3 is
// kept.
TEST_F(SettingsPanelTest, TheSoundSliderStartsAtTheVolumeAndAStoredVolumeAboveFullIsFull) {
    EXPECT_FLOAT_EQ(panel->sliderBarSoundFx->slider->value(), 5) << "0.5 on the 0-10 slider";
    EXPECT_EQ(panel->sliderBarSoundFx->textValue->text, "5");
    const struct { float stored, loaded; } cases[] = {{7, 1}, {-2, 0}, {0.3f, 0.3f}};
    for (const auto& c : cases) {
        store->SaveFloat("AudioVolume", c.stored);
        save->LoadES3();
        EXPECT_FLOAT_EQ(save->audioValume, c.loaded) << c.stored;
    }
}

// Three tabs, each with its list, caption, icon and place in the strip.
class MissionTabsTest : public enginetest::EngineTest {
  protected:
    // The panel keeps parallel lists, so entry i of each belongs to tab i and all are filled in
    // the same pass.
    void SetUp() override {
        EngineTest::SetUp();
        UiBuilder canvas = UiBuilder::CreateCanvas("Canvas");
        panel = canvas.Child("Missions").go()->AddComponent<PanelMission>();
        for (int i = 0; i < 3; ++i) {
            panel->scrollRect.emplace_back(canvas.Child("List").go());
            // The tabs stand at heights 300, 150 and 0.
            UiBuilder tab = canvas.Child("Tab").At({0, 300 - 150.0f * i});
            panel->menuTransform.emplace_back(tab.go()->transform());
            panel->textTap.emplace_back(tab.Child("Caption").Label("").Get<engine::Text>());
            panel->iconTap.emplace_back(tab.Child("Icon").Image().Get<engine::Image>());
            // Separate sprite objects again, so a pointer comparison shows which one an icon uses.
            panel->spriteDefault.push_back(std::make_shared<engine::Sprite>());
            panel->spriteActive.push_back(std::make_shared<engine::Sprite>());
        }
        panel->colorDefault = engine::Color(0.5f, 0.5f, 0.5f, 1);
        panel->colorFocus = engine::Color(1, 0.8f, 0, 1);
        // The marker starts level with tab 2 but 200 to the left of the tabs, so a slide that also
        // copied the tab's x would be noticed.
        panel->focus = canvas.Child("Focus").At({-200, 0}).go()->transform();
        Step();
    }
    PanelMission* panel = nullptr;
};

TEST_F(MissionTabsTest, ATabShowsItsListAndColoursAndTheMarkerSlidesToIt) {
    // Tab 2 needs no slide, since the marker starts at its height. Tab 0 then needs the full 300,
    // and tapping it again must leave everything as it is.
    for (int chosen : {2, 0, 0}) {
        SCOPED_TRACE(chosen);
        float x = panel->focus->position().x, z = panel->focus->position().z;
        panel->Click_Tap(chosen);
        // Looks at all three tabs each time, because the tab chosen before must also go back to
        // its default look.
        for (int i = 0; i < 3; ++i) {
            auto n = static_cast<size_t>(i);
            EXPECT_EQ(panel->scrollRect[n]->activeSelf(), i == chosen);
            EXPECT_EQ(panel->textTap[n]->color, i == chosen ? panel->colorFocus : panel->colorDefault);
            EXPECT_EQ(panel->iconTap[n]->sprite,
                      i == chosen ? panel->spriteActive[n] : panel->spriteDefault[n]);
        }
        // 15 steps of 0.02 make 0.3 s, by which time the slide must have ended within 0.01 of the
        // tab's height.
        for (int f = 0; f < 15; ++f) Step(0.02);
        float target = panel->menuTransform[static_cast<size_t>(chosen)]->position().y;
        EXPECT_NEAR(panel->focus->position().y, target, 0.01);
        EXPECT_FLOAT_EQ(panel->focus->position().x, x) << "only the height moves";
        EXPECT_FLOAT_EQ(panel->focus->position().z, z);
    }
}

}  // namespace
