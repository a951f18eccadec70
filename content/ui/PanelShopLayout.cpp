// PanelShopLayout: tabs along the top, one list per tab (summon cards, chest cards, offer cards), and
// the shop's popups drawn over its window.
#include "content/ui/PanelShopLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/ShopPopup.h"
#include "game/ui/ShopSlot.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds the shop panel in code and hands its parts to the components that run it. BuildPanelShop
// makes the tabs, then the purchase popup, then five lists filled through BuyCard and OfferCard,
// and last the odds popup and three notes. Along the way it stores texts, buttons and objects in
// PanelShop, ShopPopup and ShopSlot. WireShopStore runs afterwards, once an InAppManager exists,
// and finds the notes and the restore button by name, so those names tie the two steps together.
constexpr Vec2 kTabSize{300, 76};
constexpr float kTabTop = 104;
// Top inset of the lists, measured from the panel's top: 104 + 76 + 30 = 210, which leaves 30
// units between the tab buttons and the first cards.
constexpr float kListTop = kTabTop + kTabSize.y + 30;
constexpr Vec2 kSummonCard{320, 420};
constexpr Vec2 kOfferCard{280, 440};
constexpr Vec2 kGap{22, 22};
// Sizes the term table and the tab loop. A further tab also needs its own List call with the
// matching number and an entry in scrollRect, both written out by hand in BuildPanelShop.
constexpr int kTabCount = 5;
constexpr const char* kTabTerms[kTabCount] = {"ShopTabSummon", "ShopTabEquip", "ShopTabPackage", "ShopTabGem",
                                              "ShopTabTicket"};

// The offer cards by tab: the Shop rows' names.
constexpr const char* kPackages[] = {"Wooden Chest", "Silver Chest",    "Golden Chest",
                                     "Epic Chest",   "Legendary Chest", "Speed Package"};
constexpr const char* kGems[] = {"Pouch of Gems", "Bag of Gems",   "Box of Gems",
                                 "Chest of Gems", "Vault of Gems", "Hoard of Gems"};
// The position in these three name tables picks the product id in BuildPanelShop, so reordering
// names without the matching InAppManager ids would sell one product under another's card.
constexpr const char* kTickets[] = {"Ticket Bundle", "Ticket Stack", "Ticket Crate"};

// The offer pictures by description key prefix.
const IconDef kChestPicture{
    "ShopOfferChest", engine::SpriteShape::RoundedRect, {0.78f, 0.52f, 0.24f, 1}, "C"};
const IconDef kSpeedPicture{"ShopOfferSpeed", engine::SpriteShape::Circle, {0.36f, 0.80f, 0.95f, 1}, ">>"};

// Stores the component of type T found on `b` in `ref`; T is deduced from the field, so the call
// site needn't name it.
template <class T>
void With(engine::Ref<T>& ref, UiBuilder b) {
    ref = b.Get<T>();
}

// Makes "List<tab>" below the tabs, with a centred "Grid" child that callers fetch by name to add
// cards. The list is returned inactive, so it stays hidden until something activates it.
UiBuilder List(UiBuilder& root, int tab, Vec2 card, int columns) {
    UiBuilder list = root.Child("List" + std::to_string(tab));
    list.Stretch(30, 30, 30, kListTop);
    UiBuilder grid = list.Child("Grid");
    // Sized for two rows whatever the number of cards. Five summon cards across give 5 * 320 + 4 *
    // 22 = 1688 wide and 2 * 420 + 22 = 862 high; six offer cards across give 1790 by 902.
    grid.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(
        {columns * card.x + (columns - 1) * kGap.x, 2 * card.y + kGap.y});
    grid.Grid(card, kGap, columns);
    list.Active(false);
    return list;
}

