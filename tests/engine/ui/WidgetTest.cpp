// Widgets: slider events, toggles, input fields, rich text, layout groups and rect geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "fixtures/UiFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Builds widgets on the fixture's canvas, drives them through their setters or through injected
// pointer, key and text input, and compares the resulting values, listener calls and rects.
// Expected positions assume a screen of 1920 x 1080 with its centre at 960, 540, except where a
// test sets another size. Layout groups place their children in a layout pass, so the tests that
// read those rects run Canvas::ForceUpdateCanvases first. The rich text tests need no canvas and
// work on the parser's list of runs. Later tests compare two routes to the same geometry, such as
// builder calls against plain assignments.
TEST_F(UiTest, SliderFiresOnProgrammaticSetAndClamps) {
    UiBuilder s = canvas->Child("Hp").Size({400, 40}).Slider(0, 1, 0.5f);
    Slider* slider = s.Get<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);  // unchanged: no event
    slider->SetValue(3.0f);   // clamped to the maximum
    // Changes the value without calling the listener, so 0.1 must be missing from the recorded
    // list below.
    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
    // The fill follows the value.
    EXPECT_FLOAT_EQ(s.Find("Fill Area/Fill").rect()->anchorMax->x, 0.1f);
    slider->SetWholeNumbers(true);
    // The range has to grow before the next value is set, or 3.6 would be clamped to the old
    // maximum of 1.
    slider->SetMaxValue(10);
    slider->SetValue(3.6f);
    // 3.6 is rounded to the nearest whole number, not cut down to 3.
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
}

TEST_F(UiTest, SliderTakesThePointer) {
    UiBuilder s = canvas->Child("S").Size({400, 40}).Slider(0, 100, 0);
    // The slider runs from x -200 to 200, so 100 is 300 of 400 along, or 75 on a range of 0 to
    // 100.
    events->InjectClick(Px({100, 0}));  // three quarters along
    EXPECT_NEAR(s.Get<Slider>()->value(), 75, 0.01);
}

TEST_F(UiTest, ToggleFlipsOnTapAndShowsItsCheckmark) {
    UiBuilder t = canvas->Child("T").Size({60, 60}).Toggle(false);
    Toggle* toggle = t.Get<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    events->InjectClick(Px({0, 0}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(t.Find("Checkmark").Get<Image>()->enabled());
    toggle->SetIsOn(false);
    EXPECT_FALSE(t.Find("Checkmark").Get<Image>()->enabled());
    // The tap and the call from code each notify once, with the new state as the argument.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->go()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        UiBuilder t =
            canvas->Child("Tab" + std::to_string(i)).At({i * 200.0f, 0}).Size({100, 100}).Toggle(i == 0);
        // A toggle joins its group through this field. The first tab is already on at this point,
        // and the group has to know about it to switch it off later.
        t.Get<Toggle>()->group = group;
        tabs.push_back(t.Get<Toggle>());
    }
    // Tabs are centred at x 0, 200 and 400, so this taps the third.
    events->InjectClick(Px({400, 0}));
    EXPECT_FALSE(tabs[0]->isOn());
    EXPECT_TRUE(tabs[2]->isOn());
    events->InjectClick(Px({400, 0}));  // the tab that is on stays on
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[2]}));
    // With this set, a tap on the active tab may turn it off and leave the group with none on.
    group->allowSwitchOff = true;
    events->InjectClick(Px({400, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, InputFieldTakesTextWhileFocusedUpToItsLimit) {
    UiBuilder f = canvas->Child("Name").Size({600, 80}).InputField("Name", 32, 5);
    InputField* field = f.Get<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    // The field has not been tapped yet, so this text must be dropped and not kept for later.
    events->InjectText("ignored");
    EXPECT_EQ(field->text(), "");
    events->InjectClick(Px({0, 0}));
    EXPECT_TRUE(field->isFocused());
    // Three Hangul syllables and two letters make five code points but eleven bytes in UTF-8, so a
    // limit counted in bytes would cut this text short.
    events->InjectText("한국어ab");
    events->InjectText("cd");
    EXPECT_EQ(field->text(), "한국어ab");  // five code points
    events->InjectKey(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "한국어a");
    // The visible label is a separate child and has to follow the field's own text after every
    // edit.
    EXPECT_EQ(f.Find("Text").Get<Text>()->text, "한국어a");
    EXPECT_FALSE(f.Find("Placeholder").Get<Text>()->enabled());
    events->InjectKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"한국어a"}));
    // A tap elsewhere also ends editing.
    events->InjectClick(Px({0, 0}));
    // The field reaches to 300 across and 40 up, so this point is on empty canvas.
    events->InjectClick(Px({800, 400}));
    // One ending came from Return and one from the tap outside.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiTest, PasswordFieldShowsStarsAndKeepsTheText) {
    // The last argument is the length limit. The seven characters typed below all stay, so 0 sets
    // no limit.
    UiBuilder f = canvas->Child("Password").Size({600, 80}).InputField("", 32, 0);
    InputField* field = f.Get<InputField>();
    field->contentType = InputField::ContentType::Password;
    events->InjectClick(Px({0, 0}));
    events->InjectText("p\xC3\xA4ss<b>");
    EXPECT_EQ(field->text(), "p\xC3\xA4ss<b>");
    // The text is eight bytes but seven code points, as the a with dots takes two bytes. Counting
    // bytes would show an eighth star.
    EXPECT_EQ(f.Find("Text").Get<Text>()->text, "*******");  // one star per code point
    // The content type must survive copying, or a copied field would show its text in the open.
    InputField copy(*field);
    EXPECT_EQ(copy.contentType, InputField::ContentType::Password);
}

