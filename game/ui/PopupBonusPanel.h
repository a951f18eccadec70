// PopupBonusPanel: the reward popup: the one-time first-purchase bonus, the one-off reset's
// compensation and the PvP rank-up announcement.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace legion {

class PopupBonusPanel : public engine::Behaviour {
  public:
    // Scene values. gemCount is paid in rubies and diamondCount in gems (the labels' names follow).
    engine::Ref<engine::Text> gemText, steelText, diamondText, chestText, ticketText;
    engine::Ref<engine::GameObject> pvpImage;
    int gemCount = 0, steelCount = 0, diamondCount = 0, chestCount = 0, ticketCount = 0;
    engine::Ref<engine::Text> rankDesc, desc;
    engine::Ref<engine::GameObject> adBtn, bonusBtn;

    void Open();
    void ClosePanel();
    void InitPanel() {}
    // Shows the lobby's bonus button exactly while the bonus is unpaid.
    void SetFirstPurchase();
    // Pays the bonus once per record (no tickets) and shows it.
    void GetReward();
    // The compensation: pays every count with no once-only check and shows the popup. The record's
    // isFirstPurchase stays as it was: a bonus already paid is not paid again.
    void GetRewardAlpah();
    // The PvP rank-up: the count labels, a copy of the player's current rank badge under pvpImage and
    // "RankGradeUpDesc" with the rank; grants nothing (the PvP result pays the tier).
    void OpenPvpRank(int rank);

  private:
    void SetLabels();
};

}  // namespace legion
