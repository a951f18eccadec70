// Arena runs on the shipped game scene: the start through the entry popup, the opening picks, the offer
// schedule and its draws, the points, a run played to its end and the end-of-run reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/ItemManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ArenaModeRewardManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/MissionManager.h"
#include "game/ui/ItemSelectPopup.h"
#include "game/ui/PanelResult.h"
#include "game/ui/PanelSynergy.h"
#include "game/ui/UITooltipSlot.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

namespace {

using namespace legion;
using engine::GameObject;

// Drives arena mode in the booted game scene, partly by tapping its buttons and partly by calling
// its managers, and checks labels, popups, rosters and the saved record. SetUp caches the managers
// and popups the tests share. A run goes in a fixed order: Enter spends a ticket and opens the
// castle choice, OpeningPicks works through the first popups, then each cleared stage raises
// offers that TakeOffers consumes. The reward tests skip the run and call RunLost, then
// ArenaRewardOpen with a number of cleared stages. Some expectations hold only for the random seed
// in use, so extra draws can change them.
class ArenaRunTest : public playtest::PlayFixture {
  protected:
    // A fatal assertion in a helper only returns from that helper, hence the wrappers around Boot
    // and FirstStart. A fatal failure here makes gtest skip the test body, so the tests use the
    // cached pointers without checking them again.
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        arena = ArenaModeManager::instance;
        ASSERT_TRUE(arena && arena->heroSelectPopup && arena->itemSelectPopup && arena->townSelectPopup);
        heroes = arena->heroSelectPopup;
        items = arena->itemSelectPopup;
        end = ArenaModeRewardManager::instance;
        ASSERT_NE(end, nullptr);
    }

    GameObject* ArenaScreen() const { return Home()->panelBase[kPanelArenaMain]->gameObject(); }
    PopupMsg* Entry() const {
        return Child(GameObject::Find("LobbyCanvas"), "Popups/PopupArenaMode")->GetComponent<PopupMsg>();
    }
    // From the home screen: the Arena button, the entry popup's confirm.
    void Enter() {
        // The three steps depend on each other: the home button has to open the popup before its
        // confirm can be tapped. Tests that need an exact ticket count set arenaScroll before
        // calling this.
        ASSERT_TRUE(Tap(Child(HomePanel(), "ArenaBtn")));
        ASSERT_TRUE(Entry()->gameObject()->activeSelf());
        ASSERT_TRUE(Tap(Entry()->btn->gameObject()));
    }
    // The castle choice, the opening hero picks and the item pick, first card each time.
    void OpeningPicks() {
        auto* town = arena->townSelectPopup.get();
        ASSERT_TRUE(town->gameObject()->activeSelf());
        ASSERT_TRUE(Tap(FirstCardBtn(town->townPanel.get())));
        // The hero popup must still be open at the start of each pick, so a series that closes
        // early fails with the number of the pick it reached.
        for (int pick = 0; pick < heroes->firstUnitMax; ++pick) {
            ASSERT_TRUE(heroes->gameObject()->activeSelf()) << pick;
            ASSERT_TRUE(Tap(FirstCardBtn(heroes->townPanel.get()))) << pick;
        }
        ASSERT_TRUE(items->gameObject()->activeSelf());
        ASSERT_TRUE(Tap(FirstCardBtn(items->itemPanel.get())));
        // One item pick ends the opening; a popup still open here would be taken for an offer by
        // the next TakeOffers.
        EXPECT_FALSE(items->gameObject()->activeSelf());
    }
    // Picks whatever offer shows, heroes first; returns "hero", "item", "hero+item" or "none".
    std::string TakeOffers() {
        // A missing card comes back as an error text, which matches no entry of the expected
        // schedule and so fails the caller's comparison.
        std::string taken = "none";
        if (heroes->gameObject()->activeSelf()) {
            taken = "hero";
            if (!Tap(FirstCardBtn(heroes->townPanel.get()))) return "hero card missing";
        }
        // Looked at only after the hero card was tapped, so an item offer that opens as a result
        // of the hero pick is still seen and reported as "hero+item".
        if (items->gameObject()->activeSelf()) {
            taken = taken == "hero" ? "hero+item" : "item";
            if (!Tap(FirstCardBtn(items->itemPanel.get()))) return "item card missing";
        }
        return taken;
    }
    std::string Label(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
    LegionManager* Legion() const { return LegionManager::instance; }

    ArenaModeManager* arena = nullptr;
    HeroSelectPopup* heroes = nullptr;
    ItemSelectPopup* items = nullptr;
    ArenaModeRewardManager* end = nullptr;
};

TEST_F(ArenaRunTest, ARunStartsFromNothingEvenAfterARunThatLeftHeroes) {
    // Two tickets for two starts: Enter spends one and the direct InitStage below spends the
    // other, which leaves the 0 checked afterwards.
    SaveManager::instance->severData.arenaScroll = 2;
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpeningPicks());
    ASSERT_GT(Legion()->dicHeroTreeObjectArena.Count(), 0u);
    // Values a fresh run never starts with are planted here in the points, the stage and the
    // castle tree, so the checks after the second start can tell a reset from a field that was
    // never touched.
    arena->curArenePoint = 3;
    arena->curStage = 4;
    SaveManager::instance->castleSkillTreeArena[0] = 2;
    // The references outlive the roster's own entries. They turn false once their objects are
    // destroyed, which shows that the heroes are gone and not merely dropped from the dictionary.
    std::vector<engine::Ref<GameObject>> old;
    for (auto& [key, hero] : Legion()->dicHeroTreeObjectArena) old.push_back(hero);