// A summon or chest card: picture, title, and its buy buttons below.
UiBuilder BuyCard(UiBuilder& grid, const std::string& name, const std::string& titleTerm,
                  const IconDef& picture) {
    UiBuilder card = grid.Child(name);
    MakeCard(card, kSummonCard);
    UiBuilder face = card.Find("Face");
    // The picture and title callbacks capture parameters by reference, so they must run before
    // Child returns; a stored callback would outlive the strings that the caller passes as
    // temporaries.
    face.Child("Picture", [&picture](UiBuilder& p) {
        TopLeft(p, 90, 24, 132, 132).Image(Color::white(), Icon(picture));
        NoRaycast(p);
    });
    face.Child("Title", [&titleTerm](UiBuilder& t) {
        TopLeft(t, 10, 168, 292, 50);
        TermLabel(t, titleTerm, 30, kTitle);
    });
    return card;
}

// Places a 280 by 84 button at the card's bottom centre, with `y` the distance from the card's
// lower edge. It hangs on the card and not on "Face", so its offset ignores the face's inset.
UiBuilder PriceButton(UiBuilder& card, const char* name, const char* caption, const IconDef& currency,
                      float y) {
    UiBuilder b = MakePriceButton(card, name, caption, {280, 84}, kButtonConfirm, currency);
    b.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, y});
    return b;
}

// Writes the amount into the label that MakePriceButton keeps at "Cost/Price", as "x300" for 300.
// If that text isn't found, nothing is written.
void SetPrice(UiBuilder b, int price) {
    if (auto* t = b.Find("Cost/Price").Get<engine::Text>()) t->SetText("x" + std::to_string(price));
}

// A chip of an offer card: the currency icon, its count as the first child.
void CardChip(UiBuilder& row, const char* name, const IconDef& icon, engine::Ref<engine::GameObject>& out) {
    UiBuilder chip = row.Child(name);
    chip.Size({118, 40});
    // Must be created before "Icon" to hold child index 0. The left inset of 42 clears the 36-unit
    // icon and leaves a gap of 6.
    chip.Child("Count", [](UiBuilder& t) {
        t.Stretch(42, 0, 0, 0).Label("x0", 24, kText, TextAnchor::MiddleLeft);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    chip.Child("Icon", [&icon](UiBuilder& i) {
        i.Anchor({0, 0.5f}).Pivot({0, 0.5f}).Size({36, 36}).Image(Color::white(), Icon(icon));
        NoRaycast(i);
    });
    out = chip.go();
}

// Builds one store card and its ShopSlot. `row` serves as both the object's name and the slot's
// key, so it has to match the Shop row's name exactly; `speed` chooses the picture.
void OfferCard(UiBuilder& grid, PanelShop& shop, ShopPopup& popup, const std::string& row,
               const char* productId, bool speed) {
    UiBuilder card = grid.Child(row);
    MakeCard(card, kOfferCard);
    UiBuilder face = card.Find("Face");
    auto* slot = card.go()->AddComponent<ShopSlot>();
    slot->panelShop = &shop;
    slot->shopPopup = &popup;
    slot->key = row;
    face.Child("Title", [slot](UiBuilder& t) {
        TopLeft(t, 8, 14, 256, 56).Label("", 28, kTitle);
        slot->shopName = t.Get<engine::Text>();
    });
    face.Child("Picture", [slot, speed](UiBuilder& p) {
        TopLeft(p, 76, 76, 120, 120).Image(Color::white(), Icon(speed ? kSpeedPicture : kChestPicture));
        NoRaycast(p);
        slot->imgObject = p.go();
    });
    UiBuilder chips = face.Child("Chips");
    // Two columns of 122 by 40 cells: five chips fill three rows, taking 3 * 40 + 2 * 4 = 128 of
    // the 130 units in height and 2 * 122 + 6 = 250 of the 256 in width.
    TopLeft(chips, 8, 204, 256, 130).Grid({122, 40}, {6, 4}, 2);
    CardChip(chips, "Gem", icons::kGem, slot->rewardGem);
    CardChip(chips, "Ruby", icons::kRuby, slot->rewardRuby);
    CardChip(chips, "Steel", icons::kStone, slot->rewardSteel);
    CardChip(chips, "Ticket", icons::kArenaTicket, slot->rewardTicket);
    CardChip(chips, "WeaponChest", icons::kWeaponChest, slot->rewardWeaponChest);
    // The price button: its first child is the price label the shop writes.
    UiBuilder buy = card.Child("Buy");
    buy.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 16}).Size({240, 76}).Image(kButtonConfirm, RoundedSprite());
    buy.Child("Price", [](UiBuilder& t) {
        t.Stretch().Label("Buy", 30, kText);
        // The label lies over the whole button, so it gives up raycasts to let the pointer reach
        // the button beneath it.
        t.Get<engine::Text>()->raycastTarget = false;
    });
    slot->shopBtn = AddButtonBase(buy);
    // Keeps the store's product id next to its button, so the button can be looked up by the id of
    // a purchase.
    shop.purchaseBtn.push_back({productId, slot->shopBtn});
    if (speed || row.find("Chest") != std::string::npos) shop.chestBuyBtn.emplace_back(slot->shopBtn);
}

