// Rewards: single-mode factors and currencies, the skip, the loss share, boss, raid, PvP, arena, level-up,
// grant and icons.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/FlowFixture.h"
#include "game/ui/PvpModePanel.h"

using namespace legion;

namespace flowtest {
namespace {

// Sheet row 0: gold 100 + 30 per stage, experience 20 with step p = 0.1, 30 rubies, 16 gems.
class RewardTest : public FlowTest {
  protected:
    // The amount depends on the record as well as on t, so AtStage has to be called first. With a
    // best stage of 10, stage 10 pays 100 + 30 x 10 = 400, and stage 11 pays 430 x 1.1 = 473.
    int Gold(int t) const { return rewards->GetSingleStateRewardGold(t); }
};

// One expected pair of factors for playing stage t with the given best stage.
struct Factor {
    int maxStage, t;
    float gold, exp;
};

TEST_F(RewardTest, ReplayFactorsAreThirtyTwoBitFloats) {
    // The expected values repeat the calculation in float, because the checks demand exact
    // equality. Six stages below the best, gold has lost only two steps (0.8) but experience five
    // (0.5); one stage above, both gain a step.
    const Factor cases[] = {
        {10, 10, 1.0f, 1.0f},
        {10, 9, 1.0f - 0.1f, 1.0f - 0.1f},
        {10, 8, 1.0f - 0.1f * 2, 1.0f - 0.1f * 2},
        {10, 4, 1.0f - 0.1f * 2, 1.0f - 0.1f * 5},
        {10, 11, 1.0f + 0.1f, 1.0f + 0.1f},
    };
    for (const auto& c : cases) {
        // The current stage is the first argument and the best stage the second, the reverse of
        // the order in the table.
        AtStage(c.t, c.maxStage);
        EXPECT_EQ(rewards->GetStageRewardFactor(c.t), c.gold) << c.t;
        EXPECT_EQ(rewards->GetStageRewardFactorExp(c.t), c.exp) << c.t;
    }
    // 0.9f x 370 is 332.99999 exactly but rounds to 333 as a float; a double product would give 332.
    AtStage(10, 10);
    EXPECT_EQ(Gold(9), 333);
    EXPECT_EQ(Gold(11), 473);
    EXPECT_EQ(Gold(10), 400);
}

// beforeRebirth is the best stage reached before the last rebirth, with 0 standing for no earlier
// progress; t is the stage whose reward is asked for.
struct Currency {
    int maxStage, beforeRebirth, t;
    int ruby, gem;
};

TEST_F(RewardTest, BossStageRubiesAndGemsWithRebirthCuts) {
    // Stages 7, 14 and 21 pay rubies and 13 does not; of these only 21 also pays gems. A stage
    // must lie above the best stage to pay. With earlier progress past it, 30 rubies become 10 and
    // 16 gems become 2.
    const Currency cases[] = {
        {6, 0, 7, 30, 0},                          // the 7th stage at the frontier
        {6, 7, 7, 10, 0},                          // reached before the last rebirth: a third
        {7, 0, 7, 0, 0},                           // already passed
        {20, 0, 21, 30, 16}, {20, 25, 21, 10, 2},  // an eighth of the gems
        {12, 0, 13, 0, 0},   {13, 0, 14, 30, 0},
    };
    for (const auto& c : cases) {
        AtStage(c.maxStage, c.maxStage);
        save->severData.beforeRebirthMaxStage = c.beforeRebirth;
        EXPECT_EQ(rewards->GetSingleStateRewardRuby(c.t), c.ruby) << c.t << " " << c.beforeRebirth;
        EXPECT_EQ(rewards->GetSingleStateRewardGem(c.t), c.gem) << c.t << " " << c.beforeRebirth;
    }
}

TEST_F(RewardTest, SingleWinAtTheFrontierAndReplayed) {
    AtStage(10, 10);
    // A win on stage 10 pays the gold of stage 11, but the experience of stage 10 itself, whose
    // factor is 1: 20.
    rewards->SetSingleStageReward(10, true);
    EXPECT_EQ(rewards->gold, 473);  // Gold(11) with factor 1.1
    EXPECT_EQ(rewards->exp, 20);
    EXPECT_EQ(save->questList[static_cast<size_t>(MissionNumber::StageClear)], 1);

    // One below the frontier: experience factor 0.9f (20 x 0.9f rounds to 18 as a float), then x 0.2.
    AtStage(9, 10);
    // Gold again follows the next stage, so a win on 9 pays Gold(10) = 400. The experience is 20 x
    // 0.9 = 18, then 18 x 0.2 = 3.6, cut to 3.
    rewards->SetSingleStageReward(9, true);
    EXPECT_EQ(rewards->gold, 400);
    EXPECT_EQ(rewards->exp, 3);
    EXPECT_EQ(rewards->ruby, 0);
    EXPECT_EQ(rewards->pendingSource, RewardManager::RewardSource::Single);
}

TEST_F(RewardTest, ThirdFrontierWinSkipsUnlessTheNextStageIsABossStage) {
    AtStage(4, 4);
    // Two frontier wins are already counted, so the next one is the third and triggers the skip.
    save->severData.skipStage = 2;
    rewards->SetSingleStageReward(4, true);
    EXPECT_TRUE(rewards->isSkip);
    EXPECT_TRUE(rewards->isSkipText);
    EXPECT_EQ(save->severData.skipStage, 3);
    // The skip pays for two stages at once: the one that follows the win and the one after it.
    EXPECT_EQ(rewards->gold, Gold(5) + Gold(6));
    EXPECT_EQ(rewards->exp, 20 + 22);  // the skipped stage is one above the frontier: 1.1 x 20

    AtStage(5, 5);
    // The counter is already at 3, so this win qualifies again and the text flag is set, but the
    // boss stage ahead stops the skip itself and only one stage's gold is paid.
    rewards->SetSingleStageReward(5, true);
    EXPECT_TRUE(rewards->isSkipText);
    EXPECT_FALSE(rewards->isSkip);
    EXPECT_EQ(rewards->gold, Gold(6));

    // A replay win clears the flags and leaves the counter.
    AtStage(2, 5);
    rewards->SetSingleStageReward(2, true);
    EXPECT_FALSE(rewards->isSkip || rewards->isSkipText);
    EXPECT_EQ(save->severData.skipStage, 3);
}

TEST_F(RewardTest, LossPaysAShareOfTheEnemyBodiesDown) {
    // Keeps plain pointers beside the manager's list, so single bodies can be brought down without
    // touching the list.
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 10; ++i) {
        GameObject* body = GameObject::Create("Enemy");
        body->AddComponent<HeroStateControl>();
        bodies->enemyHeroList.emplace_back(body);
        enemies.push_back(body);
    }
    // Covers both ways of being down: two destroyed bodies, whose entries stay in the list, and
    // one that still exists but is marked as dying. That makes 3 of 10, so the divisor stays 10.
    engine::Destroy(enemies[0]);
    engine::Destroy(enemies[1]);
    enemies[2]->GetComponent<HeroStateControl>()->isDying = true;
    AtStage(10, 10);
    save->severData.skipStage = 2;
    rewards->SetSingleStageReward(10, false);
    // Repeats the calculation in float and in this order; 0.21 x 473 is 99.33, which the
    // conversion cuts to 99.
    EXPECT_EQ(rewards->gold, static_cast<int>(0.7f * 3 / 10 * 473.0f));  // 0.21 x Gold(11) = 99
    EXPECT_EQ(rewards->gold, 99);
    EXPECT_EQ(rewards->exp, 0);  // 0.2 x 1 x 0.21 x 20 = 0.84
    EXPECT_EQ(rewards->ruby + rewards->gem, 0);
    // A loss breaks the run of frontier wins, so the counter falls from 2 to 0.
    EXPECT_EQ(save->severData.skipStage, 0);

