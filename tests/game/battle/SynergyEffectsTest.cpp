// Per-unit synergy effects on the two-sided board: the Human death bonus, the Orc kill buff, the Elf pulses,
// the DarkElf buff, the Undead last stand, the hammer strike, the Fire splash and the Slayer bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CombatFixture.h"
#include "game/battle/SynergyManager.h"

using namespace legion;

namespace battletest {
namespace {

// The combat board with a synergy engine whose Slayer look is a named test effect, bodies of 1000
// hit points, and a victim and an attacker out of each other's reach.
class SynergyEffectsTest : public CombatTest {
  protected:
    static constexpr const char* kSlayerFx = "TestSlayerFx";

    void SetUp() override {
        CombatTest::SetUp();
        synergy = GameObject::Create("Synergy")->AddComponent<SynergyManager>();
        synergy->slayerBuffEffectHit =
            engine::Prefabs::Register(kSlayerFx, [](GameObject& root) { root.name = kSlayerFx; });
    }

    GameObject* Unit(
        Vec3 at, bool isPlayer, float hp = 1000,
        HeroMoveControl::HeroMoveType move = HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_NORMAL) {
        return Body(at, {.isPlayer = isPlayer, .hp = hp, .detect = 0.5f, .speed = 0, .move = move});
    }
    // The body's three tribes and own values, as the synergy engine writes them.
    static void Tribes(GameObject* b, TRIBE t1, float v1, TRIBE t2 = TRIBE::None, float v2 = 0) {
        HeroAbillity* a = Abil(b);
        a->trube = t1;
        a->trube1 = t2;
        a->trube2 = TRIBE::None;
        a->synergyValue1 = v1;
        a->synergyValue2 = v2;
        a->synergyValue3 = 0;
        b->GetComponent<HeroSynergy>()->ApplySynergy();
    }
    static HeroSynergy* Syn(GameObject* b) { return b->GetComponent<HeroSynergy>(); }
    // A basic hit of `dmg` physical damage from `from` to `to`.
    static void BasicHit(GameObject* from, GameObject* to, float dmg) {
        AttackInfo info(dmg, 0, 0, 0, 1);
        info.srcUnit = State(from);
        info.tgtUnit = to;
        info.originHeroSkill = Skill(from);
        State(to)->GetDamage(info);
    }
    static void SkillHit(GameObject* from, GameObject* to, float dmg) {
        State(to)->GetDamage(from, dmg, 0, 0, 1, 0, 0);
    }
    static bool HasFx(GameObject* b) {
        for (engine::Transform* t : b->transform()->children()) {
            if (t->gameObject()->name == kSlayerFx) return true;
        }
        return false;
    }

