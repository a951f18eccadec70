// HeadlessPlayer: the player's choices, each made through a tap on the shown button.
#include "content/play/HeadlessPlayer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/ui/PanelDailyLayout.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/PanelPvpLayout.h"
#include "content/ui/PanelShopLayout.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/battle/DragManager.h"
#include "game/battle/HeroItem.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ArenaModeRewardManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/PopupBuilding.h"
#include "game/flow/RewardManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/Town.h"
#include "game/flow/TownManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AccountPopup.h"
#include "game/ui/CtrHome.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/LootBoxController.h"
#include "game/ui/NamePopup.h"
#include "game/ui/PanelBoss.h"
#include "game/ui/PanelCastle.h"
#include "game/ui/PanelCastleSkill.h"
#include "game/ui/PanelDailyReward.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelGradePopup.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PanelShop.h"
#include "game/ui/PopupMsg.h"
#include "game/ui/PvpModePanel.h"
#include "game/ui/ShopEffectManager.h"
#include "game/ui/TownSelectPopup.h"
#include "game/ui/UITutorial.h"

namespace legion {

using engine::GameObject;

namespace {

// A null root, a missing path and a missing child all end as null. Shown and Tap accept null too,
// so lookups can be nested without a check at each step.
GameObject* Child(const GameObject* root, const char* path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}
// Null counts as not shown. An inactive parent hides its children as well, since the whole chain
// above the object has to be active.
bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}
// A button that is on screen but greyed out fails this test. Callers read that as "cannot afford",
// "still loading" or "nothing to claim", depending on the screen.
bool Pressable(const engine::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable;
}
GameObject* FirstCardBtn(const GameObject* cards) {
    if (!cards || cards->transform()->childCount() == 0) return nullptr;
    return Child(cards->transform()->GetChild(0)->gameObject(), "Btn");
}
// The cast yields null while the current controller is some other kind. Step tests this before it
// enters the lobby methods, so Home, Pvp, Shop and the others use the result unchecked.
CtrHome* Lobby() {
    return dynamic_cast<CtrHome*>(CtrBase::instance.get());
}
// Without a save manager this is 0, so a comparison with a positive cost simply fails.
int Gold() {
    return SaveManager::instance ? SaveManager::instance->severData.gold : 0;
}

// After a tap the popups and panels settle (slides, reveals) before the next choice.
constexpr int kSettleFrames = 20;

// The player's free items, best first: higher grade, then higher level.
std::vector<ZRItem> FreeItems() {
    // The list holds copies taken at this moment. Callers build it anew on each look, so an item
    // equipped or merged since then no longer appears.
    std::vector<ZRItem> out;
    if (!ItemManager::instance) return out;
    for (const auto& [num, item] : ItemManager::instance->dicItem) {
        if (item.equipedHeroKey < 0) out.push_back(item);
    }
    // Grade outweighs level: grade 3 level 1 sorts before grade 2 level 9. The stable sort keeps
    // ties in dictionary order, so repeated looks agree on the front item, which two-step choices
    // such as select then equip depend on.
    std::stable_sort(out.begin(), out.end(), [](const ZRItem& a, const ZRItem& b) {
        return a.grade != b.grade ? a.grade > b.grade : a.lv > b.lv;
    });
    return out;
}

// A grade below S with four free items (one to rise, three to absorb): its items, best first.
std::vector<ZRItem> MergeGroup() {
    std::vector<ZRItem> free = FreeItems();
    // Runs from A down to C, so the highest grade that can be merged is served first and lower
    // ones wait for a later look.
    for (int g = ToInt(ItemGrade::A); g >= ToInt(ItemGrade::C); --g) {
        std::vector<ZRItem> group;
        // Filtering keeps the order of FreeItems. Within one grade that means level descending:
        // group[0] is the item to raise and the weakest items sit at the end, where Forge starts
        // picking.
        for (const ZRItem& item : free) {
            if (item.grade == g) group.push_back(item);
        }
        // The size test comes first, so group[0] exists when it is read. A group this large also
        // proves that ItemManager::instance is set, since FreeItems returns nothing without it.
        if (group.size() >= 1 + PanelGradePopup::kMaterials &&
            ItemManager::instance->CanGradeUpItem(group[0].itemNum))
            return group;
    }
    return {};
}

// Roster uses this to decide whether to open the equipment panel, and Inventory to decide whether
// to go on equipping. Sharing one test keeps the two from disagreeing about when a hero is
// finished.
bool WantsItems(int heroKey) {
    LegionManager* legion = LegionManager::instance;
    GameObject* hero = legion ? legion->GetHero(heroKey) : nullptr;
    auto* slots = hero ? hero->GetComponent<HeroItem>() : nullptr;
    return slots && !slots->IsFull() && !FreeItems().empty();
}

// Looks the number up without adding an entry. An unknown number gives null, which Shown and Tap
// take as "nothing there".
GameObject* SlotOf(engine::Dictionary<int, engine::Ref<GameObject>>& dic, int num) {
    engine::Ref<GameObject>* slot = dic.Find(num);
    return slot ? slot->get() : nullptr;
}

}  // namespace

