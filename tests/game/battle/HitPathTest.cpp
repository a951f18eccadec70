// The one hit path: a basic hit's record built on the stat block and delivered to a unit, a castle block
// or nothing, with the hooks in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttackFixture.h"
#include "game/battle/HitPath.h"

using namespace legion;

namespace attacktest {
namespace {

// Logs "<side>.<hook>" for the hooks a delivered hit reaches.
class OrderSkill : public HeroSkill {
  public:
    // Points to the fixture's list, which both bodies share, so the entries show the order across
    // attacker and victim. Add writes through it unchecked, so it must be set before a hit reaches
    // this skill.
    std::vector<std::string>* log = nullptr;
    std::string side;
    // The lethal flag becomes part of the entry, so the expected list checks the argument as well
    // as the call.
    void AfterHit(GameObject*, bool isDie) override { Add(isDie ? "AfterHit(lethal)" : "AfterHit"); }
    void Attaked(float) override { Add("Attaked"); }
    bool Died() override {
        Add("Died");
        return true;
    }
    void AddtionalAttackInfo(AttackInfo&) override { Add("AddtionalAttackInfo"); }
    void ReduceDamage(AttackInfo&) override { Add("ReduceDamage"); }
    void GenHitEffect(AttackInfo&) override { Add("GenHitEffect"); }

