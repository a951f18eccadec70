// PanelInventoryLayout: the hero on the left, the selected item in the middle, the items on the right.
#include "content/ui/PanelInventoryLayout.h"

#include "content/ui/ItemWidgetsLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "content/ui/PortraitRig.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr float kHeroWidth = 720, kInfoWidth = 480;
constexpr Vec2 kButton{228, 84};

}  // namespace

PanelInventory* BuildPanelInventory(engine::Transform* canvasRoot) {
    UiBuilder root = MakeLobbyWindow(canvasRoot, "PanelInventory", "EquipTitle", "Equipment");
    auto* panel = AddLobbyPanel<PanelInventory>(root);

    // The hero: its block and the stat-point button beside its item slots.
    UiBuilder hero = root.Child("Hero");
    TopLeft(hero, 32, 100, kHeroWidth, 690);
    panel->hero = itemlayout::BuildHeroBlock(hero, BuildInventoryPortrait(*panel, nullptr));
    UiBuilder stateBtn =
        MakeButton(hero, "BtnState", TermOr("StatPoint", "Stats"), {0, 0}, {240, 88}, kButtonTeal);
    TopLeft(stateBtn, 460, 590, 240, 88);
    UiBuilder dot = stateBtn.Child("Marker");
    dot.Anchor({1, 1}).At({-10, -10}).Size({30, 30}).Image(Color::white(), Icon(icons::kNotice));
    NoRaycast(dot);
    dot.go()->transform()->SetSiblingIndex(1);  // the dot is the button's second child
    dot.Active(false);
    panel->stateBtn = stateBtn.Get<ButtonBase>();

    // The selected item and its two buttons at the foot of the column.
    UiBuilder info = root.Child("Info");
    info.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).At({32 + kHeroWidth + 28, -38}).Size({kInfoWidth, -124});
    info.Image(kPanelSoft, RoundedSprite());
    NoRaycast(info);
    UiBuilder block = info.Child("Block");
    block.Stretch(16, 120, 16, 16);
    panel->info = itemlayout::BuildItemInfo(block);
    UiBuilder equip =
        MakeButton(info, "BtnEquip", TermOr("EquipBtn", "Equip"), {0, 0}, kButton, kButtonGreen);
    BottomLeft(equip, 8, 16, kButton.x, kButton.y);
    panel->insertItemBtn = equip.Get<ButtonBase>();
    UiBuilder enhance = MakePriceButton(info, "BtnEnhance", TermOr("Enhance", "Enhance"), kButton,
                                        kButtonBlue, icons::kStone);
    BottomLeft(enhance, kInfoWidth - kButton.x - 8, 16, kButton.x, kButton.y);
    panel->enhanceBtn = enhance.Get<ButtonBase>();
    panel->enhanceCost = enhance.Find("Cost/Price").Get<engine::Text>();
    panel->nullImg = Icon(icons::kItemEmpty);

    // The items.
    UiBuilder list = root.Child("List");
    list.Stretch(32 + kHeroWidth + 28 + kInfoWidth + 28, 24, 32, 100);
    panel->itemPanel = itemlayout::ItemGrid(list).go();
    UiBuilder slot = root.Child("ItemSlot");
    itemlayout::BuildItemListSlot(slot);
    panel->itemSlot = slot.go();
    root.Active(false);
    return panel;
}

}  // namespace legion