// The counter is reset even when the click cannot be made, so a failed tap also waits out the
// settle time before the next look. The result tells callers whether a click was injected; several
// store it straight into a state flag.
bool HeadlessPlayer::Tap(const GameObject* go) {
    idleFrames_ = 0;
    return go && engine::EventSystem::current && engine::EventSystem::current->InjectClickOn(go);
}

// The comparison is exact, so "Arena" is refused. On a refusal `mode` keeps the value the caller
// gave it.
bool HeadlessPlayer::ParseMode(const std::string& text, Mode& mode) {
    const std::pair<const char*, Mode> modes[] = {{"single", Mode::Single},
                                                  {"arena", Mode::Arena},
                                                  {"boss", Mode::Boss},
                                                  {"raid", Mode::Raid},
                                                  {"pvp", Mode::Pvp}};
    for (const auto& [name, m] : modes) {
        if (text == name) {
            mode = m;
            return true;
        }
    }
    return false;
}

// Once finished_ is set, Step returns at its first test, so nothing is tapped or printed after
// this line.
void HeadlessPlayer::Finish(const char* line) {
    std::fprintf(out_, "%s\n", line);
    std::fflush(out_);
    finished_ = true;
}

void HeadlessPlayer::Step() {
    // After a tap, calls 1 to 19 return here and the 20th looks at the screen. A look that taps
    // nothing leaves the counter high, so the following looks come on each frame until something
    // is tapped.
    if (finished_ || ++idleFrames_ < kSettleFrames) return;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return;
    if (scene->name() == kIntroScene) {
        Intro();
        return;
    }
    // This test also covers the later code, which dereferences Lobby() and SaveManager::instance
    // without asking again.
    if (scene->name() != kGameScene || !Lobby() || !SaveManager::instance) return;
    if (SaveManager::instance->isLoading) return;  // the cloud copy is on its way
    // The order matters. Result comes first because it is what ends inBattle_, and popups are
    // served even during a battle. The inBattle_ test stands last and keeps the player off the
    // lobby's buttons while a fight runs. A true from one of the methods means this look is used
    // up, by a tap or by a wait.
    if (Result() || Popups() || ModePopups() || inBattle_) return;
    // Arena runs skip Home altogether, so no roster, forge, shop or town work happens in that
    // mode. PvP does go through Home whenever none of its own screens is showing.
    if (mode_ == Mode::Arena) {
        Arena();
    } else if (mode_ != Mode::Pvp || !Pvp()) {
        Home();
    }
}

// Returning true uses up the look, even when the choice is to wait. Returning false hands over to
// Home, which prepares the army and opens this screen again.
bool HeadlessPlayer::Pvp() {
    CtrHome* lobby = Lobby();
    auto* pvp = dynamic_cast<PvpModePanel*>(lobby->panelBase[kPanelPvp].get());
    if (!pvp) return false;
    // The confirmation is tested before the main screen. If both are showing, the branch below
    // would otherwise tap "ExitBtn" again instead of confirming.
    if (Shown(pvp->pvpExitPanel.get())) {
        Tap(Child(pvp->pvpExitPanel.get(), "Window/ConfirmBtn"));
        return true;
    }
    GameObject* main =
        lobby->panelBase[kPanelPvPMain] ? lobby->panelBase[kPanelPvPMain]->gameObject() : nullptr;
    if (Shown(main)) {
        // The main screen shows both before and after the fight. This flag tells the two apart:
        // set means leave, clear means start the battle.
        if (pvpFought_) {
            Tap(Child(main, "ExitBtn"));
            return true;
        }
        // The opponent is still loading: wait.
        if (!Pressable(dynamic_cast<engine::Button*>(pvp->battleBtn.get()))) return true;
        // The name is read before the battle starts, because PrintResult needs it at the end.
        // Markup is stripped so that the printed line stays plain.
        pvpOpponent_ = pvp->enemyNameInfo ? engine::StripRichText(pvp->enemyNameInfo->text) : std::string();
        battleStart_ = engine::Time::timeAsDouble();
        // Both flags follow the tap. If the click does not land they stay false, and the next look
        // tries the battle button again.
        inBattle_ = Tap(pvp->battleBtn->gameObject());
        pvpFought_ = inBattle_;
        return true;
    }
    if (Shown(pvp->gameObject())) {
        if (Pressable(dynamic_cast<engine::Button*>(pvp->btn.get()))) {
            pvpStarted_ = true;
            // Starting a new cycle: the fought flag drops, and the roster, tree and forge flags
            // are cleared so that Home goes through them again before the next PvP battle.
            pvpFought_ = false;
            rosterDone_ = false;
            treeDone_ = false;
            forgeDone_ = false;
            Tap(pvp->btn->gameObject());
        } else if (SaveManager::instance->severData.arenaScroll <= 0) {
            Finish("pvp: no arena ticket left");
        } else if (pvp->versionText && Shown(pvp->versionText->gameObject())) {
            Finish("pvp: the server's version differs from this app's");
        }
        // A start button that cannot be pressed for neither of the reasons above is treated as
        // still loading: the look ends without a tap.
        return true;
    }
    // Home again after a start that found no opponent (its ticket came back).
    if (pvpStarted_ && !pvpFought_) {
        Finish("pvp: no opponent could be loaded");
        return true;
    }
    // Reached when no PvP screen shows and either nothing was started or the battle was fought.
    // Clearing the flag closes the cycle, so the test above does not mistake the next visit for a
    // failed start.
    pvpStarted_ = false;
    return false;
}

