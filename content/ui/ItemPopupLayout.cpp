// ItemPopupLayout: the item at the top of each dialog, its buttons at the foot.
#include "content/ui/ItemPopupLayout.h"

#include "content/ui/ItemWidgetsLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"

namespace legion {

using engine::Color;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr Vec2 kButton{300, 92};

// The info block of a dialog, between its title and its buttons.
ItemInfoBlock InfoBox(UiBuilder& window, float bottom) {
    // The side insets are 44 and the top one of 112 leaves room for the title. The caller gives
    // the bottom inset to suit its buttons: 150 clears buttons that reach 40 + 92 = 132.
    UiBuilder box = window.Child("Info");
    box.Stretch(44, bottom, 44, 112);
    return itemlayout::BuildItemInfo(box);
}

// Works for any popup type with a ClosePanel method. The action holds a checked reference, so a
// press after the popup is gone does nothing.
template <class P>
void CloseButton(UiBuilder& window, P* popup) {
    engine::Ref<P> self(popup);
    AddDialogClose(window, [self] {
        if (self) self->ClosePanel();
    });
}

}  // namespace

// Builds the info dialog with an enhance and a remove button and hands the popup its parts. The
// component is added before the close button because that button's action refers to it.
PanelItemPopupIngame* BuildItemPopupIngame(engine::Transform* popupRoot) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PanelItemPopupIngame");
    UiBuilder window = MakeDialog(root, {900, 780}, "ItemInfoTitle");
    auto* popup = root.go()->AddComponent<PanelItemPopupIngame>();
    CloseButton(window, popup);
    popup->panel = window.go()->transform();
    popup->info = InfoBox(window, 150);
    UiBuilder enhance = MakePriceButton(window, "BtnEnhance", TermOr("Enhance", "Enhance"), kButton,
                                        kButtonBlue, icons::kStone, 28, 32);
    // With a width of 300, the centres at -180 and 180 leave a gap of 60 between the two buttons.
    enhance.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({-180, 40});
    popup->enhanceBtn = enhance.Get<ButtonBase>();
    // The paths are those of the children made by MakePriceButton, so a change to that button's
    // structure must be followed here and in the sell popup.
    popup->enhanceCost = enhance.Find("Cost/Price").Get<engine::Text>();
    popup->upgradeCostImg = enhance.Find("Cost/Icon").Get<engine::Image>();
    // The popup receives both the stone and the arena point sprite beside the cost image, which
    // starts as the stone.
    popup->streel = Icon(icons::kStone);
    popup->arenaImg = Icon(icons::kArenaPoint);
    UiBuilder remove =
        MakeButton(window, "BtnRemove", TermOr("Remove", "Remove"), {0, 0}, kButton, kButtonDanger);
    remove.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({180, 40});
    popup->removeBtn = remove.Get<ButtonBase>();
    root.Active(false);
    return popup;
}

// The same frame as the ingame popup with a single button, hence centred at the foot. The price
// label is passed on as unitSellCost, while the ruby icon stays as built.
PanelItemPopup* BuildItemPopup(engine::Transform* popupRoot) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PanelItemPopup");
    UiBuilder window = MakeDialog(root, {860, 760}, "ItemInfoTitle");
    auto* popup = root.go()->AddComponent<PanelItemPopup>();
    CloseButton(window, popup);
    popup->panel = window.go()->transform();
    popup->info = InfoBox(window, 150);
    UiBuilder sell = MakePriceButton(window, "BtnSell", TermOr("Sell", "Sell"), kButton, kButtonDanger,
                                     icons::kRuby, 28, 32);
    sell.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 40});
    popup->sellBtn = sell.Get<ButtonBase>();
    popup->unitSellCost = sell.Find("Cost/Price").Get<engine::Text>();
    root.Active(false);
    return popup;
}

// Builds a wide dialog with a grid and one inactive card as the template. The card lies beside the
// grid and not in it, so the grid holds no template among its cells.
PanelEquipList* BuildEquipList(engine::Transform* popupRoot) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PanelEquipList");
    UiBuilder window = MakeDialog(root, {1820, 990}, "ItemInfoTitle");
    auto* list = root.go()->AddComponent<PanelEquipList>();
    CloseButton(window, list);
    // Up to twelve cards, six to a row (drawn at 0.9 once popped in).
    constexpr Vec2 kCardSize{300, 420};
    UiBuilder cards = window.Child("Cards");
    cards.Stretch(30, 30, 30, 110).Grid(kCardSize, {14, 14}, 6);
    // Centres the cards at the top, so that a row of fewer than six does not stick to the left.
    if (auto* grid = cards.Get<engine::GridLayoutGroup>())
        grid->childAlignment = engine::TextAnchor::UpperCenter;
    UiBuilder card = window.Child("Card");
    card.Size(kCardSize).Image(kCard, RoundedSprite());
    NoRaycast(card);
    // The card reuses PanelItemPopup for its info block alone: panel, sellBtn and unitSellCost are
    // not set here, so code that runs on a card must not count on them.
    auto* view = card.go()->AddComponent<PanelItemPopup>();
    UiBuilder box = card.Child("Info");
    box.Stretch(16, 16, 16, 16);
    view->info = itemlayout::BuildItemInfo(box, 96);
    card.Active(false);
    list->panel = cards.go()->transform();
    list->itemSlot = card.go();
    root.Active(false);
    return list;
}

// Builds the picker with the item list on the left and the chosen item's details and equip button
// on the right. The slot template is a child of the window, apart from the grid that is handed
// over as itemPanel.
PanelArenaInventory* BuildItemPicker(engine::Transform* popupRoot) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PanelArenaInventory");
    UiBuilder window = MakeDialog(root, {1560, 860}, "PickTitle");
    auto* picker = root.go()->AddComponent<PanelArenaInventory>();
    engine::Ref<PanelArenaInventory> self(picker);
    // Wired by hand because CloseButton calls ClosePanel, while this picker closes through
    // OnClosePanel.
    AddDialogClose(window, [self] {
        if (self) self->OnClosePanel();
    });
    UiBuilder list = window.Child("List");
    TopLeft(list, 36, 112, 860, 712);
    picker->itemPanel = itemlayout::ItemGrid(list).go();
    UiBuilder box = window.Child("Info");
    // Starts 34 to the right of the list, which ends at 36 + 860 = 896. It ends 672 below the
    // window's top, and the equip button begins at 860 - 36 - 92 = 732, so 60 units stay free
    // between them.
    TopLeft(box, 930, 112, 590, 560);
    picker->info = itemlayout::BuildItemInfo(box);
    UiBuilder equip =
        MakeButton(window, "BtnEquip", TermOr("EquipBtn", "Equip"), {0, 0}, kButton, kButtonGreen);
    equip.Anchor({1, 0}).Pivot({1, 0}).At({-164, 36});
    picker->insertItemBtn = equip.Get<ButtonBase>();
    UiBuilder slot = window.Child("ItemSlot");
    itemlayout::BuildItemListSlot(slot);
    picker->itemSlot = slot.go();
    root.Active(false);
    return picker;
}

}  // namespace legion
