// StorePopupsLayout: the bonus popups, the sandbox dialog and the reveal with its chests, looks and bursts.
#include "content/ui/StorePopupsLayout.h"

#include <functional>
#include <string>
#include <utility>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/CameraShake.h"
#include "game/ui/LootBoxController.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Stores the number's label straight into the popup field passed as `out`, so the popup can change
// the count later without looking the row up by name.
void CountRow(UiBuilder& rows, const char* name, const IconDef& icon, engine::Ref<engine::Text>& out) {
    rows.Child(name, [&](UiBuilder& r) {
        r.Size({220, 60});
        r.Child("Icon", [&icon](UiBuilder& i) {
            i.Anchor({0, 0.5f}).Pivot({0, 0.5f}).Size({52, 52}).Image(Color::white(), Icon(icon));
            NoRaycast(i);
        });
        r.Child("Text", [&out](UiBuilder& t) {
            // The icon covers 0 to 52 from the left, so an inset of 62 leaves a gap of 10 and
            // gives the number 158 of the row's 220.
            t.Stretch(62, 0, 0, 0).Label("x0", 32, kText, TextAnchor::MiddleLeft);
            out = t.Get<engine::Text>();
        });
    });
}

// The chest looks per reveal kind (normal, advanced, heroes of pools 0-3): shapes and colours.
struct LookDef {
    // Goes into three template names: "Hero0" gives "LookHero0", "ClosedHero0" and "OpenedHero0".
    const char* name;
    Color color;
};
// The position in this table is the reveal kind, and BuildShopReveal fills its look lists in the
// same order. Reordering the rows would give a kind another chest.
constexpr LookDef kLooks[6] = {{"Normal", {0.62f, 0.46f, 0.28f, 1}}, {"Advance", {0.72f, 0.36f, 0.90f, 1}},
                               {"Hero0", {0.30f, 0.52f, 0.90f, 1}},  {"Hero1", {0.78f, 0.32f, 0.22f, 1}},
                               {"Hero2", {0.30f, 0.72f, 0.40f, 1}},  {"Hero3", {0.95f, 0.78f, 0.26f, 1}}};

// Builds one chest from a body, a lid and a lock. `opened` picks the body's icon, raises the lid
// and hides the lock, so a closed and an opened look of one kind differ in nothing else but their
// names.
engine::GameObject* LookTemplate(UiBuilder& holder, const std::string& name, Color color, bool opened) {
    UiBuilder look = holder.Child(name);
    look.Size({360, 300})
        .Image(color, Icon("RevealChest" + std::string(opened ? "Open" : "Closed"),
                           engine::SpriteShape::RoundedRect, Color::white(), ""));
    NoRaycast(look);
    look.Child("Lid", [color, opened](UiBuilder& lid) {
        // The lid's bottom edge is placed from the body's top edge: -8 lets a closed lid overlap
        // the body by 8, 60 lifts an opened one clear of it. At 380 against 360 it overhangs by 10
        // on each side.
        lid.Anchor({0.5f, 1}).Pivot({0.5f, 0}).At({0, opened ? 60.0f : -8.0f}).Size({380, 90});
        lid.Image(Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1}, RoundedSprite());
        NoRaycast(lid);
    });
    look.Child("Lock", [opened](UiBuilder& l) {
        l.Size({60, 70}).Image(kGold, RoundedSprite());
        NoRaycast(l);
        l.Active(!opened);
    });
    // The look is inactive in its own right, not just through its holder, so placing it under an
    // active parent does not show it by itself.
    look.Active(false);
    return look.go();
}

}  // namespace

namespace {

// The count rows of a reward popup; stone is absent from the PvP tiers.
void CountRows(UiBuilder& window, PopupBonusPanel* popup, bool withStone) {
    UiBuilder rows = window.Child("Counts");
    rows.Anchor({0.5f, 0.5f}).At({0, -40}).Size({920, 70}).HorizontalLayout(12, {}, TextAnchor::MiddleCenter);
    // The popup's fields use other words than the rows: rubies go to gemText, gems to diamondText
    // and stone to steelText. Matching them by name would show counts under the wrong icons.
    CountRow(rows, "Ruby", icons::kRuby, popup->gemText);
    CountRow(rows, "Gem", icons::kGem, popup->diamondText);
    // Without stone there is no row and steelText is not set here, so code that writes the counts
    // must allow for that.
    if (withStone) CountRow(rows, "Stone", icons::kStone, popup->steelText);
    CountRow(rows, "Chest", icons::kWeaponChest, popup->chestText);
    CountRow(rows, "Ticket", icons::kArenaTicket, popup->ticketText);
}

UiBuilder OkButton(UiBuilder& window, std::function<void()> onClick) {
    UiBuilder ok =
        MakeButton(window, "OkBtn", "OK", {0, -200}, {300, 96}, kButtonConfirm, std::move(onClick));
    // OK is the only button these reward builders add, so it carries the Close role.
    KeyRole(ok, PopupKeyRole::Role::Close);
    return ok;
}

}  // namespace