// Three roads, tested in this order: an open account form is filled in and sent, the sign-in
// button opens that form, and the guest button is the fallback. Without a sign-in name the first
// two are skipped.
void HeadlessPlayer::Intro() {
    AccountPopup* form = AccountPopup::instance.get();
    if (!signInName_.empty() && form && Shown(form->gameObject())) {
        // InjectText is given no field, so the tap has to come first to direct the typing.
        // Clearing the text keeps a second attempt from being appended to the first.
        auto type = [this](engine::InputField* field, const std::string& text) {
            if (!field) return;
            Tap(field->gameObject());
            field->SetText("");
            engine::EventSystem::current->InjectText(text);
        };
        type(form->nameField.get(), signInName_);
        type(form->passwordField.get(), password_);
        // The second try creates the account.
        if (form->createToggle && form->createToggle->isOn() != (signInAttempts_ >= 2))
            Tap(form->createToggle->gameObject());
        Tap(form->confirmBtn ? form->confirmBtn->gameObject() : nullptr);
        return;
    }
    GameObject* signIn = GameObject::Find("SignInBtn");
    if (!signInName_.empty() && signInAttempts_ < 2 && Shown(signIn)) {
        // Counted before the form opens, so the form sees 1 on the first try, with the create
        // toggle off, and 2 on the second, with it on. At 2 the test above fails and the guest
        // road is taken.
        ++signInAttempts_;
        Tap(signIn);
        return;
    }
    if (GameObject* guest = GameObject::Find("GuestBtn"); Shown(guest)) {
        // Taking the guest road with a sign-in name set is remembered. signInRefused() also asks
        // for two attempts, so a guest start without a sign-in button on screen is not reported as
        // a refusal.
        guestAfterRefusal_ = !signInName_.empty();
        Tap(guest);
    }
}

// The first start's popups and the level-up panel, topmost first.
bool HeadlessPlayer::Popups() {
    if (NamePopup* name = NamePopup::instance; name && Shown(name->gameObject())) {
        // A name the backend refused (taken by another account): the notice away, a number added.
        if (Shown(name->failPopup.get())) {
            Tap(Child(name->failPopup.get(), "Note/OkBtn"));
            // The number goes into the next text typed: "Commander" is tried first, then
            // "Commander1", then "Commander2". It is added to the original name, so digits do not
            // pile up.
            ++nameAttempts_;
            return true;
        }
        if (name->confirmBtn && !name->confirmBtn->interactable) return true;  // the answer is on its way
        if (name->inputField) {
            Tap(name->inputField->gameObject());
            name->inputField->SetText("");
            engine::EventSystem::current->InjectText(nameAttempts_ ? name_ + std::to_string(nameAttempts_)
                                                                   : name_);
        }
        Tap(name->confirmBtn ? name->confirmBtn->gameObject() : GameObject::Find("ConfirmBtn"));
        return true;
    }
    if (StartModeManager* start = StartModeManager::instance) {
        // Hero and town choices both come down to the first card's "Btn". If the card holder is
        // empty the tap fails and the method returns false, so Step moves on to its next test.
        if (Shown(start->heroSelectPopup.get())) {
            auto* heroes = start->heroSelectPopup->GetComponent<HeroSelectPopup>();
            return heroes && Tap(FirstCardBtn(heroes->townPanel.get()));
        }
        if (Shown(start->townSelectPopup.get())) {
            auto* town = start->townSelectPopup->GetComponent<TownSelectPopup>();
            return town && Tap(FirstCardBtn(town->townPanel.get()));
        }
    }
    if (CastleManager* castles = CastleManager::instance; castles && Shown(castles->levelUpPanel.get())) {
        return Tap(Child(castles->levelUpPanel.get(), "Window/OkBtn"));
    }
    return false;
}

// Handles the win and loss panels of all modes in one place. It returns true as long as one of
// them is showing, which keeps the lobby methods from acting underneath it.
bool HeadlessPlayer::Result() {
    ZRGameManager* flow = ZRGameManager::instance;
    if (!flow) return false;
    for (GameObject* panel :
         {flow->panelPlayerWin.get(), flow->panelPlayerLose.get(), flow->panelPlayerWinArena.get(),
          flow->panelPlayerLoseArena.get(), flow->panelPlayerWinPvp.get(), flow->panelPlayerLosePvp.get()}) {
        if (!Shown(panel)) continue;
        // A result panel can stay up for several looks. PrintResult clears inBattle_, so the
        // battle is printed and counted on the first of them, and later looks just tap.
        if (inBattle_) {
            PrintResult(panel == flow->panelPlayerWin.get() || panel == flow->panelPlayerWinArena.get() ||
                        panel == flow->panelPlayerWinPvp.get());
            // battles_ already includes this battle, so the flag goes up after battles 10, 20, 30
            // and so on. Home acts on it once the field is back.
            if (battles_ % kTownEvery == 0) townDue_ = true;
        }
        // A new PvP tier's popup opens over the win panel: closed first.
        CtrHome* lobby = Lobby();
        auto* pvp = lobby ? dynamic_cast<PvpModePanel*>(lobby->panelBase[kPanelPvp].get()) : nullptr;
        if (pvp && Shown(pvp->rewardRankPanel.get())) {
            Tap(Child(pvp->rewardRankPanel.get(), "Window/OkBtn"));
            return true;
        }
        Tap(Child(panel, "Window/ContinueBtn"));
        return true;
    }
    return false;
}

