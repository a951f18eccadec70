// HeroSelectPopup: the pick-one-of-three hero offer of a new game's opening picks and of an arena run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelBase.h"

// An offer holds three different unit kinds, one card each: a copy of townSlot under townPanel
// whose child "Btn" picks the kind and whose first text shows its name. A new game offers kinds
// of the common rarity pool that the player does not own yet; the arena run's offers come with
// the arena run. An opening series ends after firstUnitMax picks, and a new game's roster is
// then saved into the record.
class HeroSelectPopup : public PanelBase {
  public:
    static constexpr int kOfferSize = 3;
    // Draws per candidate before an offer gives up on a kind (a pool too small for three).
    static constexpr int kMaxDraws = 64;

    // Collaborators (scene wiring); an unset one is skipped.
    struct Hooks {
        std::function<void(int stage)> openItemSelect;  // the arena run's ItemSelectPopup::Open
        std::function<void()> afterAdd;                 // SynergyManager::AfterAdd(true)
    };
    Hooks hooks;

    engine::Ref<engine::GameObject> townSlot;   // card template (kept inactive)
    engine::Ref<engine::GameObject> townPanel;  // card parent
    engine::AudioClipPtr selectSound, openSound;
    int curStage = 0;
    int firstUnitCount = 0;
    int firstUnitMax = 3;
    bool isItemSelect = false;
    // The kinds of the open offer, in card order.
    std::vector<std::string> offer;

    // A new game's opening picks.
    void OpenStartMode();
    // An arena run's opening picks and the offer after a cleared stage.
    void Open(int stage);
    void OpenSelect(int stage);
    // Builds an offer of up to three kinds.
    void InitSelect(bool isFirst, bool isArenaMode);
    // A pick of an offered kind; a kind not on offer is refused (logged).
    void SelecHero(const std::string& key, bool isFisrt, bool isArenaMode);
    void ClosePanel() { gameObject()->SetActive(false); }
    void Close() override { ClosePanel(); }

  private:
    void BuildCard(const std::string& key, bool isFirst, bool isArenaMode);
};