// The description starts empty and the counts at "x0", so the popup has to be filled before it is
// shown. The component sits on the root, the object that is switched on and off, not on the window
// inside it.
PopupBonusPanel* BuildPopupBonusPanel(engine::Transform* popupRoot, const char* name, const char* title) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child(name);
    UiBuilder window = MakeDialog(root, {1000, 560}, title);
    auto* popup = root.go()->AddComponent<PopupBonusPanel>();
    window.Child("Desc", [popup](UiBuilder& d) {
        // The anchors span the window's width, so the -80 is relative: 1000 - 80 leaves 920. The
        // text runs from 110 to 200 below the top edge.
        d.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -110}).Size({-80, 90});
        d.Label("", kBodySize, kText);
        popup->desc = d.Get<engine::Text>();
    });
    CountRows(window, popup, true);
    // The click handler keeps a Ref and tests it on each click, so a click that comes after the
    // panel is gone does nothing.
    engine::Ref<PopupBonusPanel> self(popup);
    OkButton(window, [self] {
        if (self) self->ClosePanel();
    });
    root.Active(false);
    return popup;
}

// Uses the same component as the bonus popup but binds rankDesc and pvpImage in place of desc,
// which stays unset here.
PopupBonusPanel* BuildPopupPvpRank(engine::Transform* popupRoot, PvpModePanel& pvp) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PopupPvpRank");
    UiBuilder window = MakeDialog(root, {1000, 640}, "PvpRankUpTitle");
    auto* popup = root.go()->AddComponent<PopupBonusPanel>();
    window.Child("RankDesc", [popup](UiBuilder& d) {
        d.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -110}).Size({-80, 50});
        d.Label("", 36, kTitle);
        popup->rankDesc = d.Get<engine::Text>();
    });
    window.Child("PvpImage", [popup](UiBuilder& p) {
        p.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -170}).Size({90, 90});
        // The holder gets no image here; the popup is handed the bare object to put the badge in.
        popup->pvpImage = p.go();
    });
    CountRows(window, popup, false);
    engine::Ref<PvpModePanel> owner(&pvp);
    // OK goes through the PvP panel, not the popup's own ClosePanel, because that panel holds this
    // root as its rewardRankPanel.
    OkButton(window, [owner] {
        if (owner) owner->CloseRewardRankPanel();
    });
    root.Active(false);
    pvp.rewardRankPanel = root.go();
    return popup;
}

PopupSandboxPurchase* BuildPopupSandboxPurchase(engine::Transform* popupRoot) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PopupSandboxPurchase");
    UiBuilder window = MakeDialog(root, {1000, 600}, "SandboxTitle");
    auto* popup = root.go()->AddComponent<PopupSandboxPurchase>();
    window.Child("Product", [popup](UiBuilder& t) {
        t.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -110}).Size({-80, 60}).Label("", 40, kText);
        popup->productText = t.Get<engine::Text>();
    });
    window.Child("Price", [popup](UiBuilder& t) {
        t.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -175}).Size({-80, 60}).Label("", 44, kTitle);
        popup->priceText = t.Get<engine::Text>();
    });
    window.Child("Note", [](UiBuilder& t) {
        t.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -250}).Size({-100, 130});
        TermLabel(t, "SandboxDesc", 30, kTextDim);
    });
    engine::Ref<PopupSandboxPurchase> self(popup);
    UiBuilder row = window.Child("Buttons");
    // Two buttons of 320 and the gap of 80 take 720 of the 760. The layout places them, hence
    // their {0, 0} positions.
    row.At({0, -200}).Size({760, 100}).HorizontalLayout(80, {}, TextAnchor::MiddleCenter);
    // Cancel has the Close role, so closing the dialog by that role never confirms a purchase.
    KeyRole(MakeButton(row, "CancelBtn", "SandboxCancel", {0, 0}, {320, 100}, kButtonNeutral,
                       [self] {
                           if (self) self->Cancel();
                       }),
            PopupKeyRole::Role::Close);
    MakeButton(row, "ConfirmBtn", "SandboxConfirm", {0, 0}, {320, 100}, kButtonConfirm, [self] {
        if (self) self->Confirm();
    });
    root.Active(false);
    return popup;
}