void HeadlessPlayer::PrintResult(bool win) {
    // Cleared here so that Step lets the lobby methods run again and the same panel is not counted
    // twice.
    inBattle_ = false;
    ++battles_;
    // Measured on the engine's clock, from just before the start button was tapped until the
    // result panel was noticed, so the settle frames count too.
    double seconds = engine::Time::timeAsDouble() - battleStart_;
    std::string rewards;
    if (const RewardManager* r = RewardManager::instance) {
        // Amounts of zero or less are left out. Gold 50, gem 0 and exp 7 give "gold+50 exp+7".
        auto add = [&rewards](const char* kind, int amount) {
            if (amount <= 0) return;
            if (!rewards.empty()) rewards += ' ';
            rewards += kind + std::string("+") + std::to_string(amount);
        };
        add("gold", r->gold);
        add("gem", r->gem);
        add("ruby", r->ruby);
        add("exp", r->exp);
        add("arena", r->arenaPoint);
        add("chest", r->chest);
        add("slot", r->unitSlot);
    }
    // Single mode packs chapter and stage into one zero-based number, 21 stages to a chapter: 0
    // prints as "1-1", 20 as "1-21", 21 as "2-1" and 45 as "3-4". Arena stages get 1 added; boss
    // and raid levels print as stored.
    std::string where;
    if (mode_ == Mode::Pvp) {
        int points = RewardManager::instance ? RewardManager::instance->rankPoint : 0;
        where = "pvp vs " + pvpOpponent_;
        // Rank points lead the list and are printed even at zero. A negative number brings its own
        // sign, so the plus is added from 0 upwards: "points +15", "points +0", "points -12".
        rewards = "points " + std::string(points >= 0 ? "+" : "") + std::to_string(points) +
                  (rewards.empty() ? "" : " " + rewards);
    } else if (mode_ == Mode::Arena) {
        where = "arena run " + std::to_string(runs_) + " stage " + std::to_string(battleStage_ + 1);
    } else if (mode_ != Mode::Single) {
        where = std::string(mode_ == Mode::Boss ? "boss " : "raid ") + std::to_string(battleBoss_) + " lv " +
                std::to_string(battleStage_);
        bossChosen_ = false;  // the follow-up puts the single-mode army back
    } else {
        where =
            "stage " + std::to_string(battleStage_ / 21 + 1) + "-" + std::to_string(battleStage_ % 21 + 1);
    }
    std::fprintf(out_, "battle %d: %s %s in %.1f s, rewards: %s\n", battles_, where.c_str(),
                 win ? "win" : "loss", seconds, rewards.empty() ? "none" : rewards.c_str());
    std::fflush(out_);
}

// On the home screen: slots, then the roster, then start.
void HeadlessPlayer::Home() {
    // Screens that are already open are served first, and the home screen's own buttons come last.
    // A button tapped here opens a screen that a later look finds in one of the branches above.
    // The done flags decide which button is next.
    CtrHome* lobby = Lobby();
    GameObject* home = lobby->panelBase[kPanelHome] ? lobby->panelBase[kPanelHome]->gameObject() : nullptr;
    auto* roster = dynamic_cast<PanelHero*>(lobby->panelBase[kPanelHeroRoster].get());
    auto* inventory = dynamic_cast<PanelInventory*>(lobby->panelBase[kPanelInventory].get());
    // Tested before the roster, because this panel opens over it and the roster beneath would
    // otherwise receive the taps.
    if (inventory && Shown(inventory->gameObject())) {
        Inventory(*inventory);
        return;
    }
    if (Town()) return;
    // Forge returns false when it has nothing left to do, and that is what sets the flag. The shop
    // below works the same way, while Daily sets its own flag.
    if (!forgeDone_) {
        if (Forge()) return;
        forgeDone_ = true;
    }
    if (!shopDone_) {
        if (Shop()) return;
        shopDone_ = true;
    }
    if (!dailyDone_ && Daily()) return;
    if (roster && Shown(roster->gameObject())) {
        Roster(*roster);
        return;
    }
    auto* castle = dynamic_cast<PanelCastle*>(lobby->panelBase[kPanelCastleView].get());
    PanelCastleSkill* tree = castle ? castle->panelCastleSkill.get() : nullptr;
    // The tree is opened from the castle screen, so it is looked for first. The castle's turn
    // comes again once the tree has closed.
    if (tree && Shown(tree->gameObject())) {
        Tree(*tree);
        return;
    }
    if (castle && Shown(castle->gameObject())) {
        Castle(*castle);
        return;
    }
    // ChooseBoss uses the panel without testing it and relies on this check.
    if (auto* bosses = dynamic_cast<PanelBoss*>(lobby->panelBase[kPanelBoss].get());
        bosses && Shown(bosses->gameObject())) {
        ChooseBoss();
        return;
    }
    if (!Shown(home)) return;
    // The camera is still on its way back from the town.
    if (DragManager::instance && !DragManager::isField) return;
    if (townDue_) {
        // Slots given up on during the last visit are tried again, since scrolls may have been
        // gained since.
        townTried_.clear();
        Tap(Child(home, "TownBtn"));
        return;
    }
    // Slots are bought one per look until the gold runs short or the button is off, and only then
    // is the roster opened. Gold therefore goes to slots before levels, and new slots are there
    // when heroes are placed.
    if (!rosterDone_) {
        if (!BuySlots()) Tap(Child(home, "HeroBtn"));
        return;
    }
    if (!treeDone_) {
        Tap(Child(home, "CastleBtn"));
        return;
    }
    // PvP leaves Home here and does not reach the resets below; Pvp clears its own set of flags
    // when it starts.
    if (mode_ == Mode::Pvp) {
        GameObject* button = Child(home, "PvpBtn");
        if (!Pressable(button ? button->GetComponent<engine::Button>() : nullptr)) {
            Finish("pvp: sign in first (--sign-in NAME)");
            return;
        }
        Tap(button);
        return;
    }
    // The card has to be chosen before the start button is used. PrintResult clears the flag after
    // each boss or raid battle, so the choice is made anew.
    if (mode_ != Mode::Single && !bossChosen_) {
        Tap(Child(home, "BossBtn"));
        return;
    }
    // Cleared before the battle so that the next return home spends the new rewards: forge, shop,
    // roster and tree all get another turn.
    rosterDone_ = false;
    treeDone_ = false;
    forgeDone_ = false;
    shopDone_ = false;
    // Noted before the tap, so the printed line names the stage as it stood at the start of the
    // battle. Boss and raid replace it with their own level.
    battleStage_ = SaveManager::instance->severData.curStage;
    if (mode_ != Mode::Single && BossModeManager::instance)
        battleStage_ = BossModeManager::instance->curStage;
    battleStart_ = engine::Time::timeAsDouble();
    inBattle_ = Tap(Child(home, "StartBtn"));
}