TEST(RichText, EscapedTextShowsLiterally) {
    // The names try to break out of the escaping: tags that would be valid, a closing noparse, the
    // same tag in mixed case, an unfinished tag after a four-byte character, and an empty name.
    const char* names[] = {"plain",
                           "<color=#FF0000>red</color>",
                           "a<b>b</b>",
                           "</noparse><b>x</b>",
                           "<NOPARSE>up</NoParse>",
                           "x\xF0\x9F\x98\x80<size=99>",
                           ""};
    for (const char* name : names) {
        // Puts the name inside a colour tag with plain text after it, so a name whose tags took
        // effect would change the colour or the text of the rest.
        std::string shown = "<color=#00FF00>" + EscapeRichText(name) + "</color>: hi";
        auto runs = ParseRichText(shown);
        std::string joined;
        for (auto& r : runs) joined += r.text;
        // Joining the runs has to give back the name letter for letter, with neither its tags
        // removed nor any escape marks left over.
        EXPECT_EQ(joined, std::string(name) + ": hi") << name;
        for (const auto& r : runs) EXPECT_FALSE(r.bold) << name;
        // The surrounding colour holds for the whole name and ends after it.
        if (*name) {
            // An empty name puts nothing between the colour tags, so the first run is checked only
            // when there is a name to colour.
            EXPECT_TRUE(runs.front().hasColor) << name;
        }
        EXPECT_FALSE(runs.back().hasColor) << name;
    }
}

TEST_F(UiTest, ButtonPressFeedbackRunsOnRealTime) {
    int clicks = 0;
    UiBuilder b = AddButton("B", {0, 0}, {100, 100}, &clicks);
    // Stops game time, so the press animation can reach its end only if it runs on real time.
    Time::SetTimeScale(0);
    events->InjectPointerDown(Px({0, 0}));
    Frames(12);
    // A held button shrinks to 95 percent and goes back to full size after release.
    EXPECT_NEAR(b.go()->transform()->localScale().x, 0.95f, 1e-4);
    events->InjectPointerUp(Px({0, 0}));
    Frames(12);
    EXPECT_NEAR(b.go()->transform()->localScale().x, 1.0f, 1e-4);
    EXPECT_EQ(clicks, 1);
    // The time scale is global and would otherwise stay at 0 for the tests that follow.
    Time::SetTimeScale(1);
}

