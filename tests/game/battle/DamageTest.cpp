// Damage intake: armour table, shield pool, the order of a basic hit, dodge, skill and true damage, death,
// revival, healing.
#include <gtest/gtest.h>

#include "CombatFixture.h"

using namespace legion;

namespace battletest {
namespace {

TEST(ArmorMultiplierTest, Table) {
    struct Case {
        float armor, mul;
    } cases[] = {{0, 1}, {100, 0.5f}, {-100, 1.5f}, {300, 0.25f}, {-300, 1.75f}};
    for (auto c : cases) EXPECT_FLOAT_EQ(HeroStateControl::ArmorMultiplier(c.armor), c.mul) << c.armor;
}

// A victim and an attacker in play, far apart so that neither walks into the other's range.
class HitTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        victim = Body(PlayerCell(3, 0), {.detect = 0.5f, .speed = 0});
        attacker = Body(EnemyCell(3, 6), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        // A second player body out of reach keeps the battle running when the victim dies, so the
        // victim can be inspected after a lethal hit (the battle's end removes every body).
        bystander = Body(PlayerCell(3, 6), {.detect = 0.5f, .speed = 0});
        StartBattle();
        log.clear();
    }
    AttackInfo Hit(float dmg, float magic = 0, float fix = 0) {
        AttackInfo info(dmg, fix, 0, 0, 1);
        info.magicDamage = magic;
        info.srcUnit = State(attacker);
        info.tgtUnit = victim;
        info.originHeroSkill = Skill(attacker);
        return info;
    }
    void Take(float dmg) {
        AttackInfo info = Hit(dmg);
        State(victim)->GetDamage(info);
    }
    GameObject* victim = nullptr;
    GameObject* attacker = nullptr;
    GameObject* bystander = nullptr;
};

TEST_F(HitTest, ShieldPoolTable) {
    struct Case {
        float shield, hit, hpAfter, shieldAfter;
        bool dying;
    } cases[] = {
        {50, 30, 100, 20, false},  // the shield covers it
        {50, 80, 20, 0, false},    // beyond the shield: the whole hit comes off the hit points
        {50, 120, -20, 0, false},  // not lethal (150 > 120) yet below 0
        {0, 100, 0, 0, true},      // exactly the pool: lethal
    };
    for (const auto& c : cases) {
        Abil(victim)->curHP = 100;
        Abil(victim)->curSH = c.shield;
        State(victim)->isDying = false;
        Take(c.hit);
        EXPECT_FLOAT_EQ(Abil(victim)->curHP, c.hpAfter) << c.shield << "/" << c.hit;
        EXPECT_FLOAT_EQ(Abil(victim)->curSH, c.shieldAfter) << c.shield << "/" << c.hit;
        EXPECT_EQ(State(victim)->isDying, c.dying) << c.shield << "/" << c.hit;
    }
}

TEST_F(HitTest, BelowZeroTheNextHitKills) {
    Abil(victim)->curSH = 50;
    Take(120);
    ASSERT_FALSE(State(victim)->isDying);
    Take(0.5f);
    EXPECT_TRUE(State(victim)->isDying);
}

TEST_F(HitTest, ArmourAndResistWithPenetration) {
    Item(victim)->armor = 100;
    Item(victim)->resist = 100;
    AttackInfo info = Hit(40, 40, 5);
    info.panetArm = 50;  // armour 100 counts as 50: x 2/3
    State(victim)->GetDamage(info);
    EXPECT_FLOAT_EQ(info.damage, 40 * 100.0f / 150.0f);
    EXPECT_FLOAT_EQ(info.magicDamage, 20);    // resist 100 halves it
    EXPECT_FLOAT_EQ(info.fixMagicDamage, 5);  // never reduced
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 100 - (info.damage + 20 + 5));
}

TEST_F(HitTest, CriticalMultipliesBeforeReductions) {
    Item(victim)->dmgReduce = 50;
    AttackInfo info = Hit(10, 10);
    info.critical = 2;
    State(victim)->GetDamage(info);
    EXPECT_FLOAT_EQ(info.damage, 10);
    EXPECT_FLOAT_EQ(info.magicDamage, 10);
}