// Makes a hidden message dialog under the panel root. It gets no close button here because that
// needs the store; WireShopStore adds it later, finding the holder by `name` and the dialog by
// "Window".
UiBuilder Note(UiBuilder& root, const char* name, const char* title, const char* desc) {
    UiBuilder holder = root.Child(name);
    UiBuilder window = MakeDialog(holder, {820, 400}, title);
    UiBuilder text = window.Child("Desc");
    text.Stretch(50, 130, 50, 110);
    TermLabel(text, desc, kBodySize, kText);
    holder.Active(false);
    return window;
}

// Fills the purchase dialog and the ShopPopup fields that point into it. From the top of the
// 700-unit window, the picture takes 110 to 270, the chips 290 to 360 and the speed panel 380 to
// 490; the buy button starts at 560, so the blocks don't overlap.
void BuildShopPopup(UiBuilder& root, PanelShop& shop, ShopPopup& popup) {
    UiBuilder window = MakeDialog(root, {1100, 700}, "ShopPopupTitle");
    popup.panelShop = &shop;
    With(popup.nameText, window.Find("Title"));
    window.Child("Picture", [&popup](UiBuilder& p) {
        p.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -110}).Size({160, 160});
        popup.imgTrans = p.go();
    });
    window.Child("Chips", [&popup](UiBuilder& c) {
        c.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -290}).Size({1000, 70});
        c.HorizontalLayout(18, {}, TextAnchor::MiddleCenter);
        popup.scrollPopup = c.go();
    });
    window.Child("SpeedPanel", [&popup](UiBuilder& s) {
        s.Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .At({0, -380})
            .Size({960, 110})
            .Image(kPanelInset, RoundedSprite());
        NoRaycast(s);
        s.Child("Text", [](UiBuilder& t) {
            t.Stretch(20, 0, 20, 0);
            TermLabel(t, "ShopSpeedDesc", 28, kText);
        });
        s.Active(false);
        popup.SpeedPanel = s.go();
    });
    UiBuilder buy = MakeButton(window, "BuyBtn", "ShopBuy", {0, 0}, {340, 100}, kButtonConfirm);
    buy.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 40});
    popup.btn = buy.Get<ButtonBase>();
    // The close callback holds a Ref and tests it on each click, so a click with no popup behind
    // it does nothing.
    engine::Ref<ShopPopup> self(&popup);
    KeyRole(AddDialogClose(window,
                           [self] {
                               if (self) self->Close();
                           }),
            PopupKeyRole::Role::Close);
    // The chip template: child 0 the image, child 1 the text.
    UiBuilder chip = window.Child("ChipTemplate");
    // The template hangs on the window and not on "Chips", so the horizontal layout doesn't count
    // it as an entry of the row.
    chip.Size({200, 60});
    // The order is the reverse of CardChip's, where the count comes first, so code that fills one
    // kind of chip by child index can't be used on the other.
    chip.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0, 0.5f}).Pivot({0, 0.5f}).Size({52, 52}).Image();
        NoRaycast(i);
    });
    chip.Child("Text", [](UiBuilder& t) {
        t.Stretch(60, 0, 0, 0).Label("", 30, kText, TextAnchor::MiddleLeft);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    chip.Active(false);
    popup.shopSlot = chip.go();
    popup.ticket = Icon(icons::kArenaTicket);
    popup.weaponChest = Icon(icons::kWeaponChest);
    popup.speedChest = Icon(kSpeedPicture);
}

// Builds the odds dialog: an empty "Rows" column and an inactive row template, both handed to
// PanelShop. The column is 520 - 60 - 120 = 340 high, so four rows of 64 with gaps of 12 take 292,
// while a fifth would need 368.
void BuildPercentPopup(UiBuilder& root, PanelShop& shop) {
    UiBuilder holder = root.Child("PercentPopup");
    UiBuilder window = MakeDialog(holder, {760, 520}, "ShopOddsTitle");
    UiBuilder rows = window.Child("Rows");
    rows.Stretch(60, 60, 60, 120).VerticalLayout(12, {}, TextAnchor::UpperCenter);
    // Kept beside "Rows" and not inside it, so clearing or filling the column doesn't touch the
    // template.
    UiBuilder row = window.Child("RowTemplate");
    row.Size({600, 64}).Label("", 34, kText);
    row.Active(false);
    engine::Ref<PanelShop> self(&shop);
    KeyRole(AddDialogClose(window,
                           [self] {
                               if (self) self->ClosePercent();
                           }),
            PopupKeyRole::Role::Close);
    shop.percentPopup = holder.go();
    shop.percentTrans = rows.go();
    shop.percentObj = row.go();
    holder.Active(false);
}

}  // namespace