    // The second run, from the same ticket popup (the first run is abandoned here).
    arena->InitStage();
    Run(2);
    EXPECT_EQ(Record().arenaScroll, 0);
    EXPECT_EQ(arena->curArenePoint, 10);
    EXPECT_EQ(Label(arena->arenaPointText), "10");
    EXPECT_EQ(arena->curStage, 0);
    // The start writes "Stage1" without a space, while a cleared stage writes "Stage 2" with one.
    // The tests compare the exact text of both forms.
    EXPECT_EQ(Label(arena->arenaStageText), "Stage1");
    EXPECT_EQ(Legion()->dicHeroTreeObjectArena.Count(), 0u);
    EXPECT_EQ(Legion()->unitDBKeyHeroInfoArena.Count(), 0u);
    EXPECT_EQ(Legion()->curHeroNumArena, 0);
    for (auto& hero : old) EXPECT_FALSE(hero) << "the last run's heroes are destroyed";
    EXPECT_EQ(SaveManager::instance->unitRocatelistArena.Count(), 0u);
    EXPECT_EQ(ItemManager::instance->dicItemArena.Count(), 0u);
    EXPECT_TRUE(items->nonEquipList.empty());
    // Comparing whole vectors checks the size of 18 as well as the zeros.
    EXPECT_EQ(SaveManager::instance->castleSkillTreeArena, std::vector<int>(18, 0));
    EXPECT_TRUE(ArenaScreen()->activeSelf());
    EXPECT_TRUE(arena->townSelectPopup->gameObject()->activeSelf());

    // No ticket: the entry's confirm is off, and the run's start does nothing.
    arena->townSelectPopup->Close();
    // The 3 is a marker: a start that went ahead would set the stage back to 0, so finding 3
    // afterwards shows that InitStage did nothing without a ticket.
    arena->curStage = 3;
    arena->InitStage();
    EXPECT_EQ(Record().arenaScroll, 0);
    EXPECT_EQ(arena->curStage, 3);
    Entry()->OpenArenaMode();
    EXPECT_FALSE(Entry()->btn->interactable);
}