TEST(RichText, ColourTagsBecomeRuns) {
    auto runs = ParseRichText("Deal <color=#FF0000>120</color> damage");
    // Ends the test on a wrong count, before the lines below index runs that may not exist.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Deal ");
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_EQ(runs[1].text, "120");
    EXPECT_TRUE(runs[1].hasColor);
    // Six hex digits leave the alpha out, and it then counts as 1.
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].text, " damage");
}

TEST(RichText, Cases) {
    struct Case {
        const char* in;
        std::string plain;  // runs joined, newline as '|'
        int runs;
    };
    // After a nested colour closes, the outer one returns, so x, y and z make three runs. A
    // carriage return with a line feed is one break, a malformed colour stays as text, and an
    // unclosed one lasts to the end.
    const Case cases[] = {
        {"a<color=#00FF0080>b</color>c", "abc", 3},
        {"<color=#0000FF>x<color=#FF0000>y</color>z</color>", "xyz", 3},
        {"<b>bold</b> text", "bold text", 2},
        {"line1\r\nline2\nline3\rline4", "line1|line2|line3|line4", 4},
        {"broken <color=#GG0000>tag", "broken <color=#GG0000>tag", 1},
        {"a < b > c", "a < b > c", 1},
        {"unclosed <color=#FFFFFF>rest", "unclosed rest", 2},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        auto runs = ParseRichText(c.in);
        std::string joined;
        // The newline flag sits on the run that starts the new line, so the mark goes ahead of
        // that run's text.
        for (auto& r : runs) joined += (r.newline ? "|" : "") + r.text;
        EXPECT_EQ(joined, c.plain) << c.in;
        EXPECT_EQ(static_cast<int>(runs.size()), c.runs) << c.in;
    }
    auto alpha = ParseRichText("<color=#00FF0080>b</color>");
    // Eight digits carry alpha in the last two: 80 in hex is 128, about 0.502 of 255.
    EXPECT_NEAR(alpha[0].color.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(ParseRichText("<b>x</b>")[0].bold);
    // Without rich text the tags stay.
    EXPECT_EQ(ParseRichText("<b>x</b>", false)[0].text, "<b>x</b>");
    EXPECT_EQ(StripRichText("<color=#FFFFFF>Lv. </color>3"), "Lv. 3");
}

TEST_F(UiTest, VerticalLayoutStacksChildrenFromTheTop) {
    UiBuilder col = canvas->Child("Col").Size({300, 600}).VerticalLayout(10, {20, 20, 30, 0});
    for (int i = 0; i < 3; ++i) col.Child("C" + std::to_string(i)).Size({100, 50});
    col.Child("Hidden").Size({100, 50}).Active(false);
    // The children now stand in the order C1, C0, C2, so the positions show that layout follows
    // sibling order and not creation order.
    col.Find("C1").go()->transform()->SetAsFirstSibling();
    Canvas::ForceUpdateCanvases();
    // Column top at canvas y 540 + 300 = 840; padding top 30.
    auto top = [&](const char* n) { return col.Find(n).rect()->ScreenRect(); };
    // ScreenRect's y is the lower edge, so the height is added to get the top edge: 810 here, then
    // 750 and 690 for the next two rows of 50 with gaps of 10.
    EXPECT_FLOAT_EQ(top("C1").y + top("C1").height, 840 - 30);
    EXPECT_FLOAT_EQ(top("C0").y + top("C0").height, 840 - 30 - 50 - 10);
    EXPECT_FLOAT_EQ(top("C2").y + top("C2").height, 840 - 30 - 2 * 60);
    // The column is 300 wide around 960, so its left edge is 810, and the left padding of 20 gives
    // 830.
    EXPECT_FLOAT_EQ(top("C0").x, 960 - 150 + 20);
}

TEST_F(UiTest, HorizontalLayoutCentresAndGridFillsRows) {
    UiBuilder row = canvas->Child("Row").Size({1000, 100}).HorizontalLayout(20, {}, TextAnchor::MiddleCenter);
    for (int i = 0; i < 2; ++i) row.Child("R" + std::to_string(i)).Size({100, 60});
    // Pinned to the upper left corner of the canvas, so the cell offsets can be read straight from
    // the screen rects.
    UiBuilder grid =
        canvas->Child("Grid").Anchor({0, 1}).Pivot({0, 1}).Size({330, 400}).Grid({100, 100}, {10, 10});
    // The children's own size of 10 is replaced by the cell size, which the width check on G3
    // confirms.
    for (int i = 0; i < 5; ++i) grid.Child("G" + std::to_string(i)).Size({10, 10});
    Canvas::ForceUpdateCanvases();
    Rect r0 = row.Find("R0").rect()->ScreenRect(), r1 = row.Find("R1").rect()->ScreenRect();
    // Two children of 100 and a gap of 20 make the 220, so the block starts at 850 and the second
    // child at 970.
    EXPECT_FLOAT_EQ(r0.x, 960 - 110);  // block of 220 centred
    EXPECT_FLOAT_EQ(r1.x, 960 + 10);
    EXPECT_FLOAT_EQ(r0.y, 540 - 30);
    // Three columns fit in 330; the fourth child starts the second row.
    Rect g3 = grid.Find("G3").rect()->ScreenRect(), g2 = grid.Find("G2").rect()->ScreenRect();
    // Two cells and two gaps: 2 x 110. Three columns need 320 of the 330, while a fourth would
    // need 430.
    EXPECT_FLOAT_EQ(g2.x, 220);
    EXPECT_FLOAT_EQ(g2.y, 1080 - 100);
    EXPECT_FLOAT_EQ(g3.x, 0);
    // The second row's lower edge is two cells and a gap below the top: 1080 - 210 = 870.
    EXPECT_FLOAT_EQ(g3.y, 1080 - 210);
    EXPECT_FLOAT_EQ(g3.width, 100);
    int cols, rows;
    grid.Get<GridLayoutGroup>()->GridShape(5, cols, rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
}

TEST_F(UiTest, AnchoredPositionAndLocalPositionStayInStep) {
    // With its pivot at the lower left, the overlay's local origin is the screen's corner. The bar
    // is anchored there too, so local and anchored positions come out equal.
    UiBuilder overlay = canvas->Child("Overlay").Stretch().Pivot({0, 0});
    UiBuilder bar = overlay.Child("Bar").Anchor({0, 0}).Size({100, 20});
    // Setting the transform's local position (as overlays that follow units do) moves the element.
    bar.go()->transform()->SetLocalPosition({960, 540, 0.5f});
    EXPECT_EQ(bar.rect()->anchoredPosition(), (Vec2{960, 540}));
    Rect r = bar.rect()->ScreenRect();
    // The bar is centred on its position, so its left edge is 960 - 50 and its lower edge 540 -
    // 10.
    EXPECT_FLOAT_EQ(r.x, 910);
    EXPECT_FLOAT_EQ(r.y, 530);
    bar.rect()->SetAnchoredPosition({100, 50});
    // Setting the anchored position writes x and y and must leave the depth of 0.5 as it was.
    EXPECT_EQ(bar.go()->transform()->localPosition(), (Vec3{100, 50, 0.5f}));
    // Scale and stretch.
    bar.Scale(2);
    EXPECT_FLOAT_EQ(bar.rect()->ScreenRect().width, 200);
    // The insets are left, bottom, right and top, so the width loses 10 + 30 and the height 20 +
    // 40.
    UiBuilder inset = canvas->Child("Inset").Stretch(10, 20, 30, 40);
    Rect ir = inset.rect()->ScreenRect();
    EXPECT_EQ(ir, (Rect{10, 20, 1920 - 40, 1080 - 60}));
}

// The builder's Anchors and Pivot keep the anchored position as reading it, assigning the new
// values and setting it back does; a screen built both ways has the same rects, every element at its
// parent's anchor point plus its anchored position.
TEST_F(UiTest, BuilderAnchorsAndPivotLayOutAsThePlainCalls) {
    struct Step {
        Vec2 anchorMin, anchorMax, pivot, size, at;
        Vec2 movedTo;  // a local position other code sets before the anchors change (NaN: none)
    };
    // NaN marks a step without a move. The test for it must use isnan, since NaN compares unequal
    // even to itself.
    const float none = std::nanf("");
    const Step steps[] = {
        {{0, 0}, {1, 1}, {0, 0}, {-40, -30}, {5, 7}, {none, none}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -10}, {none, none}},
        {{0.25f, 0.1f}, {0.75f, 0.3f}, {1, 0}, {12, 8}, {-3.5f, 2.25f}, {17, -9}},
        {{1, 0}, {1, 0}, {0.3f, 0.7f}, {64, 48}, {-70, 40}, {none, none}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {33, 21}, {1.1f, -2.2f}, {100.5f, 3}},
    };
    // Each step's element is the previous one's child, so every parent rect differs.
    auto build = [&](bool builder) {
        std::vector<RectTransform*> rects;
        // Both trees start from the same insets on the same canvas, so their rects can be compared
        // directly.
        UiBuilder parent = canvas->Child(builder ? "ByBuilder" : "Plain").Stretch(10, 20, 30, 40);
        rects.push_back(parent.rect());
        for (const Step& s : steps) {
            // Size and position are set under the starting anchors and pivot, so the calls that
            // follow have an existing position to preserve.
            UiBuilder e = parent.Child("E").Size(s.size).At(s.at);
            if (!std::isnan(s.movedTo.x))
                e.go()->transform()->SetLocalPosition({s.movedTo.x, s.movedTo.y, 0});
            if (builder) {
                e.Anchors(s.anchorMin, s.anchorMax).Pivot(s.pivot);
            } else {
                RectTransform* rt = e.rect();
                // The position is read before the anchors change and written back after, and then
                // the same is done for the pivot. Two separate rounds match the two builder calls.
                Vec2 ap = rt->anchoredPosition();
                rt->anchorMin = s.anchorMin;
                rt->anchorMax = s.anchorMax;
                rt->SetAnchoredPosition(ap);
                ap = rt->anchoredPosition();
                rt->pivot = s.pivot;
                rt->SetAnchoredPosition(ap);
            }
            rects.push_back(e.rect());
            parent = e;
        }
        return rects;
    };
    const std::vector<RectTransform*> fast = build(true), plain = build(false);
    // The loop indexes both lists by the length of the first.
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        SCOPED_TRACE(i);
        // The comparison is exact, so the builder has to arrive at the very same floats and not
        // just close ones.
        EXPECT_EQ(fast[i]->transform()->localPosition(), plain[i]->transform()->localPosition());
        EXPECT_EQ(fast[i]->anchoredPosition(), plain[i]->anchoredPosition());
        EXPECT_EQ(fast[i]->ScreenRect(), plain[i]->ScreenRect());
        // The first rect is the stretched base, whose parent is not in the list.
        if (i == 0) continue;
        // The anchor point in the parent rect, worked out from the public values.
        const RectTransform& p = *fast[i - 1];
        const RectTransform& r = *fast[i];
        const Rect pr = p.rect();
        const Vec2 lo{pr.x + r.anchorMin->x * pr.width, pr.y + r.anchorMin->y * pr.height};
        const Vec2 hi{pr.x + r.anchorMax->x * pr.width, pr.y + r.anchorMax->y * pr.height};
        // The reference point lies between the two anchor points, at the share given by the pivot.
        // With anchors (0, 1) and (1, 1) and pivot (0.5, 1) it is the middle of the parent's top
        // edge.
        const Vec2 ref{lo.x + (hi.x - lo.x) * r.pivot->x, lo.y + (hi.y - lo.y) * r.pivot->y};
        const Vec3 local = r.transform()->localPosition();
        EXPECT_EQ((Vec2{local.x, local.y}), ref + r.anchoredPosition());
    }
}

