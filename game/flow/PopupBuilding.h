// PopupBuilding: one building's popup: its readout, grade and worker steps, progress and claim.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/TownBuilding.h"

namespace legion {

class PanelHeroPopup;
class PanelItemPopupIngame;

// The buttons carry their cost on their third child and their caption on the child "Text". The
// claim button shows for hand-claimed kinds only and is pressable while a reward waits; a Random
// building's has no claim, so it stays disabled and says so.
class PopupBuilding : public engine::Behaviour {
  public:
    PopupBuilding() = default;
    // Out of line: copying the links needs the complete linked types.
    PopupBuilding(const PopupBuilding& o);

    // Scene values.
    engine::Ref<engine::Button> upgradeBtn, peopleBtn, rewardBtn;
    engine::Ref<engine::Text> infoName, infoDesc;
    engine::Ref<engine::Image> infoImg;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> sliderText;
    engine::Ref<engine::Text> infoLv, peopleLv;
    engine::Ref<engine::Image> lvCostImg;
    engine::Ref<PanelItemPopupIngame> panelItemPopup;
    engine::Ref<PanelHeroPopup> popupPanel;
    std::vector<engine::AudioClipPtr> getSound;      // hero claims by grade index 0 to 2
    std::vector<engine::AudioClipPtr> getItemSound;  // item claims: 0 plain, 1 grade table

    // State: the building shown.
    engine::Ref<TownBuilding> townBuilding;
    int curtownIdx = -1;
    int curSelectIdx_ = -1;
    float saveTime = 0;

    static constexpr const char* kClaimTerm = "TownClaim";
    static constexpr const char* kReadyText = "Get Reward";

    void OpenPanel(int townIdx, int curSelectIdx);
    // Fills the popup for a slot; nothing for a negative town or slot, or an empty slot.
    void InitInfo(int townIdx, int curSelectIdx);
    // The claims: a hero of grade index 0-2 (each draw below value % raises it) or an item (one draw
    // below value % uses the grade table); then a new period and the popup closes.
    void GetRandomHero(const std::string& keyBuilding, int lv, int people);
    void GetRandomWeapon(const std::string& keyBuilding, int lv, int people);
    void ClosePanel();
    void UpdateInfo() {}
    void InitInfo() {}

    // The progress of the shown building's period.
    void FixedUpdate() override;

  private:
    void AfterClaim();
    void SetClaimCaption(const char* term);
};

}  // namespace legion