// The arena screen's synergy list counts the run's heroes, not the player's own board, and follows a
// hero picked while it is open.
TEST_F(ArenaRunTest, TheArenaScreensSynergyListCountsTheRunsHeroes) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpeningPicks());
    EXPECT_FALSE(ZRGameManager::instance->homeSynergyPanel->activeSelf()) << "the home list is hidden";
    ASSERT_TRUE(Tap(Child(ArenaScreen(), "SynergyHome/SynergyBtn")));
    auto* list = Child(ArenaScreen(), "SynergyHome/PanelSynergy")->GetComponent<PanelSynergy>();
    ASSERT_TRUE(list->gameObject()->activeInHierarchy());
    // By tribe with a row: the distinct kinds of the run's heroes; and the counts the shown rows read.
    auto expected = [this, list] {
        // A set per tribe counts kinds, not heroes: two heroes with the same unitKey add one to
        // each of their tribes.
        std::map<TRIBE, std::set<std::string>> kinds;
        for (auto& [key, hero] : Legion()->dicHeroTreeObjectArena) {
            const std::string& kind = hero->GetComponent<HeroInfo>()->unitKey;
            // The tribes are read from the kind's entry in unitDB, found by the hero's unitKey,
            // and not from the hero in the run.
            auto* abil = Legion()->unitDB.Find(kind)->get()->GetComponent<HeroAbillity>();
            for (TRIBE t : {abil->trube, abil->trube1, abil->trube2})
                if (t != TRIBE::None && t != TRIBE::Enemy) kinds[t].insert(kind);
        }
        std::map<TRIBE, std::string> counts;
        for (engine::Transform* t : list->synergyPanelOut->transform()->children()) {
            TRIBE tribe = t->gameObject()->GetComponent<UITooltipSlot>()->tribe;
            // Looked up with count so that a tribe without heroes gets no entry. Its row has to be
            // hidden in the list, because shown() skips inactive rows and the two maps must be
            // equal.
            if (kinds.count(tribe)) counts[tribe] = std::to_string(kinds[tribe].size());
        }
        return counts;
    };
    auto shown = [list] {
        std::map<TRIBE, std::string> counts;
        for (engine::Transform* t : list->synergyPanelOut->transform()->children()) {
            if (!t->gameObject()->activeSelf()) continue;
            counts[t->gameObject()->GetComponent<UITooltipSlot>()->tribe] =
                Child(t->gameObject(), "CountFrame/Count")->GetComponent<engine::Text>()->text;
        }
        return counts;
    };
    std::map<TRIBE, std::string> before = expected();
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(shown(), before);
    // A later offer's pick, the list still open.
    size_t roster = Legion()->dicHeroTreeObjectArena.Count();
    heroes->OpenSelect(1);
    ASSERT_TRUE(Tap(FirstCardBtn(heroes->townPanel.get())));
    // A pick that only graded up an owned hero would leave the counts as they were, and the
    // comparison below would pass even if the list never refreshed. This and the next check make
    // sure the pick really changed the expected counts.
    ASSERT_GT(Legion()->dicHeroTreeObjectArena.Count(), roster) << "the seed's pick is a new kind";
    ASSERT_NE(expected(), before);
    EXPECT_EQ(shown(), expected());
    ASSERT_TRUE(Tap(Child(list->gameObject(), "BtnClose")));
    EXPECT_FALSE(list->gameObject()->activeSelf());
}

