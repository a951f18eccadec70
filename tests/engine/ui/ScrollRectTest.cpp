// Scroll views between drags: a change to what the bounds are made of (any rect value, local value,
// parent, part or canvas setting of either chain) clamps the content in the next frame; rects keep their
// parent rect and canvas through re-parenting and added or destroyed parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/ScrollRect.h"
#include "fixtures/UiFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// A list stretched over a holder (600 x 400 on the canvas) whose content, twelve rows of 100, is
// scrolled to its end and then left alone.
struct IdleList {
    UiBuilder holder, view, content;
    ScrollRect* scroll = nullptr;
};

IdleList MakeIdleList(UiBuilder& canvas) {
    UiBuilder holder = canvas.Child("Holder").Size({600, 400});
    UiBuilder view = holder.Child("List").Stretch().ScrollView(true, 0);
    IdleList l{holder, view, view.Content(), view.Get<ScrollRect>()};
    for (int i = 0; i < 12; ++i) l.content.Child("Row" + std::to_string(i)).Size({600, 100});
    l.scroll->SetNormalizedPosition({0, 0});  // the end of the list
    return l;
}

TEST_F(UiTest, AnIdleScrollViewClampsTheFrameAfterItsBoundsChange) {
    struct Case {
        const char* name;
        std::function<void(IdleList&)> change;
        std::function<void(IdleList&)> before = nullptr;  // set up ahead of settling
    };
    const Case cases[] = {
        {"rows removed",
         [](IdleList& l) {
             for (int i = 0; i < 5; ++i) Destroy(l.content.Find("Row" + std::to_string(i)).go());
             Canvas::ForceUpdateCanvases();  // the layout pass of a drawn frame
         }},
        {"view grows",
         [](IdleList& l) {
             l.view.rect()->sizeDelta = {0, 300};
         }},
        {"holder grows",
         [](IdleList& l) {
             l.holder.rect()->sizeDelta = {600, 900};
         }},
        {"content pushed past its end",
         [](IdleList& l) {
             l.content.rect()->SetAnchoredPosition(l.content.rect()->anchoredPosition() + Vec2{0, 300});
         }},
        {"content's pivot moved",
         [](IdleList& l) {
             l.content.rect()->pivot = {0.5f, 0.5f};
         }},
        {"content turned",
         [](IdleList& l) {
             l.content.go()->transform()->SetLocalEulerAngles({0, 0, 90});
         }},
        {"moved under a taller holder",
         [this](IdleList& l) {
             UiBuilder tall = canvas->Child("Tall").Size({600, 1000});
             l.view.go()->transform()->SetParent(tall.go()->transform(), false);
         }},
        {"holder's anchors drawn apart",
         [](IdleList& l) {
             l.holder.rect()->anchorMax = {0.5f, 1};
         }},
        {"view's height set along its anchors",
         [](IdleList& l) { l.view.rect()->SetSizeWithCurrentAnchors(1, 500); }},
        {"content scaled",
         [](IdleList& l) {
             l.content.go()->transform()->SetLocalScale({1, 0.5f, 1});
         }},
        {"holder's rect destroyed and a bigger one made on it",
         [this](IdleList& l) {
             GameObject* h = l.holder.go();
             Destroy(h->GetComponent<RectTransform>());
             Frames(1);  // freed at the frame's end: the view has no parent rect
             h->AddComponent<RectTransform>()->sizeDelta = {600, 900};
         }},
        {"canvas laid out for a larger reference",
         [this](IdleList&) {
             canvas->Get<Canvas>()->referenceResolution = {2560, 1440};  // the holder 740 tall
         },
         [](IdleList& l) {
             l.holder.rect()->anchorMin = {0, 0};
             l.holder.rect()->anchorMax = {1, 1};
             l.holder.rect()->sizeDelta = {0, -700};
         }},
        {"canvas matched to the screen's height",
         [this](IdleList&) { canvas->Get<Canvas>()->matchWidthOrHeight = 1; },  // the holder 740 tall
         [this](IdleList& l) {
             canvas->Get<Canvas>()->referenceResolution = {1920, 1440};  // matched to the width: no change
             l.holder.rect()->anchorMin = {0, 0};
             l.holder.rect()->anchorMax = {1, 1};
             l.holder.rect()->sizeDelta = {0, -700};
         }},
        {"screen taller for a list over the whole canvas",
         [](IdleList&) { Screen::SetSize(1920, 1600); },  // the canvas 1920 x 1600, the holder 900 tall
         [](IdleList& l) {
             l.holder.rect()->anchorMin = {0, 0};
             l.holder.rect()->anchorMax = {1, 1};
             l.holder.rect()->sizeDelta = {0, -700};  // 380 tall on the 1920 x 1080 canvas
         }},
    };
    for (const Case& c : cases) {
        IdleList l = MakeIdleList(*canvas);
        if (c.before) c.before(l);
        Frames(3);  // settled
        c.change(l);
        Vec2 changed = l.content.rect()->anchoredPosition();
        Frames(1);
        Vec2 after = l.content.rect()->anchoredPosition();
        l.scroll->Clamp();
        EXPECT_EQ(l.content.rect()->anchoredPosition(), after) << c.name << ": clamped in the frame";
        EXPECT_FALSE(after == changed) << c.name << ": the frame moved the content";
        Frames(2);
        EXPECT_EQ(l.content.rect()->anchoredPosition(), after) << c.name << ": settled again";
        Destroy(l.holder.go());
        Destroy(GameObject::Find("Tall"));
        Screen::SetSize(1920, 1080);
        canvas->Get<Canvas>()->referenceResolution = {1920, 1080};
        canvas->Get<Canvas>()->matchWidthOrHeight = 0;
        Frames(1);
    }
}

