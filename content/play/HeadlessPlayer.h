// HeadlessPlayer: plays the single-mode ladder as a user would, tapping the UI's own buttons each frame.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "game/flow/PanelTown.h"
#include "game/ui/PanelCastle.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelInventory.h"

namespace legion {

// Looks at the screen after each frame and taps what a player would: the guest button, the name
// popup, the first castle and heroes offered, the roster's guided steps while they show, the forge (merge
// while four free items of one grade below S wait: the best rises, the three weakest go), the roster (place
// every hero, level placed heroes up while the gold allows, fill a placed hero's open item slots with the
// best free items, grade then level, on the equipment panel), the slot button while the gold allows, the
// current castle's skill tree (raise the first open node while the gold allows; every raise costs the same),
// start, and the result's button. After every 10th battle it visits the town from home: waiting rewards
// claimed, the first kind the scrolls cover built on a free slot, back to the field. Prints one line per
// battle to `out`: stage "c-s", win or loss, game seconds, rewards.
//
// The other modes: arena enters with a ticket, picks the first castle, heroes and item offered,
// starts, continues, takes the end reward and its item, and starts another run while tickets last
// (lines "arena run R stage S"); boss and raid choose their tab's first open card and start from
// home (lines "boss B lv L", "raid B lv L"). PvP (signed in) takes the home screen's PvP button, starts
// with a ticket, fights the opponent once it has loaded, claims the result and leaves to home (lines
// "pvp vs NAME ... points P"). Without a ticket, an open card, a sign-in or an opponent it prints one
// line and is finished.
class HeadlessPlayer {
  public:
    enum class Mode { Single, Arena, Boss, Raid, Pvp };
    // "single", "arena", "boss", "raid" or "pvp"; false for any other text.
    static bool ParseMode(const std::string& text, Mode& mode);

    explicit HeadlessPlayer(std::FILE* out, std::string name = "Commander", Mode mode = Mode::Single)
        : out_(out), name_(std::move(name)), mode_(mode) {}

    // Takes the sign-in road at the intro: the account form with this name and password (the account
    // is created when signing in to it is refused); refused twice, the guest road.
    void SignInAs(std::string name, std::string password) {
        signInName_ = std::move(name);
        password_ = std::move(password);
    }
    bool signInRefused() const { return signInAttempts_ >= 2 && guestAfterRefusal_; }

    // One look and at most one step of play; call after every frame.
    void Step();
    // Battles whose result has been printed.
    int battles() const { return battles_; }
    // Nothing more to play in this mode (no ticket, no open card); the run should end as a quit does.
    bool finished() const { return finished_; }

  private:
    bool Tap(const engine::GameObject* go);
    void Intro();
    bool Popups();
    bool Result();
    void Home();
    void Roster(PanelHero& roster);
    void Castle(PanelCastle& castle);
    void Tree(PanelCastleSkill& tree);
    bool Forge();
    void Inventory(PanelInventory& inventory);
    bool BuySlots();
    bool Shop();
    bool Daily();
    void PrintResult(bool win);
    bool ModePopups();
    void Arena();
    void ChooseBoss();
    // The PvP lobby or main screen when one is shown; false otherwise.
    bool Pvp();
    void Finish(const char* line);
    // The town screen: a visit's next tap (true), or back to the field when none is left.
    bool Town();
    bool TownVisit(PanelTown& town);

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
    bool shopDone_ = false;
    bool dailyDone_ = false;  // once per run: the claim waits a day
    bool dailyAsked_ = false;
    int waitDaily_ = 0;        // frames left for the server's time
    bool townDue_ = false;     // a town visit is owed (after every kTownEvery-th battle)
    std::set<int> townTried_;  // slots whose build list offered nothing this visit
    static constexpr int kTownEvery = 10;
    std::set<int> done_, triedPlace_;  // hero keys handled in this roster visit
    Mode mode_;
    bool finished_ = false;
    bool bossChosen_ = false;  // the boss army stands on the board
    int runs_ = 0;             // arena runs entered
    int battleBoss_ = 0;
    bool pvpStarted_ = false;  // a PvP start of this cycle (its battle not yet fought)
    bool pvpFought_ = false;   // the battle of this start was fought: leave
    std::string pvpOpponent_;
    std::string signInName_, password_;
    int signInAttempts_ = 0;
    bool guestAfterRefusal_ = false;
    int nameAttempts_ = 0;  // refused display names so far
};

}  // namespace legion