// A rect whose parent had none measures against the parent's rect once one is added.
TEST_F(UiTest, ARectAddedToTheParentIsMeasuredAgainst) {
    // Created as a plain object, so the child begins with a parent that has no rect.
    GameObject* holder = GameObject::Create("Holder", canvas->go()->transform());
    UiBuilder child(GameObject::Create("Child", holder->transform()));
    child.Anchors({0, 0}, {1, 1}).Size({-10, -20});
    EXPECT_EQ(child.rect()->size(), (Vec2{-10, -20}));  // no parent rect: nothing to stretch over
    // Wrapping the holder in a builder gives it a rect. The child already exists by then and has
    // to notice the new parent rect by itself.
    UiBuilder(holder).Size({300, 200});
    // Stretched anchors make the size a difference to the parent's: 300 - 10 and 200 - 20.
    EXPECT_EQ(child.rect()->size(), (Vec2{290, 180}));
    child.At({4, 5});
    EXPECT_EQ(child.go()->transform()->localPosition(), (Vec3{4, 5, 0}));
}

TEST_F(UiTest, DrawListPlacesEachGraphicAtItsOwnCanvasMatrix) {
    // A nested tree: anchors, pivots, turns, scales, an object without a rect in between, a nested
    // canvas, an element moved through its transform, an inactive branch. The draw list works out
    // matrices and rects walking down; each must be what the element's own LocalToCanvas and rect give.
    UiBuilder panel = canvas->Child("Panel").Anchors({0.1f, 0.2f}, {0.9f, 0.8f}).Pivot({0, 1}).Image();
    panel.go()->transform()->SetLocalEulerAngles({0, 0, 12});
    UiBuilder row = panel.Child("Row").Anchor({1, 0}).Size({300, 80}).At({-40, 25}).Scale(1.5f).Image();
    UiBuilder cell = row.Child("Cell").Stretch(5, 6, 7, 8).Label("x");
    // Moves the stretched label off the place its anchors gave it, so a walk that worked from the
    // insets alone would put it wrong.
    cell.go()->transform()->SetLocalPosition({3, -4, 0});
    GameObject* plain = GameObject::Create("Plain", row.go()->transform());
    plain->transform()->SetLocalPosition({50, 60, 0});
    UiBuilder::Of(plain).Child("Loose").Size({20, 20}).Image();
    UiBuilder inner = panel.Child("Inner").Size({200, 200});
    // The elements below now belong to an inner canvas, yet they are still expected in the same
    // list and at the outer canvas's scale.
    inner.go()->AddComponent<Canvas>();
    UiBuilder deep = inner.Child("Deep").Pivot({0.2f, 0.7f}).At({10, 10}).Image();
    deep.go()->transform()->SetLocalEulerAngles({0, 0, -30});
    panel.Child("Hidden").Image().Active(false);
    float scale = canvas->go()->GetComponent<Canvas>()->scaleFactor();
    std::vector<UiDrawItem> items = Canvas::CollectDrawList();
    // The hidden image is left out, and the inner canvas object has no graphic of its own.
    ASSERT_EQ(items.size(), 5u);  // panel, row, the cell's label, loose and deep
    for (const UiDrawItem& it : items) {
        SCOPED_TRACE(it.graphic->gameObject()->name);
        // LocalToCanvas gives canvas units, so the scale is applied on the left, as the last step
        // to pixels.
        Affine2 want = Affine2::Scale({scale, scale}) * it.graphic->rectTransform()->LocalToCanvas();
        // The fields are compared exactly, so the walk down the tree must multiply in a way that
        // gives the same floats as the element's own calculation.
        EXPECT_EQ(it.toScreen.a, want.a);
        EXPECT_EQ(it.toScreen.b, want.b);
        EXPECT_EQ(it.toScreen.c, want.c);
        EXPECT_EQ(it.toScreen.d, want.d);
        EXPECT_EQ(it.toScreen.tx, want.tx);
        EXPECT_EQ(it.toScreen.ty, want.ty);
        EXPECT_EQ(it.rect, it.graphic->rectTransform()->rect());
    }
}