// Returns the finished panel inactive. `sheet` may be null, in which case shopdata keeps its
// default. The store's side isn't connected until WireShopStore is called with the result.
PanelShop* BuildPanelShop(engine::Transform* panelRoot, const Shop* sheet) {
    UiBuilder root = MakeLobbyWindow(panelRoot, "PanelShop", "ShopTitle", "Shop");
    auto* shop = AddLobbyPanel<PanelShop>(root);
    if (sheet) shop->shopdata = sheet->dataArray;
    shop->colorDefault = kTextDim;
    shop->colorFocus = kTitle;
    // Button callbacks capture this Ref by value and test it when clicked, so they don't depend on
    // the panel still being there.
    engine::Ref<PanelShop> self(shop);

    // Tabs.
    UiBuilder tabs = root.Child("Tabs");
    // The strip is 76 + 12 = 88 high, enough for the buttons and the focus bar, which lies from 80
    // to 86.
    tabs.Stretch(30, 0, 30, kTabTop).AnchorTop(kTabSize.y + 12);
    for (int i = 0; i < kTabCount; ++i) {
        UiBuilder tab = MakeButton(tabs, "Tab" + std::to_string(i), kTabTerms[i], {0, 0}, kTabSize,
                                   kButtonGrey, [self, i] {
                                       if (self) self->Click_Tap(i);
                                   });
        // Tabs step by 300 + 24 = 324, so tab 4 starts at 1296 and ends at 1596.
        TopLeft(tab, static_cast<float>(i) * (kTabSize.x + 24), 0, kTabSize.x, kTabSize.y);
        // Added in tab order, so an index in textTap is the tab number that Click_Tap receives.
        shop->textTap.emplace_back(tab.Find("Text").Get<engine::Text>());
    }
    UiBuilder focus = tabs.Child("Focus");
    TopLeft(focus, 0, kTabSize.y + 4, kTabSize.x, 6).Image(kTitle);
    NoRaycast(focus);
    shop->focus = focus.go();

    // Popups over the window, built first so that the cards can name them; moved last below.
    UiBuilder popupHolder = root.Child("ShopPopup");
    auto* popup = popupHolder.go()->AddComponent<ShopPopup>();
    shop->shopPopup = popup;
    BuildShopPopup(popupHolder, *shop, *popup);
    popupHolder.Active(false);

    // Summons: one card per hero pool, one and ten (eleven granted).
    UiBuilder summons = List(root, 0, kSummonCard, 5);
    UiBuilder summonGrid = summons.Find("Grid");
    for (int pool = 0; pool < 5; ++pool) {
        UiBuilder card = BuyCard(summonGrid, "Pool" + std::to_string(pool), "ShopPool" + std::to_string(pool),
                                 icons::kUnitSlot);
        // The lower button covers 16 to 100 from the card's bottom and this one 110 to 194, which
        // leaves 10 units between them.
        UiBuilder one = PriceButton(card, "Buy1", "ShopSummon1", icons::kRuby, 110);
        UiBuilder ten = PriceButton(card, "Buy10", "ShopSummon10", icons::kRuby, 16);
        // Pool 4 has its own cost; pools 0 to 3 share heroCost. The costs are read once, while
        // building, so a later change to those fields doesn't alter the labels by itself.
        int price = pool == 4 ? shop->heroRandomCost : shop->heroCost;
        SetPrice(one, price);
        SetPrice(ten, price * 10);
        one.Get<ButtonBase>()->onClick.AddListener([self, pool] {
            if (self) self->BuyHero(pool);
        });
        // The ten-summon button is served by BuyHero5 and kept in heroBuyBtn5, despite the 5 in
        // both names. Both button lists are indexed by pool.
        ten.Get<ButtonBase>()->onClick.AddListener([self, pool] {
            if (self) self->BuyHero5(pool);
        });
        shop->heroBuyBtn.emplace_back(one.Get<ButtonBase>());
        shop->heroBuyBtn5.emplace_back(ten.Get<ButtonBase>());
    }
    // A child of the summon list, so it shows and hides with that tab.
    UiBuilder odds = MakeButton(summons, "OddsBtn", "ShopOdds", {0, 0}, {260, 70}, kButtonBlue, [self] {
        if (self) self->OpenPercentHero();
    });
    odds.Anchor({1, 0}).Pivot({1, 0}).At({0, 0});

    // Equipment chests.
    UiBuilder equip = List(root, 1, kSummonCard, 3);
    UiBuilder equipGrid = equip.Find("Grid");
    // One row per chest card: what it shows, which PanelShop method a click runs and which
    // PanelShop field receives the button. The member pointers let a single loop bind three
    // different methods and fields.
    struct ChestDef {
        const char* name;
        const char* title;
        const IconDef& currency;
        int price;
        void (PanelShop::*buy)();
        engine::Ref<ButtonBase> PanelShop::*button;
    };
    const ChestDef chests[] = {
        {"Chest", "ShopEquip1", icons::kGem, shop->equipCost, &PanelShop::BuyEquip, &PanelShop::equipBuyBtn},
        {"Chest10", "ShopEquip10", icons::kGem, shop->equipCost * 10, &PanelShop::BuyEquip10,
         &PanelShop::equipBuyBtn10},
        {"ChestAdvance", "ShopEquipAdvance", icons::kWeaponChest, shop->equipAdvanceCost,
         &PanelShop::BuyEquipAdvence, &PanelShop::equipAdvanceBuyBtn},
    };
    for (const ChestDef& c : chests) {
        UiBuilder card = BuyCard(equipGrid, c.name, c.title, icons::kWeaponChest);
        UiBuilder b = PriceButton(card, "Buy", "ShopBuy", c.currency, 40);
        SetPrice(b, c.price);
        // Copied out of the table because the callback outlives both `c` and the local array;
        // capturing `c` by reference would leave it dangling.
        auto buy = c.buy;
        b.Get<ButtonBase>()->onClick.AddListener([self, buy] {
            if (self) ((*self).*buy)();
        });
        (shop->*c.button) = b.Get<ButtonBase>();
    }

    // Store offers.
    UiBuilder packages = List(root, 2, kOfferCard, 6);
    UiBuilder packageGrid = packages.Find("Grid");
    // The first five names pair with kProductIDChest by index. The sixth is the speed package,
    // which has a single id of its own and the speed picture.
    for (int i = 0; i < 6; ++i) {
        OfferCard(packageGrid, *shop, *popup, kPackages[i],
                  i < 5 ? InAppManager::kProductIDChest[i] : InAppManager::kProductIDChestSpeed, i == 5);
    }
    // Made without a click callback, since the store isn't known yet; WireShopStore finds it at
    // "List2/RestoreBtn" and binds it.
    UiBuilder restore = MakeButton(packages, "RestoreBtn", "ShopRestore", {0, 0}, {340, 70}, kButtonGrey);
    restore.Anchor({1, 0}).Pivot({1, 0}).At({0, 0});
    UiBuilder gems = List(root, 3, kOfferCard, 6);
    UiBuilder gemGrid = gems.Find("Grid");
    for (int i = 0; i < 6; ++i)
        OfferCard(gemGrid, *shop, *popup, kGems[i], InAppManager::kProductIDGem[i], false);
    UiBuilder tickets = List(root, 4, kOfferCard, 3);
    UiBuilder ticketGrid = tickets.Find("Grid");
    for (int i = 0; i < 3; ++i)
        OfferCard(ticketGrid, *shop, *popup, kTickets[i], InAppManager::kProductIDTicket[i], false);
    // The order has to follow the tab numbers, so that entry i is the list of tab i.
    for (UiBuilder* list : {&summons, &equip, &packages, &gems, &tickets})
        shop->scrollRect.emplace_back(list->go());

    BuildPercentPopup(root, *shop);
    Note(root, "NetworkPanel", "ShopNetworkTitle", "ShopNetworkDesc");
    Note(root, "RestorePanel", "ShopRestoreTitle", "ShopRestoreDesc");
    Note(root, "RestorePanelFail", "ShopRestoreTitle", "ShopRestoreFailDesc");
    // The purchase popup draws over the lists.
    popupHolder.go()->transform()->SetAsLastSibling();
    root.Active(false);
    return shop;
}