TEST_F(ArenaRunTest, TheOffersFollowTheScheduleOfTheClearedStages) {
    SaveManager::instance->severData.arenaScroll = 1;
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpeningPicks());
    // Entry n is what the nth clear offers. Items come on every third clear; heroes come on the
    // odd clears and on the sixth, so the twelfth brings an item alone.
    const char* const expected[] = {"hero", "none", "hero+item", "none", "hero", "hero+item",
                                    "hero", "none", "hero+item", "none", "hero", "item"};
    // The loss comes first, while the stage is still 0 and the points are the starting 10, so a
    // change it made would show at once.
    arena->AfterStageClear(false);
    EXPECT_EQ(arena->curStage, 0) << "a loss's continue changes nothing";
    EXPECT_EQ(arena->curArenePoint, 10);
    int s = 0;
    for (const char* offer : expected) {
        ++s;
        int points = arena->curArenePoint;
        arena->AfterStageClear(true);
        EXPECT_EQ(arena->curStage, s);
        // The pay is the stage number before the clear plus 8. Here s - 1 is that number: the
        // first clear pays 0 + 8 and takes 10 to 18, the second pays 1 + 8 and takes 18 to 27.
        EXPECT_EQ(arena->curArenePoint, points + (s - 1) + 8) << "clear " << s;
        EXPECT_EQ(Label(arena->arenaStageText), "Stage " + std::to_string(s + 1));
        // Taking the offer also closes it, so what shows after the next clear belongs to that
        // clear alone.
        EXPECT_EQ(TakeOffers(), offer) << "clear " << s;
        Run(2);
    }
}

TEST_F(ArenaRunTest, ClearingStageFourPaysTwelvePointsAndShowsStageSix) {
    SaveManager::instance->severData.arenaScroll = 1;
    ASSERT_NO_FATAL_FAILURE(Enter());
    // The stage is set directly, without playing the first four. The clear pays 4 + 8 = 12, so 1
    // point becomes 13; curStage goes to 5 and the label shows one more, 6.
    arena->curStage = 4;
    arena->curArenePoint = 1;
    arena->AfterStageClear(true);
    EXPECT_EQ(arena->curArenePoint, 13);
    EXPECT_EQ(Label(arena->arenaStageText), "Stage 6");
    EXPECT_EQ(Label(arena->arenaPointText), "13");
}

// The tier roll: curStage + 1 trials at most, stopping at tier 3; both popups roll the same way.
TEST_F(ArenaRunTest, TheTierRollMakesStagePlusOneTrialsAtMostAndStopsAtThree) {
    const struct {
        int stage;
        float chance;
        // Stage 5 allows six trials. With chance 0 they are made in full and the tier stays 0;
        // with chance 1 the third success reaches tier 3 and ends the roll after three draws.
        int tier, draws;
    } cases[] = {{0, 1.0f, 1, 1}, {0, 0.0f, 0, 1}, {5, 0.0f, 0, 6}, {5, 1.0f, 3, 3}, {9, 1.0f, 3, 3}};
    for (const auto& c : cases) {
        for (bool itemPopup : {false, true}) {
            SCOPED_TRACE(std::to_string(c.stage) + (itemPopup ? " item" : " hero"));
            engine::Random::InitState(77);
            int tier;
            if (itemPopup) {
                items->curStage = c.stage;
                items->lvUpFactor = c.chance;
                tier = items->RollTier();
            } else {
                heroes->curStage = c.stage;
                heroes->lvUpFactor = c.chance;
                tier = heroes->RollTier();
            }
            EXPECT_EQ(tier, c.tier);
            // The number of draws is measured through the generator. The value that follows the
            // roll must equal the value that follows the same seed and c.draws plain draws, so one
            // trial more or less shows up as a different number.
            float next = engine::Random::value();
            engine::Random::InitState(77);
            for (int i = 0; i < c.draws; ++i) engine::Random::Range(0.0f, 1.0f);
            EXPECT_EQ(next, engine::Random::value()) << "the roll made " << c.draws << " trials";
        }
    }
}