// One tap per look: select each hero's card, place it, level it while the gold allows; then close.
void HeadlessPlayer::Roster(PanelHero& roster) {
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    // The first opening's guided steps cover the roster: follow them.
    if (auto* guide = roster.GetComponent<UITutorial>(); guide && guide->IsRunning()) {
        // The guide names the button it wants, and one is tapped per look until it stops running.
        // The normal hero loop waits until then.
        Tap(guide->CurrentButton());
        return;
    }
    // Each look finds the first shown hero not yet done and makes one tap for it. A new hero is
    // typically selected, placed, levelled until the gold runs short, sent to the equipment panel
    // and then marked done.
    for (auto& [key, cardRef] : roster.heroDic) {
        GameObject* card = cardRef.get();
        if (!Shown(card) || done_.count(key)) continue;
        // The insert, level and item buttons belong to the panel, not to a card, so the right hero
        // has to be selected first. Both the index and the visible mark must agree.
        if (roster.curHeroIdx != key || !Shown(Child(card, "Select"))) {
            Tap(card);
            return;
        }
        // If the hero is still not placed on the next look, this test and the two after it all
        // fail, and the hero is marked done without levels or items.
        if (!legion->IsHeroRocated(key) && !triedPlace_.count(key)) {
            triedPlace_.insert(key);  // one try: the slots may be full
            Tap(roster.btnInsert ? roster.btnInsert->gameObject() : nullptr);
            return;
        }
        if (legion->IsHeroRocated(key) && Pressable(roster.lvBtn.get()) &&
            Gold() >= legion->GetLevelUpCost(key)) {
            Tap(roster.lvBtn->gameObject());
            return;
        }
        if (legion->IsHeroRocated(key) && WantsItems(key) && Pressable(roster.itemSlot1.get())) {
            Tap(roster.itemSlot1->gameObject());  // the equipment panel opens over the roster
            // Marked done before the items are equipped. Inventory keeps going until this hero
            // wants nothing more, so there is no need to come back.
            done_.insert(key);
            return;
        }
        done_.insert(key);
    }
    // Both sets belong to one visit. Left filled, they would make the next visit skip these heroes
    // despite new gold, slots or items.
    done_.clear();
    triedPlace_.clear();
    Tap(Child(roster.gameObject(), "BtnClose"));
    rosterDone_ = true;
}

// The castle screen shows the current castle: its skill tree, then back home once the tree is done.
void HeadlessPlayer::Castle(PanelCastle& castle) {
    // Seen twice in a normal visit: first to open the tree, then, after Tree has set treeDone_, to
    // close the castle. A castle without a visible skill button is closed at once.
    if (!treeDone_ && castle.skillBtn && Shown(castle.skillBtn->gameObject())) {
        Tap(castle.skillBtn->gameObject());
        return;
    }
    treeDone_ = true;
    Tap(Child(castle.gameObject(), "BtnClose"));
}

