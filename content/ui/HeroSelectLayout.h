// HeroSelectLayout: the hero pick popup: three hero cards with portrait, rarity, type, tribes and skill.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/HeroSelectPopup.h"

namespace legion {

// Builds the popup (inactive, over the whole canvas) and returns it with townSlot, townPanel and
// synergySlot set. The card template "HeroCard" (inactive) has the children the popup names
// ("Btn", "Name", "Portrait", "Icon", "GradeText", "LvText", "TypeName", "TypeIcon", "TypeDesc",
// "UnitGrade", "Tribes", "SkillIcon", "SkillName", "SkillDesc", "Owned"); the cards go in "Window/Cards".
HeroSelectPopup* BuildHeroSelectPopup(engine::Transform* canvasRoot);

}  // namespace legion