TEST_F(ArenaRunTest, DrawsOfferWhatThePoolsHoldAndAFullRosterOnlyGradesUp) {
    SaveManager::instance->severData.arenaScroll = 1;
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpeningPicks());
    LegionManager* legion = Legion();
    // A copy, because the shared pools are overwritten below and put back before the roster is
    // filled.
    auto pools = legion->heroRandomGrade;
    std::vector<std::string> kinds;
    for (const auto& pool : pools)
        for (const std::string& k : pool)
            if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    // Pools may share kinds, so the list holds each kind once. At least ten are needed to fill the
    // roster further down.
    ASSERT_GE(kinds.size(), 10u);

    // Every tier holds two kinds: two cards, without a search for a third.
    for (auto& pool : legion->heroRandomGrade) pool = {kinds[0], kinds[1]};
    heroes->OpenSelect(3);
    EXPECT_EQ(heroes->offer.size(), 2u);
    EXPECT_EQ(heroes->townPanel->transform()->childCount(), 2);

    // An empty pool: no card; the series ends as its pick would, with the owed item offer.
    for (auto& pool : legion->heroRandomGrade) pool.clear();
    // Marks an item offer as owed, so the test can see that a hero series without cards still
    // hands over to the item popup instead of stalling the run.
    arena->isItemSelect = true;
    heroes->OpenSelect(3);
    Run(1);
    EXPECT_TRUE(heroes->offer.empty());
    EXPECT_FALSE(heroes->gameObject()->activeSelf());
    EXPECT_TRUE(items->gameObject()->activeSelf());
    items->ClosePanel();
    legion->heroRandomGrade = pools;

    // Ten arena heroes: every offer shows three of them; a pick grades its hero up and places nothing.
    for (const std::string& k : kinds) {
        if (legion->dicHeroTreeObjectArena.Count() >= 10) break;
        // GetArenaKey is negative for a kind the run doesn't own. Only such kinds are added, as
        // the roster has to reach ten different heroes.
        if (legion->GetArenaKey(k) < 0) legion->AddUnitArenaMode(k);
    }
    ASSERT_EQ(legion->dicHeroTreeObjectArena.Count(), 10u);
    // Counted after the roster was filled, so the comparison in the loop covers the picks alone.
    size_t placed = legion->CurRocateHeroPlayer().Count();
    for (int round = 0; round < 3; ++round) {
        heroes->OpenSelect(3);
        ASSERT_EQ(heroes->offer.size(), 3u) << round;
        for (const std::string& k : heroes->offer) EXPECT_GE(legion->GetArenaKey(k), 0) << k;
        GameObject* card = heroes->townPanel->transform()->GetChild(0)->gameObject();
        EXPECT_TRUE(Child(card, "Owned")->activeSelf());
        // The first card and offer[0] must stand for the same hero. Key and grade are read before
        // the tap, so the check afterwards finds that same hero exactly one grade higher.
        int key = legion->GetArenaKey(heroes->offer[0]);
        int grade = legion->unitDBKeyHeroInfoArena.Find(key)->get()->GetComponent<HeroInfo>()->heroEnhGrade;
        ASSERT_TRUE(Tap(Child(card, "Btn")));
        EXPECT_EQ(legion->unitDBKeyHeroInfoArena.Find(key)->get()->GetComponent<HeroInfo>()->heroEnhGrade,
                  grade + 1);
        EXPECT_EQ(legion->dicHeroTreeObjectArena.Count(), 10u);
        EXPECT_EQ(legion->CurRocateHeroPlayer().Count(), placed);
    }
}

