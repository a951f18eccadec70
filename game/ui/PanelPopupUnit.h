// PanelPopupUnit: one card of the hero popup's grid: the readout, a mark and a live preview, no buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/data/LegionManager.h"
#include "game/ui/HeroReadout.h"

namespace legion {

class PanelPopupUnit : public engine::Behaviour {
  public:
    HeroReadout readout;
    HeroMarks marks;
    engine::Ref<engine::Transform> popupPanel;
    engine::Ref<engine::RawImage> charactorPanel;  // shows the preview texture of slot curIdx

    // Owned hero curSelectHero on preview slot curIdx.
    void UpdateHeroPanel(int curIdx, int curSelectHero, bool weaponActive, UnitGetType upgradeType);
    void UpdateMark(UnitGetType upgradeType, std::shared_ptr<engine::Sprite> sprite) {
        marks.Show(upgradeType, sprite);
    }
};

}  // namespace legion
