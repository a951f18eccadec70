// Area spell skills: the battle mage's aim and blast, the frost nova, the thunder, the sure-critical
// arrow, the ogre magi's arrows and their recast, the sentinel's strikes and the hammer phases.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "engine/text/Localization.h"
#include "game/battle/CastleObj.h"
#include "game/battle/HeroAttackArrow.h"
#include "game/battle/HeroShootObj.h"
#include "game/skills/HeroFireGolem.h"
#include "game/skills/HeroSkillHumanMage.h"
#include "game/skills/HeroSkillIceGolem.h"
#include "game/skills/HeroSkillOgerMage.h"
#include "game/skills/HeroSkillOrcWarlock.h"
#include "game/skills/HeroSkillPaladin.h"
#include "game/skills/HeroSkillWarlock2.h"

using namespace legion;

namespace skilltest {
namespace {

using MoveType = HeroMoveControl::HeroMoveType;

// Checks whom an area spell picks, which cells around the target it reaches, and when it comes
// again. Timed skills run on the game clock until a flag or a health loss shows that they acted,
// and the measured moment is compared with the skill's window. Blasts are tested by handing
// GenHitEffect or SkillHit a prepared target, with no cast before it. Bodies stand on chosen cells
// inside and outside the ring, so the health each has lost shows the reach of the spell.
class AreaSpellSkillTest : public SkillBoardTest {
  protected:
    GameObject* Flyer(Vec3 at, bool isPlayer) {
        // Speed 0 keeps the flyer on its cell, so a later change of cell can only come from a
        // spell. The move type is what ring searches use to tell it from a ground unit.
        return Body(at, {.isPlayer = isPlayer,
                         .hp = 1000,
                         .detect = 1.5f,
                         .speed = 0,
                         .move = MoveType::HERO_MOVE_TYPE_FLY});
    }
    static AttackInfo Marked(GameObject* struck, float magic = 0) {
        // The record carries no basic damage, so a victim loses only what the skill deals or what
        // is passed as `magic`. The active-skill mark is needed because a blast may ignore records
        // without it, as the battle mage's does.
        AttackInfo info(0, 0, 0, 0, 1);
        info.tgtUnit = struck;
        info.magicDamage = magic;
        info.isActiveSkill = true;
        return info;
    }
};

TEST_F(AreaSpellSkillTest, BattleMageAimsAtTheFarthestEnemyFlyersIncluded) {
    auto* s = Caster<HeroSkillHumanMage>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    Dummy(EnemyCell(0, 3), false);
    GameObject* far = Flyer(EnemyCell(3, 6), false);
    SetSkill(s->gameObject(), 10, 10);
    StartBattle();
    HoldCombat();
    // RunUntil gives the clock time at which the condition came true, or a negative number when
    // the limit of 13 s passes first. The assertion below depends on that sign.
    float cast = RunUntil([&] { return s->isSkilling; }, 13);
    ASSERT_GT(cast, 0);
    EXPECT_EQ(s->targetEnemy.get(), far);
}

TEST_F(AreaSpellSkillTest, BattleMageBlastStunsHitsAndPushesTheOuterRingButNoFlyersRing) {
    auto* s = Caster<HeroSkillHumanMage>(EnemyCell(3, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    GameObject* struck = Dummy(PlayerCell(1, 3), true);
    GameObject* inner = Dummy(PlayerCell(1, 4), true);
    GameObject* outer = Dummy(PlayerCell(3, 3), true);
    GameObject* airBeside = Flyer(PlayerCell(1, 2), true);
    GameObject* flyerStruck = Flyer(PlayerCell(1, 0), true);
    GameObject* groundByFlyer = Dummy(PlayerCell(0, 0), true);
    SetSkill(s->gameObject(), 50);
    StartBattle();
    // An unmarked record (a basic shot) does nothing.
    AttackInfo basic = Marked(struck);
    // The same struck unit is used for the unmarked and the marked record, so the mark alone
    // decides whether the blast happens.
    basic.isActiveSkill = false;
    s->GenHitEffect(basic);
    EXPECT_FLOAT_EQ(Lost(struck), 0);

    AttackInfo hit = Marked(struck);
    s->GenHitEffect(hit);
    for (GameObject* g : {struck, inner, outer}) {
        EXPECT_FLOAT_EQ(Lost(g), 50);
        EXPECT_TRUE(State(g)->isStun);
        EXPECT_TRUE(State(g)->isTransporting);  // knocked back
    }
    // This flyer stands right beside the struck ground unit and still loses nothing, since a blast
    // on the ground passes over air units. The zero also gives the second blast a clean start: the
    // 50 found later comes from that one alone.
    EXPECT_FLOAT_EQ(Lost(airBeside), 0);

    // At a flyer: the air occupants of its ring are stunned and hit, and nobody is knocked back.
    AttackInfo atFlyer = Marked(flyerStruck);
    // The cell is noted before the second blast. Comparing it afterwards catches a push that has
    // already finished, which the isTransporting flag by itself would no longer show.
    GridSlot* airCell = CellOf(airBeside);
    s->GenHitEffect(atFlyer);
    EXPECT_FLOAT_EQ(Lost(flyerStruck), 50);
    EXPECT_FLOAT_EQ(Lost(airBeside), 50);
    EXPECT_TRUE(State(airBeside)->isStun);
    EXPECT_FALSE(State(airBeside)->isTransporting);
    EXPECT_EQ(CellOf(airBeside), airCell);
    EXPECT_FLOAT_EQ(Lost(groundByFlyer), 0);
}

TEST_F(AreaSpellSkillTest, FrostNovaNeverCastsAtACastleBlockButHitsEveryEnemyWithinTen) {
    auto* s = Caster<HeroSkillIceGolem>(PlayerCell(0, 3), {.detect = 0.5f, .speed = 0});
    GameObject* close = Dummy(EnemyCell(0, 3), false);  // 6 away
    // The target stands 15 away in depth and 3 to the side, about 15.3 in all, so it is clearly
    // outside the nova's reach of 10.
    GameObject* far = Dummy(EnemyCell(3, 0) + Vec3{0, 0, -6}, false);
    SetSkill(s->gameObject(), 30, 10);
    StartBattle();
    HoldCombat();
    State(s->gameObject())->target = CastleBlock(Vec3{0, 0, -2});
    // A negative result is the wanted one here: with T = 10, the full 15 s go by without a cast
    // while the combat target is a castle block.
    EXPECT_LT(RunUntil([&] { return s->isSkilling; }, 15), 0);
    // No cast has happened, so the flag is raised by hand. Without it, the check that SkillHit
    // releases the hold would pass even if SkillHit never touched the flag.
    s->isSkilling = true;
    s->SkillHit();
    EXPECT_FALSE(s->isSkilling);  // the nova ends the cast's hold
    EXPECT_FLOAT_EQ(Lost(close), 30);
    EXPECT_TRUE(State(close)->isFrozen);
    EXPECT_NEAR(State(close)->frozenLastTime - engine::Time::time(), 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Lost(far), 0);
}

TEST_F(AreaSpellSkillTest, ThunderHitsTheTargetTwiceAndStunsItsInnerRing) {
    auto* s = Caster<HeroSkillOrcWarlock>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* target = Dummy(EnemyCell(0, 3), false);
    GameObject* beside = Dummy(EnemyCell(0, 4), false);
    GameObject* outer = Dummy(EnemyCell(2, 3), false);
    SetSkill(s->gameObject(), 20);
    StartBattle();
    HoldCombat();
    s->targetEnemy = target;
    s->SkillHit();
    // The target takes 20 twice, once more than its neighbour, which takes the ring's 20 only. The
    // unit two lines further back is outside the inner ring and takes nothing.
    EXPECT_FLOAT_EQ(Lost(target), 40);
    EXPECT_FLOAT_EQ(Lost(beside), 20);
    EXPECT_FLOAT_EQ(Lost(outer), 0);
    EXPECT_TRUE(State(target)->isStun);
    EXPECT_TRUE(State(beside)->isStun);
    EXPECT_EQ(s->count, 1);
}

TEST_F(AreaSpellSkillTest, HexArrowIsSureCriticalAndTheValuesComeBack) {
    auto* s = Caster<HeroSkillWarlock2>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    auto* launcher = s->gameObject()->AddComponent<HeroAttackArrow>();
    s->gameObject()->AddComponent<CastleObj>();
    GameObject* foe = Dummy(EnemyCell(0, 3), false);
    SetSkill(s->gameObject(), 10);
    s->skillActiveShootObject = engine::Prefabs::Register(
        "TestBolt", [](GameObject& root) { root.AddComponent<HeroShootObj>()->speed = 1; });
    StartBattle();
    HoldCombat();
    // The launcher must be bound to this skill before SkillHit, since the arrow goes out through
    // it. A missing link stops the test here and not in the middle of the shot.
    ASSERT_EQ(launcher->heroSkill.get(), s);
    HeroAbillity* a = Abil(s->gameObject());
    a->critical = 25;
    s->targetEnemy = foe;
    s->SkillHit();
    // No frame runs after SkillHit, so the arrow is still in the scene and its record can be read
    // before it hits anything.
    auto shots = engine::FindObjectsOfType<HeroShootObj>();
    ASSERT_EQ(shots.size(), 1u);
    // Multiplier 2 (a keeper) plus the 25 points of chance; the record is a marked skill shot.
    EXPECT_FLOAT_EQ(shots[0]->attackInfo.critical, 2.25f);
    EXPECT_TRUE(shots[0]->attackInfo.isActiveSkill);
    EXPECT_FLOAT_EQ(a->critical, 25);
    EXPECT_FLOAT_EQ(a->tempCriticalDamage, 0);
}

TEST_F(AreaSpellSkillTest, OgreMagiRecastsOnlyFromTheSixthHitEvent) {
    auto* s = Caster<HeroSkillOgerMage>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* foe = Dummy(EnemyCell(0, 3), false);
    Squad(foe, false);
    SetSkill(s->gameObject(), 10, 10);
    StartBattle();
    HoldCombat();
    SetMage(s->gameObject(), 150);
    for (int event = 1; event <= 5; ++event) {
        s->SkillHit();
        EXPECT_FALSE(s->isAgain) << event;
        EXPECT_EQ(s->targetEnemy.get(), foe);
    }
    // The sixth event starts the recast: it sets the count back to 0 and keeps isSkilling on, so
    // the hold lasts through the second round.
    s->SkillHit();
    EXPECT_TRUE(s->isAgain);
    EXPECT_EQ(s->count, 0);
    EXPECT_TRUE(s->isSkilling);
    // The recast's own sixth event does not recast again.
    for (int event = 1; event <= 6; ++event) s->SkillHit();
    // The count stays at 6 after the second round. A further recast would have set it back to 0,
    // so this number is the proof that the chain ends.
    EXPECT_EQ(s->count, 6);
}

TEST_F(AreaSpellSkillTest, OgreMagiArrowSplashesItsMagicDamageOverTheInnerRing) {
    auto* s = Caster<HeroSkillOgerMage>(EnemyCell(3, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    GameObject* struck = Dummy(PlayerCell(1, 3), true);
    GameObject* beside = Dummy(PlayerCell(1, 4), true);
    GameObject* outer = Dummy(PlayerCell(3, 3), true);
    StartBattle();
    // The 40 comes with the record and no skill value is set in this test, so the splash must take
    // its damage from the arrow itself.
    AttackInfo hit = Marked(struck, 40);
    s->GenHitEffect(hit);
    EXPECT_FLOAT_EQ(Lost(struck), 40);
    EXPECT_FLOAT_EQ(Lost(beside), 40);
    EXPECT_FLOAT_EQ(Lost(outer), 0);
}

TEST_F(AreaSpellSkillTest, OgreMagiDescriptionShowsTheArrowsShareAndKeepsItsPlaceholders) {
    auto* s = Caster<HeroSkillOgerMage>(PlayerCell(3, 3));
    // The letters mark the three slots, so the result shows which slot was filled, which was
    // emptied and which kept its placeholder.
    engine::Localization::LoadCsvText("Key,English\nSkillDescUnitOgre,\"A{0}|B{1}|C{2}\"\n", "test");
    HeroAbillity* a = Abil(s->gameObject());
    a->unitKeyString = "UnitOgre";
    a->originAP = 0;
    a->skillValue = 50;
    struct Case {
        float cd, ad, ap;
        std::string want;
    } cases[] = {
        {10, 0, 1, "A<color=#668DFD>10.0</color>|B<color=#F6CF55>9.0</color>|C{2}"},
        {0, 0, 1, "A|B<color=#F6CF55>9.0</color>|C{2}"},
        {10, 1, 0, "A<color=#668DFD>10.0</color>|B|C{2}"},
        {10, 1, 1, "A<color=#668DFD>10.0</color>|B|C<color=#F6CF55>9.0</color>"},
        {10, 0, 0, "A50|B{1}|C{2}"},
    };
    for (const auto& c : cases) {
        a->skillCooldown = c.cd;
        a->ADFactor = c.ad;
        a->APFactor = c.ap;
        EXPECT_EQ(s->GetDesc(), c.want) << c.cd << "/" << c.ad << "/" << c.ap;
    }
    // The text table is reached through static calls and outlives this fixture, so it is emptied
    // to keep the test string away from other tests.
    engine::Localization::Clear();
}

TEST_F(AreaSpellSkillTest, SentinelStrikesARandomEnemyOfItsOuterRingEveryWait) {
    auto* s = Caster<HeroSkillPaladin>(PlayerCell(1, 3), {.detect = 0.5f, .speed = 0});
    GameObject* ground = Dummy(PlayerCell(3, 3), false);
    GameObject* air = Flyer(PlayerCell(3, 4), false);
    GameObject* away = Dummy(PlayerCell(1, 0), false);
    SetSkill(s->gameObject(), 10, 10);
    StartBattle();
    HoldCombat();
    float start = engine::Time::time();
    // `total` is captured by value because the inner lambda is used after the outer one has
    // returned. Captured by reference, it would point at a parameter that no longer exists.
    auto struck = [&](float total) { return [&, total] { return Lost(ground) + Lost(air) >= total; }; };
    float first = RunUntil(struck(10), 13);
    EXPECT_GE(first - start, 8 - 0.02f);
    EXPECT_LE(first - start, 12 + 0.02f);
    // The second wait is measured from the first strike and not from the start of the battle, with
    // the same limits of 0.8 T and 1.2 T, here 8 and 12 s. The extra 0.02 s is room for about one
    // frame.
    float second = RunUntil(struck(20), 13);
    EXPECT_GE(second - first, 8 - 0.02f);
    EXPECT_LE(second - first, 12 + 0.02f);
    EXPECT_FLOAT_EQ(Lost(ground) + Lost(air), 20);  // one candidate per strike
    EXPECT_FLOAT_EQ(Lost(away), 0);
}

TEST_F(AreaSpellSkillTest, HammerPhasesLastFiveSecondsAndComeBackMoreThanTAfterTheEnd) {
    auto* s = Caster<HeroFireGolem>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* foe = Dummy(EnemyCell(0, 3), false, 100000);
    Dummy(EnemyCell(3, 3) + Vec3{0, 0, -20}, false);  // beyond 20
    SetSkill(s->gameObject(), 10, 10);
    StartBattle();
    HoldCombat();
    float start = RunUntil([&] { return s->isImol; }, 13);
    // The first phase needs the clock to pass T = 10, and the skill looks every 0.2 s, so it
    // begins after 10 s and by 10.2 s.
    ASSERT_GT(start, 10);
    EXPECT_LE(start, 10.2f + 0.02f);
    float end = RunUntil([&] { return !s->isImol; }, 6);
    EXPECT_NEAR(end - start, 5, 0.02f);
    EXPECT_FLOAT_EQ(s->lastTime, end);
    Run(1.1f);  // the last hammer lands
    // Each hammer takes 10, so the loss divided by 10 is the number of hammers. A whole number
    // shows that each one landed with its full damage.
    float hammers = Lost(foe) / 10;
    EXPECT_FLOAT_EQ(hammers, std::round(hammers));
    // One every 0.2 s step of the phase (a step can take a frame more on the frame clock).
    EXPECT_GE(hammers, 24);
    EXPECT_LE(hammers, 26);
    float next = RunUntil([&] { return s->isImol; }, 12);
    // lastTime was set at the end of the phase, so the cooldown counts from there. Counted from
    // the start, the next phase would come about 5 s sooner and fail this check.
    EXPECT_GT(next, s->lastTime + 10);
    EXPECT_LE(next, s->lastTime + 10.2f + 0.02f);
}

}  // namespace
}  // namespace skilltest
