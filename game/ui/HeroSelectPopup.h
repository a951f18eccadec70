// HeroSelectPopup: the pick-one-of-three hero offer of a new game's opening picks and of an arena run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/visual/RenderTexture.h"
#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"
#include "game/data/LegionManager.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/PanelBase.h"

namespace legion {

// An offer holds up to three different unit kinds, one card each: a copy of townSlot under
// townPanel. A card has the named children "Btn" (the pick), "Name", "Portrait" (raw image of the
// card's portrait camera), "Icon" (the picture shown where the card has no portrait camera),
// "GradeText", "LvText", "TypeName", "TypeIcon", "TypeDesc", "UnitGrade", "Tribes" (the row of
// synergySlot copies made by UITooltipSlot::SetChip), "SkillIcon" (with the skill tooltip),
// "SkillName", "SkillDesc" and
// "Owned" (shown for a kind the arena roster holds; its child 0 pulses). A new game offers kinds of
// the common rarity pool that the player does not own yet. An opening series ends after
// firstUnitMax picks, and a new game's roster is then saved into the record; an arena run's opening
// series ends with the run's item offer.
class HeroSelectPopup : public PanelBase {
  public:
    static constexpr int kOfferSize = 3;
    static constexpr float kCardScale = 0.9f;

    // Scene values.
    engine::Ref<engine::GameObject> townSlot;                               // card template (kept inactive)
    engine::Ref<engine::GameObject> townPanel;                              // card parent
    std::vector<std::shared_ptr<engine::RenderTexture>> renderTextureList;  // portrait texture of card i
    std::vector<engine::Ref<engine::GameObject>> renderTexturePosList;      // where candidate i poses
    std::vector<engine::Ref<engine::GameObject>> cameraRenderList;          // portrait camera of card i
    engine::AudioClipPtr selectSound, openSound;
    engine::Ref<engine::GameObject> synergySlot;  // tribe chip template (kept inactive)
    float lvUpFactor = 0.3f;
    int firstUnitMax = 3;
    engine::Ref<LegionManager> legionManager;  // falls back to LegionManager::instance
    std::vector<std::shared_ptr<engine::Sprite>> unitTypeImageList;
    std::vector<std::string> unitTypeName = HeroPortrait::DefaultUnitTypeNames();
    std::vector<engine::Color> unitTypeColorList;

    // State.
    int curStage = 0;
    int firstUnitCount = 0;
    // The candidate models of the open offer, and its kinds in card order.
    std::vector<engine::Ref<engine::GameObject>> tempUnitList;
    std::vector<std::string> offer;

    // A new game's opening picks.
    void OpenStartMode();
    // An arena run's opening picks and the offer after a cleared stage.
    using PanelBase::Open;
    void Open(int stage);
    void OpenSelect(int stage);
    // Builds an offer of up to three kinds (fewer only when fewer can be offered).
    void InitSelect(bool isFirst, bool isArenaMode);
    // Puts a candidate model under portrait anchor idx and aims that portrait's camera at it.
    void UpdateHeroCamera(engine::GameObject* hero, int idx);
    // A pick of an offered kind; a kind not on offer is refused (logged).
    void SelecHero(const std::string& key, bool isFisrt, bool isArenaMode);
    void ClosePanel() { gameObject()->SetActive(false); }
    void Close() override { ClosePanel(); }

    // The offer tier of the current stage: up to curStage + 1 trials, each raising the tier when a
    // draw in [0, 1] is below lvUpFactor, stopping at 3.
    int RollTier() const;

  private:
    LegionManager* Legion() const;
    // The kinds a draw may accept for this offer, each once.
    std::vector<std::string> Acceptable(bool isArenaMode, bool fullRoster, int tier) const;
    std::string DrawCandidate(bool isArenaMode, bool fullRoster, int tier,
                              const std::vector<std::string>& acceptable);
    void BuildCard(const std::string& key, int index, bool isFirst, bool isArenaMode);
    void FillCardDetail(engine::GameObject* card, engine::GameObject* kind, bool owned);
    void DestroyCandidates();
    // What follows a pick (or an offer with nothing to pick): the next opening offer, the arena run's
    // item offer when the series ends or one is owed (ArenaModeManager::isItemSelect), or a new
    // game's roster saved.
    void AfterPick(bool isFirst, bool isArenaMode);
    void OpenItemOffer();
};

}  // namespace legion