TEST_F(HitTest, OrderOfABasicHit) {
    Item(attacker)->blood = 50;  // life steal: half of the total
    Abil(attacker)->curHP = 10;
    Skill(victim)->reduceBy = 0.5f;
    Take(40);
    // The victim's skill sees the reduced record, Attaked the total before it is taken, then the
    // attacker's skill hears the hit.
    std::vector<std::string> want{"ReduceDamage 20.0", "Attaked 20.0 hp 100.0", "AfterHit alive"};
    EXPECT_EQ(log, want);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 80);
    EXPECT_FLOAT_EQ(Abil(attacker)->curHP, 20);
    EXPECT_EQ(State(attacker)->hitCount, 1);
}

TEST_F(HitTest, LethalHitAsksDiedAndCreditsThePool) {
    Abil(victim)->curSH = 10;
    Take(500);
    std::vector<std::string> want{"ReduceDamage 500.0", "Died", "AfterHit lethal"};
    EXPECT_EQ(log, want);
    EXPECT_TRUE(State(victim)->isDying);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 0);
}

TEST_F(HitTest, DiedFalseLeavesTheUnitAtZero) {
    Skill(victim)->died = false;
    Take(500);
    EXPECT_FALSE(State(victim)->isDying);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 0);
}

TEST_F(HitTest, DodgeSkipsEverything) {
    Item(victim)->dodge = 60;
    Item(attacker)->blood = 50;
    Abil(attacker)->curHP = 10;
    engine::Random::SetSource([] { return 0u; });  // draws 0: below the dodge chance
    Take(40);
    engine::Random::ResetSource();
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 100);
    EXPECT_FLOAT_EQ(Abil(attacker)->curHP, 10);  // no life steal
    EXPECT_EQ(State(attacker)->hitCount, 0);     // no on-hit effect
}

TEST_F(HitTest, EveryThirdHitOfTheAttackerCarriesTheBonus) {
    // The three-hit bonus is a castle modifier: 100 % of damage + ability power.
    auto* castle = attacker->AddComponent<CastleObj>();
    castle->Init();
    castle->threeHit = 100;
    Abil(attacker)->damage = 30;
    float bonus = Abil(attacker)->GetDamage() + Abil(attacker)->GetAbilPower();
    float got[3];
    for (float& g : got) {
        AttackInfo info = Hit(1);
        State(victim)->GetDamage(info);
        g = info.damage;
    }
    EXPECT_FLOAT_EQ(got[0], 1);
    EXPECT_FLOAT_EQ(got[1], 1);
    EXPECT_FLOAT_EQ(got[2], 1 + bonus);
}

TEST_F(HitTest, MeterCreditsTheAttackersSquad) {
    GameObject* squad = GameObject::Create("Squad");
    auto* set = squad->AddComponent<UnitSet>();
    attacker->transform()->SetParent(squad->transform());
    Take(30);
    EXPECT_FLOAT_EQ(meter->GetDamage(set), 30);
    Take(500);  // lethal: credits what was left
    EXPECT_FLOAT_EQ(meter->GetDamage(set), 100);
}

TEST_F(HitTest, SkillDamageUsesAreaReductionAndNoDodge) {
    Item(victim)->dodge = 60;
    Item(victim)->aoeReduce = 50;
    engine::Random::SetSource([] { return 0u; });
    State(victim)->GetDamage(attacker, 20, 0, 0, 1, 20, 10);
    engine::Random::ResetSource();
    // 10 + 10 after the area reduction, the constant part unreduced.
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 70);
    std::vector<std::string> want{"ReduceDamage 10.0", "Attaked 30.0 hp 100.0"};
    EXPECT_EQ(log, want);
}

TEST_F(HitTest, SkillKillStartsTheDeathWhateverDiedAnswers) {
    Skill(victim)->died = false;
    State(victim)->GetDamage(attacker, 500, 0, 0, 1, 0, 0);
    EXPECT_TRUE(State(victim)->isDying);
}

TEST_F(HitTest, TrueDamageIsUnreduced) {
    Item(victim)->armor = 100;
    Abil(victim)->curSH = 5;
    State(victim)->GetDamageConst(30);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 70);
    EXPECT_FLOAT_EQ(Abil(victim)->curSH, 0);
    State(victim)->GetDamageConst(70);
    EXPECT_TRUE(State(victim)->isDying);
    EXPECT_TRUE(log.empty());  // no skill hook
}

