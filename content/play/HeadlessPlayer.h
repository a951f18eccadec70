// HeadlessPlayer: plays the single-mode ladder as a user would, tapping the UI's own buttons each frame.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "game/ui/PanelCastle.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelInventory.h"

namespace legion {

// Looks at the screen after each frame and taps what a player would: the guest button, the name
// popup, the first castle and heroes offered, the forge (merge while four free items of one grade
// below S wait: the best rises, the three weakest go), the roster (place every hero, level placed
// heroes up while the gold allows, fill a placed hero's open item slots with the best free items,
// grade then level, on the equipment panel), the slot button while the gold allows, the current
// castle's skill tree (raise the first open node while the gold allows; every raise costs the
// same), start, and the
// result's button.
// Prints one line per battle to `out`: stage "c-s", win or loss, game seconds, rewards.
class HeadlessPlayer {
  public:
    explicit HeadlessPlayer(std::FILE* out, std::string name = "Commander")
        : out_(out), name_(std::move(name)) {}

    // One look and at most one step of play; call after every frame.
    void Step();
    // Battles whose result has been printed.
    int battles() const { return battles_; }

  private:
    bool Tap(const engine::GameObject* go);
    bool Popups();
    bool Result();
    void Home();
    void Roster(PanelHero& roster);
    void Castle(PanelCastle& castle);
    void Tree(PanelCastleSkill& tree);
    bool Forge();
    void Inventory(PanelInventory& inventory);
    bool BuySlots();
    void PrintResult(bool win);

    std::FILE* out_;
    std::string name_;
    int battles_ = 0;
    bool inBattle_ = false;
    int battleStage_ = 0;
    double battleStart_ = 0;
    int idleFrames_ = 0;
    bool rosterDone_ = false;
    bool treeDone_ = false;
    bool forgeDone_ = false;
    std::set<int> done_, triedPlace_;  // hero keys handled in this roster visit
};

}  // namespace legion