    SynergyManager* synergy = nullptr;
};

// Deaths of either side whose first tribe is Human raise the shared bonus, ten at most; a unit with
// Human as its second tribe never counts.
TEST_F(SynergyEffectsTest, HumanDeathBonusCountsTenFirstTribeHumans) {
    Unit(PlayerCell(3, 6), true);  // bystanders keep both sides alive
    Unit(EnemyCell(3, 6), false);
    std::vector<GameObject*> dead;
    GameObject* second = Unit(PlayerCell(0, 0), true);
    Tribes(second, TRIBE::Orc, 0, TRIBE::Human, 5);
    dead.push_back(second);
    for (int i = 0; i < 11; ++i) {
        bool player = i % 2 == 0;
        GameObject* b = Unit(player ? PlayerCell(i / 6, 1 + i % 5) : EnemyCell(i / 6, 1 + i % 5), player);
        Tribes(b, TRIBE::Human, 5);
        dead.push_back(b);
    }
    StartBattle();
    State(dead[0])->GetDamageConst(1e6f);
    Run(3.5f);
    EXPECT_EQ(HeroSynergy::synergyCount, 0);
    for (size_t i = 1; i < dead.size(); ++i) State(dead[i])->GetDamageConst(1e6f);
    Run(3.5f);
    EXPECT_EQ(HeroSynergy::synergyCount, 10);
    EXPECT_FLOAT_EQ(HeroSynergy::synergyValueHuman, 50);
}

// A kill while the buff runs restarts its 7 s without a second stack; at its end the modifier is back.
TEST_F(SynergyEffectsTest, OrcKillBuffRestartsWithoutStacking) {
    GameObject* orc = Unit(PlayerCell(3, 0), true);
    GameObject* a = Unit(EnemyCell(3, 0), false, 10);
    GameObject* b = Unit(EnemyCell(3, 2), false, 10);
    Unit(EnemyCell(3, 6), false);
    StartBattle();
    HeroSynergy::synergyOrc = 20;
    float before = Buff(orc)->attackSpeed;
    SkillHit(orc, a, 100);
    EXPECT_FLOAT_EQ(Buff(orc)->attackSpeed, before + 0.2f);
    Run(3);
    SkillHit(orc, b, 100);
    EXPECT_FLOAT_EQ(Buff(orc)->attackSpeed, before + 0.2f);
    Run(5.5f);  // 8.5 s after the first kill, 5.5 after the second
    EXPECT_FLOAT_EQ(Buff(orc)->attackSpeed, before + 0.2f);
    EXPECT_TRUE(Syn(orc)->isOrcBuff);
    Run(2);
    EXPECT_FLOAT_EQ(Buff(orc)->attackSpeed, before);
    EXPECT_FALSE(Syn(orc)->isOrcBuff);
}

TEST_F(SynergyEffectsTest, OrcKillBuffNeedsTheSidesValue) {
    GameObject* enemy = Unit(EnemyCell(3, 0), false);
    GameObject* victim = Unit(PlayerCell(3, 0), true, 10);
    Unit(PlayerCell(3, 6), true);
    StartBattle();
    HeroSynergy::synergyOrc = 20;  // the player's side only
    SkillHit(enemy, victim, 100);
    EXPECT_FLOAT_EQ(Buff(enemy)->attackSpeed, 0);
}

// Three pulses: +v, +v, +3v on both multipliers, kept; heals of maxHP x v%, the same, and three times
// that (10%, 10% and 30% at a value of 10).
TEST_F(SynergyEffectsTest, ElfPulsesAddFiveTimesTheValue) {
    GameObject* elf = Unit(PlayerCell(3, 0), true);
    Tribes(elf, TRIBE::Elf, 10);
    Unit(EnemyCell(3, 6), false);
    StartBattle();
    Abil(elf)->curHP = 100;
    Run(3.4f);  // no wait is shorter than 3.5 s
    EXPECT_EQ(Syn(elf)->elfBuffCount, 0);
    Run(29);  // three waits of at most 10.5 s
    EXPECT_EQ(Syn(elf)->elfBuffCount, 3);
    EXPECT_FLOAT_EQ(Buff(elf)->mulDamage, 50);
    EXPECT_FLOAT_EQ(Buff(elf)->mulMagic, 50);
    EXPECT_FLOAT_EQ(Abil(elf)->curHP, 600);
    Run(12);
    EXPECT_FLOAT_EQ(Buff(elf)->mulDamage, 50);
}

// The test reads the hit points before the hit: the first hit taken at exactly half fires the buff.
TEST_F(SynergyEffectsTest, DarkElfBuffFiresOnceAtHalfHealth) {
    GameObject* dark = Unit(PlayerCell(3, 0), true, 100);
    Tribes(dark, TRIBE::DarkElf, 20);
    GameObject* enemy = Unit(EnemyCell(3, 6), false);
    StartBattle();
    Abil(dark)->curHP = 51;
    BasicHit(enemy, dark, 1);  // 51 before the hit
    EXPECT_FALSE(Syn(dark)->isDarkElfBuff);
    BasicHit(enemy, dark, 1);  // exactly half before the hit
    EXPECT_TRUE(Syn(dark)->isDarkElfBuff);
    EXPECT_FLOAT_EQ(Buff(dark)->mulDamage, 20);
    EXPECT_FLOAT_EQ(Buff(dark)->attackSpeed, 0.2f);
    Run(15.5f);
    EXPECT_FLOAT_EQ(Buff(dark)->mulDamage, 0);
    EXPECT_FLOAT_EQ(Buff(dark)->attackSpeed, 0);
    BasicHit(enemy, dark, 1);
    EXPECT_FLOAT_EQ(Buff(dark)->mulDamage, 0) << "once per battle";
}

// The first lethal hit leaves the unit at 0 behind a shield of maxHP x v%; a second one within the
// 5 s kills it.
TEST_F(SynergyEffectsTest, UndeadLastStandOnceThenDeath) {
    GameObject* undead = Unit(PlayerCell(3, 0), true, 100);
    Tribes(undead, TRIBE::Undead, 50);
    GameObject* enemy = Unit(EnemyCell(3, 6), false);
    Unit(PlayerCell(3, 6), true);
    StartBattle();
    BasicHit(enemy, undead, 500);
    EXPECT_FALSE(State(undead)->isDying);
    EXPECT_FLOAT_EQ(Abil(undead)->curHP, 0);
    EXPECT_FLOAT_EQ(Abil(undead)->curSH, 50);
    EXPECT_FLOAT_EQ(Buff(undead)->mulDamage, 50);
    Run(2);
    SkillHit(enemy, undead, 500);
    EXPECT_TRUE(State(undead)->isDying);
}

TEST_F(SynergyEffectsTest, UndeadLastStandEndsAfterFiveSeconds) {
    GameObject* undead = Unit(PlayerCell(3, 0), true, 100);
    Tribes(undead, TRIBE::Undead, 50);
    GameObject* enemy = Unit(EnemyCell(3, 6), false);
    StartBattle();
    SkillHit(enemy, undead, 500);
    EXPECT_FALSE(State(undead)->isDying);
    Run(5.5f);
    EXPECT_FLOAT_EQ(Abil(undead)->curSH, 0);
    EXPECT_FLOAT_EQ(Buff(undead)->mulDamage, 0);
    EXPECT_TRUE(Syn(undead)->isUndeadBuff);
}

// Hits dealt and taken count; the tenth, here one it took, strikes the unit's own target: magic of
// (damage + ability power) x v% and a stun at once, maxHP x v% and a stun after 1 s.
TEST_F(SynergyEffectsTest, TheTenthCountedHammerHitStrikesTheOwnTarget) {
    GameObject* hammer = Unit(PlayerCell(3, 0), true, 100);
    Tribes(hammer, TRIBE::Hammer, 40);
    GameObject* own = Unit(EnemyCell(3, 0), false);
    GameObject* hitter = Unit(EnemyCell(3, 6), false);
    StartBattle();
    Abil(hammer)->damage = 100;
    Abil(hammer)->aPower = 0;
    State(hammer)->target = own;
    for (int i = 0; i < 5; ++i) BasicHit(hitter, hammer, 1);
    for (int i = 0; i < 4; ++i) BasicHit(hammer, hitter, 1);
    EXPECT_FLOAT_EQ(Abil(own)->curHP, 1000);
    BasicHit(hitter, hammer, 1);
    EXPECT_FLOAT_EQ(Abil(own)->curHP, 960);
    EXPECT_TRUE(State(own)->isStun);
    EXPECT_EQ(Syn(hammer)->hammerCount, 0);
    Run(1.1f);
    EXPECT_FLOAT_EQ(Abil(own)->curHP, 920);
}

// A hammer strike inside a hit can fell the victim when it is the other side's last unit: the battle
// ends within that hit and takes every body with it, and the rest of the hit must leave the gone
// victim alone.
TEST_F(SynergyEffectsTest, AHammerStrikeThatEndsTheBattleEndsItsHit) {
    GameObject* hammer = Unit(PlayerCell(3, 0), true);
    Tribes(hammer, TRIBE::Hammer, 40);
    GameObject* last = Unit(EnemyCell(3, 0), false, 100);
    StartBattle();
    Abil(hammer)->damage = 1000;
    Abil(hammer)->aPower = 0;
    State(hammer)->target = last;
    for (int i = 0; i < 9; ++i) BasicHit(hammer, last, 0);
    ASSERT_FALSE(State(last)->isDying);
    engine::Ref<GameObject> victim = last;
    BasicHit(hammer, last, 0);
    EXPECT_FALSE(victim);
    EXPECT_EQ(game->gameState, ZRGameManager::GAME_STATE_MENU);
    Step();
}

// Splash reaches the other side's ground units with the target's move type in the target's ring (the
// target included); never a flyer there, never the attacker's side; a value of 0 still sends hits of 0.
TEST_F(SynergyEffectsTest, FireSplashTable) {
    struct Case {
        float value, neighbourLoss;
    } cases[] = {{50, 50}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        GameObject* fire = Unit(EnemyCell(3, 6), false);
        Tribes(fire, TRIBE::Fire, c.value);
        GameObject* target = Unit(PlayerCell(1, 3), true);
        GameObject* ground = Unit(PlayerCell(1, 4), true);
        GameObject* flyer =
            Unit(PlayerCell(1, 2), true, 1000, HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_FLY);
        GameObject* own = Unit(PlayerCell(2, 3), false);
        GameObject* far = Unit(PlayerCell(3, 0), true);
        StartBattle();
        log.clear();
        BasicHit(fire, target, 100);
        EXPECT_FLOAT_EQ(Abil(ground)->curHP, 1000 - c.neighbourLoss);
        EXPECT_FLOAT_EQ(Abil(target)->curHP, 1000 - 100 - c.neighbourLoss);
        EXPECT_FLOAT_EQ(Abil(flyer)->curHP, 1000);
        EXPECT_FLOAT_EQ(Abil(own)->curHP, 1000);
        EXPECT_FLOAT_EQ(Abil(far)->curHP, 1000);
        // The neighbour's hit handling ran, also for a hit of 0.
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "Attaked " + engine::Format::F(c.neighbourLoss, 1) + " hp 1000.0"),
                  log.end());
        for (GameObject* g : {fire, target, ground, flyer, own, far}) engine::Destroy(g);
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
        Step();
    }
}