TEST_F(HitTest, DyingUnitIgnoresSkillAndTrueDamage) {
    State(victim)->GetDamageConst(1000);
    ASSERT_TRUE(State(victim)->isDying);
    Buff(victim)->buff.isRevive = true;
    Run(1);
    // Neither entry starts a second death routine.
    State(victim)->GetDamage(attacker, 1000, 0, 0, 1, 0, 0);
    State(victim)->GetDamageConst(1000);
    EXPECT_EQ(State(victim)->RunningRoutineCount(), 1 + 1);  // the death routine and the opening shield
    Run(2.1f);
    ASSERT_FALSE(State(victim)->isDying);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 50);
    // The revived body lives on past where a second routine would have destroyed it.
    engine::Ref<GameObject> body(victim);
    Run(2);
    EXPECT_TRUE(body);
}

TEST_F(HitTest, DeathReleasesTheCellAndDestroysAfterThreeSeconds) {
    GridSlot* cell = CellOf(victim);
    engine::Ref<GameObject> body(victim);
    Take(1000);
    EXPECT_FALSE(cell->curUnit);
    Run(2.9f);
    EXPECT_TRUE(body);
    Run(0.2f);
    EXPECT_FALSE(body);
}

TEST_F(HitTest, LastDeathOfASideEndsTheBattleAtOnce) {
    State(bystander)->GetDamageConst(1e6f);
    ASSERT_EQ(game->gameState, ZRGameManager::GAME_STATE_PLAY);
    Take(1000);
    // The player's only body began to die: the battle is lost without waiting for the delay.
    EXPECT_EQ(game->gameState, ZRGameManager::GAME_STATE_MENU);
}

TEST_F(HitTest, ReviveGrantBringsTheUnitBackAtHalf) {
    Buff(victim)->buff.isRevive = true;
    Take(1000);
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    Run(3.1f);
    EXPECT_FALSE(State(victim)->isDying);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 50);
    EXPECT_FALSE(Buff(victim)->buff.isRevive);
    EXPECT_TRUE(Buff(victim)->buff.isRevived);
}

TEST_F(HitTest, HealIsCappedAndSkipsTheDying) {
    Abil(victim)->curHP = 90;
    State(victim)->Heal(30);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 100);
    State(victim)->GetDamageConst(1000);
    State(victim)->Heal(30);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 100);  // true damage leaves the points as they were
}

TEST_F(HitTest, StrongestHealBanWins) {
    Abil(victim)->curHP = 50;
    State(victim)->StartHealBanArrow(-0.3f, 0, 5, 0, 0);
    State(victim)->HealBan1(-0.6f, 3);
    State(victim)->Heal(10);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 54);
    // Slot 1 ends between 3 and 4 s; slot 0 still holds.
    Run(4.1f);
    EXPECT_FALSE(Buff(victim)->debuff.isHealBan1);
    EXPECT_TRUE(Buff(victim)->debuff.isHealBan);
    State(victim)->Heal(10);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 61);
}

TEST_F(HitTest, RenewedBanLastsUntilTimePlusOneAfterTheLastRenewal) {
    State(victim)->StartHealBanArrow(-0.5f, 0, 2, 0, 0);
    Run(0.5f);  // renewals half-way between the once-a-second checks
    for (int i = 0; i < 4; ++i) {
        Run(1);
        State(victim)->ResetHealBan();
    }
    EXPECT_TRUE(Buff(victim)->debuff.isHealBan);
    Run(2);
    EXPECT_TRUE(Buff(victim)->debuff.isHealBan);
    Run(1.1f);
    EXPECT_FALSE(Buff(victim)->debuff.isHealBan);
}

TEST_F(HitTest, ShieldsHoldTheLargerAndExpireByTheirOwnAmount) {
    State(victim)->ShieldTime(100, 2);
    State(victim)->ShieldTime(80, 4);
    EXPECT_FLOAT_EQ(Abil(victim)->curSH, 100);
    Run(2.1f);
    EXPECT_FLOAT_EQ(Abil(victim)->curSH, 0);  // although the second timer still runs
    State(victim)->Shield(30);
    Run(2);
    EXPECT_FLOAT_EQ(Abil(victim)->curSH, 0);  // the second expiry takes 80 from 30
}