// One tap per look: select the first node that can rise, raise it while the gold allows; then close.
void HeadlessPlayer::Tree(PanelCastleSkill& tree) {
    // Nodes are numbered from 0 across the whole grid, and the lowest one that can still rise is
    // chosen. It stays the choice on later looks until it is full or closed to upgrades.
    for (int n = 0; n < CastleTreePanel::kRows * CastleTreePanel::kColumns; ++n) {
        if (!tree.CanUpgrade(n) || tree.IsFullUpgrade(n)) continue;
        auto slot = tree.treeSlotDic.find(n);
        GameObject* card = slot != tree.treeSlotDic.end() ? slot->second.get() : nullptr;
        // The upgrade button belongs to the panel, so the node must be selected before the button
        // is used.
        if (tree.prevIdx != n || !Shown(Child(card, "Select"))) {
            // If the card is missing or cannot be clicked, the loop ends and the tree is closed,
            // rather than asking for the same node forever.
            if (Tap(card)) return;
            break;
        }
        // A button that cannot be pressed ends the visit. No later node is tried, because a raise
        // costs the same everywhere in the tree.
        if (Pressable(tree.infoBtn.get()) && Tap(tree.infoBtn->gameObject())) return;
        break;
    }
    treeDone_ = true;
    Tap(Child(tree.gameObject(), "BtnClose"));
}

bool HeadlessPlayer::BuySlots() {
    CastleManager* castles = CastleManager::instance;
    if (!castles || !Pressable(castles->gridBtn.get())) return false;
    // True means a click was made. On false, Home goes straight on to the hero button within the
    // same look.
    return Gold() >= castles->GridUpCost() && Tap(castles->gridBtn->gameObject());
}

// The shop, one tap per look: a hero summon of any pool whenever the rubies cover one, the reveal's
// chest tapped open, its result shown and closed. Offers for money are never bought.
bool HeadlessPlayer::Shop() {
    CtrHome* lobby = Lobby();
    auto* shop = dynamic_cast<PanelShop*>(lobby->panelBase[kPanelShop].get());
    ShopEffectManager* fx = ShopEffectManager::instance;
    if (!shop || !SaveManager::instance) return false;
    // While a reveal is running it takes all the taps: the result popup is closed first, then an
    // unopened chest is tapped, then skilBtn if it shows, and failing those the canvas's
    // "SkipBtn".
    if (fx && fx->IsShowing()) {
        if (PanelHeroPopup* popup = fx->popupPanel.get(); popup && Shown(popup->gameObject()))
            return Tap(Child(popup->gameObject(), "Window/BtnClose"));
        if (LootBoxController* chest = fx->curChest.get();
            chest && Shown(chest->gameObject()) && !chest->isOpened)
            return Tap(chest->gameObject());
        if (fx->skilBtn && Shown(fx->skilBtn->gameObject())) return Tap(fx->skilBtn->gameObject());
        return Tap(Child(fx->canvas.get(), "SkipBtn"));
    }
    // Index 4 needs at least five entries. With fewer, summon stays null and an open shop is
    // simply closed.
    ButtonBase* summon = shop->heroBuyBtn.size() > 4 ? shop->heroBuyBtn[4].get() : nullptr;
    if (Shown(shop->gameObject())) {
        if (summon && Shown(summon->gameObject()) && Pressable(summon)) return Tap(summon->gameObject());
        return Tap(Child(shop->gameObject(), "BtnClose"));
    }
    // The shop is entered from home when the rubies cover a summon. Otherwise this returns false
    // and Home marks the shop done.
    GameObject* home = lobby->panelBase[kPanelHome] ? lobby->panelBase[kPanelHome]->gameObject() : nullptr;
    return Shown(home) && SaveManager::instance->severData.ruby >= shop->heroRandomCost &&
           Tap(Child(home, "ShopBtn"));
}

// The daily reward once per run while signed in: open it, claim when the claim is open, else close.
bool HeadlessPlayer::Daily() {
    CtrHome* lobby = Lobby();
    auto* daily = dynamic_cast<PanelDailyReward*>(lobby->panelBase[kPanelDaily].get());
    if (!daily) return false;
    if (Shown(daily->gameObject())) {
        // Set as soon as the panel is seen, so the panel gets a single tap, claim or close, and is
        // not opened again in this run.
        dailyDone_ = true;
        if (daily->claimBtn && Pressable(daily->claimBtn.get())) return Tap(daily->claimBtn->gameObject());
        return Tap(Child(daily->gameObject(), "BtnClose"));
    }
    if (dailyAsked_) {
        // The wait starts at 600 and drops by one per look, so 600 looks return true and hold Home
        // still. The next one gives up for the rest of the run.
        if (waitDaily_-- > 0) return true;  // the server's time is on its way
        dailyDone_ = true;
        return false;
    }
    GameObject* home = lobby->panelBase[kPanelHome] ? lobby->panelBase[kPanelHome]->gameObject() : nullptr;
    GameObject* btn = Child(home, "DailyBtn");
    if (!Shown(home) || !Shown(btn) || !Pressable(btn->GetComponent<ButtonBase>())) {
        dailyDone_ = true;
        return false;
    }
    // The flag follows the tap. If the click fails, Home carries on with its other screens and the
    // daily button is tried again on a later look.
    dailyAsked_ = Tap(btn);
    waitDaily_ = 600;
    return dailyAsked_;
}