  private:
    void Add(const char* hook) { log->push_back(side + "." + hook); }
};

class HitPathTest : public AttackTest {
  protected:
    // The attacker is a player body at the origin whose CountSkill counts the hooks. One frame
    // passes before the test starts.
    void SetUp() override {
        AttackTest::SetUp();
        attacker = MakeBody("Attacker", true, Vec3{0, 0, 0}, 1.0f);
        skill = attacker->AddComponent<CountSkill>();
        Step();
    }
    // Looks the component up through attacker on each call, so it can't be used once a test has
    // destroyed that body.
    HeroAbillity* Abil() const { return attacker->GetComponent<HeroAbillity>(); }
    // The layer and the isPlayer flag are set from the same argument, because delivery chooses the
    // castle path by the layer and a block whose two marks disagree would not stand for either
    // side.
    GameObject* Block(bool isPlayer) {
        GameObject* go = GameObject::Create("Block");
        go->layer = isPlayer ? engine::layers::kPlayerCasle : engine::layers::kEnemyCasle;
        go->AddComponent<CasleBlock>()->isPlayer = isPlayer;
        return go;
    }
    // A body whose skill logs its hooks into `log`.
    GameObject* LoggingBody(const char* side, bool isPlayer, Vec3 pos) {
        GameObject* go = MakeBody(side, isPlayer, pos, 1.0f);
        auto* s = go->AddComponent<OrderSkill>();
        s->log = &log;
        s->side = side;
        Step();
        return go;
    }
};

// The inputs that decide whether a basic hit is physical or magic, with the damage, magic damage
// and critical multiplier the record must carry.
struct RecordCase {
    const char* what;
    UNIYTYPE type;
    bool magicBasicDmg;
    bool convertMagic;
    float critChance;
    float expectDamage, expectMagic, expectCritical;
};

// The whole 40 goes either to damage or to magicDamage. It turns magic when the unit's kind is
// MAGIC or its magicBasicDmg flag is set, and only if the caller allows it with convertMagic; the
// last row forbids it and stays physical. The fixed magic damage of 5 is carried beside it in each
// case.
TEST_F(HitPathTest, BasicRecordCarriesTheStatBlockTheCriticalRollAndTheSender) {
    GameObject* target = MakeTarget();
    attacker->GetComponent<HeroItem>()->penet = 7;
    attacker->GetComponent<HeroItem>()->penetReg = 3;
    FixRolls(0);  // a critical chance above 0 always crits
    const RecordCase cases[] = {
        {"physical keeper", UNIYTYPE::KEEPER, false, true, 0, 40, 0, 1},
        {"physical dealer, critical", UNIYTYPE::DEALER, false, true, 100, 40, 0, 2.5f},
        {"magic unit", UNIYTYPE::MAGIC, false, true, 0, 0, 40, 1},
        {"magic basic damage flag, critical", UNIYTYPE::KEEPER, true, true, 100, 0, 40, 2},
        {"magic unit's melee hit on a castle block", UNIYTYPE::MAGIC, false, false, 0, 40, 0, 1},
    };
    for (const auto& c : cases) {
        // All rows reuse one attacker, so each sets the kind, the flag and the chance anew, and
        // nothing carries over from the row before.
        Abil()->unitType = c.type;
        Abil()->magicBasicDmg = c.magicBasicDmg;
        Abil()->critical = c.critChance;
        AttackInfo info = Abil()->BasicAttackInfo(40, 5, target, c.convertMagic);
        EXPECT_FLOAT_EQ(info.damage, c.expectDamage) << c.what;
        EXPECT_FLOAT_EQ(info.magicDamage, c.expectMagic) << c.what;
        EXPECT_FLOAT_EQ(info.fixMagicDamage, 5) << c.what;
        // The roll is stored beside the damage and not multiplied in: a critical dealer's record
        // holds 40 and 2.5, not 100.
        EXPECT_FLOAT_EQ(info.critical, c.expectCritical) << c.what;
        EXPECT_FLOAT_EQ(info.panetArm, 7) << c.what;
        EXPECT_FLOAT_EQ(info.panetReg, 3) << c.what;
        EXPECT_TRUE(info.hit) << c.what;
        EXPECT_FALSE(info.isActiveSkill) << c.what;
        EXPECT_EQ(info.tgtUnit.get(), target) << c.what;
        EXPECT_EQ(info.srcUnit.get(), attacker->GetComponent<HeroStateControl>()) << c.what;
        EXPECT_EQ(info.originHeroSkill.get(), skill) << c.what;
    }
    // AddtionalAttackInfo is left to the caller, as the hook order test does by hand. If the
    // builder ran it too, the skill's additions would be applied twice.
    EXPECT_EQ(skill->additional, 0) << "the builder runs no skill hook";
}

// The situations a hit can meet on arrival. Gone starts as the same body as Unit and is destroyed
// once the record exists.
enum class Aim { Unit, EnemyCastleBlock, Gone, OtherLayer, UnitLayerWithoutBody, None };

// The situation and all that delivery may change: the return value, the castle's hit points, the
// victim's hit points and the two attacker hooks.
struct DeliverCase {
    const char* what;
    Aim aim;
    bool expectReached;
    float expectCastleLoss;
    bool expectUnitHurt;
    int expectAfterHit, expectGenHit;
};

// The target's layer picks the path. A unit layer needs a body, which loses hit points and
// triggers both hooks. A castle layer costs that castle the attacker's castleDamage, 3 here, and
// triggers AfterHit alone. Otherwise DeliverHit returns false and neither hooks nor hit points
// change.
TEST_F(HitPathTest, DeliveryGoesByTheTargetsLayer) {
    attacker->GetComponent<HeroStateControl>()->castleDamage = 3;
    const DeliverCase cases[] = {
        {"a unit body", Aim::Unit, true, 0, true, 1, 1},
        {"a castle block", Aim::EnemyCastleBlock, true, 3, false, 1, 0},
        {"a target destroyed before arrival", Aim::Gone, false, 0, false, 0, 0},
        {"an object on another layer", Aim::OtherLayer, false, 0, false, 0, 0},
        {"a unit layer without a body", Aim::UnitLayerWithoutBody, false, 0, false, 0, 0},
        {"no target", Aim::None, false, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        // The attacker and its skill serve all rows, so the counters go back to zero before each.
        skill->afterHit = skill->genHit = 0;
        GameObject* target = nullptr;
        switch (c.aim) {
            case Aim::Unit:
            case Aim::Gone:
                target = MakeTarget();
                break;
            case Aim::EnemyCastleBlock:
                target = Block(false);
                break;
            case Aim::OtherLayer:
                // This object is a complete body in reach, so only its layer can keep the hit from
                // it.
                target = MakeBody("Prop", false, Vec3{0, 0, 1}, 1.0f);
                target->layer = engine::layers::kDefault;
                break;
            case Aim::UnitLayerWithoutBody:
                target = GameObject::Create("Shell");
                target->layer = engine::layers::kEnemy;
                break;
            case Aim::None:
                break;
        }
        AttackInfo info = Abil()->BasicAttackInfo(Abil()->GetDamage(), 0, target);
        // Destroyed between building and delivering, as happens to a projectile's target in
        // flight. The record must notice that its target no longer exists.
        if (c.aim == Aim::Gone) engine::Destroy(target);
        float castleBefore = castleHP->curEnemyCastleHP;
        EXPECT_EQ(DeliverHit(info), c.expectReached) << c.what;
        EXPECT_FLOAT_EQ(castleBefore - castleHP->curEnemyCastleHP, c.expectCastleLoss) << c.what;
        EXPECT_FLOAT_EQ(castleHP->curPlayerCastleHP, 100) << c.what;
        // Only these two rows still have a body to read; a Gone target must not be touched any
        // more.
        if (c.aim == Aim::Unit || c.aim == Aim::OtherLayer) {
            float hp = target->GetComponent<HeroAbillity>()->curHP;
            EXPECT_EQ(hp < 1000, c.expectUnitHurt) << c.what << ": " << hp;
        }
        EXPECT_EQ(skill->afterHit, c.expectAfterHit) << c.what;
        EXPECT_EQ(skill->genHit, c.expectGenHit) << c.what;
        if (target && c.aim != Aim::Gone) engine::Destroy(target);
        Step();
    }
}

// The victim's side runs first, then the attacker's: ReduceDamage, Attaked or Died, then AfterHit
// and GenHitEffect. A lethal hit calls Died in place of Attaked, and the attacker's two hooks
// still follow.
TEST_F(HitPathTest, HooksRunInTheirOrder) {
    engine::Destroy(attacker);
    GameObject* from = LoggingBody("attacker", true, Vec3{0, 0, 0});
    GameObject* to = LoggingBody("victim", false, Vec3{0, 0, 1});
    HeroAbillity* abil = from->GetComponent<HeroAbillity>();

    // A hit the victim survives, then a lethal one.
    AttackInfo hit = abil->BasicAttackInfo(abil->GetDamage(), 0, to);
    // The test plays the caller's part here, since neither the builder nor DeliverHit runs this
    // hook. The lethal hit below skips it, so it appears once in the log.
    from->GetComponent<HeroSkill>()->AddtionalAttackInfo(hit);
    ASSERT_TRUE(DeliverHit(hit));
    // One hit point left makes the next ordinary hit lethal without changing the attacker's stats.
    to->GetComponent<HeroAbillity>()->curHP = 1;
    AttackInfo lethal = abil->BasicAttackInfo(abil->GetDamage(), 0, to);
    ASSERT_TRUE(DeliverHit(lethal));
    EXPECT_EQ(log, (std::vector<std::string>{"attacker.AddtionalAttackInfo", "victim.ReduceDamage",
                                             "victim.Attaked", "attacker.AfterHit", "attacker.GenHitEffect",
                                             "victim.ReduceDamage", "victim.Died",
                                             "attacker.AfterHit(lethal)", "attacker.GenHitEffect"}));

    // On a castle block only AfterHit, with false.
    log.clear();
    AttackInfo atBlock = abil->BasicAttackInfo(abil->GetDamage(), 0, Block(false));
    ASSERT_TRUE(DeliverHit(atBlock));
    EXPECT_EQ(log, (std::vector<std::string>{"attacker.AfterHit"}));
}

}  // namespace
}  // namespace attacktest
