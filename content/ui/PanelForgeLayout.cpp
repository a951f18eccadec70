// PanelForgeLayout: the items on the left, the selected one with its three buttons on the right; the
// merge popup over them.
#include "content/ui/PanelForgeLayout.h"

#include "content/ui/ItemWidgetsLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Also sets the list's right inset in BuildPanelForge: 32 + 600 + 28 = 660, which keeps 28 units
// between the list and the info side.
constexpr float kInfoWidth = 600;
// Three of these with gaps of 12, starting at 8, end at 8 + 3 * 184 + 2 * 12 = 584 and so fit into
// the info width of 600.
constexpr Vec2 kButton{184, 92};

// Builds the popup as a child of the forge window, so it can only be seen while the forge is
// active too. It has its own inactive state on top of that.
PanelGradePopup* BuildGradePopup(UiBuilder& forge) {
    UiBuilder root = forge.Child("GradePopup");
    root.Stretch();
    // First child, so it lies behind the popup's window but over the forge. Its raycasts stay on,
    // unlike those of the decorative images, so that taps beside the window do not reach the
    // forge's buttons.
    root.Child("Dim", [](UiBuilder& d) { d.Stretch().Image(kModalBackdrop); });
    UiBuilder window = root.Child("Window");
    window.Size({1540, 760}).Image(kFrame, RoundedSprite());
    window.Child("Bg", [](UiBuilder& bg) {
        bg.Stretch(5, 5, 5, 5).Image(kPanelSolid, RoundedSprite());
        NoRaycast(bg);
    });
    window.Child("Title", [](UiBuilder& t) {
        TopLeft(t, 40, 16, 800, 72);
        TermLabel(t, "MergeTitle", kTitleSize, kTitle, TextAnchor::MiddleLeft);
    });
    auto* popup = root.go()->AddComponent<PanelGradePopup>();
    engine::Ref<PanelGradePopup> self(popup);
    AddDialogClose(window, [self] {
        if (self) self->ClosePanel();
    });
    // The item that rises, the three it absorbs and the merge button on the left; candidates right.
    UiBuilder info = window.Child("Info");
    // The left column runs from 40 to 520 and the candidate list from 560 to 1500, which leaves a
    // margin of 40 in the window's width of 1540.
    TopLeft(info, 40, 104, 480, 300);
    popup->info = itemlayout::BuildItemInfo(info);
    UiBuilder hint = window.Child("Hint");
    TopLeft(hint, 40, 416, 480, 40);
    TermLabel(hint, "MergeHint", 24, kTextDim, TextAnchor::MiddleLeft);
    UiBuilder added = window.Child("Added");
    // The 8 units added to the slot size are the padding of 4 above and 4 below in the layout, so
    // a list slot fits exactly.
    TopLeft(added, 40, 462, 480, itemlayout::kListSlot + 8).Image(kPanelInset, RoundedSprite());
    NoRaycast(added);
    added.HorizontalLayout(16, {8, 8, 4, 4}, TextAnchor::MiddleLeft);
    UiBuilder merge =
        MakeButton(window, "BtnMerge", TermOr("Merge", "Merge"), {0, 0}, {300, 92}, kButtonPurple);
    // Centred under the left column: 130 + 300 / 2 = 280, the middle between 40 and 520.
    BottomLeft(merge, 130, 36, 300, 92);
    UiBuilder list = window.Child("List");
    TopLeft(list, 560, 104, 940, 620);
    popup->itemPanel = itemlayout::ItemGrid(list).go();
    UiBuilder slot = window.Child("ItemSlot");
    itemlayout::BuildItemListSlot(slot);
    popup->itemSlot = slot.go();
    popup->addedSlot = added.go();
    popup->gradeBtn = merge.Get<ButtonBase>();
    root.Active(false);
    return popup;
}

}  // namespace

PanelForge* BuildPanelForge(engine::Transform* canvasRoot) {
    UiBuilder root = MakeLobbyWindow(canvasRoot, "PanelForge", "ForgeTitle", "Forge");
    auto* forge = AddLobbyPanel<PanelForge>(root);
    UiBuilder list = root.Child("List");
    list.Stretch(32, 24, 32 + kInfoWidth + 28, 100);
    forge->itemPanel = itemlayout::ItemGrid(list).go();

    UiBuilder info = root.Child("Info");
    // Height less 124 and a shift of 38 downwards give 100 units free at the top and 24 at the
    // bottom, the same as the list's insets, so both sides line up.
    info.Anchors({1, 0}, {1, 1}).Pivot({1, 0.5f}).At({-32, -38}).Size({kInfoWidth, -124});
    info.Image(kPanelSoft, RoundedSprite());
    NoRaycast(info);
    UiBuilder block = info.Child("Block");
    // The lower inset of 124 clears the button row, which ends at 16 + 92 = 108.
    block.Stretch(16, 124, 16, 16);
    forge->info = itemlayout::BuildItemInfo(block);
    UiBuilder enhance = MakePriceButton(info, "BtnEnhance", TermOr("Enhance", "Enhance"), kButton,
                                        kButtonBlue, icons::kStone);
    BottomLeft(enhance, 8, 16, kButton.x, kButton.y);
    UiBuilder merge = MakeButton(info, "BtnMerge", TermOr("Merge", "Merge"), {0, 0}, kButton, kButtonPurple);
    // The buttons start at 8, 204 and 400, each a button width and a gap of 12 after the one
    // before.
    BottomLeft(merge, 8 + kButton.x + 12, 16, kButton.x, kButton.y);
    UiBuilder sell =
        MakePriceButton(info, "BtnSell", TermOr("Sell", "Sell"), kButton, kButtonDanger, icons::kRuby);
    BottomLeft(sell, 8 + 2 * (kButton.x + 12), 16, kButton.x, kButton.y);
    forge->infoRoot = info.go();
    forge->enhanceBtn = enhance.Get<ButtonBase>();
    // This path exists only on buttons made with MakePriceButton. The merge button is a plain one,
    // so no cost text is stored for it.
    forge->enhanceCost = enhance.Find("Cost/Price").Get<engine::Text>();
    forge->gradeBtn = merge.Get<ButtonBase>();
    forge->sellBtn = sell.Get<ButtonBase>();
    forge->unitSellCost = sell.Find("Cost/Price").Get<engine::Text>();
    // Hides the item block and the three buttons together; infoRoot is the handle to show them
    // again.
    info.Active(false);

    UiBuilder slot = root.Child("ItemSlot");
    itemlayout::BuildItemListSlot(slot);
    forge->itemSlot = slot.go();
    // Built last so that the popup is the window's last child and draws over the list, the info
    // side and the close button.
    forge->popup = BuildGradePopup(root);
    root.Active(false);
    return forge;
}

}  // namespace legion
