// OverlayLayout: the overlay colours, the bar and label templates, and the three overlay layers.
#include "content/ui/OverlayLayout.h"

#include "content/data/TableFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/OverlayHP.h"
#include "game/ui/OverlayLv.h"

namespace legion {

using engine::Color;
using engine::GameObject;
using engine::UiBuilder;

namespace {

// Reads the overlay colours from a JSON table and builds the layers that show unit labels, bars
// and combat numbers. Load parses the file into plain float lists, and Take copies each usable
// list over the default already held in OverlayColors. BuildOverlayLayer registers the two
// templates before it fetches them, then hands templates, camera and colours to the managers. The
// colours are copied at that point, so later changes to the OverlayColors object do not reach
// templates or managers.
struct ColorTable {
    std::vector<float> criticalColor, magicColor, dodgeColor, normalColor, slowColor, stunColor;
    std::vector<float> barEmpty, barPlayer, barEnemy, barShield;
    template <class V>
    void Visit(V& v) {
        v("criticalColor", criticalColor);
        v("magicColor", magicColor);
        v("dodgeColor", dodgeColor);
        v("normalColor", normalColor);
        v("slowColor", slowColor);
        v("stunColor", stunColor);
        v("barEmpty", barEmpty);
        v("barPlayer", barPlayer);
        v("barEnemy", barEnemy);
        v("barShield", barShield);
    }
};
// Mirrors the nesting of the file, where the lists sit in an object under "colors", as in
// {"colors": {"barEmpty": [0.1, 0.1, 0.1]}}.
struct ColorFile {
    ColorTable colors;
    template <class V>
    void Visit(V& v) {
        v("colors", colors);
    }
};

// Turns a list into a colour: [0.2, 0.4, 0.6] gets alpha 1, and a fourth number replaces that
// alpha. An empty list counts as not given and keeps the default silently; one, two or more than
// four numbers keep it with a warning.
void Take(const std::vector<float>& c, Color& out, const char* name, const std::string& path) {
    if (c.empty()) return;
    if (c.size() < 3 || c.size() > 4) {
        engine::Debug::LogWarning("Overlay colours {}: '{}' needs 3 or 4 components; default kept", path,
                                  name);
        return;
    }
    out = Color{c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
}

// A horizontal 0..1 bar stretched over its parent.
void Bar(UiBuilder& b, Color fill, Color background, float value) {
    b.Stretch().Slider(0, 1, value, fill, background);
}

}  // namespace

bool OverlayColors::Load(OverlayColors& out, const std::string& path) {
    ColorFile file;
    // Returns before `out` is touched, so after a failure the caller still holds the colours it
    // passed in.
    if (!ReadTableFile(path, "Overlay colours", "a colour table", file)) return false;
    const ColorTable& t = file.colors;
    Take(t.criticalColor, out.criticalColor, "criticalColor", path);
    Take(t.magicColor, out.magicColor, "magicColor", path);
    Take(t.dodgeColor, out.dodgeColor, "dodgeColor", path);
    Take(t.normalColor, out.normalColor, "normalColor", path);
    Take(t.slowColor, out.slowColor, "slowColor", path);
    Take(t.stunColor, out.stunColor, "stunColor", path);
    Take(t.barEmpty, out.barEmpty, "barEmpty", path);
    Take(t.barPlayer, out.barPlayer, "barPlayer", path);
    Take(t.barEnemy, out.barEnemy, "barEnemy", path);
    Take(t.barShield, out.barShield, "barShield", path);
    return true;
}

void RegisterOverlayTemplates(const OverlayColors& colors) {
    // Captured by value: the registered builder outlives this call, and a reference to the
    // caller's colours could dangle by the time a template is built.
    engine::Prefabs::Register("OverlayHP", [colors](GameObject& root) {
        UiBuilder b = UiBuilder::Of(&root);
        b.Pivot({0.5f, 0}).Size({72, 10}).Group(1, false, false);
        // The shield bar lies under the hit-point bar and shows past its end.
        b.Child("SH", [&](UiBuilder& s) { Bar(s, colors.barShield, colors.barEmpty, 0); });
        // The background is fully clear so that the shield bar beneath stays visible beyond the
        // fill: with "Hp" at 0.6 and "SH" at 0.8, the shield shows from 0.6 to 0.8.
        b.Child("Hp", [&](UiBuilder& s) { Bar(s, colors.barPlayer, Color{0, 0, 0, 0}, 1); });
        b.Child("Mana", [&](UiBuilder& s) {
            // Anchored to the bottom edge at full width with its pivot on top, so the 3 unit strip
            // hangs just below the 10 unit bars instead of covering them.
            s.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 1}).Size({0, 3});
            s.Slider(0, 1, 0, Color{0.3f, 0.5f, 1, 1}, colors.barEmpty).Active(false);
        });
        root.AddComponent<OverlayHP>();
        root.SetActive(false);  // shown by SetUnit
    });
    engine::Prefabs::Register("OverlayLv", [](GameObject& root) {
        UiBuilder b = UiBuilder::Of(&root);
        b.Pivot({0.5f, 0}).Size({140, 60}).Group(1, false, false);
        b.Child("LvText", [](UiBuilder& t) {
            t.Anchor({0.5f, 1}).At({-22, -12}).Size({90, 28}).Label("Lv. 1", 22, Color::white());
        });
        b.Child("GradeText", [](UiBuilder& t) {
            t.Anchor({0.5f, 1}).At({40, -12}).Size({36, 28}).Label("1", 22, Color{1, 0.85f, 0.3f, 1});
        });
        b.Child("Items", [](UiBuilder& items) {
            // The width is an exact fit for three items and two gaps: 3 * 28 + 2 * 6 = 96. A
            // fourth item or a larger cell needs a wider row.
            items.Anchor({0.5f, 0}).At({0, 16}).Size({96, 28}).HorizontalLayout(
                6, {}, engine::TextAnchor::MiddleCenter);
            for (const char* n : {"Item0", "Item1", "Item2"}) {
                // The grade colour behind, the item's picture (child 0) over it.
                items.Child(n, [](UiBuilder& i) {
                    i.Size({28, 28}).Image(Color{0.85f, 0.85f, 0.85f, 1});
                    // The picture starts with alpha 0, so a slot without an item picture shows
                    // just its grey backing; the 2 unit inset keeps the backing visible as a rim.
                    i.Child("Picture", [](UiBuilder& p) { p.Stretch(2, 2, 2, 2).Image(Color{1, 1, 1, 0}); });
                });
            }
        });
        root.AddComponent<OverlayLv>();
        root.SetActive(false);  // shown by SetUnit
    });
}