    // With no enemies listed the share has no divisor; the reward must come out as 0.
    bodies->enemyHeroList.clear();
    rewards->SetSingleStageReward(10, false);
    EXPECT_EQ(rewards->gold, 0);
}

// One boss or raid result with the expected gems, rubies, experience and chests; a lost battle
// expects 0 in all four.
struct BossReward {
    BossPanelSelect select;
    int boss, level;
    bool win;
    int gem, ruby, exp, chest;
};

// Boss row 0: rubies 50 + 10 per boss; raid row 1: rubies 80 + 20, gems 5 + 2 per boss.
TEST_F(RewardTest, BossAndRaidRecords) {
    // Rubies follow the boss index: boss 3 gives 50 + 10 x 3 = 80, raid boss 2 gives 80 + 20 x 2 =
    // 120. That raid also pays 5 + 2 x 2 = 9 gems and 3 chests, one more than its index, but no
    // experience.
    const BossReward cases[] = {
        {BossPanelSelect::Boss, 0, 1, true, 1, 50, 30, 0},  {BossPanelSelect::Boss, 3, 9, true, 2, 80, 98, 0},
        {BossPanelSelect::Boss, 4, 9, true, 3, 90, 100, 0}, {BossPanelSelect::Raid, 2, 4, true, 9, 120, 0, 3},
        {BossPanelSelect::Raid, 2, 4, false, 0, 0, 0, 0},   {BossPanelSelect::Boss, 1, 3, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The call takes the level first and the boss index last, while the table lists the boss
        // before the level.
        rewards->SetBossStageReward(c.level, c.win, c.select, c.boss);
        EXPECT_EQ(rewards->gem, c.gem) << c.boss;
        EXPECT_EQ(rewards->ruby, c.ruby) << c.boss;
        EXPECT_EQ(rewards->exp, c.exp) << c.boss;
        EXPECT_EQ(rewards->chest, c.chest) << c.boss;
    }
    // Four of the cases are wins, but only the three boss wins count for this mission; the raid
    // win and the losses do not.
    EXPECT_EQ(save->questList[static_cast<size_t>(MissionNumber::BossClear)], 3);
    // The battle flow's call reads the boss mode manager's choice; Infi pays nothing.
    auto* boss = GameObject::Create("Boss")->AddComponent<BossModeManager>();
    boss->curSelect = BossPanelSelect::Raid;
    // Raid boss index 1 gives 2 chests, which shows that the shorter call took both the mode and
    // the index from the manager.
    boss->curBossIdx = 1;
    rewards->SetBossStageReward(5, true);
    EXPECT_EQ(rewards->chest, 2);
    boss->curSelect = BossPanelSelect::Infi;
    // The raid's amounts are still in the fields before this call, so a sum of 0 also shows that
    // they were cleared.
    rewards->SetBossStageReward(5, true);
    EXPECT_EQ(rewards->gem + rewards->ruby + rewards->exp + rewards->chest, 0);
}

TEST_F(RewardTest, PvPAndArenaRecords) {
    // The rank-point row is the PvP panel's preview: streak 2 against list position 4.
    auto* pvp = GameObject::Create("PvpModePanel")->AddComponent<PvpModePanel>();
    // The accepted opponent and the streak are both set before the reward is made, as the rank
    // points are taken from them.
    pvp->OnOpponentAccepted(4);
    save->severData.winContiPoint = 2;
    rewards->SetPvPStageReward(true);
    EXPECT_EQ(rewards->gem, 3);
    EXPECT_EQ(rewards->ruby, 30);
    EXPECT_EQ(rewards->rankPoint, 14);
    // The same opponent, now lost to: the rank points turn negative, the gems drop to 0 and 10
    // rubies remain as a consolation.
    rewards->SetPvPStageReward(false);
    EXPECT_EQ(rewards->gem, 0);
    EXPECT_EQ(rewards->ruby, 10);
    EXPECT_EQ(rewards->rankPoint, -7);

    rewards->SetArenaStageReward(4, true);
    EXPECT_EQ(rewards->arenaPoint, 12);
    EXPECT_EQ(save->questList[static_cast<size_t>(MissionNumber::ArenaClear)], 1);
    rewards->SetArenaStageReward(4, false);
    EXPECT_EQ(rewards->arenaPoint, 0);
}

// The level passed to SetLevelUpReward, the best level before the last rebirth, and the amounts
// expected for them.
struct LevelUp {
    int lv, beforeRebirthLv;
    int gold, gem, ruby, ticket;
};

TEST_F(RewardTest, LevelUpRecord) {
    // Gold is 2 x (100 + 30 x (level + 1)), so level 10 gives 2 x 430 = 860. Level 12 is divisible
    // by 3 but pays no gem, since below the earlier best only every fifth level does. Level 0 pays
    // a gem but no ticket.
    const LevelUp cases[] = {
        {10, 0, 860, 0, 30, 1},  // gem every 3 levels, full rubies, ticket every 10
        {9, 0, 800, 1, 30, 0},
        {15, 20, 1160, 1, 10, 0},  // below the pre-rebirth best: gem every 5 levels, a third
        {12, 20, 980, 0, 10, 0},
        {0, 0, 260, 1, 30, 0},
    };
    for (const auto& c : cases) {
        save->severData.beforeRebirthMaxLv = c.beforeRebirthLv;
        rewards->SetLevelUpReward(c.lv);
        EXPECT_EQ(rewards->gold, c.gold) << c.lv;
        EXPECT_EQ(rewards->gem, c.gem) << c.lv;
        EXPECT_EQ(rewards->ruby, c.ruby) << c.lv;
        EXPECT_EQ(rewards->arenaTicket, c.ticket) << c.lv;
        // One scroll comes with each level-up, whatever the level.
        EXPECT_EQ(rewards->scroll, 1);
        EXPECT_EQ(rewards->exp + rewards->chest + rewards->rankPoint + rewards->arenaPoint, 0);
    }
}

TEST_F(RewardTest, GrantAddsEveryKindOnce) {
    // A copy of the record taken before the grant, so the checks below compare differences.
    auto rec = save->severData;
    // Prepares a reward that can be granted, with 3 gems and 30 rubies; the other amounts are then
    // written over by hand.
    rewards->SetPvPStageReward(true);
    rewards->gold = 5;
    rewards->scroll = 2;
    rewards->arenaTicket = 1;
    rewards->chest = 4;
    // Stays below the 100 that level 1 needs, so no level-up adds its own gold or rubies to the
    // sums.
    rewards->exp = 30;
    rewards->rankPoint = 9;
    EXPECT_TRUE(rewards->GetReward());
    EXPECT_EQ(save->severData.gold, rec.gold + 5);
    EXPECT_EQ(save->severData.gem, rec.gem + 3);
    EXPECT_EQ(save->severData.ruby, rec.ruby + 30);
    EXPECT_EQ(save->severData.remainScroll, rec.remainScroll + 2);
    EXPECT_EQ(save->severData.arenaScroll, rec.arenaScroll + 1);
    EXPECT_EQ(save->severData.weaponChest, rec.weaponChest + 4);
    EXPECT_EQ(save->severData.userExp, rec.userExp + 30);
    // The reward is used up by the first call: the second reports false and the gold stays where
    // it was.
    EXPECT_FALSE(rewards->GetReward());
    EXPECT_EQ(save->severData.gold, rec.gold + 5);
}

TEST_F(RewardTest, ExperienceOfTwoAndAHalfThresholdsPaysTwoLevelUps) {
    // Level 1 needs 100: 250 gives two level-ups paid for level 1 (gold 2 x (100 + 30 x 2)) and 50 left.
    int gold = save->severData.gold;
    // Prepares a grantable reward; its rubies are then cleared and its experience replaced, so the
    // experience is what drives the result.
    rewards->SetPvPStageReward(false);
    rewards->ruby = 0;
    rewards->exp = 250;
    rewards->GetReward();
    // Both level-ups cost the same 100, so 250 - 2 x 100 leaves 50 and the level goes from 1 to 3.
    EXPECT_EQ(save->severData.userLv, 3);
    EXPECT_EQ(save->severData.userExp, 50);
    EXPECT_EQ(save->severData.gold, gold + 2 * 320);
}

// ---- Icon row --------------------------------------------------------------------------------

class RewardIconTest : public RewardTest {
  protected:
    void SetUp() override {
        RewardTest::SetUp();
        // A stand-alone template whose children must stay in this order, since Part reads them by
        // index: icon, amount, label. The label starts hidden and the template itself inactive.
        GameObject* slot = GameObject::Create("RewardSlot");
        GameObject::Create("Icon", slot->transform())->AddComponent<engine::Image>();
        GameObject::Create("Amount", slot->transform())->AddComponent<engine::Text>();
        GameObject* label = GameObject::Create("Label", slot->transform());
        label->AddComponent<engine::Text>();
        label->SetActive(false);
        slot->SetActive(false);
        rewards->rewardSlot = slot;
        rewards->expSprite = std::make_shared<engine::Sprite>();
        row = GameObject::Create("Row");
    }

    // Counts the row's children by their own active flag, so icons that exist but are not yet
    // revealed are left out.
    int Shown() const {
        int n = 0;
        for (int i = 0; i < row->transform()->childCount(); ++i)
            n += row->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Steps until the clock reaches t, an absolute time and not a duration; the last step may end
    // slightly past it.
    void RunTo(double t) {
        while (engine::Time::timeAsDouble() < t) Step();
    }
    GameObject* Icon(int i) const { return row->transform()->GetChild(i)->gameObject(); }
    // Index 0 is the image, 1 the amount and 2 the label, as built in SetUp.
    static GameObject* Part(GameObject* icon, int i) { return icon->transform()->GetChild(i)->gameObject(); }

    GameObject* row = nullptr;
};

TEST_F(RewardIconTest, IconsForNonZeroKindsRevealedOneEveryHalfSecond) {
    rewards->ClearPoint();
    rewards->gold = 5;
    rewards->exp = 7;
    // A negative amount counts as non-zero too and gets an icon that reads "-3".
    rewards->rankPoint = -3;
    double t0 = engine::Time::timeAsDouble();
    rewards->MakeCurrentRewardIcon(row);
    // All three icons exist at once but are inactive; only their reveal is spread over time. The
    // test stops here on another number, because the lines below index into the row.
    ASSERT_EQ(row->transform()->childCount(), 3);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Part(Icon(0), 1)->GetComponent<engine::Text>()->text, "5");
    EXPECT_FALSE(Part(Icon(0), 2)->activeSelf());
    EXPECT_EQ(Part(Icon(1), 2)->GetComponent<engine::Text>()->text, "Exp");
    EXPECT_TRUE(Part(Icon(1), 2)->activeSelf());
    EXPECT_EQ(Part(Icon(1), 0)->GetComponent<engine::Image>()->sprite, rewards->expSprite);
    EXPECT_EQ(Part(Icon(2), 1)->GetComponent<engine::Text>()->text, "-3");
    EXPECT_EQ(Part(Icon(2), 2)->GetComponent<engine::Text>()->text, "Rank Point");

    // The icons appear 1.0, 1.5 and 2.0 seconds after the call; the samples lie 0.05 seconds off
    // these moments to allow for the step length.
    const std::pair<double, int> timeline[] = {{0.95, 0}, {1.05, 1}, {1.45, 1}, {1.55, 2}, {2.05, 3}};
    for (auto [t, shown] : timeline) {
        RunTo(t0 + t);
        EXPECT_EQ(Shown(), shown) << "at " << t;
    }
}

TEST_F(RewardIconTest, ANewRowOnTheSameRootReplacesTheOld) {
    rewards->ClearPoint();
    rewards->gold = 5;
    rewards->gem = 1;
    rewards->MakeCurrentRewardIcon(row);
    double t0 = engine::Time::timeAsDouble();
    // At 1.2 seconds the first of the two old icons is shown and the second, due at 1.5, is still
    // waiting.
    RunTo(t0 + 1.2);
    rewards->ClearPoint();
    rewards->ruby = 2;
    rewards->MakeCurrentRewardIcon(row);
    // Gives the engine a step to finish removing the old icons before the living ones are counted.
    Step();
    int alive = 0;
    for (int i = 0; i < row->transform()->childCount(); ++i) alive += engine::IsAlive(Icon(i)) ? 1 : 0;
    EXPECT_EQ(alive, 1);
    // The new icon is due 1.0 second after its own call. This time also lies past the old row's
    // 1.5, so a count of 1 shows that the old reveal no longer adds anything.
    RunTo(t0 + 1.2 + 1.05);
    EXPECT_EQ(Shown(), 1);
}

}  // namespace
}  // namespace flowtest
