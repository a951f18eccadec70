// Utility: hexadecimal colours and the localisation terms put on labels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/text/Localize.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "game/ui/Utility.h"

using namespace legion;

namespace {

TEST(UtilityHexToColor, ParsesWithOrWithoutPrefixes) {
    const engine::Color opaque{0xFA / 255.0f, 0xB0 / 255.0f, 0x37 / 255.0f, 1.0f};
    struct Case {
        const char* hex;
        engine::Color expected;
    };
    // A colour needs six valid hex digits, and a seventh alone is ignored. With eight, the last
    // pair is the alpha: 0x80 / 255 is about 0.502. Too few digits or a non-hex letter gives white
    // rather than an error.
    const Case cases[] = {
        {"FAB037", opaque},
        {"#FAB037", opaque},
        {"0xFAB037", opaque},
        {"fab037", opaque},
        {"FAB03780", {opaque.r, opaque.g, opaque.b, 0x80 / 255.0f}},
        {"FAB0378", opaque},  // seven digits: no alpha pair
        {"FAB", engine::Color::white()},
        {"GGB037", engine::Color::white()},
    };
    for (const Case& c : cases) EXPECT_EQ(Utility::HexToColor(c.hex), c.expected) << c.hex;
}

class UtilityLabels : public enginetest::EngineTest {
  protected:
    void TearDown() override {
        EngineTest::TearDown();
        // The localisation table is static, so terms loaded by one test would otherwise still be
        // there in the next.
        engine::Localization::Clear();
    }
};

TEST_F(UtilityLabels, TermsAndTheFontTermAreSetOnOneComponent) {
    engine::Localization::LoadCsvText("Key,English\nMsgUnitSlot,Hero slots +1\n", "test");
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    label->text = "typed";
    Utility::SetLocalizeAddLocalize(label);
    auto* loc = label->GetComponent<engine::Localize>();
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->secondaryTerm(), "Mat_eng");
    // Only the secondary term, the font's, has been set, so the typed text must survive.
    EXPECT_EQ(label->text, "typed");

    Utility::SetLocalizeTerm("MsgUnitSlot", label);
    // The second call must reuse the component the first one added; that also keeps loc valid for
    // the checks below.
    EXPECT_EQ(label->GetComponents<engine::Localize>().size(), 1u);
    EXPECT_EQ(loc->term(), "MsgUnitSlot");
    EXPECT_EQ(label->text, "Hero slots +1");
    Utility::SetLocalizeAddLocalize(nullptr);  // no label: nothing happens
}

}  // namespace
