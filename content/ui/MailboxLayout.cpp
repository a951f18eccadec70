// MailboxLayout: a dialog of gift rows (the gift's currency icon and its amount) with a progress card.
#include "content/ui/MailboxLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

// Builds the dialog from the window inwards and hands each part that changes at run time to the
// inventory manager as it is made. The close callback holds `inventory` by reference, so the
// manager must outlive the dialog.
void BuildMailbox(engine::Transform* popupRoot, InventoryManager& inventory) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("PanelMail");
    UiBuilder window = MakeDialog(root, {1100, 820}, "MailTitle");
    KeyRole(AddDialogClose(window, [&inventory] { inventory.CloseMailPanel(); }), PopupKeyRole::Role::Close);

    UiBuilder list = window.Child("Rows");
    list.Stretch(40, 130, 40, 60).Image(kPanelInset, RoundedSprite());
    list.ScrollView(true, 10);
    // The scroll view's content, not the view itself, is the parent meant for the gift rows.
    inventory.mailTrans = list.Content().go();

    UiBuilder empty = window.Child("Hint");
    empty.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 12}).Size({1000, 44});
    TermLabel(empty, "MailHint", 26, kTextDim);
    NoRaycast(empty);

    // One use of a gift: its currency icon and "x" with the amount; a tap claims it.
    UiBuilder slot = window.Child("MailSlot");
    // The template hangs on the window, outside the scroll content, so it never counts as a row
    // itself.
    slot.Size({0, 110}).Image(kCard, RoundedSprite());
    // Added without a callback, so the template has no claim action of its own.
    AddButtonBase(slot);
    slot.Child("Icon", [](UiBuilder& i) {
        // 15 px above and below the 80 px icon fill the row's height of 110. Icon and Amount must
        // stay the first two children, in this order.
        TopLeft(i, 30, 15, 80, 80).Image(engine::Color::white());
        NoRaycast(i);
    });
    slot.Child("Amount", [](UiBuilder& t) {
        TopLeft(t, 140, 15, 500, 80).Label("", kCountSize, kTitle, TextAnchor::MiddleLeft);
    });
    slot.Child("Claim", [](UiBuilder& t) {
        t.Anchor({1, 0.5f}).Pivot({1, 0.5f}).At({-30, 0}).Size({300, 80});
        TermLabel(t, "MailClaim", 32, kText, TextAnchor::MiddleRight);
    });
    slot.Active(false);
    inventory.mailSlot = slot.go();

    UiBuilder progress = window.Child("Progress");
    // Created after the rows and the close button, so while active it lies over both and its image
    // takes their taps.
    progress.Stretch().Image(kModalBackdrop);
    progress.Child("Card", [](UiBuilder& c) {
        c.Size({520, 160}).Image(kPanelSolid, RoundedSprite());
        c.Child("Text", [](UiBuilder& t) {
            t.Stretch();
            TermLabel(t, "Loading", kTitleSize, kTitle);
        });
    });
    progress.Active(false);
    inventory.progressPanel = progress.go();

    // The manager's names differ from the icon table's: dia uses the gem icon and steel the stone
    // icon.
    inventory.diaSprite = Icon(icons::kGem);
    inventory.rubySprite = Icon(icons::kRuby);
    inventory.chestSprite = Icon(icons::kWeaponChest);
    inventory.steelSprite = Icon(icons::kStone);
    // Hidden only once everything inside is built; whoever opens the mailbox activates mailPanel.
    root.Active(false);
    inventory.mailPanel = root.go();
}

}  // namespace legion
