// Canvas passes: the layout pass calls fitters and groups as the walk over every element would, and the
// draw list follows parts added or removed and turns made after an element was last drawn.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "fixtures/UiFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Compares the canvas passes with the same results worked out another way. For layout, columns
// that note their calls run once under ForceUpdateCanvasesByWalk and once under
// Canvas::ForceUpdateCanvases, and both lists must agree in content and order. For drawing,
// CollectDrawList is called after each step of a table of changes, and its matrices, rectangles,
// alphas, tints and clip flags are checked. The steps build on one another, as each one alters the
// tree that the step before has left, so their order matters when one is added or moved.
std::vector<std::string>* g_calls = nullptr;

// A column that notes each layout of it and each size a fitter asks of it.
class NotingColumn : public VerticalLayoutGroup {
  public:
    void SetLayout() override {
        // The note is made before the base class runs, so the list shows the order in which calls
        // begin. Outside Calls g_calls is null, and layouts at other times go unrecorded.
        if (g_calls) g_calls->push_back("layout " + gameObject()->name);
        VerticalLayoutGroup::SetLayout();
    }
    Vec2 PreferredSize() const override {
        if (g_calls) g_calls->push_back("fit " + gameObject()->name);
        return VerticalLayoutGroup::PreferredSize();
    }
};

// A child element with a noting column, fitted to it unless `fitted` is false.
GameObject* Column(Transform* parent, const std::string& name, bool fitted = true) {
    UiBuilder b = UiBuilder(GameObject::Create(name, parent)).Size({50, 20});
    b.go()->AddComponent<NotingColumn>();
    if (fitted)
        b.go()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return b.go();
}

// g_calls points at a local list, so it has to be null again before this function returns.
std::vector<std::string> Calls(const std::function<void()>& pass) {
    std::vector<std::string> calls;
    g_calls = &calls;
    pass();
    g_calls = nullptr;
    return calls;
}

TEST_F(UiTest, TheLayoutPassCallsFittersAndGroupsInTheWalksOrder) {
    // Two root canvases (the second made draws first), columns nested three deep, siblings made in
    // one order and placed in another, a nested canvas, and parts the walk never reaches.
    Transform* root = canvas->go()->transform();
    GameObject* outer = Column(root, "Outer");
    GameObject* mid = Column(outer->transform(), "Mid");
    Column(mid->transform(), "Inner");
    GameObject* late = Column(outer->transform(), "Late");
    // Late is made after Mid but placed before it, so an order taken from creation differs from
    // the order of siblings.
    late->transform()->SetAsFirstSibling();
    // A column without a fitter: it is laid out, but no fitter of its own asks for its size.
    Column(late->transform(), "LateChild", false);
    GameObject* nested = Column(root, "Nested");
    // A canvas inside a canvas: InNested lies under both, and the pass has to place its calls
    // where the walk does.
    nested->AddComponent<Canvas>();
    Column(nested->transform(), "InNested");
    GameObject* twice = Column(root, "TwoFitters");
    // This switches off the first fitter, leaving the work to the second. A pass that kept one
    // fitter per element would lose it.
    twice->GetComponent<ContentSizeFitter>()->SetEnabled(false);
    twice->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* hidden = Column(root, "Hidden");
    Column(hidden->transform(), "UnderHidden");
    // The branch is switched off with its columns in place, so a later step can show them without
    // building anything.
    hidden->SetActive(false);
    Column(nullptr, "NoCanvas");
    // The -1 puts this canvas before the first one, until a later step gives it 3.
    UiBuilder front = UiBuilder::CreateCanvas("Front", -1);
    GameObject* frontCol = Column(front.go()->transform(), "FrontCol");
    UiBuilder off = UiBuilder::CreateCanvas("Off", 5);
    GameObject* offInner = Column(off.go()->transform(), "OffInner");
    offInner->AddComponent<Canvas>();
    Column(offInner->transform(), "UnderOffInner");
    // When a later step enables this canvas, the columns under it come into use without having
    // been touched themselves.
    off.go()->GetComponent<Canvas>()->SetEnabled(false);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"as built", [] {}},
        {"a sibling moved last", [&] { late->transform()->SetAsLastSibling(); }},
        {"a branch shown", [&] { hidden->SetActive(true); }},
        {"a fitter off", [&] { outer->GetComponent<ContentSizeFitter>()->SetEnabled(false); }},
        {"a group off", [&] { mid->GetComponent<NotingColumn>()->SetEnabled(false); }},
        {"a branch moved to the other canvas", [&] { mid->transform()->SetParent(frontCol->transform()); }},
        {"the canvas order swapped", [&] { front.go()->GetComponent<Canvas>()->sortingOrder = 3; }},
        {"the unused canvas on", [&] { off.go()->GetComponent<Canvas>()->SetEnabled(true); }},
        {"the nested canvas taken off", [&] { Destroy(nested->GetComponent<Canvas>()); }},
        {"a column destroyed", [&] { Destroy(late); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // No frame runs between the change and the two passes, so a destroyed canvas or column has
        // not been released yet when they meet it.
        c.apply();
        std::vector<std::string> walked = Calls([] { uidetail::ForceUpdateCanvasesByWalk(); });
        std::vector<std::string> passed = Calls([] { Canvas::ForceUpdateCanvases(); });
        // Two empty lists would be equal as well, so the comparison counts only if the walk noted
        // something.
        EXPECT_FALSE(walked.empty());
        EXPECT_EQ(passed, walked);
    }
}

