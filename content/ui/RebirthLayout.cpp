// RebirthLayout: the offer's texts above a row of amounts; the result's icon row.
#include "content/ui/RebirthLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "content/ui/RewardIconLayout.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/SelfClosingPanels.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds two inactive popups under one root, an offer and a result, and writes their objects into
// the ResetManager it is given. Line and Amount each create one text and return it, so
// BuildRebirthPopups can assign it straight to a field of the manager; the texts hold placeholders
// until something else fills them. Clicks travel the other way through checked references: the
// offer's buttons call Close and Reset on the manager, and the result's button calls ClosePanel on
// the PanelClose of its own popup.
engine::Text* Line(UiBuilder& window, const char* name, float y, float height, int size, Color color) {
    UiBuilder line = window.Child(name);
    line.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -y}).Size({-120, height});
    line.Label("", size, color, TextAnchor::MiddleCenter);
    Utility::SetLocalizeAddLocalize(line.Get<engine::Text>());
    return line.Get<engine::Text>();
}

// One amount of the offer: the kind's icon over "x0".
engine::Text* Amount(UiBuilder& row, const char* name, const IconDef& icon) {
    // The icon covers 4 to 92 units below the cell's top and the count takes the bottom 50 of 150,
    // which leaves 8 units between them.
    UiBuilder cell = row.Child(name);
    cell.Size({150, 150});
    cell.Child("Icon", [&icon](UiBuilder& i) {
        i.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -4}).Size({88, 88}).Image(Color::white(), Icon(icon));
        i.Get<engine::Image>()->preserveAspect = true;
        NoRaycast(i);
    });
    cell.Child("Count", [](UiBuilder& t) {
        t.AnchorBottom(50).Label("x0", kCountSize, kTitle, TextAnchor::MiddleCenter);
    });
    return cell.Find("Count").Get<engine::Text>();
}

}  // namespace

void BuildRebirthPopups(engine::Transform* popupRoot, ResetManager& reset) {
    // The click handlers copy this Ref and test it before the call, so a click with an empty Ref
    // does nothing.
    engine::Ref<ResetManager> self(&reset);

    UiBuilder offer = UiBuilder::Of(popupRoot->gameObject()).Child("PopupRebirth");
    UiBuilder window = MakeDialog(offer, {1320, 800}, "RebirthTitle");
    AddDialogClose(window, [self] {
        if (self) self->Close();
    });
    // The offsets count down from the window's top edge: Desc1 spans 112 to 168, Desc2 172 to 256,
    // Desc3 262 to 314, the offer title 330 to 380 and the amounts 386 to 536. Making one block
    // taller means moving those below it.
    reset.rebirthDesc1 = Line(window, "Desc1", 112, 56, kBodySize, kText);
    reset.rebirthDesc2 = Line(window, "Desc2", 172, 84, 28, kTextDim);
    reset.rebirthDesc3 = Line(window, "Desc3", 262, 52, 30, kTitle);
    UiBuilder offerTitle = window.Child("OfferTitle");
    offerTitle.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -330}).Size({-120, 50});
    TermLabel(offerTitle, "RebirthOffer", 30, kTextDim);
    UiBuilder row = window.Child("Amounts");
    row.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -386}).Size({1200, 150});
    // Six cells of 150 with five gaps of 24 need 1020 of the row's 1200 units.
    row.HorizontalLayout(24, {}, TextAnchor::MiddleCenter);
    reset.rewardCount = Amount(row, "Gem", icons::kGem);
    reset.rewardCount1 = Amount(row, "Ruby", icons::kRuby);
    reset.rewardCount2 = Amount(row, "Stone", icons::kStone);
    reset.rewardCount3 = Amount(row, "Scroll", icons::kScroll);
    reset.rewardCount4 = Amount(row, "Chest", icons::kWeaponChest);
    reset.rewardCount5 = Amount(row, "Ticket", icons::kArenaTicket);
    UiBuilder btn =
        MakeButton(window, "RebirthBtn", "RebirthBtn", {0, 0}, {420, 110}, kButtonPremium, [self] {
            if (self) self->Reset();
        });
    btn.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 44});
    reset.btn = btn.Get<ButtonBase>();
    reset.rebirthPanel = offer.go();
    offer.Active(false);

    UiBuilder result = UiBuilder::Of(popupRoot->gameObject()).Child("PopupRebirthResult");
    auto* closer = result.go()->AddComponent<PanelClose>();
    UiBuilder resultWindow = MakeDialog(result, {1180, 620}, "RebirthResultTitle");
    // This local shares its name with the icons namespace. Uses such as icons::kGold further down
    // still compile, because a name before :: is looked up among namespaces, types and templates,
    // not variables.
    engine::GameObject* icons = BuildRewardRow(resultWindow.go()->transform(), "Rewards", 1080);
    UiBuilder::Of(icons).At({0, 30});
    engine::Ref<PanelClose> closeRef(closer);
    UiBuilder ok = MakeButton(resultWindow, "OkBtn", "OK", {0, 0}, {360, 104}, kButtonConfirm, [closeRef] {
        if (closeRef) closeRef->ClosePanel();
    });
    ok.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 40});
    KeyRole(ok, PopupKeyRole::Role::Close);
    reset.ResetPanel = result.go();
    reset.slotList = icons;
    result.Active(false);

    // The template hangs under the popup root rather than in the icon row, so it takes no place in
    // the row's layout.
    reset.rewardSlot = BuildRewardSlot(popupRoot);
    reset.goldSprite = Icon(icons::kGold);
    reset.gemSprite = Icon(icons::kGem);
    reset.rubySprite = Icon(icons::kRuby);
    reset.expSprite = Icon(icons::kExp);
    reset.arenaSprite = Icon(icons::kArenaPoint);
    reset.scrollSprite = Icon(icons::kScroll);
    reset.streelSprite = Icon(icons::kStone);
    reset.arenaScrollSprite = Icon(icons::kArenaTicket);
    reset.chestSprite = Icon(icons::kWeaponChest);
    reset.goldSound = engine::ClipLibrary::Get("GoldSound");
}

}  // namespace legion