TEST_F(ArenaRunTest, ItemOffersMayRepeatAKindAndATierWithoutRowsClosesTheOffer) {
    SaveManager::instance->severData.arenaScroll = 1;
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpeningPicks());
    ASSERT_EQ(items->nonEquipList.size(), 1u);
    EXPECT_EQ(items->nonEquipPanel->transform()->childCount(), 1) << "the picked item shows on the strip";
    items->Open(2);
    EXPECT_EQ(items->offer.size(), 3u);
    // The baseline includes the item from the opening pick, which is also why the strip goes from
    // one child to two.
    int before = static_cast<int>(ItemManager::instance->dicItemArena.Count());
    ASSERT_TRUE(Tap(FirstCardBtn(items->itemPanel.get())));
    EXPECT_EQ(static_cast<int>(ItemManager::instance->dicItemArena.Count()), before + 1);
    EXPECT_EQ(items->nonEquipPanel->transform()->childCount(), 2);
    // A stale card of the picked offer adds nothing.
    items->SelectItem(ZRItem{}, true);
    // The offer was already used up by the tap, so a late call to SelectItem must leave the count
    // where that pick put it.
    EXPECT_EQ(static_cast<int>(ItemManager::instance->dicItemArena.Count()), before + 1);

    // A sheet without rows for the rolled tier: no offer, and the popup closes at once.
    ItemManager* im = ItemManager::instance;
    // Keeps the item rows while the sheet is emptied; they are put back at the end of the test.
    std::vector<ZRItemDB> saved = im->itemDB;
    im->itemDB.clear();
    items->Open(2);
    EXPECT_TRUE(items->offer.empty());
    EXPECT_FALSE(items->gameObject()->activeSelf());
    im->itemDB = saved;
}

TEST_F(ArenaRunTest, TheEndRewardFollowsTheClearedStagesAndPaysOnce) {
    const struct {
        // Clears 4 and 5 lie on either side of the first badge. Clears 17 and 18 share badge 3 yet
        // pay 4 and 5 gems, so the gems don't follow from the badge alone. At 40 badge and gems
        // stay at 3 and 5, while the rubies still grow by ten a clear, to 400.
        int cleared, badge, gems, rubies;
    } cases[] = {{0, 0, 0, 0},    {4, 0, 1, 40},   {5, 1, 1, 50},  {14, 2, 4, 140},
                 {17, 3, 4, 170}, {18, 3, 5, 180}, {40, 3, 5, 400}};
    // The experience is granted through the castle's level-ups, which pay rubies of their own.
    auto& rec = SaveManager::instance->severData;
    int exp = rec.userExp, lv = rec.userLv;
    end->RunLost();
    end->ArenaRewardOpen(0);
    // The exact sum is required only when the level stayed the same, since a level-up may change
    // what userExp holds.
    EXPECT_TRUE(rec.userLv > lv || rec.userExp == exp + end->exp);
    // From here on no experience is granted, so the ruby differences below come from the arena
    // reward only.
    end->exp = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cleared);
        int gems = rec.gem, rubies = rec.ruby, gold = rec.gold;
        // RunLost has to precede each open that should pay. The second open further down comes
        // without it and grants nothing.
        end->RunLost();
        end->ArenaRewardOpen(c.cleared);
        Run(60 * 5);  // the icons appear one by one
        EXPECT_EQ(end->badge, c.badge);
        EXPECT_EQ(rec.gem - gems, c.gems);
        EXPECT_EQ(rec.ruby - rubies, c.rubies);
        EXPECT_EQ(rec.gold - gold, end->gold);
        EXPECT_EQ(end->textTitle->text, "Cleared Arena Stage : " + std::to_string(c.cleared));
        EXPECT_EQ(end->arenaBadgeText->text, std::to_string(c.cleared));
        EXPECT_EQ(end->arenaBadge->sprite,
                  ZRGameManager::instance->arenaSprite[static_cast<size_t>(c.badge)]);
        int icons = 0;
        bool gemIcon = false, rubyIcon = false;
        for (engine::Transform* icon : end->slotList->transform()->children()) {
            // Hidden slots don't count as icons; only the active children belong to the reward on
            // show.
            if (!icon->gameObject()->activeSelf()) continue;
            ++icons;
            auto sprite = icon->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite;
            gemIcon = gemIcon || sprite == end->gemSprite;
            rubyIcon = rubyIcon || sprite == end->rubySprite;
        }
        EXPECT_EQ(gemIcon, c.gems > 0);
        EXPECT_EQ(rubyIcon, c.rubies > 0);
        // The comparisons add 1 or 0 each: no cleared stage gives 2 icons, four cleared stages
        // give 2 + 1 + 1 = 4.
        EXPECT_EQ(icons, 2 + (c.gems > 0) + (c.rubies > 0)) << "gold and scroll always";
        // A second open grants nothing.
        gems = rec.gem;
        end->ArenaRewardOpen(c.cleared);
        EXPECT_EQ(rec.gem, gems);
        end->ClosePopup();
    }
}