// The forge, one tap per look: open it while a merge is possible; select the group's best item, open
// the merge, pick the three weakest, merge; close the item popup that follows; close the forge.
bool HeadlessPlayer::Forge() {
    CtrHome* lobby = Lobby();
    auto* forge = dynamic_cast<PanelForge*>(lobby->panelBase[kPanelForge].get());
    if (!forge || !ItemManager::instance) return false;
    PanelItemPopupIngame* itemPopup = forge->panelItemPopup.get();
    // The popup left by a finished merge is closed before the forge or the merge panel is touched
    // again.
    if (itemPopup && Shown(itemPopup->gameObject()))
        return Tap(Child(itemPopup->gameObject(), "Window/BtnClose"));
    // Worked out anew on each look, so items used up by the last merge are gone and the next
    // possible group comes up by itself.
    std::vector<ZRItem> group = MergeGroup();
    if (!Shown(forge->gameObject())) {
        GameObject* home =
            lobby->panelBase[kPanelHome] ? lobby->panelBase[kPanelHome]->gameObject() : nullptr;
        return !group.empty() && Shown(home) && Tap(Child(home, "ForgeBtn"));
    }
    PanelGradePopup* merge = forge->popup.get();
    if (merge && Shown(merge->gameObject())) {
        const std::vector<int>& picked = merge->curAddedItemList;
        // Merging waits for the full number of materials. With fewer picked, the loop below adds
        // one more per look.
        if (static_cast<int>(picked.size()) == PanelGradePopup::kMaterials &&
            Pressable(merge->gradeBtn.get()))
            return Tap(merge->gradeBtn->gameObject());
        // Walks from the weakest item up, skipping the one being raised and those already picked.
        // With levels 9, 5, 3 and 1 the 9 rises, and the 1, 3 and 5 are picked in that order.
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            if (it->itemNum == merge->curSelectItem ||
                std::find(picked.begin(), picked.end(), it->itemNum) != picked.end())
                continue;
            GameObject* slot = SlotOf(merge->itemDic, it->itemNum);
            if (Shown(slot)) return Tap(slot);
        }
        return Tap(Child(merge->gameObject(), "Window/BtnClose"));
    }
    // With no group left the forge is closed. On the following look it is no longer shown, the
    // method returns false and Home marks the forge done.
    if (group.empty()) return Tap(Child(forge->gameObject(), "BtnClose"));
    // Selecting the best item and opening the merge take separate looks, since the forge's grade
    // button works on the current selection.
    if (forge->curSelectItem != group[0].itemNum) return Tap(SlotOf(forge->itemDic, group[0].itemNum));
    return Pressable(forge->gradeBtn.get()) && Tap(forge->gradeBtn->gameObject());
}

// The equipment panel: the best free item, tapped twice, while the hero has an open empty slot.
void HeadlessPlayer::Inventory(PanelInventory& inventory) {
    std::vector<ZRItem> free = FreeItems();
    // WantsItems is true only when a free item exists, so front() is valid here.
    if (WantsItems(inventory.curSelectHero)) {
        GameObject* slot = SlotOf(inventory.itemDic, free.front().itemNum);
        if (Shown(slot)) {
            // Once equipped, the item leaves the free list, and the next best becomes the front
            // item on the following look.
            Tap(slot);  // the first tap selects, the second equips
            return;
        }
    }
    Tap(Child(inventory.gameObject(), "BtnClose"));
}

// The arena's popups: the item offer (first card), the end reward (its item, the item's popup closed,
// then OK), the entry (confirm while a ticket is left).
bool HeadlessPlayer::ModePopups() {
    ArenaModeManager* arena = ArenaModeManager::instance;
    if (arena && arena->itemSelectPopup && Shown(arena->itemSelectPopup->gameObject()))
        return Tap(FirstCardBtn(arena->itemSelectPopup->itemPanel.get()));
    ArenaModeRewardManager* reward = ArenaModeRewardManager::instance;
    // The item's popup is closed before the reward popup behind it is considered.
    if (reward && reward->panelItemPopup && Shown(reward->panelItemPopup->gameObject()))
        return Tap(Child(reward->panelItemPopup->gameObject(), "Window/BtnClose"));
    if (reward && Shown(reward->rewardPopup.get())) {
        // The item is taken first. When its button can no longer be pressed, the popup is
        // confirmed with OK.
        if (Pressable(reward->itemBtn.get())) return Tap(reward->itemBtn->gameObject());
        return Tap(Child(reward->rewardPopup.get(), "Window/OkBtn"));
    }
    if (GameObject* entry = GameObject::Find("PopupArenaMode"); Shown(entry)) {
        auto* popup = entry->GetComponent<PopupMsg>();
        if (popup && Pressable(popup->btn.get())) {
            // Counted when the entry is confirmed, so the first run prints as "arena run 1".
            ++runs_;
            return Tap(popup->btn->gameObject());
        }
        return Tap(Child(entry, "Window/CloseBtn"));
    }
    return false;
}

// In arena mode: start from the arena screen; from home, enter while a ticket is left.
void HeadlessPlayer::Arena() {
    CtrHome* lobby = Lobby();
    GameObject* screen =
        lobby->panelBase[kPanelArenaMain] ? lobby->panelBase[kPanelArenaMain]->gameObject() : nullptr;
    if (Shown(screen) && ArenaModeManager::instance) {
        // Kept as the manager's own number; PrintResult adds 1, so a stored 0 prints as "stage 1".
        battleStage_ = ArenaModeManager::instance->curStage;
        battleStart_ = engine::Time::timeAsDouble();
        inBattle_ = Tap(Child(screen, "StartBtn"));
        return;
    }
    GameObject* home = lobby->panelBase[kPanelHome] ? lobby->panelBase[kPanelHome]->gameObject() : nullptr;
    if (!Shown(home)) return;
    // Tickets are checked from home alone, so a run already entered is played on even when its
    // ticket was the last.
    if (SaveManager::instance->severData.arenaScroll <= 0) {
        Finish("arena: no ticket left");
        return;
    }
    Tap(Child(home, "ArenaBtn"));
}

