// PanelSelectLayout: the readout block over the mode's buttons, on a pixel canvas.
#include "content/ui/PanelSelectLayout.h"

#include "content/ui/ItemWidgetsLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScaleToScreen.h"

namespace legion {

using engine::Color;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {
// The height adds up from the parts: 20 margin, 500 readout, 20 gap, 92 buttons and 20 margin make
// 652. The width is 440 of content between two margins of 20.
constexpr Vec2 kPanelSize{480, 652};
constexpr Vec2 kPrice{170, 92};
constexpr Vec2 kAction{122, 92};
}  // namespace

PanelSelect* BuildPanelSelect(engine::Transform* parent) {
    UiBuilder canvas = UiBuilder::CreateCanvas("SelectCanvas", 8, parent);
    canvas.Get<engine::Canvas>()->screenMatchMode = engine::ScreenMatchMode::ConstantPixelSize;
    canvas.Pivot({0, 0});
    engine::GameObject* control = engine::GameObject::Create("SelectControl", canvas.go()->transform());
    // The object is switched off before the component is added, so PanelSelect is not attached to
    // an active object while its fields are still unset.
    control->SetActive(false);
    auto* select = control->AddComponent<PanelSelect>();

    // The followed point: the panel's foot. Its body keeps the lobby's proportions on any screen.
    UiBuilder point = canvas.Child("PanelSelect");
    // The point has no size, so its position is exactly the spot being followed. The body hangs
    // from it by its bottom centre and grows upwards.
    point.Anchor({0, 0}).Pivot({0.5f, 0}).Size({0, 0});
    UiBuilder panel = point.Child("Body");
    panel.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 0}).Size(kPanelSize).Image(kFrame, RoundedSprite());
    // The scaling sits on the body and not on the point, so it changes the panel's size around its
    // foot without disturbing the followed position.
    panel.go()->AddComponent<engine::ScaleToScreen>();
    panel.Child("Bg", [](UiBuilder& bg) {
        bg.Stretch(4, 4, 4, 4).Image(kPanelSolid, RoundedSprite());
        NoRaycast(bg);
    });
    UiBuilder block = panel.Child("Block");
    TopLeft(block, 20, 20, 440, 500);
    select->readout = itemlayout::BuildFieldReadout(block);

    UiBuilder buttons = panel.Child("Buttons");
    TopLeft(buttons, 20, 540, 440, kPrice.y);
    UiBuilder lv = MakePriceButton(buttons, "LvBtn", "LevelUp", kPrice, kButtonBlue, icons::kGold, 22, 26);
    BottomLeft(lv, 0, 0, kPrice.x, kPrice.y);
    UiBuilder upgrade =
        MakePriceButton(buttons, "UpgradeBtn", "LevelUp", kPrice, kButtonPurple, icons::kArenaPoint, 22, 26);
    // Takes exactly the same place as "LvBtn": the two share one slot at the left of the button
    // row, so one would cover the other if both were shown.
    BottomLeft(upgrade, 0, 0, kPrice.x, kPrice.y);
    UiBuilder state = MakeButton(buttons, "StateBtn", "StatPoint", {0, 0}, kAction, kButtonTeal, {}, 22);
    // The row runs 170 for the price slot, then 122 for each action button with gaps of 12. They
    // start at 0, 182 and 316 and end at 438, just inside the 440 available.
    BottomLeft(state, kPrice.x + 12, 0, kAction.x, kAction.y);
    // Its second child: the marker of unspent points.
    UiBuilder mark = state.Child("Mark");
    mark.Anchor({1, 1}).Pivot({1, 1}).At({-2, -2}).Size({30, 30}).Image(Color::white(), Icon(icons::kNotice));
    NoRaycast(mark);
    mark.go()->transform()->SetSiblingIndex(1);
    mark.Active(false);
    UiBuilder remove = MakeButton(buttons, "RemoveBtn", "Remove", {0, 0}, kAction, kButtonDanger, {}, 22);
    BottomLeft(remove, kPrice.x + kAction.x + 24, 0, kAction.x, kAction.y);

    UiBuilder info = panel.Child("WeaponInfo");
    info.Stretch();
    info.Active(false);

    // The panel is shown and moved through the point, while the component lives on "SelectControl"
    // outside it. Hiding the panel therefore does not deactivate the component that has to show it
    // again.
    select->panelTrans = point.go();
    select->rectT = point.Get<engine::RectTransform>();
    select->btnSet = buttons.go();
    select->lvBtn = lv.Get<ButtonBase>();
    select->levelCostText = lv.Find("Cost/Price").Get<engine::Text>();
    select->upgradeBtn = upgrade.Get<ButtonBase>();
    select->gradeImg = upgrade.Find("Cost/Icon").Get<engine::Image>();
    select->gradeCostText = upgrade.Find("Cost/Price").Get<engine::Text>();
    // The two currency sprites for the upgrade button's cost icon, gold and arena points. The icon
    // is built with the second one.
    select->gradeImg0 = Icon(icons::kGold);
    select->gradeImg1 = Icon(icons::kArenaPoint);
    select->stateBtn = state.Get<ButtonBase>();
    select->removeBtn = remove.Get<ButtonBase>();
    select->weaponInfo = info.go();
    point.Active(false);
    return select;
}

}  // namespace legion
