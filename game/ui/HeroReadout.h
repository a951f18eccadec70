// HeroReadout: the hero detail readout shared by the hero popup, its cards and the equipment panel.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"
#include "game/data/LegionManager.h"
#include "game/ui/HeroPortrait.h"

namespace legion {

// The parts are scene values; an unset part is skipped. Tribe chips are copies of `synergySlot`
// (child 0 the name, child 1 the icon, set by UITooltipSlot::SetChip); the skill icon carries the skill
// tooltip; item slots are laid out for ItemManager::ItemSlotMake with a
// lock cover "Equiped".
struct HeroReadout {
    engine::Ref<engine::Text> unitName, unitLv, unitGrade, unitType, unitDesc, unitGradeType;
    engine::Ref<engine::Image> unitTypeIcon, skillIcon;
    engine::Ref<engine::Slider> remainPointSlider;
    engine::Ref<engine::Text> remainPointText, skillName, skillDesc;
    engine::Ref<engine::GameObject> synergyPanel, synergySlot;
    engine::Ref<engine::Text> hpText, dmgText, criText, aspeedText, aPowerText, coolText, armorText,
        resistText, rangeText, mSpeedText;
    std::array<engine::Ref<engine::Button>, 3> itemSlots;
    // Presentation tables: icon and term per UNIYTYPE, colour per UnitGradeType.
    std::vector<std::shared_ptr<engine::Sprite>> unitTypeImageList;
    std::vector<std::string> unitTypeName = HeroPortrait::DefaultUnitTypeNames();
    std::vector<engine::Color> unitTypeColorList;
    // Runs after the stat recompute and the skill, before the stats are written (the field panel:
    // HeroSynergy::UpdateSynergyValueForInfo, so its stats include the active synergies).
    std::function<void(engine::GameObject& hero)> beforeStats;

    // Draws hero object `hero` (an owned hero's roster object, or a unit template with
    // `isTemplate`): grade points, rarity, name, level, grade, type, tribe chips, the three item
    // slots (open by grade; all disabled unless `slotsActive`; a template's are empty), then the
    // recomputed item sums and stats, the skill and the ten stat numbers. Nothing without a stat block.
    void Fill(engine::GameObject& hero, bool isTemplate, bool slotsActive) const;
    // Only the tribe chips.
    void FillTribes(engine::GameObject& hero) const;
};

// The marks of a hero just obtained; each mark's first child is the part that pulses.
struct HeroMarks {
    engine::Ref<engine::GameObject> upgradeMark, addUnitMark, newUnitMark;

    // Hides all three, then for New, Upgrade or Add shows its mark pulsing (0.8 to 1 in 1 s of real
    // time, forever) and posts its toast ("MsgNew", "MsgUp" important, "MsgRank") with `portrait`;
    // an Upgrade also counts the quest "Raise a unit rank by one level".
    void Show(UnitGetType type, std::shared_ptr<engine::Sprite> portrait) const;
};

}  // namespace legion