TEST_F(ArenaRunTest, TheBadgesItemGrowsWithTheBadgeAndComesOnce) {
    ItemManager* im = ItemManager::instance;
    end->exp = 0;  // no level-up panel over the reward
    std::vector<int> grades;
    for (int badge = 0; badge <= 3; ++badge) {
        SCOPED_TRACE(badge);
        // Each badge starts from the same seed, so the difference between the grades comes from
        // the badge and not from the random sequence.
        engine::Random::InitState(5);
        size_t before = im->dicItem.Count();
        end->RunLost();
        // arenaFactor is the number of cleared stages per badge, so this product lands exactly on
        // the wanted badge, as the next check confirms.
        end->ArenaRewardOpen(badge * end->arenaFactor);
        ASSERT_EQ(end->badge, badge);
        // The button is live even with badge 0; pressing it then gives no item but still uses up
        // the press.
        EXPECT_TRUE(end->itemBtn->interactable);
        ASSERT_TRUE(Tap(end->itemBtn->gameObject()));
        EXPECT_FALSE(end->itemBtn->interactable);
        EXPECT_EQ(im->dicItem.Count(), before + (badge > 0 ? 1u : 0u));
        if (badge > 0) {
            int newest = -1;
            // The item just won is taken to be the one with the highest number in the dictionary.
            for (auto& [num, item] : im->dicItem) newest = std::max(newest, num);
            grades.push_back(im->dicItem.Find(newest)->grade);
        }
        GameObject* shown = end->panelItemPopup->gameObject();
        EXPECT_EQ(shown->activeSelf(), badge > 0) << "the item won is shown";
        if (badge > 0) {
            // Closed here so that the next round's check sees a panel opened by its own item and
            // not one left over from this round.
            ASSERT_TRUE(Tap(Child(shown, "Window/BtnClose")));
        }
        // Called directly because the button is already off: the method itself has to refuse a
        // second item.
        end->GetItem();  // a second press
        EXPECT_EQ(im->dicItem.Count(), before + (badge > 0 ? 1u : 0u));
        end->ClosePopup();
    }
    // Badge 0 adds no grade, so index 0 belongs to badge 1 and index 2 to badge 3.
    ASSERT_EQ(grades.size(), 3u);
    EXPECT_EQ(grades[0], static_cast<int>(ItemGrade::C)) << "the seed's plain roll";
    EXPECT_EQ(grades[1], static_cast<int>(ItemGrade::B));
    EXPECT_EQ(grades[2], static_cast<int>(ItemGrade::A));
}

