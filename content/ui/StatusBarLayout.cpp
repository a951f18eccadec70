// StatusBarLayout: a dark band with six icon-and-count pills packed to the right.
#include "content/ui/StatusBarLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;

namespace {

// Builds the currency bar along the top of the canvas and fills in a StatusBar with its groups and
// count texts. The pills come from one table, and the finished objects are then found again by the
// names used there, so the table, the group lookups and the count lookups must agree. The counts
// start at "0" and are left for other code to update through the stored texts.
constexpr float kBarHeight = 96;
constexpr engine::Vec2 kPillSize{250, 68};
constexpr float kIconSize = 60;

// The group string serves as the pill's object name and as the key for the lookups in
// BuildStatusBar; renaming it in one place breaks the other.
struct Currency {
    const char* group;
    IconDef icon;
};

// Left to right; the ruby count sits in the energy group.
const Currency kCurrencies[] = {
    {"statusGold", icons::kGold},   {"statusEnerge", icons::kRuby},   {"statusGem", icons::kGem},
    {"statusStone", icons::kStone}, {"statusScroll", icons::kScroll}, {"statusWeapon", icons::kWeaponChest},
};

UiBuilder BuildPill(UiBuilder& row, const Currency& c) {
    return row.Child(c.group, [&c](UiBuilder& pill) {
        pill.Size(kPillSize).Image(kPanel);
        pill.Get<engine::Image>()->raycastTarget = false;
        pill.Child("Icon", [&c](UiBuilder& i) {
            i.Anchor({0, 0.5f}).At({38, 0}).Size({kIconSize, kIconSize});
            i.Image(Color::white(), Icon(c.icon));
            i.Get<engine::Image>()->preserveAspect = true;
            i.Get<engine::Image>()->raycastTarget = false;
        });
        pill.Child("Text", [](UiBuilder& t) {
            // The icon spans 8 to 68 units from the pill's left edge, so the text starts at 80 and
            // keeps 152 of the 250 units for right-aligned digits.
            t.Stretch(80, 0, 18, 0).Label("0", kCountSize, kText, TextAnchor::MiddleRight);
        });
    });
}

}  // namespace

StatusBar* BuildStatusBar(engine::Transform* canvasRoot) {
    UiBuilder bar = UiBuilder::Of(canvasRoot->gameObject()).Child("StatusBar");
    bar.AnchorTop(kBarHeight).Image(kPanelSoft);
    bar.Get<engine::Image>()->raycastTarget = false;
    UiBuilder row = bar.Child("Groups");
    // The padding of 14 above and below leaves 96 - 28 = 68, the pill's height. Six pills with
    // five gaps of 18 take 1590 units, plus 24 at each end.
    row.Stretch(24, 0, 24, 0).HorizontalLayout(18, {0, 0, 14, 14}, TextAnchor::MiddleRight);
    for (const Currency& c : kCurrencies) BuildPill(row, c);

    auto* status = bar.go()->AddComponent<StatusBar>();
    auto group = [&row](const char* name) { return row.Find(name).go(); };
    // The count is found by path, for example "statusGold/Text", which depends on the child name
    // given in BuildPill.
    auto count = [&row](const char* name) {
        return row.Find(std::string(name) + "/Text").Get<engine::Text>();
    };
    status->statusGold = group("statusGold");
    status->statusEnerge = group("statusEnerge");
    status->statusGem = group("statusGem");
    status->statusStone = group("statusStone");
    status->statusScroll = group("statusScroll");
    status->statusWeapon = group("statusWeapon");
    status->goldText = count("statusGold");
    status->rubyText = count("statusEnerge");
    status->gemText = count("statusGem");
    status->stoneText = count("statusStone");
    status->scrollText = count("statusScroll");
    status->weaponText = count("statusWeapon");
    return status;
}

}  // namespace legion
