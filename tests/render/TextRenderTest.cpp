// Text drawing: Latin, Korean and Japanese glyphs through the fonts (not empty boxes), colour runs.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/InputField.h"
#include "fixtures/UiFixture.h"
#include "render/Frontend.h"
#include "render/detail/TextRenderer.h"

using namespace engine;

namespace enginetest {
namespace {

// Draws labels and an input field into offscreen frames and judges them by counting pixels, so no
// reference pictures are needed. Three tests compare colour thresholds against counts, with the
// scene built on the fixture's canvas before each render. The last two read no pixels: one asks a
// label for its preferred size while a frontend is open, the other compares the lines a text
// renderer keeps with lines laid out afresh.
class TextRenderTest : public UiTest {
  protected:
    // Renders one black label on white and returns the frame.
    render::FrameImage Render(const std::string& s, const std::string& font = "") {
        UiBuilder bg = canvas->Child("Bg").Stretch().Image(Color::white());
        UiBuilder label =
            canvas->Child("Label").Stretch().Label(s, 200, Color::black(), TextAnchor::MiddleCenter);
        // The font name must be set before the render below, which is the only one this label
        // gets.
        label.Get<Text>()->font = font;
        render::FrameImage img = render::RenderOffscreen(480, 270);
        Destroy(bg.go());
        Destroy(label.go());
        // Runs a frame after the two Destroy calls, so that several renders in one test do not
        // pile up on the canvas.
        Frames(1);
        return img;
    }
    // Counts pixels whose red channel is under half. This suits black on white; pure red text
    // would count as no ink.
    static int Ink(const render::FrameImage& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) n += img.At(x, y).r < 0.5f ? 1 : 0;
        }
        return n;
    }
    // Walks the size of `a`, so `b` must be at least as large; frames from Render are all 480 by
    // 270.
    static int Differ(const render::FrameImage& a, const render::FrameImage& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) n += std::fabs(a.At(x, y).r - b.At(x, y).r) > 0.5f ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TextRenderTest, KoreanAndJapaneseDrawRealGlyphs) {
    auto korean = Render("한국어");
    auto japanese = Render("日本語");
    auto boxes = Render("\xEE\x80\x80\xEE\x80\x81\xEE\x80\x82");  // private-use code points: no glyphs
    EXPECT_GT(Ink(korean), 200);
    EXPECT_GT(Ink(japanese), 200);
    // Distinct strings give distinct ink; neither looks like the missing-glyph rendering.
    EXPECT_GT(Differ(korean, japanese), 200);
    // Ink alone would also pass if each character were drawn as a missing-glyph box, so both
    // strings must differ from that picture too.
    EXPECT_GT(Differ(korean, boxes), 200);
    EXPECT_GT(Differ(japanese, boxes), 200);
    // The CJK font chosen by the label's font name draws Latin text too.
    EXPECT_GT(Ink(Render("Abc", "Mat_kor")), 100);
}