// One run as a player plays it: home button, ticket, castle, picks, battles until the first loss, the
// lose panel's button, the reward and its item; the record keeps what the run paid.
TEST_F(ArenaRunTest, ARunFromTheHomeButtonToTheRewardsItem) {
    // A reference to the live record, so later reads see what the run paid; the ruby, gem and item
    // counts below are copies taken before the run starts.
    auto& rec = SaveManager::instance->severData;
    rec.arenaScroll = 1;
    end->exp = 0;  // a level-up would pay rubies of its own
    int rubies = rec.ruby, gems = rec.gem;
    size_t itemsBefore = ItemManager::instance->dicItem.Count();
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpeningPicks());
    EXPECT_EQ(rec.arenaScroll, 0);
    ASSERT_TRUE(ArenaScreen()->activeSelf());
    ZRGameManager* flow = ZRGameManager::instance;
    int cleared = 0;
    GameObject* lost = nullptr;
    // The limit of 40 battles ends the test even if the squad never loses; lost is then still null
    // and the check after the loop reports it.
    for (int battle = 0; battle < 40 && !lost; ++battle) {
        ASSERT_TRUE(Tap(Child(ArenaScreen(), "StartBtn"))) << battle;
        // The run's own label (its first reads Stage1), not the lobby's single stage.
        EXPECT_EQ(BattleStageLabel(), battle == 0 ? "Stage1" : "Stage " + std::to_string(battle + 1))
            << battle;
        GameObject* result = nullptr;
        // At most 36000 ticks per battle. The loop looks for either result panel before each tick
        // and stops once one is visible in the hierarchy.
        for (int i = 0; i < 60 * 600 && !result; ++i) {
            for (GameObject* p : {flow->panelPlayerWinArena.get(), flow->panelPlayerLoseArena.get()})
                if (p->activeInHierarchy()) result = p;
            eng->Tick();
        }
        ASSERT_NE(result, nullptr) << "battle " << battle << " ends";
        Run(60 * 3);
        // The loop is left before cleared is raised, so cleared counts wins only and serves as the
        // expected stage, ruby and gem basis below.
        if (result == flow->panelPlayerLoseArena.get()) {
            lost = result;
            break;
        }
        ++cleared;
        ASSERT_TRUE(Tap(Child(result, "Window/ContinueBtn")));
        EXPECT_EQ(arena->curStage, cleared);
        // The offers have to be taken before the next round, which starts its battle from the
        // arena screen.
        ASSERT_NE(TakeOffers(), "hero card missing");
        ASSERT_TRUE(ArenaScreen()->activeSelf());
    }
    ASSERT_NE(lost, nullptr) << "the run ends with a loss";
    // Checked while the lose panel's button is still untouched: the loss itself ends arena mode
    // and brings the home panel back, and the button only leads on to the reward.
    EXPECT_FALSE(flow->isArenaMode);
    EXPECT_TRUE(HomePanel()->activeSelf()) << "the lost run returns home";
    EXPECT_EQ(rec.ladderStageArena, cleared);
    ASSERT_TRUE(Tap(Child(lost, "Window/ContinueBtn")));
    ASSERT_TRUE(end->rewardPopup->activeSelf());
    EXPECT_EQ(rec.ruby - rubies, 10 * cleared);
    // Every arena win counts the arena mission, which pays its gems each time it reaches its target.
    const MissionData& arenaMission =
        MissionManager::instance->mission->dataArray[static_cast<size_t>(MissionNumber::ArenaClear)];
    ASSERT_EQ(arenaMission.rewardtype, "Diamond");
    // The integer division comes first and drops an unfinished round. With a target of 3 and a
    // reward of 5, for example, 7 wins would pay 2 * 5 = 10 gems.
    int missionGems = cleared / arenaMission.value1 * arenaMission.reward;
    EXPECT_EQ(rec.gem - gems, ArenaModeRewardManager::GemsOf(cleared) + missionGems);
    ASSERT_TRUE(Tap(end->itemBtn->gameObject()));
    EXPECT_EQ(ItemManager::instance->dicItem.Count(), itemsBefore + (end->badge > 0 ? 1u : 0u));
    if (end->badge > 0) {
        ASSERT_TRUE(end->panelItemPopup->gameObject()->activeSelf());
        ASSERT_TRUE(Tap(Child(end->panelItemPopup->gameObject(), "Window/BtnClose")));
    }
    ASSERT_TRUE(Tap(Child(end->rewardPopup.get(), "Window/OkBtn")));
    EXPECT_FALSE(end->rewardPopup->activeSelf());
    // The opening castle choice applied to the run only, so after the reward the current castle
    // must again match the one in the record.
    EXPECT_EQ(CastleManager::instance->curCastleName, rec.curCastle) << "the saved castle is back";
}

}  // namespace
