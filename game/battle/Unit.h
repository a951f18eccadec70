// Unit: the description of one squad to spawn (kind, level, grade, cell, hero key and items).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace legion {

// gridIdx below 1000 indexes the side's field cells; from 1000 on it names entry gridIdx - 1000 of
// the side's placeable castle cells. unitKeynum is -1 for stage enemies.
struct Unit {
    std::string unitKey;
    engine::Ref<engine::GameObject> unitPrefeb;  // set by no builder
    int lv = 1;
    int grade = 1;
    int gridIdx = 0;
    int unitKeynum = -1;
    int curItem0 = 0;
    int curItem1 = 0;
    int curItem2 = 0;
};

}  // namespace legion