TEST_F(TextRenderTest, ColourTagsColourTheirRun) {
    canvas->Child("Bg").Stretch().Image(Color::white());
    canvas->Child("Label").Stretch().Label("<color=#FF0000>IIII</color><color=#0000FF>IIII</color>", 200,
                                           Color::black(), TextAnchor::MiddleCenter);
    render::FrameImage img = render::RenderOffscreen(480, 270);
    int red = 0, blue = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            Color c = img.At(x, y);
            // White also has a high red channel, so the low green and blue limits are what exclude
            // the background; blended glyph edges may fall out as well.
            bool isRed = c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
            bool isBlue = c.b > 0.8f && c.g < 0.2f && c.r < 0.2f;
            red += isRed ? 1 : 0;
            blue += isBlue ? 1 : 0;
            // Red glyphs are on the left half, blue on the right.
            if (isRed) {
                // Eight equal letters centred in 480 columns change colour near column 240, so 250
                // leaves about ten columns of slack.
                EXPECT_LT(x, 250);
            }
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

TEST_F(TextRenderTest, FocusedInputFieldShowsACaret) {
    UiBuilder f = canvas->Child("Name").Size({600, 100}).Image(Color::white()).InputField("Name", 40);
    f.Get<Image>()->color = Color::white();
    // Renders anew at each call, so the counts before and after the click show the field's state
    // at that moment. The scanned area is the 600 by 100 field centred in the frame: (1920 - 600)
    // / 2 = 660 and (1080 - 100) / 2 = 490.
    auto darkPixels = [&] {
        render::FrameImage img = render::RenderOffscreen(1920, 1080);
        int n = 0;
        for (int y = 490; y < 590; ++y) {
            for (int x = 660; x < 1260; ++x) n += img.At(x, y).r < 0.2f ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(darkPixels(), 0);  // only the grey placeholder
    events->InjectClick(Px({0, 0}));
    // Stops here if the click gave no focus, so that this is not mistaken for a caret that fails
    // to draw.
    ASSERT_TRUE(f.Get<InputField>()->isFocused());
    EXPECT_GT(darkPixels(), 20);
}

TEST_F(TextRenderTest, MeasurerUsesTheFontsWhileAFrontendIsOpen) {
    render::Frontend fe;
    ASSERT_TRUE(fe.OpenOffscreen(320, 180));
    UiBuilder label = canvas->Child("L").Size({100, 50}).Label("word word word word", 20);
    label.Get<Text>()->horizontalOverflow = HorizontalWrapMode::Overflow;
    float oneLine = label.Get<Text>()->preferredHeight();
    label.Get<Text>()->horizontalOverflow = HorizontalWrapMode::Wrap;
    float wrapped = label.Get<Text>()->preferredHeight();
    EXPECT_GT(label.Get<Text>()->preferredWidth(), 100);
    // A second line should roughly double the height, so a factor of 1.5 tells wrapping from small
    // differences in measurement.
    EXPECT_GT(wrapped, oneLine * 1.5f);
}

// A label drawn again keeps its lines while nothing they are made from changed; each change below
// must give the lines a fresh layout gives.
TEST_F(TextRenderTest, KeptLinesFollowEveryChangeOfTheLabel) {
    render::detail::TextRenderer text;
    ASSERT_TRUE(text.ok());
    UiBuilder label = canvas->Child("L").Size({100, 50}).Label("two words", 20);
    Text& t = *label.Get<Text>();
    int px = 20;
    float maxWidth = 0;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each starts from the state the previous one left. Turning rich text off,
    // for example, acts on the tagged string set just before it, so their order matters.
    const std::vector<Change> changes = {
        {"as made", [] {}},
        {"new text", [&] { t.text = "three short words"; }},
        {"wrapped", [&] { maxWidth = 60; }},
        {"wrapped wider", [&] { maxWidth = 200; }},
        {"coloured runs", [&] { t.text = "<color=#FF0000>red</color> and plain"; }},
        {"rich text off", [&] { t.richText = false; }},
        {"a new colour", [&] { t.color = Color::red(); }},
        {"a larger size", [&] { px = 31; }},
        {"the CJK font", [&] { t.font = "Mat_kor"; }},
        {"Korean text", [&] { t.text = "한국어 글자"; }},
        {"back to the first",
         [&] {
             t.text = "two words";
             t.richText = true;
             t.color = Color::white();
             t.font = "";
             px = 20;
             maxWidth = 0;
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        for (int pass = 0; pass < 2; ++pass) {  // laid out, then kept
            // `kept` is a reference to the renderer's own lines, still read after the Layout call
            // below, while `fresh` is a separate vector.
            const std::vector<render::detail::TextLine>& kept = text.LaidOut(t, px, maxWidth);
            const std::vector<render::detail::TextLine> fresh = text.Layout(
                t.Runs(), t.color, px, maxWidth, render::detail::TextRenderer::UsesCjkFont(t.font));
            // The counts must match before the loops index both vectors with the same `i` and `k`.
            ASSERT_EQ(kept.size(), fresh.size());
            for (size_t i = 0; i < kept.size(); ++i) {
                EXPECT_EQ(kept[i].width, fresh[i].width);
                ASSERT_EQ(kept[i].pieces.size(), fresh[i].pieces.size());
                for (size_t k = 0; k < kept[i].pieces.size(); ++k) {
                    const render::detail::TextPiece &a = kept[i].pieces[k], &b = fresh[i].pieces[k];
                    EXPECT_EQ(a.text, b.text);
                    EXPECT_EQ(a.face, b.face);
                    EXPECT_EQ(a.color, b.color);
                    EXPECT_EQ(a.width, b.width);
                }
            }
            // Ends the frame after the last use of `kept`, so the second pass asks for the
            // unchanged label in a following frame.
            text.EndFrame();
        }
    }
}

}  // namespace
}  // namespace enginetest