// The bits of a matrix, so that signed zeros count.
std::vector<uint32_t> Bits(const Affine2& m) {
    std::vector<uint32_t> out;
    // Equal bits leave no tolerance: a difference in the last place of one entry fails the
    // comparison.
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) out.push_back(std::bit_cast<uint32_t>(v));
    return out;
}

TEST_F(UiTest, AnElementTurnedAfterItWasDrawnIsDrawnAtItsNewTurn) {
    UiBuilder el = canvas->Child("El").At({30, -20}).Size({200, 80}).Image();
    Transform* t = el.go()->transform();
    const RectTransform* rootRect = canvas->rect();
    const float scale = canvas->go()->GetComponent<Canvas>()->scaleFactor();
    struct Step {
        const char* what;
        Quat rotation;
        Vec3 scale;
    };
    // Two steps share this turn and differ only in scale, so a matrix kept for as long as the
    // rotation is unchanged would be caught.
    const Quat turned = Quat::Euler({0, 0, 30});
    const std::vector<Step> steps = {
        {"plain", Quat::identity(), {1, 1, 1}},
        {"turned", turned, {1, 1, 1}},
        {"turned and scaled", turned, {2, 0.5f, 1}},
        {"turned the other way", Quat::Euler({0, 0, -75}), {2, 0.5f, 1}},
        {"a turn of negative zeros", {-0.0f, -0.0f, -0.0f, 1}, {1, 1, 1}},
        {"plain again", Quat::identity(), {1, 1, 1}},
        {"a turn about x", Quat::Euler({40, 0, 0}), {1, 1, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A rotation of negative zeros compares equal to the identity but can give zeros of the
        // other sign in the matrix, so Bits decides below and not ==.
        t->SetLocalRotation(s.rotation);
        t->SetLocalScale(s.scale);
        std::vector<UiDrawItem> items = Canvas::CollectDrawList();
        ASSERT_EQ(items.size(), 1u);
        const Vec3 lp = t->localPosition(), ls = t->localScale();
        // Translation, turn about z and scale, multiplied in this order. Float products round
        // differently when regrouped, and the result is compared bit by bit, so keep the order and
        // grouping.
        const Affine2 local = Affine2::Translation({lp.x, lp.y}) *
                              Affine2::Rotation(t->localEulerAngles().z) * Affine2::Scale({ls.x, ls.y});
        // El hangs directly under the canvas, so the root's matrix and its own make up the whole
        // chain; a deeper element would need a factor for each parent.
        const Affine2 want = rootRect->LocalToCanvas() * local;
        EXPECT_EQ(Bits(el.rect()->LocalToCanvas()), Bits(want));
        // Draw items are in screen units, so the canvas scale is applied last, on the left.
        EXPECT_EQ(Bits(items[0].toScreen), Bits(Affine2::Scale({scale, scale}) * want));
    }
}

// Each element keeps its canvas matrix and size from one drawn frame to the next while nothing they
// are made of changes: after each change below, every item is where its own LocalToCanvas puts it.
TEST_F(UiTest, AnElementChangedAfterItWasDrawnIsDrawnWhereItNowIs) {
    // The anchors differ on both axes, so the panel spans 0.5 of the canvas width and 0.6 of its
    // height before sizeDelta. It therefore depends on the canvas size, and the elements inside
    // depend on it.
    UiBuilder panel = canvas->Child("Panel").Anchors({0.1f, 0.2f}, {0.6f, 0.8f}).Pivot({0, 1}).Image();
    UiBuilder other = canvas->Child("Other").Anchor({1, 1}).Pivot({1, 1}).Size({400, 300}).Image();
    UiBuilder row = panel.Child("Row").Anchor({1, 0}).Size({300, 80}).At({-40, 25}).Image();
    // Stretched between the row's edges, the cell must follow changes of the row and the panel
    // although nothing is set on the cell itself.
    UiBuilder cell = row.Child("Cell").Stretch(5, 6, 7, 8).Image();
    RectTransform* panelRect = panel.rect();
    RectTransform* rowRect = row.rect();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first", [] {}},
        {"nothing changed", [] {}},
        {"the panel moved",
         [&] {
             panelRect->SetAnchoredPosition({30, -15});
         }},
        {"the panel resized",
         [&] {
             // Assigned directly, not through a method as in the step before; the change must be
             // noticed all the same.
             panelRect->sizeDelta = Vec2{40, -60};
         }},
        {"the panel's pivot",
         [&] {
             panelRect->pivot = Vec2{0.5f, 0.25f};
         }},
        {"the row's anchors",
         [&] {
             rowRect->anchorMin = Vec2{0, 0};
         }},
        {"the panel turned",
         [&] {
             // The turn is set on the panel's transform, yet the matrices of the row and the cell
             // contain it too.
             panel.go()->transform()->SetLocalEulerAngles({0, 0, 20});
         }},
        {"the row scaled",
         [&] {
             row.go()->transform()->SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"the cell moved through its transform",
         [&] {
             // Moves the cell through its Transform and not its RectTransform, so the draw list
             // has to notice changes made from either side.
             cell.go()->transform()->SetLocalPosition({3, -4, 0});
         }},
        {"the row's pivot, kept in place",
         [&] {
             rowRect->SetPivotKeepingPosition({0.2f, 0.9f});
         }},
        {"the row moved to the other panel",
         [&] { row.go()->transform()->SetParent(other.go()->transform(), false); }},
        {"the other panel's pivot (its own place stays)",
         [&] {
             // The row hangs under Other by now and is anchored to Other's rectangle, so this
             // change must reach the row and its cell too.
             other.rect()->pivot = Vec2{0.3f, 0.6f};
         }},
        {"the screen resized", [] { Screen::SetSize(1280, 720); }},
        {"nothing again", [] {}},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        // Read again at each step, because resizing the screen can change it.
        const float scale = canvas->go()->GetComponent<Canvas>()->scaleFactor();
        std::vector<UiDrawItem> items = Canvas::CollectDrawList();
        // One item each for Panel, Other, Row and Cell; none may be lost or doubled when the row
        // changes its parent.
        ASSERT_EQ(items.size(), 4u);
        for (const UiDrawItem& it : items) {
            SCOPED_TRACE(it.graphic->gameObject()->name);
            const RectTransform* rt = it.graphic->rectTransform();
            // LocalToCanvas supplies the expected value here, so this tests that the draw list
            // agrees with the elements as they are now; the test above checks the matrix
            // arithmetic itself.
            EXPECT_EQ(Bits(it.toScreen), Bits(Affine2::Scale({scale, scale}) * rt->LocalToCanvas()));
            // A new size can leave an element's matrix as it was, so the rectangle needs a check
            // of its own.
            EXPECT_EQ(it.rect, rt->rect());
        }
    }
}

TEST_F(UiTest, PartsAddedOrRemovedAfterAnElementWasDrawnShowTheSameFrame) {
    UiBuilder el = canvas->Child("El").Size({200, 80});
    // This child has an image in each step; its alpha and clip flag show whether a group or mask
    // put on its parent reaches it.
    UiBuilder child = el.Child("Inside").At({300, 0}).Image();
    GameObject* go = el.go();
    struct Step {
        const char* what;
        std::function<void()> apply;
        size_t items;  // draw items of the element and its child
        float alpha;   // of the child's item
        bool tinted;   // the element's own item
        bool clipped;  // the child's item
    };
    // The button is added before the first step, which therefore finds a selectable without a
    // graphic. Its disabled colour is kept to recognise the tint later.
    const Color dim = go->AddComponent<Button>()->disabledColor;
    const std::vector<Step> steps = {
        {"a selectable and no graphic", [] {}, 1, 1, false, false},
        {"an image", [&] { el.Image(); }, 2, 1, false, false},
        {"a group", [&] { el.Group(0.5f); }, 2, 0.5f, false, false},
        {"the button made its target and turned off",
         [&] {
             auto* b = go->GetComponent<Button>();
             // The disabled colour reaches the image through targetGraphic, so both lines are
             // needed for the tint that this step expects.
             b->targetGraphic = go->GetComponent<Image>();
             b->interactable = false;
         },
         2, 0.5f, true, false},
        {"a mask", [&] { go->AddComponent<RectMask2D>(); }, 2, 0.5f, true, true},
        {"the group destroyed", [&] { Destroy(go->GetComponent<CanvasGroup>()); }, 2, 1, true, true},
        {"the image destroyed", [&] { Destroy(go->GetComponent<Image>()); }, 1, 1, false, true},
        {"the mask destroyed", [&] { Destroy(go->GetComponent<RectMask2D>()); }, 1, 1, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply();
        // In the frame of the change (destroyed parts still listed) and after it (released).
        for (int frame = 0; frame < 2; ++frame) {
            std::vector<UiDrawItem> items = Canvas::CollectDrawList();
            ASSERT_EQ(items.size(), s.items);
            // A parent is drawn before its children, and an element without a graphic gives no
            // item. So the child is last, whether there are one or two items.
            const UiDrawItem& inside = items.back();
            EXPECT_EQ(inside.graphic->gameObject(), child.go());
            EXPECT_FLOAT_EQ(inside.alpha, s.alpha);
            EXPECT_EQ(inside.clipped, s.clipped);
            if (s.items == 2) {
                // With a single item, items[0] is the child, which the button does not tint.
                EXPECT_EQ(items[0].tint == dim, s.tinted);
            }
            Step();
        }
    }
    // A copy of the element finds its own parts.
    el.Group(0.25f);
    GameObject* copy = Instantiate(*go, canvas->go()->transform());
    copy->AddComponent<Image>();
    std::vector<UiDrawItem> items = Canvas::CollectDrawList();
    // El has no image left, so the three items are its child, the copy's new image and the copy's
    // own child, in this order.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].graphic->gameObject(), copy);
    // The 0.25 comes from the group copied along with El, which the copy has to find on itself.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
}

}  // namespace
}  // namespace enginetest