OverlayLayer BuildOverlayLayer(engine::Transform* canvasRoot, engine::Camera* fieldCamera,
                               const OverlayColors& colors) {
    // Has to come before the Prefabs::Get calls below, which ask for the names registered here.
    RegisterOverlayTemplates(colors);
    OverlayLayer layer;
    UiBuilder canvas = UiBuilder::Of(canvasRoot->gameObject());
    auto lowerLeftLayer = [](UiBuilder& l) { l.Stretch().Pivot({0, 0}); };

    GameObject* labelsObj = canvas.Child("OverlayLv", lowerLeftLayer).go();
    layer.labels = labelsObj->AddComponent<UIOverlayLv>();
    layer.labels->overlayhp = engine::Prefabs::Get("OverlayLv");
    layer.labels->curCamara = fieldCamera;
    layer.labels->empty = colors.barEmpty;
    layer.labels->player = colors.barPlayer;
    layer.labels->enemy = colors.barEnemy;

    GameObject* barsObj = canvas.Child("OverlayHP", lowerLeftLayer).go();
    layer.bars = barsObj->AddComponent<OverlayHPManager>();
    layer.bars->overlayhp = engine::Prefabs::Get("OverlayHP");
    layer.bars->curCamara = fieldCamera;
    layer.bars->empty = colors.barEmpty;
    layer.bars->player = colors.barPlayer;
    layer.bars->enemy = colors.barEnemy;

    // The number pool is made when the manager wakes: give it its template first.
    UiBuilder texts = canvas.Child("OverlayState", lowerLeftLayer).Active(false);
    GameObject* item =
        texts
            .Child("Text",
                   [](UiBuilder& t) {
                       t.Pivot({0.5f, 0.5f}).Size({240, 48}).Group(1, false, false);
                       t.Child("Label", [](UiBuilder& l) { l.Stretch().Label("", 28); });
                       t.Child("Icon", [](UiBuilder& i) { i.At({-70, 0}).Size({32, 32}).Image(); });
                   })
            .go();
    // Added while the layer is inactive, which puts off its waking until the fields below are
    // filled.
    layer.texts = texts.go()->AddComponent<UIOverlayState>();
    layer.texts->rootOverlayItem = item;
    layer.texts->criticalColor = colors.criticalColor;
    layer.texts->magicColor = colors.magicColor;
    layer.texts->dodgeColor = colors.dodgeColor;
    layer.texts->normalColor = colors.normalColor;
    layer.texts->slowColor = colors.slowColor;
    layer.texts->stunColor = colors.stunColor;
    // This wakes the manager, so it stays after the template and all six colours are assigned.
    texts.go()->SetActive(true);
    return layer;
}

}  // namespace legion