TEST_F(UiTest, FilledImageDrawsItsShare) {
    UiBuilder b = canvas->Child("Bar").Size({200, 20}).FilledImage(Color::red(), 0.25f);
    Image* img = b.Get<Image>();
    // A quarter of 200 is 50, and the x of -100 shows that the fill begins at the left edge.
    Rect d = img->DrawRect(b.rect()->rect());
    EXPECT_FLOAT_EQ(d.width, 50);
    EXPECT_FLOAT_EQ(d.x, -100);
    // The texture is cut to the same quarter, so the picture is cropped and not squeezed.
    EXPECT_FLOAT_EQ(img->SpriteUv().width, 0.25f);
    img->SetFillAmount(2);
    EXPECT_FLOAT_EQ(img->fillAmount, 1);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(UiTest, ClonedWidgetsWorkOnTheirOwnParts) {
    UiBuilder list = canvas->Child("List").Size({600, 600}).VerticalLayout(10);
    UiBuilder tmpl = list.Child("Slot").Size({600, 100}).Toggle(false);
    int templateClicks = 0;
    tmpl.Get<Toggle>()->onValueChanged.AddListener([&](bool) { ++templateClicks; });
    GameObject* copy = Instantiate(*tmpl.go(), list.go()->transform());
    auto* t = copy->GetComponent<Toggle>();
    // Stops here if the copy has no toggle, as the lines below use the pointer.
    ASSERT_NE(t, nullptr);
    // The toggle's link to its checkmark must point into the copy. If it still led to the
    // template, a tap on the copy would switch the template's mark.
    EXPECT_EQ(t->graphic.get(), copy->transform()->Find("Checkmark")->GetComponent<Image>());
    EXPECT_EQ(t->onValueChanged.listenerCount(), 0);  // copies bind their own listeners
    // The copy is laid out below the template; a tap there flips only the copy.
    events->InjectClick(Px({0, 300 - 110 - 50}));
    EXPECT_TRUE(t->isOn());
    EXPECT_FALSE(tmpl.Get<Toggle>()->isOn());
    // The template's listener stays silent because neither the copying nor the tap on the copy may
    // reach it.
    EXPECT_EQ(templateClicks, 0);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(UiTest, OverlayLocalPositionsAreReferencePixels) {
    // An element that follows a screen point sits at (point x 1920 / screen width) in a stretched
    // overlay pivoted at its lower left.
    Screen::SetSize(1280, 720);
    UiBuilder overlay = canvas->Child("Overlay").Stretch().Pivot({0, 0});
    UiBuilder bar = overlay.Child("Bar").Anchor({0, 0}).Size({120, 16});
    Vec2 screenPoint{640, 360};
    // 640 and 360 times 1.5 give 960 and 540, the same point in the overlay's units of a 1920 wide
    // canvas.
    bar.go()->transform()->SetLocalPosition({screenPoint.x * 1920 / 1280, screenPoint.y * 1920 / 1280, 0});
    Rect r = bar.rect()->ScreenRect();
    // Scaled by 2/3 the centre is back at the pixel it was made from, and the width of 120 becomes
    // 80.
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 640);
    EXPECT_FLOAT_EQ(r.y + r.height / 2, 360);
    EXPECT_FLOAT_EQ(r.width, 80);
}

TEST_F(UiTest, RotatedElementsAreHitInTheirOwnShape) {
    int clicks = 0;
    UiBuilder b = AddButton("Spinner", {0, 0}, {100, 100}, &clicks);
    b.go()->transform()->SetLocalEulerAngles({0, 0, 45});
    // Turned by 45 degrees, the corners reach about 70.7 along the axes, so 60 is inside although
    // the upright square ends at 50.
    events->InjectClick(Px({60, 0}));  // inside the turned square's corner
    EXPECT_EQ(clicks, 1);
    // The turned shape holds points whose x and y distances add up to at most 70.7. Here they add
    // up to 90, so a hit test on the upright rect would wrongly count this tap.
    events->InjectClick(Px({45, 45}));  // inside the upright square only
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace enginetest