// The boss panel: the mode's tab, then its first open card.
void HeadlessPlayer::ChooseBoss() {
    auto* panel = dynamic_cast<PanelBoss*>(Lobby()->panelBase[kPanelBoss].get());
    bool raid = mode_ == Mode::Raid;
    // Changing the tab takes a look of its own, and the cards are read after the change has
    // settled.
    if (panel->curSelect != (raid ? BossPanelSelect::Raid : BossPanelSelect::Boss)) {
        Tap(Child(panel->gameObject(), raid ? "Tabs/TabRaid" : "Tabs/TabBoss"));
        return;
    }
    GameObject* cards = raid ? panel->raidPanelTran.get() : panel->bossPanelTran.get();
    for (int i = 0; cards && i < cards->transform()->childCount(); ++i) {
        GameObject* card = cards->transform()->GetChild(i)->gameObject();
        if (!Pressable(card->GetComponent<engine::Button>())) continue;
        // The card's position is what the result line prints as the boss number, so the first card
        // is boss 0.
        battleBoss_ = i;
        // If the click lands, Home goes on to the start button once the panel has gone; if not,
        // the cards are looked at again.
        bossChosen_ = Tap(card);
        return;
    }
    Finish(raid ? "raid: no open card" : "boss: no open card");
}

// The town screen: the building popup and what a claim opens first, then the visit, then home.
bool HeadlessPlayer::Town() {
    CtrHome* lobby = Lobby();
    auto* town = dynamic_cast<PanelTown*>(lobby->panelBase[kPanelTown].get());
    if (!town || !Shown(town->gameObject())) return false;
    // TownVisit returning false means no tap is left, which ends the visit. Without a visit due,
    // the screen is simply left by "HomeBtn".
    if (townDue_ && TownVisit(*town)) return true;
    townDue_ = false;
    return Tap(Child(town->gameObject(), "HomeBtn"));
}

bool HeadlessPlayer::TownVisit(PanelTown& town) {
    // The legion:: prefix is needed, because inside this class plain Town names the method above
    // and hides the type.
    legion::Town* shown = PanelTown::ShownTown();
    if (!shown) return false;
    // A claim's hero or item, then the building popup: claim while it can, else close.
    for (GameObject* popup : {GameObject::Find("PanelHeroPopup"), GameObject::Find("PanelItemPopupIngame")}) {
        if (Shown(popup)) return Tap(Child(popup, "Window/BtnClose"));
    }
    if (GameObject* building = GameObject::Find("PopupBuilding")) {
        auto* popup = building->GetComponent<PopupBuilding>();
        if (popup && Pressable(popup->rewardBtn.get())) return Tap(popup->rewardBtn->gameObject());
        return Tap(Child(building, "Window/BtnClose"));
    }
    // The build list: the first kind the scrolls cover, else close it.
    if (Shown(town.townPopup.get())) {
        for (int i = 0; town.buildPopPanel && i < town.buildPopPanel->transform()->childCount(); ++i) {
            GameObject* entry = town.buildPopPanel->transform()->GetChild(i)->gameObject();
            auto* build =
                Child(entry, "BuildBtn") ? Child(entry, "BuildBtn")->GetComponent<engine::Button>() : nullptr;
            if (Pressable(build)) return Tap(build->gameObject());
        }
        // Remembers the slot whose list offered nothing. The search for a free slot below would
        // otherwise open the same list again and again.
        townTried_.insert(town.curSelectIdx);
        return Tap(Child(town.townPopup.get(), "Window/BtnClose"));
    }
    GameObject* cards = town.townGridPanel.get();
    int count = cards ? cards->transform()->childCount() : 0;
    // A waiting reward: select its building, then open its popup.
    for (int slot = 0; slot < count; ++slot) {
        TownBuilding* b = shown->BuildingAt(slot);
        if (!b || !b->activeReward || !b->rewardPanel) continue;
        // The reward button acts on the selected building, so one look selects the slot and a
        // later one taps the button.
        if (town.curSelectIdx != slot) return Tap(cards->transform()->GetChild(slot)->gameObject());
        return Tap(town.rewardBtn ? town.rewardBtn->gameObject() : nullptr);
    }
    // A free slot while the scrolls cover a building.
    int scrolls = SaveManager::instance->severData.remainScroll;
    for (int slot = 0; slot < count; ++slot) {
        // Skips slots that are built on, given up on during this visit, or priced above the
        // scrolls in hand for kind 0. Tapping a slot brings up the build list, which is handled
        // above on a later look.
        if (shown->BuildingAt(slot) || townTried_.count(slot) || scrolls < shown->BuildCost(0, slot))
            continue;
        return Tap(cards->transform()->GetChild(slot)->gameObject());
    }
    // Nothing to claim and nowhere to build: Town clears the due flag and taps its way home.
    return false;
}

}  // namespace legion