// Slayer against a target at or below half health: the basic form needs a value, the skill form shows
// its look even at 0 (with the damage unchanged).
TEST_F(SynergyEffectsTest, SlayerTable) {
    struct Case {
        float value;
        bool skill;
        float loss;
        bool look;
    } cases[] = {{0, false, 10, false}, {0, true, 10, true}, {50, false, 15, true}, {50, true, 15, true}};
    GameObject* slayer = Unit(EnemyCell(3, 6), false);
    GameObject* victim = Unit(PlayerCell(3, 0), true, 100);
    Unit(PlayerCell(3, 6), true);
    StartBattle();
    for (const Case& c : cases) {
        std::string where = std::to_string(c.value) + (c.skill ? " skill" : " basic");
        Tribes(slayer, TRIBE::Slayer, c.value);
        for (engine::Transform* t : victim->transform()->children()) {
            if (t->gameObject()->name == kSlayerFx) engine::Destroy(t->gameObject());
        }
        Step();
        Abil(victim)->curHP = 40;
        if (c.skill) {
            SkillHit(slayer, victim, 10);
        } else {
            BasicHit(slayer, victim, 10);
        }
        EXPECT_FLOAT_EQ(Abil(victim)->curHP, 40 - c.loss) << where;
        EXPECT_EQ(HasFx(victim), c.look) << where;
    }
    // Above half health nothing changes.
    Tribes(slayer, TRIBE::Slayer, 50);
    Abil(victim)->curHP = 60;
    BasicHit(slayer, victim, 10);
    EXPECT_FLOAT_EQ(Abil(victim)->curHP, 50);
}

}  // namespace
}  // namespace battletest
