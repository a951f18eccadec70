// ItemArt: the families' shapes and hues, and the grade tiles.
#include "content/ui/ItemArt.h"

#include <string>

#include "content/ui/LobbyStyle.h"

namespace legion {

namespace itemart {

namespace {

// Groups 0-5: swords, bows, staves, orbs, armour, charms.
struct Family {
    engine::SpriteShape shape;
    engine::Color color;
};
// Indexed by an item's group, so the order is fixed. Shapes repeat between families, as with the
// diamonds of swords and bows, and the colour tells those apart.
constexpr Family kFamilies[] = {
    {engine::SpriteShape::Diamond, {0.80f, 0.36f, 0.30f, 1}},
    {engine::SpriteShape::Diamond, {0.46f, 0.70f, 0.32f, 1}},
    {engine::SpriteShape::Circle, {0.40f, 0.46f, 0.90f, 1}},
    {engine::SpriteShape::Circle, {0.68f, 0.38f, 0.86f, 1}},
    {engine::SpriteShape::Square, {0.56f, 0.60f, 0.68f, 1}},
    {engine::SpriteShape::RoundedRect, {0.86f, 0.70f, 0.30f, 1}},
};

// The first code point of a name (UTF-8).
std::string Initial(const std::string& name) {
    // A nameless row still gets a visible mark.
    if (name.empty()) return "?";
    auto lead = static_cast<unsigned char>(name[0]);
    // The first byte of a UTF-8 character tells its length: 0xC3, the start of "É", gives 2, so
    // the letter is not cut in half. The unsigned cast matters, because a signed char would be
    // negative here and count as 1.
    size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return name.substr(0, len);
}

}  // namespace

// Adds one icon for every row and skips none, so an icon's index equals its row's index.
std::vector<std::shared_ptr<engine::Sprite>> ItemIcons(const Item& sheet) {
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    for (size_t r = 0; r < sheet.dataArray.size(); ++r) {
        const ItemData& row = sheet.dataArray[r];
        // The remainder keeps the index inside the table: group 7 uses entry 1.
        const Family& f = kFamilies[static_cast<size_t>(row.group) % std::size(kFamilies)];
        icons.push_back(lobbystyle::Icon("IconItem" + row.name, f.shape, f.color, Initial(row.name)));
    }
    return icons;
}

std::vector<std::shared_ptr<engine::Sprite>> GradeFrames() {
    static const char* const kNames[] = {"ItemFrameC", "ItemFrameB", "ItemFrameA", "ItemFrameS",
                                         "ItemFrameL"};
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    // Names and colours are walked in step, so kItemGrade needs a colour for each frame name, in
    // the same order.
    for (size_t g = 0; g < std::size(kNames); ++g) {
        engine::Color c = lobbystyle::kItemGrade[g];
        float k = lobbystyle::kItemFrameShade;
        frames.push_back(lobbystyle::Icon(kNames[g], engine::SpriteShape::RoundedRect,
                                          {c.r * k, c.g * k, c.b * k, 1}, ""));
    }
    return frames;
}

// These are the unshaded hues; the frames use the same ones darkened by kItemFrameShade, so a
// changed grade colour shows in both.
std::vector<engine::Color> GradeColors() {
    return {std::begin(lobbystyle::kItemGrade), std::end(lobbystyle::kItemGrade)};
}

}  // namespace itemart

}  // namespace legion
