// The icon table: one look per icon name, a second definition of a name reported and ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/LobbyStyle.h"
#include "engine/core/Debug.h"

using namespace legion;

namespace {

using engine::Color;
using engine::SpriteShape;
using lobbystyle::Icon;
using lobbystyle::IconDef;

// The test hands icon definitions to Icon and counts what the engine log reports. The fixture's
// listener copies each Error message into errors, which the loop clears before each case, so a
// count belongs to a single call. The listener captures this, so TearDown has to take it off again
// before the fixture is destroyed.
class LobbyStyleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Debug::SetListener([this](engine::LogLevel level, std::string_view msg) {
            if (level == engine::LogLevel::Error) errors.emplace_back(msg);
        });
    }
    void TearDown() override { engine::Debug::SetListener(nullptr); }
    std::vector<std::string> errors;
};

TEST_F(LobbyStyleTest, ANameKeepsItsFirstLookAndASecondLookIsAnError) {
    const IconDef first{"TestIconTwice", SpriteShape::Circle, {1, 0, 0, 1}, "A"};
    struct Case {
        const char* what;
        IconDef again;
        bool conflict;
    };
    const Case cases[] = {
        {"the same definition", first, false},
        {"another colour", {"TestIconTwice", SpriteShape::Circle, {0, 1, 0, 1}, "A"}, true},
        {"another shape", {"TestIconTwice", SpriteShape::Square, {1, 0, 0, 1}, "A"}, true},
        {"another glyph", {"TestIconTwice", SpriteShape::Circle, {1, 0, 0, 1}, "B"}, true},
    };
    // This call fixes the look for the name and must come before the loop, since the cases below
    // are judged against it.
    auto sprite = Icon(first);
    ASSERT_TRUE(sprite && !sprite->missing());
    for (const Case& c : cases) {
        errors.clear();
        auto again = Icon(c.again);
        // A repeat of the same definition is silent, while a difference in colour, shape or glyph
        // alone gives exactly one error.
        EXPECT_EQ(errors.size(), c.conflict ? 1u : 0u) << c.what;
        if (c.conflict && !errors.empty()) {
            EXPECT_NE(errors.front().find("TestIconTwice"), std::string::npos) << c.what;
        }
        EXPECT_EQ(again->glyph, "A") << c.what << ": the first definition stays";
    }
}

}  // namespace
