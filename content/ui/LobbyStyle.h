// LobbyStyle: the lobby's one palette, type sizes and icon table; every panel layout draws from here.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/visual/Sprite.h"

namespace legion {

namespace lobbystyle {

// ---- Palette ------------------------------------------------------------------------------------

// Panels: a deep blue-grey under light text, gold for titles and frames.
inline constexpr engine::Color kPanel{0.07f, 0.09f, 0.15f, 0.90f};
inline constexpr engine::Color kPanelSolid{0.07f, 0.09f, 0.15f, 1.0f};  // inside gold frames
inline constexpr engine::Color kPanelSoft{0.07f, 0.09f, 0.15f, 0.72f};
inline constexpr engine::Color kPanelInset{0.10f, 0.12f, 0.20f, 1.0f};  // a box inside a panel
inline constexpr engine::Color kFrame{0.86f, 0.68f, 0.26f, 1.0f};
inline constexpr engine::Color kTitle{1.0f, 0.84f, 0.36f, 1.0f};
inline constexpr engine::Color kText{0.93f, 0.94f, 0.97f, 1.0f};
inline constexpr engine::Color kTextDim{0.74f, 0.77f, 0.84f, 1.0f};
inline constexpr engine::Color kTextOnGold{0.16f, 0.10f, 0.02f, 1.0f};  // grade numbers on stars
inline constexpr engine::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};         // stars, sliders, arrows
inline constexpr engine::Color kModalBackdrop{0, 0, 0, 0.62f};          // behind a modal window

// States on marks and icons: done, owned or on; locked or off.
inline constexpr engine::Color kPositive{0.36f, 0.86f, 0.46f, 1.0f};
inline constexpr engine::Color kInactive{0.55f, 0.58f, 0.66f, 1.0f};
// Ranked badges' first three medals (the arena's end badges, the PvP tiers).
inline constexpr engine::Color kMedalBronze{0.72f, 0.46f, 0.24f, 1.0f};
inline constexpr engine::Color kMedalSilver{0.76f, 0.78f, 0.84f, 1.0f};
inline constexpr engine::Color kMedalGold{1.0f, 0.78f, 0.20f, 1.0f};

// Cards (roster, castles, stages, offers): a face inside a thin edge.
inline constexpr engine::Color kCard{0.14f, 0.17f, 0.26f, 1.0f};
inline constexpr engine::Color kCardEdge{0.30f, 0.35f, 0.50f, 1.0f};
inline constexpr engine::Color kCardPlaced = kPositive;                 // a placed hero's edge
inline constexpr engine::Color kCardSelect{1.0f, 0.84f, 0.36f, 0.22f};  // over the selected card
inline constexpr engine::Color kCardLocked{0, 0, 0, 0.62f};             // over a locked card

// The castle races (Human, Orc, Elf, Undead: the race numbers), on their pictures and tree icons.
inline constexpr engine::Color kCastleRace[4] = {
    {0.30f, 0.52f, 0.90f, 1}, {0.78f, 0.32f, 0.22f, 1}, {0.30f, 0.72f, 0.40f, 1}, {0.52f, 0.36f, 0.70f, 1}};

// Button faces: confirm, neutral (cancel, close), danger (give up, sell), premium (advertisement),
// then the lobby's action colours.
inline constexpr engine::Color kButtonConfirm{0.18f, 0.55f, 0.32f, 1.0f};
inline constexpr engine::Color kButtonNeutral{0.30f, 0.34f, 0.42f, 1.0f};
inline constexpr engine::Color kButtonDanger{0.72f, 0.20f, 0.20f, 1.0f};
inline constexpr engine::Color kButtonPremium{0.55f, 0.30f, 0.75f, 1.0f};
inline constexpr engine::Color kButtonBlue{0.20f, 0.42f, 0.78f, 1.0f};
inline constexpr engine::Color kButtonGreen{0.22f, 0.62f, 0.34f, 1.0f};
inline constexpr engine::Color kButtonPurple{0.50f, 0.30f, 0.78f, 1.0f};
inline constexpr engine::Color kButtonTeal{0.14f, 0.52f, 0.56f, 1.0f};
inline constexpr engine::Color kButtonGrey{0.26f, 0.30f, 0.42f, 1.0f};

// Item grades C, B, A, S, L: the backing of an item's tile; its frame is the same hue, darker.
inline constexpr engine::Color kItemGrade[5] = {{0.62f, 0.64f, 0.70f, 1.0f},
                                                {0.36f, 0.78f, 0.42f, 1.0f},
                                                {0.30f, 0.56f, 0.98f, 1.0f},
                                                {0.70f, 0.40f, 0.95f, 1.0f},
                                                {1.0f, 0.62f, 0.18f, 1.0f}};
inline constexpr float kItemFrameShade = 0.45f;
// The hero marks New, Upgrade and Add.
inline constexpr engine::Color kMarkNew = kPositive;
inline constexpr engine::Color kMarkUpgrade{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr engine::Color kMarkAdd{0.30f, 0.76f, 1.0f, 1.0f};

// Type sizes in reference pixels (1920x1080 canvas).
inline constexpr int kTitleSize = 52;
inline constexpr int kBodySize = 34;
inline constexpr int kCountSize = 38;
inline constexpr int kToastSize = 34;
inline constexpr int kBannerSize = 96;

// ---- Icons --------------------------------------------------------------------------------------

// An icon: the art picture the icon table names for `name` when the art is there, else the sprite
// `name` when it exists, otherwise a generated shape of `color` with `glyph` drawn over it. One name
// has one definition in the whole game.
struct IconDef {
    const char* name;
    engine::SpriteShape shape;
    engine::Color color;
    const char* glyph;
};

namespace icons {
// Currencies, as the status bar, prices and rewards show them.
inline constexpr IconDef kGold{"IconGold", engine::SpriteShape::Circle, {1.0f, 0.80f, 0.22f, 1}, "G"};
inline constexpr IconDef kRuby{"IconRuby", engine::SpriteShape::Diamond, {0.90f, 0.16f, 0.30f, 1}, "R"};
inline constexpr IconDef kGem{"IconGem", engine::SpriteShape::Diamond, {0.30f, 0.76f, 1.0f, 1}, "D"};
inline constexpr IconDef kStone{"IconStone", engine::SpriteShape::Circle, {0.62f, 0.64f, 0.70f, 1}, "S"};
inline constexpr IconDef kScroll{"IconScroll", engine::SpriteShape::Square, {0.86f, 0.72f, 0.46f, 1}, "T"};
inline constexpr IconDef kWeaponChest{
    "IconWeaponChest", engine::SpriteShape::Square, {0.66f, 0.42f, 0.20f, 1}, "W"};
inline constexpr IconDef kExp{"IconExp", engine::SpriteShape::Circle, {0.45f, 0.85f, 0.35f, 1}, "E"};
inline constexpr IconDef kArenaPoint{
    "IconArenaPoint", engine::SpriteShape::Diamond, {0.80f, 0.45f, 0.95f, 1}, "A"};
inline constexpr IconDef kArenaTicket{
    "IconArenaTicket", engine::SpriteShape::RoundedRect, {0.95f, 0.55f, 0.25f, 1}, "K"};
inline constexpr IconDef kRankPoint{
    "IconRankPoint", engine::SpriteShape::RoundedRect, {0.95f, 0.85f, 0.40f, 1}, "P"};
inline constexpr IconDef kUnitSlot{
    "IconUnitSlot", engine::SpriteShape::Square, {0.36f, 0.62f, 0.86f, 1}, "+"};
// The arena run's end badges by index: bronze, silver, gold, champion.
inline constexpr IconDef kArenaBadge[4] = {
    {"IconArenaBadge0", engine::SpriteShape::Circle, kMedalBronze, "I"},
    {"IconArenaBadge1", engine::SpriteShape::Circle, kMedalSilver, "II"},
    {"IconArenaBadge2", engine::SpriteShape::Circle, kMedalGold, "III"},
    {"IconArenaBadge3", engine::SpriteShape::Diamond, {0.62f, 0.40f, 0.95f, 1}, "IV"},
};
// Markers on cards and buttons.
inline constexpr IconDef kLock{"IconLock", engine::SpriteShape::Square, kInactive, "L"};
inline constexpr IconDef kGradeStar{"IconGradeStar", engine::SpriteShape::Diamond, lobbystyle::kGold, ""};
inline constexpr IconDef kTribe{"IconTribe", engine::SpriteShape::Circle, {0.55f, 0.62f, 0.80f, 1}, ""};
inline constexpr IconDef kUnitType{"IconUnitType", engine::SpriteShape::Square, kButtonGrey, ""};
inline constexpr IconDef kNotice{"IconNotice", engine::SpriteShape::Circle, {0.92f, 0.22f, 0.22f, 1}, "!"};
inline constexpr IconDef kCleared{"IconCleared", engine::SpriteShape::Circle, kPositive, "v"};
inline constexpr IconDef kOwned{"IconOwned", engine::SpriteShape::Circle, kPositive, "+1"};
inline constexpr IconDef kDamage{"IconDamage", engine::SpriteShape::Diamond, {1.0f, 0.62f, 0.20f, 1}, ""};
inline constexpr IconDef kTutorialArrow{"IconTutorialArrow", engine::SpriteShape::Diamond, lobbystyle::kGold,
                                        "v"};
// The same beside its target, pointing left or right at it.
inline constexpr IconDef kTutorialArrowLeft{"IconTutorialArrowLeft", engine::SpriteShape::Diamond,
                                            lobbystyle::kGold, "<"};
inline constexpr IconDef kTutorialArrowRight{"IconTutorialArrowRight", engine::SpriteShape::Diamond,
                                             lobbystyle::kGold, ">"};
// The language flags of the settings, the sound icons and the check mark of a choice.
inline constexpr IconDef kFlagEnglish{
    "IconFlagEnglish", engine::SpriteShape::RoundedRect, {0.20f, 0.34f, 0.72f, 1}, "EN"};
inline constexpr IconDef kFlagKorean{
    "IconFlagKorean", engine::SpriteShape::RoundedRect, {0.86f, 0.88f, 0.92f, 1}, "KO"};
inline constexpr IconDef kFlagJapanese{
    "IconFlagJapanese", engine::SpriteShape::RoundedRect, {0.92f, 0.92f, 0.94f, 1}, "JA"};
inline constexpr IconDef kFlagChineseCN{
    "IconFlagChineseCN", engine::SpriteShape::RoundedRect, {0.82f, 0.16f, 0.16f, 1}, "CN"};
inline constexpr IconDef kFlagChineseTW{
    "IconFlagChineseTW", engine::SpriteShape::RoundedRect, {0.18f, 0.26f, 0.62f, 1}, "TW"};
inline constexpr IconDef kSoundOn{"IconSoundOn", engine::SpriteShape::Circle, kPositive, "\u266A"};
inline constexpr IconDef kSoundOff{"IconSoundOff", engine::SpriteShape::Circle, kInactive, "x"};
inline constexpr IconDef kCheck{"IconCheck", engine::SpriteShape::Circle, kPositive, "\u2713"};
inline constexpr IconDef kSettings{"IconSettings", engine::SpriteShape::Circle, {0.62f, 0.66f, 0.74f, 1}, ""};
// A tab of a tabbed panel, not chosen and chosen.
inline constexpr IconDef kTabIdle{"IconTabIdle", engine::SpriteShape::RoundedRect, kButtonGrey, ""};
inline constexpr IconDef kTabActive{"IconTabActive", engine::SpriteShape::RoundedRect, lobbystyle::kGold, ""};
// A skill tree node's card, tinted grey while the node is closed.
inline constexpr IconDef kTreeSlot{"UiTreeSlot", engine::SpriteShape::RoundedRect, kCardEdge, ""};
// An empty equipment slot, and the picture shown while no item is selected.
inline constexpr IconDef kItemEmpty{
    "IconItemEmpty", engine::SpriteShape::RoundedRect, {0.22f, 0.25f, 0.34f, 1}, "+"};
// The white rounded rectangle that tinted panels, cards and buttons stretch.
inline constexpr IconDef kRounded{"UiRounded", engine::SpriteShape::RoundedRect, engine::Color::white(), ""};
}  // namespace icons

// The icon's sprite. The first use of a name fixes its definition: a later use of the same name
// with another shape, colour or glyph is a content error (logged; the first definition stays), so
// two layouts cannot silently draw one icon two ways.
std::shared_ptr<engine::Sprite> Icon(const IconDef& def);
// The same for icons whose name is made at run time (a castle's picture, a tribe's badge).
std::shared_ptr<engine::Sprite> Icon(const std::string& name, engine::SpriteShape shape, engine::Color color,
                                     const std::string& glyph);

}  // namespace lobbystyle

}  // namespace legion
