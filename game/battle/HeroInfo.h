// HeroInfo: the identity of a squad's hero on each body, and the squad generator GenerateUnits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/Unit.h"

namespace engine {
class Sprite;
}

namespace legion {

class GridSlot;

class HeroInfo : public engine::Behaviour {
  public:
    enum class GroupType : int { GroupTypeAlone = 0, GroupTypeNormal = 1, GroupTypeThird = 2 };

    std::string unitKey;  // template value
    int unitLv = 1;
    int heroKeyNum = 0;
    int heroEnhGrade = 1;
    int forceCount = -1;  // > 0: body count of a generated Normal or Third squad
    int remainGradePoint = 0;
    std::shared_ptr<engine::Sprite> heroImg;
    // Position template: child i's world position is body i's offset from the cell.
    engine::Ref<engine::GameObject> unitPosTemplate;
    GroupType type = GroupType::GroupTypeAlone;
    const engine::Prefab* unitGroup = nullptr;  // the squad-root template
    engine::Ref<engine::GameObject> empty;      // the root made by the last GenerateUnits

    // Squad size by group type and grade.
    static int UnitCount(GroupType type, int grade);
    // The squad size of this hero from type and heroEnhGrade (forceCount ignored).
    int GetUnitCount() const { return UnitCount(type, heroEnhGrade); }

    // Generates a squad of `prefeb` bodies on the cell named by cur.gridIdx (or on fixSlot when given)
    // and returns its root, or nullptr (logged, nothing left behind) when the cell does not resolve.
    // stateList, when given, becomes every body's stat points.
    engine::GameObject* GenerateUnits(const Unit& cur, engine::GameObject& prefeb, bool isPlayer,
                                      const std::vector<int>* stateList = nullptr,
                                      GridSlot* fixSlot = nullptr);

    // The body tag and layer of a side, and the facing of the player's bodies toward the enemy.
    static void SetSide(engine::GameObject& body, bool isPlayer);
    // The body offsets of a squad of `count` from the position template (Alone: one at the cell).
    std::vector<engine::Vec3> BodyOffsets(int count) const;
};

}  // namespace legion