ShopEffectManager* BuildShopReveal(engine::Transform* lobbyCanvas, engine::Transform* beforeSibling,
                                   engine::GameObject* hide) {
    UiBuilder root = UiBuilder::Of(lobbyCanvas->gameObject()).Child("ShopReveal");
    root.Stretch().Image(Color{0.02f, 0.02f, 0.06f, 0.94f});
    // Taking the sibling's index pushes that sibling up by one: if it was at 3, the reveal gets 3
    // and the sibling 4, and so draws over it. `beforeSibling` must be a child of the same canvas;
    // with null the reveal stays last.
    if (beforeSibling) root.go()->transform()->SetSiblingIndex(beforeSibling->GetSiblingIndex());
    // The manager is a sibling of the reveal, not its child, so it stays active while the root it
    // shows and hides is inactive.
    engine::GameObject* managerObj = engine::GameObject::Create("ShopEffectManager", lobbyCanvas);
    auto* fx = managerObj->AddComponent<ShopEffectManager>();
    fx->canvas = root.go();
    if (hide) fx->disableCanvas.emplace_back(hide);

    // Background glows by grade, behind the chest.
    for (int g = 0; g < 5; ++g) {
        root.Child("Glow" + std::to_string(g), [fx, g](UiBuilder& glow) {
            Color c = kItemGrade[g];
            glow.Size({900, 900})
                .Image(Color{c.r, c.g, c.b, 0.35f},
                       Icon("RevealGlow", engine::SpriteShape::Circle, Color::white(), ""));
            NoRaycast(glow);
            glow.Active(false);
            // Added in grade order, so the index in backEffect is the grade.
            fx->backEffect.emplace_back(glow.go());
        });
    }
    // The view that shakes, with the chests.
    UiBuilder stage = root.Child("Stage");
    stage.Size({600, 600});
    stage.go()->AddComponent<CameraShake>();
    // Templates: looks per kind (slot 0 the plain chest, 1 closed, 2 opened) and ten bursts.
    UiBuilder templates = root.Child("Templates");
    templates.Active(false);
    for (const LookDef& look : kLooks) {
        // The three lists grow together, so one index means one kind in all of them: index 2 is
        // Hero0 in each.
        fx->iconList.emplace_back(
            LookTemplate(templates, std::string("Look") + look.name, look.color, false));
        fx->iconList1.emplace_back(
            LookTemplate(templates, std::string("Closed") + look.name, look.color, false));
        fx->iconList2.emplace_back(
            LookTemplate(templates, std::string("Opened") + look.name, look.color, true));
    }
    std::vector<engine::Ref<engine::GameObject>> bursts;
    for (int i = 0; i < 10; ++i) {
        UiBuilder burst = templates.Child("Burst" + std::to_string(i));
        // Sizes grow from 420 to 780 while the five grade colours repeat: burst 7 is 700 wide in
        // the colour of grade 2.
        float size = 420 + 40 * static_cast<float>(i);
        Color c = kItemGrade[i % 5];
        burst.Size({size, size})
            .Image(Color{c.r, c.g, c.b, 0.55f},
                   Icon("RevealBurst", engine::SpriteShape::Diamond, Color::white(), ""));
        NoRaycast(burst);
        burst.Active(false);
        bursts.emplace_back(burst.go());
    }
    for (int g = 0; g < 5; ++g) {
        UiBuilder chest = stage.Child("Chest" + std::to_string(g));
        // The clear image draws nothing but gives the chest an area that can be tapped.
        chest.Size({420, 360}).Image(Color::clear());
        auto* box = chest.go()->AddComponent<LootBoxController>();
        // The chests share the same ten burst templates, so `bursts` must be complete before this
        // loop.
        box->EffectPrefabs = bursts;
        engine::Ref<LootBoxController> boxRef(box);
        AddButtonBase(chest, [boxRef] {
            if (boxRef) boxRef->OnTap();
        });
        chest.Active(false);
        fx->weaponChest.emplace_back(box);
    }
    // No click handler is given here; the manager receives the button as skilBtn below. It starts
    // hidden, unlike SkipBtn, which shows as soon as the reveal does.
    UiBuilder result = MakeButton(root, "ResultBtn", "ShopResult", {0, 0}, {360, 100}, kButtonConfirm);
    result.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 80});
    result.Active(false);
    fx->skilBtn = result.Get<ButtonBase>();
    engine::Ref<ShopEffectManager> self(fx);
    UiBuilder skip = MakeButton(root, "SkipBtn", "Close", {0, 0}, {240, 90}, kButtonNeutral, [self] {
        if (self) self->CloseEffect();
    });
    skip.Anchor({1, 1}).Pivot({1, 1}).At({-40, -40});
    KeyRole(skip, PopupKeyRole::Role::Close);
    root.Active(false);
    return fx;
}

}  // namespace legion