TEST_F(UiTest, RectsFollowTheirParentAndCanvasThroughChanges) {
    UiBuilder a = canvas->Child("A").Size({300, 200});
    UiBuilder b = canvas->Child("B").Size({500, 100});
    UiBuilder child = a.Child("Child").Stretch();
    RectTransform* rt = child.rect();
    GameObject* plain = GameObject::Create("Plain");
    struct Step {
        const char* name;
        std::function<void()> act;
        std::function<RectTransform*()> parent;  // the parent rect expected
        Vec2 size;
    };
    const Step steps[] = {
        {"under A", [] {}, [&] { return a.rect(); }, {300, 200}},
        {"moved under B",
         [&] { child.go()->transform()->SetParent(b.go()->transform(), false); },
         [&] { return b.rect(); },
         {500, 100}},
        {"B resized",
         [&] {
             b.rect()->sizeDelta = {50, 60};
         },
         [&] { return b.rect(); },
         {50, 60}},
        {"moved under a plain object",
         [&] { child.go()->transform()->SetParent(plain->transform(), false); },
         [] { return nullptr; },
         {0, 0}},
        {"back under A",
         [&] { child.go()->transform()->SetParent(a.go()->transform(), false); },
         [&] { return a.rect(); },
         {300, 200}},
        {"A's rect destroyed", [&] { Destroy(a.rect()); }, [] { return nullptr; }, {0, 0}},
        {"a frame later", [&] { Frames(1); }, [] { return nullptr; }, {0, 0}},
        {"a new rect on A",
         [&] {
             a.go()->AddComponent<RectTransform>()->sizeDelta = {70, 80};
         },
         [&] { return a.go()->GetComponent<RectTransform>(); },
         {70, 80}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(rt->parentRect(), s.parent()) << s.name;
        EXPECT_EQ(rt->size(), s.size) << s.name;
    }
    // Its own canvas: made the root of a canvas at the top, it takes the screen's size; without it, its
    // own size again.
    child.go()->transform()->SetParent(nullptr, false);
    Canvas* own = child.go()->AddComponent<Canvas>();
    EXPECT_EQ(rt->canvas(), own);
    EXPECT_EQ(rt->size(), own->size());
    Destroy(own);
    EXPECT_EQ(rt->canvas(), nullptr);
    EXPECT_EQ(rt->size(), (Vec2{0, 0}));
    Frames(1);
    EXPECT_EQ(rt->canvas(), nullptr);
}

}  // namespace
}  // namespace enginetest
