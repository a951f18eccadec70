// EventSystem routing: topmost hit, ignored elements, canvas groups, interactivity, drag and hover.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "fixtures/UiFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Checks which UI element a pointer event ends up at, by building small canvases with the fixture
// and injecting clicks, moves, drags and wheel steps at chosen points. Most tests count clicks
// through integers captured by the buttons, while the recorder class here writes its enter, exit
// and down events to a shared log so that their order can be compared. Points passed through Px
// are measured from the canvas centre, and the few raw points are screen pixels. Overlapping
// elements are set up in sibling order, so a later sibling starts out above an earlier one.
class Recorder2 : public Behaviour,
                  public IPointerEnterHandler,
                  public IPointerExitHandler,
                  public IPointerDownHandler {
  public:
    // Not owned, and the handlers use it unchecked, so it must be set before the first pointer
    // event arrives.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { log->push_back(name() + ".enter"); }
    void OnPointerExit(PointerEventData&) override { log->push_back(name() + ".exit"); }
    void OnPointerDown(PointerEventData&) override { log->push_back(name() + ".down"); }
};

TEST_F(UiTest, TopmostSiblingWins) {
    int a = 0, b = 0;
    AddButton("A", {0, 0}, {200, 200}, &a);
    AddButton("B", {50, 0}, {200, 200}, &b);  // drawn later: on top where they overlap
    // A spans x -100 to 100 and B spans -50 to 150, so 60 lies in both and sibling order decides.
    events->InjectClick(Px({60, 0}));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // -90 is left of B's edge at -50.
    events->InjectClick(Px({-90, 0}));  // only A there
    EXPECT_EQ(a, 1);
    // Moving A last puts it on top.
    canvas->Find("A").go()->transform()->SetAsLastSibling();
    events->InjectClick(Px({60, 0}));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST_F(UiTest, HigherCanvasSortOrderIsOnTop) {
    int low = 0, high = 0;
    UiBuilder top = UiBuilder::CreateCanvas("Top", 5);
    AddButton("High", {0, 0}, {100, 100}, &high, &top);
    UiBuilder later = UiBuilder::CreateCanvas("Later", 0);  // created later, but a lower order
    AddButton("Low", {0, 0}, {100, 100}, &low, &later);
    // The two buttons cover the same square, so canvas order is all that separates them.
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(UiTest, InactiveDisabledAndNonRaycastElementsAreIgnored) {
    int under = 0, over = 0;
    AddButton("Under", {0, 0}, {200, 200}, &under);
    UiBuilder cover = AddButton("Over", {0, 0}, {200, 200}, &over);
    // Each case carries its own undo, so the next one starts with the cover fully working and
    // tests a single reason for being ignored.
    struct Case {
        const char* what;
        std::function<void()> hide, restore;
    };
    Image* img = cover.Get<Image>();
    std::vector<Case> cases = {
        {"inactive", [&] { cover.go()->SetActive(false); }, [&] { cover.go()->SetActive(true); }},
        {"not a raycast target", [&] { img->raycastTarget = false; }, [&] { img->raycastTarget = true; }},
        {"graphic disabled", [&] { img->SetEnabled(false); }, [&] { img->SetEnabled(true); }},
    };
    for (auto& c : cases) {
        c.hide();
        events->InjectClick(Px({0, 0}));
        // Restoring comes before the check, so a failed expectation still leaves the cover ready
        // for the next case.
        c.restore();
        EXPECT_EQ(over, 0) << c.what;
    }
    // One click per case reached the lower button, which shows the taps passed through and were
    // not simply lost.
    EXPECT_EQ(under, 3);
    // With everything restored the cover must catch the tap again. Without this step a cover that
    // could never be clicked would pass the loop.
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(over, 1);
}

TEST_F(UiTest, CanvasGroupThatDoesNotBlockLetsTheTapThrough) {
    int under = 0, over = 0;
    AddButton("Under", {0, 0}, {200, 200}, &under);
    // The arguments are alpha, interactable and blocking, so this panel is half transparent and
    // lets rays through.
    UiBuilder panel = canvas->Child("Panel").Stretch().Group(0.5f, true, false);
    AddButton("Over", {0, 0}, {200, 200}, &over, &panel);
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 0);
    // The button has no group of its own; the 0.5 comes from the panel above it.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel.Find("Over").go()), 0.5f);
}

TEST_F(UiTest, NonInteractableButtonDoesNotFireButStillBlocks) {
    int under = 0, over = 0;
    AddButton("Under", {0, 0}, {200, 200}, &under);
    UiBuilder b = AddButton("Over", {0, 0}, {200, 200}, &over);
    b.Get<Button>()->interactable = false;
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(over, 0);
    // The tap is swallowed: a disabled button must not hand it on to what lies beneath.
    EXPECT_EQ(under, 0);
    // A non-interactable group makes the button inside non-interactable too.
    b.Get<Button>()->interactable = true;
    // The button's own flag is on again here, so a missing click can be put down to the group
    // alone.
    b.Group(1, false, true);
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(over, 0);
    b.Get<CanvasGroup>()->interactable = true;
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(over, 1);
}

TEST_F(UiTest, TapOnAnElementNeedsItToBeOnTop) {
    int clicks = 0;
    UiBuilder b = AddButton("Play", {0, 0}, {100, 100}, &clicks);
    EXPECT_TRUE(events->InjectClickOn(b.go()));
    EXPECT_EQ(clicks, 1);
    // The popup is a later sibling stretched over the whole canvas, so it covers the button's
    // position.
    UiBuilder popup = canvas->Child("Popup").Stretch().Image(Color::black());
    EXPECT_FALSE(events->InjectClickOn(b.go()));
    popup.go()->SetActive(false);
    // The popup is hidden first, so the refusal that follows is due to the button being inactive
    // and not to something covering it.
    b.go()->SetActive(false);
    EXPECT_FALSE(events->InjectClickOn(b.go()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, NonInteractableButtonIsDrawnDimmed) {
    int clicks = 0;
    UiBuilder b = AddButton("Buy", {0, 0}, {100, 100}, &clicks);
    auto tintOf = [&] {
        // The draw list is collected anew on every call, so the second reading sees the changed
        // flag without a frame in between.
        for (const UiDrawItem& it : Canvas::CollectDrawList()) {
            if (it.graphic->gameObject() == b.go()) return it.tint;
        }
        // A button missing from the list gives clear, which differs from the expected white and so
        // fails the first check.
        return Color::clear();
    };
    EXPECT_EQ(tintOf(), Color::white());
    b.Get<Button>()->interactable = false;
    EXPECT_EQ(tintOf(), b.Get<Button>()->disabledColor);
}

TEST_F(UiTest, ClickListenersRunInOrderAndCanBeRemoved) {
    std::vector<int> order;
    UiBuilder b = canvas->Child("B").Size({100, 100}).Image().Button();
    Button* btn = b.Get<Button>();
    btn->onClick.AddListener([&] { order.push_back(1); });
    // The returned id is what RemoveListener takes later, so it has to be kept for a listener that
    // will be removed singly.
    int second = btn->onClick.AddListener([&] { order.push_back(2); });
    btn->onClick.AddListener([&] { order.push_back(3); });
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    btn->onClick.RemoveListener(second);
    order.clear();
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    btn->onClick.RemoveAllListeners();
    order.clear();
    events->InjectClick(Px({0, 0}));
    EXPECT_TRUE(order.empty());
}

TEST_F(UiTest, ReleaseOutsideTheButtonIsNoClick) {
    int clicks = 0;
    AddButton("B", {0, 0}, {100, 100}, &clicks);
    // Down, move and up are injected separately so that the pressed state can be read in the
    // middle of the gesture.
    events->InjectPointerDown(Px({0, 0}));
    EXPECT_TRUE(canvas->Find("B").Get<Button>()->isPressed());
    // The button ends at x 50, so the release at 300 is well outside it.
    events->InjectPointerMove(Px({300, 0}));
    events->InjectPointerUp(Px({300, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(canvas->Find("B").Get<Button>()->isPressed());
}

TEST_F(UiTest, EventsBubbleToTheFirstParentWithAHandler) {
    std::vector<std::string> log;
    UiBuilder parent = canvas->Child("Parent").Size({400, 400});
    parent.go()->AddComponent<Recorder2>()->log = &log;
    parent.Child("Icon").Size({100, 100}).Image();
    // The icon has the image that gets hit but no handler, while the parent has the handlers but
    // no graphic. The events therefore have to climb one level, and the log shows the parent's
    // name.
    events->InjectPointerMove(Px({0, 0}));
    events->InjectPointerDown(Px({0, 0}));
    events->InjectPointerUp(Px({0, 0}));
    events->InjectPointerMove(Px({700, 0}));
    // The release leaves no entry because the recorder has no handler for it.
    EXPECT_EQ(log, (std::vector<std::string>{"Parent.enter", "Parent.down", "Parent.exit"}));
}

TEST_F(UiTest, PointerOverUiAndLowerLeftOrigin) {
    canvas->Child("Corner").Anchor({0, 0}).Pivot({0, 0}).Size({100, 100}).Image();
    Input::SetPointerPosition({50, 50});
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // 1030 is 50 below the top of a 1080 screen. If y were counted from the top, this point would
    // hit the corner image and the first one would miss.
    Input::SetPointerPosition({50, 1030});  // the upper left corner is empty
    EXPECT_FALSE(events->IsPointerOverGameObject());
    EXPECT_EQ(events->RaycastTop({50, 50})->name, "Corner");
}

TEST_F(UiTest, CanvasScalesWithScreenWidth) {
    Screen::SetSize(1280, 720);
    int clicks = 0;
    AddButton("B", {300, 0}, {100, 100}, &clicks);  // canvas x 1260 .. 1310 of 1920
    Canvas* c = canvas->Get<Canvas>();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1280.0f / 1920.0f);
    // 1260 x 2/3 = 840, the pixel at the middle of the button.
    events->InjectClick({1260 * 2.0f / 3.0f, 360});
    EXPECT_EQ(clicks, 1);
    // Pixel 1260 is canvas x 1890 at this scale, past the button's right edge at 1310.
    events->InjectClick({1260, 360});  // where the button would be without scaling
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, CanvasScaleModesFitTheReferenceByTheirRule) {
    // The expected size is the screen divided by the scale. For 1024 x 768 the ratios to the
    // reference are 0.533 and 0.711: Expand takes the smaller, giving 1920 x 1440, and Shrink the
    // larger, giving 1440 x 1080.
    struct Case {
        int w, h;
        ScreenMatchMode mode;
        float scale;
        Vec2 size;  // canvas units
    };
    const Case cases[] = {
        {1920, 1080, ScreenMatchMode::Expand, 1, {1920, 1080}},
        {1024, 768, ScreenMatchMode::Expand, 1024.0f / 1920, {1920, 1440}},  // 4:3: taller canvas
        {2560, 1080, ScreenMatchMode::Expand, 1, {2560, 1080}},              // wide: wider canvas
        {1920, 886, ScreenMatchMode::Expand, 886.0f / 1080, {1920 * 1080.0f / 886, 1080}},
        {1024, 768, ScreenMatchMode::Shrink, 768.0f / 1080, {1440, 1080}},
        {1024, 768, ScreenMatchMode::MatchWidthOrHeight, 1024.0f / 1920, {1920, 1440}},
        {960, 540, ScreenMatchMode::ConstantPixelSize, 1, {960, 540}},  // a unit per pixel
        {2560, 1080, ScreenMatchMode::ConstantPixelSize, 1, {2560, 1080}},
    };
    Canvas* c = canvas->Get<Canvas>();
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        c->screenMatchMode = k.mode;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h;
        EXPECT_NEAR(c->size().x, k.size.x, 0.5f) << k.w << "x" << k.h;
        EXPECT_NEAR(c->size().y, k.size.y, 0.5f) << k.w << "x" << k.h;
    }
}

TEST_F(UiTest, DragOnAListCancelsTheClickOfAnItem) {
    UiBuilder view = canvas->Child("List").Size({400, 300}).ScrollView(true, 10);
    int clicks = 0;
    UiBuilder content = view.Content();
    for (int i = 0; i < 10; ++i) AddButton("Item" + std::to_string(i), {0, 0}, {400, 100}, &clicks, &content);
    auto* sr = view.Get<ScrollRect>();
    // The content gets its height from the layout pass, so its size means nothing before this
    // call.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(content.rect()->size().y, 10 * 100 + 9 * 10);
    EXPECT_FLOAT_EQ(sr->normalizedPosition().y, 1.0f);
    // The content follows the pointer up by 200, and since the press has become a drag, the item
    // under it must not count a click.
    events->InjectDrag(Px({0, 0}), Px({0, 200}), 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.rect()->anchoredPosition().y, 200, 0.01);
    // Small moves past the threshold carry the content the whole way from the press.
    events->InjectPointerDown(Px({0, 0}));
    events->InjectPointerMove(Px({0, 4}));
    events->InjectPointerMove(Px({0, 16}));
    events->InjectPointerUp(Px({0, 16}));
    // 200 from the first drag plus the full 16 of this one; the first 4 are not lost to the
    // threshold.
    EXPECT_NEAR(content.rect()->anchoredPosition().y, 216, 0.01);
    // Dragging far past the end is clamped.
    events->InjectDrag(Px({0, 0}), Px({0, 5000}), 4);
    // The content is 1090 tall in a view of 300, so it can travel 790 at most, and 0 is the end of
    // the list.
    EXPECT_NEAR(sr->normalizedPosition().y, 0.0f, 1e-4);
    sr->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content.rect()->anchoredPosition().y, 0, 0.01);
    // The wheel scrolls by the sensitivity per step.
    events->InjectScroll(Px({0, 0}), {0, -1});
    EXPECT_NEAR(content.rect()->anchoredPosition().y, sr->scrollSensitivity, 0.01);
    // A plain tap still clicks an item.
    events->InjectClick(Px({0, 100}));
    // All items share one counter, so a total of 1 also shows that none of the drags above clicked
    // anything.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ClippedItemsOutsideTheViewportAreNotHit) {
    UiBuilder view = canvas->Child("List").Size({400, 200}).ScrollView(true, 0);
    int first = 0, last = 0;
    UiBuilder content = view.Content();
    AddButton("First", {0, 0}, {400, 200}, &first, &content);
    AddButton("Last", {0, 0}, {400, 200}, &last, &content);
    // The viewport covers y -100 to 100, and the second item is stacked at -100 to -300. The point
    // is inside that item's rect but outside the clipping view.
    events->InjectClick(Px({0, -150}));  // below the viewport, where "Last" lies
    EXPECT_EQ(last, 0);
    events->InjectClick(Px({0, 0}));
    EXPECT_EQ(first, 1);
}

}  // namespace
}  // namespace enginetest