// Call it after BuildPanelShop, and once per panel and store, since a second call would add
// another restore listener. The notes are inactive at this point, so the lookup relies on Find
// reaching inactive children.
void WireShopStore(PanelShop& shop, InAppManager& store) {
    engine::GameObject* root = shop.gameObject();
    // Yields null for a path that doesn't exist, so the store's fields can end up null.
    auto find = [root](const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    if (shop.shopPopup) shop.shopPopup->inappManager = &store;
    store.shopPopup = shop.shopPopup;
    store.networkPanel = find("NetworkPanel");
    store.restorePanel = find("RestorePanel");
    store.restorePanelFail = find("RestorePanelFail");
    engine::Ref<InAppManager> self(&store);
    struct Close {
        const char* note;
        void (InAppManager::*close)();
    };
    for (const Close& c : {Close{"NetworkPanel", &InAppManager::CloseNetWorkPanel},
                           Close{"RestorePanel", &InAppManager::OnCloseRestore},
                           Close{"RestorePanelFail", &InAppManager::OnCloseRestoreFail}}) {
        engine::GameObject* note = find(c.note);
        // A note that isn't found is skipped, and the others still get their close buttons.
        if (!note) continue;
        UiBuilder window = UiBuilder::Of(note).Find("Window");
        // Copied by value because the table is a temporary that ends with the loop, while the
        // callback stays with the button.
        auto close = c.close;
        KeyRole(AddDialogClose(window,
                               [self, close] {
                                   if (self) ((*self).*close)();
                               }),
                PopupKeyRole::Role::Close);
    }
    if (engine::GameObject* restore = find("List2/RestoreBtn")) {
        if (auto* b = restore->GetComponent<ButtonBase>())
            b->onClick.AddListener([self] {
                if (self) self->RestorePurchases();
            });
    }
}

}  // namespace legion