TEST_F(HitTest, BreakShieldCancelsTheTimers) {
    State(victim)->ShieldTime(50, 2);
    State(victim)->BreakShield();
    EXPECT_FLOAT_EQ(Abil(victim)->curSH, 0);
    State(victim)->Shield(20);
    Run(2.5f);
    EXPECT_FLOAT_EQ(Abil(victim)->curSH, 20);  // no late expiry took it
}

// A castle race effect that logs its hooks.
class LogCastle : public CastleObj {
  public:
    std::vector<std::string>* out = nullptr;
    void TakeDamage() override { out->push_back("TakeDamage"); }
    void AfterKill(GridSlot* grid) override { out->push_back(grid ? "AfterKill cell" : "AfterKill none"); }
    void AfterHit(GridSlot* grid, AttackInfo& info) override {
        (void)info;
        out->push_back(grid ? "CastleAfterHit cell" : "CastleAfterHit none");
    }
};

TEST_F(HitTest, CastleHooksOfVictimAndAttacker) {
    auto* mine = victim->AddComponent<LogCastle>();
    mine->out = &log;
    auto* theirs = attacker->AddComponent<LogCastle>();
    theirs->out = &log;
    State(victim)->GameStart();  // looks the castle effects up
    State(attacker)->GameStart();
    log.clear();
    Take(10);
    std::vector<std::string> want{"CastleAfterHit cell", "ReduceDamage 10.0", "Attaked 10.0 hp 100.0",
                                  "TakeDamage", "AfterHit alive"};
    EXPECT_EQ(log, want);
    log.clear();
    // A kill by skill damage still credits the killer's castle effect.
    State(victim)->GetDamage(attacker, 500, 0, 0, 1, 0, 0);
    want = {"ReduceDamage 500.0", "Died", "AfterKill cell"};
    EXPECT_EQ(log, want);
}

TEST_F(HitTest, OnHitChancesFromTheAttackersStats) {
    auto* castle = attacker->AddComponent<CastleObj>();
    State(attacker)->GameStart();
    castle->hitStunPer = 100;
    castle->hitStopPer = 100;
    Item(attacker)->HealBan = -50;
    Item(attacker)->PerBreakShield = 100;
    engine::Prefabs::Register("TestHitStun", [](GameObject& root) { root.name = "HitStun"; });
    game->skillEffectStunObject = engine::Prefabs::Get("TestHitStun");
    Abil(victim)->curSH = 30;
    Take(10);
    EXPECT_TRUE(State(victim)->isStun);
    EXPECT_EQ(Buff(victim)->stunEffect, game->skillEffectStunObject);
    EXPECT_TRUE(Buff(victim)->debuff.isHold);
    EXPECT_TRUE(Buff(victim)->debuff.isHealBan1);
    EXPECT_FLOAT_EQ(Buff(victim)->debuff.healbanPer1, -0.5f);
    // The shield was broken before the hit landed: the hit came off the hit points.
    EXPECT_FLOAT_EQ(Abil(victim)->curSH, 0);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 90);
}

TEST_F(HitTest, LethalBasicHitLeavesTheDeathEffectForTwoSeconds) {
    engine::Prefabs::Register("TestDieFx", [](GameObject& root) { root.name = "DieFx"; });
    State(victim)->dieEffect = engine::Prefabs::Get("TestDieFx");
    Vec3 at = victim->transform()->position();
    Take(1000);
    engine::Ref<GameObject> fx(GameObject::Find("DieFx"));
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->transform()->position(), (at + Vec3{0, 0.2f, 0}));
    Run(2.1f);
    EXPECT_FALSE(fx);
    // Skill damage kills without the effect.
    GameObject* other = Body(PlayerCell(3, 6), {.detect = 0.5f, .speed = 0});
    State(other)->GameStart();
    State(other)->dieEffect = engine::Prefabs::Get("TestDieFx");
    State(other)->GetDamage(attacker, 1000, 0, 0, 1, 0, 0);
    EXPECT_TRUE(State(other)->isDying);
    EXPECT_EQ(GameObject::Find("DieFx"), nullptr);
}

}  // namespace
}  // namespace battletest
