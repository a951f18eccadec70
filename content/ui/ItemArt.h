// ItemArt: generated pictures for the equipment where no art is shipped: an icon per item row, grade frames.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/visual/Sprite.h"
#include "game/data/Sheets.h"

namespace legion {

namespace itemart {

// One icon per row of the item sheet, in row order ("IconItem" + the row's name): the icon table's art
// picture, else the family's shape and hue (by the row's group)
// with the first letter of the row's name.
std::vector<std::shared_ptr<engine::Sprite>> ItemIcons(const Item& sheet);
// Per ItemGrade C..L: the frame sprite (a darker tile of the grade's hue) and the grade colour.
std::vector<std::shared_ptr<engine::Sprite>> GradeFrames();
std::vector<engine::Color> GradeColors();

}  // namespace itemart

}  // namespace legion
