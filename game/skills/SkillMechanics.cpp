// SkillMechanics: the shared skill mechanics.
#include "game/skills/SkillMechanics.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/HitPath.h"
#include "game/battle/MathManager.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/skills/HeroSkill.h"
#include "game/skills/LaserBeam.h"
#include "game/ui/AudioManager.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;

namespace {
// Gives skills their shared building blocks, from cast timing to damage and summons. A skill fills
// a CastLoop and hands it to RunCastLoop, which calls back into the skill and plays the cast; the
// skill's hit code then finds victims through the search and ring helpers and applies damage,
// stuns or pushes. Lasting state stays with the caller: loops and leaps work on flags passed by
// reference and on the skill's prevTime and isAgain, so the skill must outlive its routines. Many
// helpers turn a missing object into null, false or no action, which lets calls be chained.
constexpr float kLeapRange = 25;
constexpr float kReArm = 3;  // seconds after a leap before the re-leap loop re-arms
// Height and duration grow with distance: a leap of 10 units rises 1 and takes 0.75 s.
constexpr float kJumpHeight = 0.1f;
constexpr float kJumpTime = 0.075f;
constexpr float kNoCell = 200;  // the nearest-free-cell search starts from this distance
}  // namespace

// ---- Objects -----------------------------------------------------------------------------------

bool SkillMechanics::IsCastle(const GameObject* obj) {
    // A null or destroyed object gives false, so "not a castle" does not prove that there is a
    // target; callers test that separately.
    return engine::IsAlive(obj) && IsCastleLayer(obj->layer);
}

// Returns null for a missing, stateless or dying object alike, so one test of the result covers
// all three.
HeroStateControl* SkillMechanics::LivingUnit(const GameObject* obj) {
    if (!engine::IsAlive(obj)) return nullptr;
    auto* st = obj->GetComponent<HeroStateControl>();
    return st && !st->isDying ? st : nullptr;
}

// Prefers the cached link and falls back to a component lookup when the link is not set. A skill
// without any state control counts as the non-player side.
bool SkillMechanics::Side(const HeroSkill& s) {
    if (HeroStateControl* st = s.heroStateControl.get()) return st->isPlayer;
    const auto* st = s.GetComponent<HeroStateControl>();
    return st && st->isPlayer;
}

// Null stands for a missing unit, a unit without movement and a unit without a cell; callers take
// it as "no ring to work on".
GridSlot* SkillMechanics::CellOf(const GameObject* unit) {
    const auto* move = engine::IsAlive(unit) ? unit->GetComponent<HeroMoveControl>() : nullptr;
    return move ? move->curGridSlot.get() : nullptr;
}

SkillMechanics::MoveType SkillMechanics::MoveTypeOf(const GameObject* unit) {
    const auto* move = engine::IsAlive(unit) ? unit->GetComponent<HeroMoveControl>() : nullptr;
    return move ? move->heroMoveType : MoveType::HERO_MOVE_TYPE_NORMAL;
}

bool SkillMechanics::InPlay() {
    return ZRGameManager::instance && ZRGameManager::instance->gameState == ZRGameManager::GAME_STATE_PLAY;
}

// ---- Cast loop ---------------------------------------------------------------------------------

SkillMechanics::CastLoop SkillMechanics::Window(float low, float high) {
    CastLoop loop;
    loop.hasWindow = true;
    loop.low = low;
    loop.high = high;
    return loop;
}

// With T = 10 and a window of 0.8 to 1.2 the wait falls between 8 and 12 s, which spreads out
// units that start together.
float SkillMechanics::DrawWindow(float T, float low, float high) {
    return engine::Random::Range(low * T, high * T);
}

// Has no end of its own and runs until its routine is stopped. The loop is taken by value, so the
// callbacks live in the routine, while the skill is held by reference and must stay alive.
engine::Routine SkillMechanics::RunCastLoop(HeroSkill& s, float T, CastLoop loop) {
    // Without a window the first pass runs at once, before the unit has a target.
    if (loop.hasWindow) co_await engine::Wait(DrawWindow(T, loop.low, loop.high));
    while (true) {
        if (loop.begin) loop.begin();
        // An empty ready callback counts as not ready and sends the pass to the failure branch.
        if (loop.ready && loop.ready()) {
            if (loop.cast) loop.cast();
            if (!loop.trigger.empty()) s.UseSkill(loop.trigger, loop.lock);
            // The lock of UseSkill runs inside this wait.
            co_await engine::Wait(T);
        } else {
            co_await engine::Wait(loop.failWait);
            // Casts without asking ready again, so cast and the later hit code must cope with a
            // missing target. Without this flag the loop returns to begin after failWait alone;
            // with failWait 2 and T 10 this branch takes 12 s.
            if (loop.castAfterFailWait) {
                if (loop.cast) loop.cast();
                if (!loop.trigger.empty()) s.UseSkill(loop.trigger, loop.lock);
                co_await engine::Wait(T);
            }
        }
    }
}

// Returns RunCastLoop's routine, so the callbacks run long after this call ends. They hold
// targetEnemy, isSkill and point by reference, which must therefore be members of the skill or
// live as long. The trigger is moved into the loop and needs no such care.
engine::Routine SkillMechanics::FarCastLoop(HeroSkill& s, float T, engine::Ref<GameObject>& targetEnemy,
                                            bool& isSkill, const engine::Ref<engine::Transform>& point,
                                            std::string trigger, float lock) {
    CastLoop loop = Window(0.8f, 1.2f);
    loop.begin = [&s, &targetEnemy, &isSkill] {
        isSkill = true;
        targetEnemy = CasterSearch(s, 100, true, true);
    };
    loop.ready = [&targetEnemy] { return CasterCheck(targetEnemy.get()); };
    loop.cast = [&s, &targetEnemy, &point] {
        StopAttack(s);
        TurnToward(s, targetEnemy.get());
        SpawnChild(s.skillBuffObject, PointOr(point, s), Vec3{}, 1, 1);
    };
    loop.trigger = std::move(trigger);
    loop.lock = lock;
    return RunCastLoop(s, T, std::move(loop));
}

// ---- Readiness checks --------------------------------------------------------------------------

bool SkillMechanics::MeleeCheckNoDistance(const HeroSkill& s) {
    // Demands a running attack as well as a target; a missing animation link or a castle target
    // gives false.
    const HeroStateControl* st = s.heroStateControl.get();
    const AnimationContol* anim = s.animationContol.get();
    const GameObject* target = st ? st->target.get() : nullptr;
    return target && anim && anim->isAttacking && !IsCastle(target);
}

bool SkillMechanics::MeleeCheck(const HeroSkill& s) {
    // The first check also proves that heroStateControl and its target exist, which the lines
    // below rely on.
    if (!MeleeCheckNoDistance(s) || !s.heroAbillity) return false;
    const GameObject* target = s.heroStateControl->target.get();
    float d = MathManager::Distance2D(target->transform()->position(), s.transform()->position());
    // One unit of slack on top of the attack range: a range of 2 accepts a target up to 3 away on
    // the board plane.
    return d <= s.heroAbillity->attackRange + 1;
}

bool SkillMechanics::CasterCheck(const GameObject* targetEnemy) {
    // The IsAlive test must come first: it guards the component lookup, and IsCastle would let a
    // null pass.
    return engine::IsAlive(targetEnemy) && targetEnemy->GetComponent<HeroStateControl>() &&
           !IsCastle(targetEnemy);
}

// ---- Searches ----------------------------------------------------------------------------------

GameObject* SkillMechanics::Search(const HeroSkill& s, const DetectInfo& info) {
    return TargetFinder::DetectTarget(info, s.gameObject(), Side(s));
}

GameObject* SkillMechanics::CasterSearch(const HeroSkill& s, float range, bool farthest, bool air) {
    return Search(s, DetectInfo(range, farthest, true, false, air, false, FINDFIRST::NONE));
}

GameObject* SkillMechanics::RandomEnemy(const HeroSkill& s) {
    // Passes the opposite side, whereas Search passes the caster's own.
    return TargetFinder::FindRandomTarget(!Side(s));
}

// ---- Turning and casting -----------------------------------------------------------------------

void SkillMechanics::TurnToward(HeroSkill& s, const GameObject* target, float maxRadians) {
    if (!engine::IsAlive(target)) return;
    engine::Transform* t = s.transform();
    Vec3 want = target->transform()->position() - t->position();
    // Height is dropped so that a flying or raised target does not tilt the unit.
    want.y = 0;
    // A target straight above or at the same spot gives no direction; the unit keeps its rotation.
    if (want.Magnitude() <= 1e-5f) return;
    Vec3 fwd = t->forward();
    fwd.y = 0;
    if (fwd.Magnitude() <= 1e-5f) fwd = Vec3::forward();
    float cur = std::atan2(fwd.x, fwd.z);
    // The remainder wraps the difference into half a turn either way, so the unit takes the short
    // way round. From 170 to -170 degrees the raw difference is -340, which becomes 20.
    float delta = std::remainder(std::atan2(want.x, want.z) - cur, 2 * engine::kPi);
    float heading = cur + engine::mathf::Clamp(delta, -maxRadians, maxRadians);
    // Rebuilds the rotation from the heading alone, so any earlier pitch or roll is lost.
    t->SetRotation(engine::Quat::AngleAxis(heading * engine::kRad2Deg, Vec3::up()));
}

void SkillMechanics::StopAttack(HeroSkill& s) {
    if (AnimationContol* anim = s.animationContol.get()) anim->StopAttack();
}

void SkillMechanics::FaceAndHold(HeroSkill& s, GameObject* target) {
    StopAttack(s);
    // Stored even when null, which clears the combat target; the turn that follows then does
    // nothing.
    if (HeroStateControl* st = s.heroStateControl.get()) st->target = target;
    TurnToward(s, target);
}

GameObject* SkillMechanics::CombatTargetOrFarthest(const HeroSkill& s) {
    const HeroStateControl* st = s.heroStateControl.get();
    // Returned without a filter, so it can be a castle; callers that need a unit must test for
    // that.
    if (GameObject* target = st ? st->target.get() : nullptr) return target;
    return CasterSearch(s, 100, true, true);
}

bool SkillMechanics::CasterCast(HeroSkill& s, const GameObject* target, const std::string& trigger,
                                float lock) {
    // Tested before StopAttack, so a refused cast leaves the current attack running.
    if (!CasterCheck(target)) return false;
    StopAttack(s);
    TurnToward(s, target);
    s.UseSkill(trigger, lock);
    return true;
}

// ---- Rings of cells ----------------------------------------------------------------------------

SkillMechanics::RingFilter SkillMechanics::Enemies(const HeroSkill& s) {
    RingFilter f;
    f.casterIsPlayer = Side(s);
    return f;
}

HeroStateControl* SkillMechanics::EnemyOn(const GridSlot* cell, const RingFilter& f) {
    if (!cell) return nullptr;
    // A cell has separate ground and air occupants, and one call looks at one of them. No pickBy
    // or the normal type reads curUnit; any other type reads curUnitAir.
    bool air = f.pickBy && *f.pickBy != MoveType::HERO_MOVE_TYPE_NORMAL;
    GameObject* occ = air ? cell->curUnitAir.get() : cell->curUnit.get();
    if (!occ || occ == f.skip) return nullptr;
    auto* st = occ->GetComponent<HeroStateControl>();
    if (!st || st->isDying || st->isPlayer == f.casterIsPlayer) return nullptr;
    MoveType type = MoveTypeOf(occ);
    // This filter and onlyType work on the occupant's own move type, whichever slot it was found
    // in.
    if (f.skipFlying && type == MoveType::HERO_MOVE_TYPE_FLY) return nullptr;
    if (f.onlyType && type != *f.onlyType) return nullptr;
    return st;
}

// The result keeps the order of the ring. It holds raw pointers, so use it before the next wait,
// during which a unit may vanish.
std::vector<HeroStateControl*> SkillMechanics::EnemiesInRing(const std::vector<engine::Ref<GridSlot>>& ring,
                                                             const RingFilter& f) {
    std::vector<HeroStateControl*> out;
    for (const auto& ref : ring) {
        if (HeroStateControl* st = EnemyOn(ref.get(), f)) out.push_back(st);
    }
    return out;
}

std::vector<HeroStateControl*> SkillMechanics::EnemiesAround(const HeroSkill& s, const GameObject* struck,
                                                             bool outer) {
    GridSlot* cell = CellOf(struck);
    if (!cell) return {};
    RingFilter f = Enemies(s);
    // The struck unit's type selects the slot: a hit on a ground unit spreads to ground occupants,
    // one on a flyer to air occupants.
    f.pickBy = MoveTypeOf(struck);
    return EnemiesInRing(outer ? cell->nearGridArray2 : cell->nearGridArray, f);
}

GridSlot* SkillMechanics::NearestFreeCell(const std::vector<engine::Ref<GridSlot>>& ring, Vec3 from) {
    GridSlot* best = nullptr;
    float bestDist = kNoCell;
    for (const auto& ref : ring) {
        GridSlot* cell = ref.get();
        // An air occupant does not block the cell, since curUnit alone is tested.
        if (!cell || cell->curUnit) continue;
        float d = MathManager::Distance2D(cell->pos, from);
        // On equal distance the earlier cell in the ring wins, and a cell 200 or more away is not
        // taken.
        if (d < bestDist) {
            best = cell;
            bestDist = d;
        }
    }
    return best;
}

std::vector<HeroStateControl*> SkillMechanics::EnemiesInSphere(Vec3 center, float radius,
                                                               bool casterIsPlayer) {
    int layer = casterIsPlayer ? engine::layers::kEnemy : engine::layers::kPlayer;
    std::vector<HeroStateControl*> out;
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(center, radius, engine::LayerMask::Bit(layer))) {
        auto* st = c->gameObject()->GetComponent<HeroStateControl>();
        // The layer mask narrows the query, but it cannot tell a dying unit from a living one or
        // promise a state control, so each result is tested again.
        if (!st || st->isDying || st->isPlayer == casterIsPlayer) continue;
        out.push_back(st);
    }
    return out;
}

// ---- Skill damage ------------------------------------------------------------------------------

namespace {
void SkillHitOn(HeroSkill& s, HeroStateControl* victim, float physical, float magic) {
    if (!victim) return;
    // Without any ability block the hit still lands, with no penetration and a critical factor of
    // 1.
    const HeroAbillity* a = s.heroAbillity.get();
    if (!a) a = s.GetComponent<HeroAbillity>();
    float penet = a ? a->GetPenet() : 0.0f;
    float reg = a ? a->GetPanetReg() : 0.0f;
    // One critical roll per victim.
    float crit = a ? a->CriticalDamage() : 1.0f;
    // The critical factor goes in once for the whole hit, so physical and magic parts would share
    // the same roll. PhysicalHit and MagicHit each leave the other part at 0.
    victim->GetDamage(s.gameObject(), physical, penet, reg, crit, magic, 0);
}
}  // namespace

void SkillMechanics::PhysicalHit(HeroSkill& s, HeroStateControl* victim, float amount) {
    SkillHitOn(s, victim, amount, 0);
}

void SkillMechanics::MagicHit(HeroSkill& s, HeroStateControl* victim, float amount) {
    SkillHitOn(s, victim, 0, amount);
}

// ---- Crowd control with the skill's visual -----------------------------------------------------

namespace {
HeroBuffAbillity* BuffOf(HeroStateControl* v) {
    if (HeroBuffAbillity* b = v->heroBuffAbillity.get()) return b;
    return v->GetComponent<HeroBuffAbillity>();
}
}  // namespace

void SkillMechanics::SetStunVisual(HeroStateControl* victim, const engine::Prefab* visual) {
    if (!victim || victim->isDying) return;
    // Written even when null, so an earlier skill's look does not linger under this one.
    if (HeroBuffAbillity* b = BuffOf(victim)) b->stunEffect = visual;
}

void SkillMechanics::SetFrozenVisual(HeroStateControl* victim, const engine::Prefab* visual) {
    if (!victim || victim->isDying) return;
    if (HeroBuffAbillity* b = BuffOf(victim)) b->frozenEffect = visual;
}

void SkillMechanics::StunWith(HeroStateControl* victim, const engine::Prefab* visual, float time) {
    if (!victim || victim->isDying) return;
    // The look is put in place before the stun starts; FreezeWith keeps the same order.
    SetStunVisual(victim, visual);
    victim->Stun(time);
}

void SkillMechanics::FreezeWith(HeroStateControl* victim, const engine::Prefab* visual, float time) {
    if (!victim || victim->isDying) return;
    SetFrozenVisual(victim, visual);
    victim->Frozen(time);
}

// ---- Leap, re-leap and knock-back --------------------------------------------------------------

bool SkillMechanics::JumpToTarget(HeroSkill& s, bool isfar, bool& isUsed) {
    HeroStateControl* st = s.heroStateControl.get();
    if (!st) st = s.GetComponent<HeroStateControl>();
    // A castle block target does not hold the leap back.
    if (!st || st->isDying || LivingUnit(st->target.get())) return false;
    // The search takes ground units within 25; isfar chooses the farthest for an opening leap or
    // the nearest for later ones.
    GameObject* found =
        Search(s, DetectInfo(kLeapRange, isfar, true, false, false, false, FINDFIRST::GROUND));
    GridSlot* around = CellOf(found);
    if (!around) return false;
    Vec3 here = s.transform()->position();
    // A far leap lands on the outer ring of the target's cell, a near one on the inner ring, at
    // the free cell closest to the caster.
    GridSlot* landing = NearestFreeCell(isfar ? around->nearGridArray2 : around->nearGridArray, here);
    if (!landing) return false;
    // Assigned after the landing cell is certain, so a failed leap leaves the combat target as it
    // was.
    st->target = found;
    GridSlot* from = CellOf(s.gameObject());
    // Measured from the caster's cell where it has one, so a body slightly off its cell does not
    // change the arc.
    float d = MathManager::Distance2D(from ? from->pos : here, landing->pos);
    st->Transport(landing, kJumpHeight * d, kJumpTime * d, engine::Ease::Linear);
    // Starts the clock that ReLeapLoop reads: with isUsed set it waits until more than 3 s have
    // passed since prevTime.
    isUsed = true;
    s.prevTime = engine::Time::time();
    return true;
}

engine::Routine SkillMechanics::ReLeapLoop(HeroSkill& s, bool& isUsed, float period, const bool* holdWhile) {
    while (true) {
        if (holdWhile && *holdWhile) co_await engine::Wait(period);
        if (!isUsed) {
            JumpToTarget(s, false, isUsed);
        } else if (engine::Time::time() - s.prevTime > kReArm) {
            // Cleared before the try, so if no leap is possible the next pass tries again after
            // one period instead of another 3 s.
            isUsed = false;
            JumpToTarget(s, false, isUsed);
        }
        co_await engine::Wait(period);
    }
}

void SkillMechanics::KnockBack(const HeroSkill& caster, HeroStateControl* victim, GridSlot* cell,
                               float distance, float timeFactor) {
    // A victim already in flight is left alone, so pushes from several hits do not stack.
    if (!victim || !cell || victim->isTransporting || victim->isDying) return;
    // The direction runs from the caster through the victim's cell, which pushes the victim away
    // from the caster.
    GridSlot* to = cell->FindNuckBackGrid(cell->pos - caster.transform()->position(), distance);
    float d = MathManager::Distance2D(cell->pos, to->pos);
    // With no free cell ahead `to` is the victim's own cell: it stays (height and duration 0).
    victim->Transport(to, kJumpHeight * d, timeFactor * d, engine::Ease::Linear);
}

void SkillMechanics::KnockBack(const HeroSkill& caster, HeroStateControl* victim, float distance) {
    if (victim) KnockBack(caster, victim, CellOf(victim->gameObject()), distance);
}

// ---- Effect pulse ------------------------------------------------------------------------------

void SkillMechanics::PulseShow(GameObject* effect, float size, engine::Ease ease) {
    if (!engine::IsAlive(effect)) return;
    effect->SetActive(true);
    // Ends a tween still running on the effect; an unfinished shrink would otherwise fight the
    // growth.
    engine::Tweens::Kill(effect->transform());
    engine::Tweens::Scale(effect->transform(), size, 1)->SetEase(ease)->SetUpdate(true);
}

void SkillMechanics::PulseShow(GameObject* effect, Vec3 size, engine::Ease ease) {
    if (!engine::IsAlive(effect)) return;
    effect->SetActive(true);
    engine::Tweens::Kill(effect->transform());
    engine::Tweens::Scale(effect->transform(), size, 1)->SetEase(ease)->SetUpdate(true);
}

// Shrinks the effect but leaves it active. The tween is returned so that a caller can chain a step
// to its end; it is null when the effect is gone.
engine::TweenPtr SkillMechanics::PulseHide(GameObject* effect, float time) {
    if (!engine::IsAlive(effect)) return nullptr;
    engine::Tweens::Kill(effect->transform());
    return engine::Tweens::Scale(effect->transform(), 0.0f, time);
}

GameObject* SkillMechanics::Entry(const std::vector<engine::Ref<GameObject>>& list, size_t index) {
    // An index past the end gives null, which the pulse helpers ignore, so a template without
    // effects still works.
    return index < list.size() ? list[index].get() : nullptr;
}

// ---- Stance ------------------------------------------------------------------------------------

engine::Routine SkillMechanics::RunStance(HeroSkill& s, bool& isMagic, Stance stance) {
    if (stance.wait > 0) co_await engine::Wait(stance.wait);
    Play(s.skillSound2);
    if (stance.atStart) stance.atStart();
    GameObject* aura = Entry(s.remainEffect, 0);
    PulseShow(aura, stance.auraScale);
    // Refers to the skill's own flag, which stays true for stance.time and marks the span in which
    // the stance counts.
    isMagic = true;
    SetKnightBuff(s);
    co_await engine::Wait(stance.time);
    isMagic = false;
    PulseHide(aura, stance.shrink);
    // Leaves time for the shrink before the aura is switched off; a shrink longer than 1 s would
    // be cut short.
    co_await engine::Wait(1);
    if (engine::IsAlive(aura)) aura->SetActive(false);
}

void SkillMechanics::StanceHit(HeroSkill& s, AttackInfo& aInfo) {
    // Replaces any magic part the record carried.
    aInfo.magicDamage = aInfo.damage + s.GetSkillDamage();
    // Cleared after it went into the magic part; the other order would lose it. Damage 80 with SD
    // 50 becomes 130 magic and 0 physical.
    aInfo.damage = 0;
}

// ---- Knight flag and recast --------------------------------------------------------------------

void SkillMechanics::SetKnightBuff(HeroSkill& s) {
    if (auto* syn = s.GetComponent<HeroSynergy>()) syn->isKnightBuff = true;
}

bool SkillMechanics::RollRecast(HeroSkill& s) {
    const auto* syn = s.GetComponent<HeroSynergy>();
    // Works as a percentage: a value of 30 recasts in about 30 of 100 tries, and a missing synergy
    // block gives 0, so no recast.
    float m = syn ? syn->GetMageSynergyValue() : 0.0f;
    // The draw is made only when the first two conditions hold.
    if (m > 0 && !s.isAgain && m > engine::Random::Range(0.0f, 100.0f)) {
        // Stays set until the caller clears it, which stops a recast from rolling another one.
        s.isAgain = true;
        return true;
    }
    return false;
}

// ---- Routines ----------------------------------------------------------------------------------

void SkillMechanics::Restart(HeroSkill& s, engine::RoutineHandle& handle, engine::Routine routine) {
    // Stopping the old run first keeps two copies from working on the same skill state.
    if (handle.running()) s.StopCoroutine(handle);
    handle = s.StartCoroutine(std::move(routine));
}

// ---- Beams -------------------------------------------------------------------------------------

GameObject* SkillMechanics::MakeBeam(const HeroSkill& s, const engine::Prefab* tmpl,
                                     engine::Transform* holder, Vec3 point, bool isIgnore) {
    if (!tmpl || !holder) return nullptr;
    GameObject* beam = engine::Instantiate(*tmpl, holder);
    if (!beam) return nullptr;
    AimBeam(beam, holder, point);
    // A template without this component is still placed and returned; it merely gets no length,
    // side or pass-through setting.
    if (auto* laser = beam->GetComponent<LaserBeam>()) {
        laser->MaxLength = 100;
        laser->isIgnore = isIgnore;
        laser->isPlayer = Side(s);
    }
    return beam;
}

void SkillMechanics::AimBeam(GameObject* beam, engine::Transform* holder, Vec3 point) {
    if (!engine::IsAlive(beam) || !holder) return;
    beam->transform()->SetParent(holder, false);
    // The beam must sit at the holder before LookAt, since the direction is worked out from its
    // position at that moment.
    beam->transform()->SetLocalPosition(Vec3{});
    beam->transform()->LookAt(point);
}

void SkillMechanics::DropBeam(engine::Ref<GameObject>& slot) {
    if (GameObject* beam = slot.get()) engine::Destroy(beam);
    // Cleared whether or not the beam still existed, so a second call finds nothing to destroy.
    slot = nullptr;
}

// ---- Visuals and sounds ------------------------------------------------------------------------

namespace {
void Place(GameObject* obj, Vec3 local, float scale, float lifetime) {
    obj->transform()->SetLocalPosition(local);
    obj->transform()->SetLocalScale(Vec3{scale, scale, scale});
    // A lifetime of 0 leaves the object in place until its owner or its parent's end removes it.
    if (lifetime > 0) engine::Destroy(obj, lifetime);
}
}  // namespace

engine::Transform* SkillMechanics::PointOr(const engine::Ref<engine::Transform>& point, const HeroSkill& s) {
    // A template that sets no point falls back to the unit's own transform, so effects still have
    // a parent.
    return point ? point.get() : s.transform();
}

GameObject* SkillMechanics::SpawnChild(const engine::Prefab* tmpl, engine::Transform* parent, Vec3 local,
                                       float scale, float lifetime) {
    if (!tmpl || !parent) return nullptr;
    GameObject* obj = engine::Instantiate(*tmpl, parent);
    if (obj) Place(obj, local, scale, lifetime);
    return obj;
}

GameObject* SkillMechanics::SpawnAt(const engine::Prefab* tmpl, Vec3 position, float scale, float lifetime,
                                    engine::Quat rotation) {
    if (!tmpl) return nullptr;
    GameObject* obj = engine::Instantiate(*tmpl, position, rotation);
    if (!obj) return nullptr;
    obj->transform()->SetLocalScale(Vec3{scale, scale, scale});
    if (lifetime > 0) engine::Destroy(obj, lifetime);
    return obj;
}

GameObject* SkillMechanics::SpawnCopy(const GameObject* source, engine::Transform* parent, Vec3 local,
                                      float scale, float lifetime) {
    if (!engine::IsAlive(source) || !parent) return nullptr;
    GameObject* obj = engine::Instantiate(*source, parent);
    if (!obj) return nullptr;
    // The source may be an inactive scene object and its copy starts inactive too, so it would not
    // show without this.
    obj->SetActive(true);
    Place(obj, local, scale, lifetime);
    return obj;
}

GameObject* SkillMechanics::SpawnCopyAt(const GameObject* source, Vec3 position, float scale,
                                        float lifetime) {
    if (!engine::IsAlive(source)) return nullptr;
    GameObject* obj = engine::Instantiate(*source, position, engine::Quat::identity());
    if (!obj) return nullptr;
    obj->SetActive(true);
    obj->transform()->SetLocalScale(Vec3{scale, scale, scale});
    if (lifetime > 0) engine::Destroy(obj, lifetime);
    return obj;
}

Vec3 SkillMechanics::Midpoint(const GameObject* target, const engine::Transform* point, const HeroSkill& s) {
    // Aims half a unit above the target's origin. The target must exist, as it is not checked
    // here. With the target at height 0 and the point at height 1 the effect appears at 0.75.
    Vec3 a = target->transform()->position() + Vec3{0, 0.5f, 0};
    Vec3 b = point ? point->position() : s.transform()->position();
    return (a + b) * 0.5f;
}

engine::Quat SkillMechanics::Facing(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    // Two points that coincide give no direction to look along, so the neutral rotation is used.
    if (d.Magnitude() <= 1e-5f) return engine::Quat::identity();
    return engine::Quat::LookRotation(d);
}

void SkillMechanics::Play(const engine::AudioClipPtr& clip) {
    if (clip) AudioManager::PlaySound(clip, Vec3{}, 0);
}

// ---- Allies ------------------------------------------------------------------------------------

std::vector<HeroStateControl*> SkillMechanics::Allies(const HeroSkill& s, bool withDying) {
    std::vector<HeroStateControl*> out;
    CharactorManager* chars = CharactorManager::instance.get();
    if (!chars) return out;
    // The list covers the whole side, so the caster itself is among the results when it is listed
    // there.
    for (const engine::Ref<GameObject>& body : chars->GetHeroList(Side(s))) {
        auto* st = body ? body->GetComponent<HeroStateControl>() : nullptr;
        if (st && (withDying || !st->isDying)) out.push_back(st);
    }
    return out;
}

HeroStateControl* SkillMechanics::RandomAlly(const HeroSkill& s,
                                             const std::function<bool(const HeroStateControl&)>& candidate) {
    std::vector<HeroStateControl*> pool;
    // Dying allies are included, so a candidate test that wants living ones must reject the others
    // itself.
    for (HeroStateControl* st : Allies(s, true)) {
        if (candidate(*st)) pool.push_back(st);
    }
    if (pool.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: a pool of 3 gives an index from 0
    // to 2.
    return pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

bool SkillMechanics::GuardDue(const HeroSkill& s, bool isShield) {
    const HeroAbillity* a = s.heroAbillity.get();
    // Strictly below half: with a maximum of 1000, health of 499 passes and 500 does not.
    return !isShield && a && a->curHP < 0.5f * a->maxHP;
}

HeroStateControl* SkillMechanics::MostWoundedAlly(const HeroSkill& s) {
    HeroStateControl* choice = nullptr;
    float best = 1.0f;
    for (HeroStateControl* st : Allies(s, false)) {
        const HeroAbillity* a = st->heroAbillity ? st->heroAbillity.get() : st->GetComponent<HeroAbillity>();
        // Skips allies without health data and keeps the division below from meeting a zero
        // maximum.
        if (!a || a->maxHP <= 0) continue;
        float ratio = a->curHP / a->maxHP;
        // Starting at 1 and accepting equality lets a full-health ally be chosen, and the last of
        // equals wins: ratios 0.6, 0.4 and 0.4 pick the third.
        if (ratio <= best) {
            best = ratio;
            choice = st;
        }
    }
    return choice;
}

// ---- Timed buffs -------------------------------------------------------------------------------

namespace {
// Adds with sign 1 and takes away with sign -1, so overlapping buffs each remove just their own
// share.
void ApplyBuff(HeroBuffAbillity& b, const SkillMechanics::TimedBuff& t, float sign) {
    b.addDamage += sign * t.addDamage;
    b.addAp += sign * t.addAp;
    b.attackSpeed += sign * t.attackSpeed;
    b.moveSpeed += sign * t.moveSpeed;
}

// Runs on the buffed body's own buff block: its end never depends on the caster.
engine::Routine TimedBuffRoutine(HeroBuffAbillity* b, HeroStateControl* body, SkillMechanics::TimedBuff t,
                                 float time) {
    // The routine keeps its own copy of the amounts, so what it removes equals what was added even
    // if the caller changes its values meanwhile.
    co_await engine::Wait(time);
    if (t.skipDying && body->isDying) co_return;
    ApplyBuff(*b, t, -1);
    if (t.ogerMarker != 0) b->buff.isOgerBuff = 0;
    if (t.shamanMarker != 0) b->buff.isShamanBuff = 0;
}
}  // namespace

bool SkillMechanics::StartTimedBuff(HeroStateControl* body, const TimedBuff& buff, float time) {
    // Tested before anything is added: on an inactive body the routine that ends the buff could
    // not run, and the bonus would stay.
    if (!body || !body->gameObject()->activeInHierarchy()) return false;
    if (buff.skipDying && body->isDying) return false;
    HeroBuffAbillity* b = BuffOf(body);
    if (!b) return false;
    ApplyBuff(*b, buff, 1);
    if (buff.ogerMarker != 0) b->buff.isOgerBuff = buff.ogerMarker;
    if (buff.shamanMarker != 0) b->buff.isShamanBuff = buff.shamanMarker;
    // The routine belongs to the buff block, which lives and dies with the body it reads.
    b->StartCoroutine(TimedBuffRoutine(b, body, buff, time));
    return true;
}

// ---- Summons -----------------------------------------------------------------------------------

std::vector<GridSlot*> SkillMechanics::FreeCells(const std::vector<engine::Ref<GridSlot>>& ring) {
    std::vector<GridSlot*> out;
    for (const auto& ref : ring) {
        if (GridSlot* cell = ref.get(); cell && !cell->curUnit) out.push_back(cell);
    }
    return out;
}

GridSlot* SkillMechanics::RandomFreeCell(const std::vector<engine::Ref<GridSlot>>& ring) {
    std::vector<GridSlot*> free = FreeCells(ring);
    if (free.empty()) return nullptr;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

UnitSet* SkillMechanics::Summon(HeroSkill& s, GameObject* genUnit, GridSlot* cell) {
    if (!InPlay() || !cell) return nullptr;
    HeroInfo* summon = engine::IsAlive(genUnit) ? genUnit->GetComponent<HeroInfo>() : nullptr;
    LegionManager* legion = LegionManager::instance;
    if (!summon || !legion) {
        engine::Debug::LogWarning("{}: no summon template or no roster; nothing raised",
                                  s.gameObject()->name);
        return nullptr;
    }
    if (const HeroInfo* own = s.GetComponent<HeroInfo>()) {
        // Written into the template itself just before the spawn, so the new unit starts from the
        // caster's level and grade. The values remain there until the next summon overwrites them.
        summon->unitLv = own->unitLv;
        summon->heroEnhGrade = own->heroEnhGrade;
    }
    UnitSet* set = legion->GenerateSpawnUnitRandomPos(*summon, cell, Side(s));
    if (!set) return nullptr;
    engine::Transform* root = set->transform();
    // The set's first child receives the bonus: SD 50 adds 50 to its addDamage. An empty set is
    // returned without one.
    if (root->childCount() > 0) {
        if (auto* first = root->GetChild(0)->gameObject()->GetComponent<HeroBuffAbillity>())
            first->addDamage += s.GetSkillDamage();
    }
    return set;
}

GameObject* SkillMechanics::SummonTemplate(engine::Ref<GameObject>& slot, const std::string& key) {
    if (slot) return slot.get();
    LegionManager* legion = LegionManager::instance;
    engine::Ref<GameObject> found;
    // Stores the found template in the slot, so the roster is searched once per skill; a failed
    // search leaves the slot empty and is tried again next time.
    if (legion && !key.empty() && legion->unitDB.TryGetValue(key, found)) slot = found;
    return slot.get();
}

// ---- Raid bosses -------------------------------------------------------------------------------

void SkillMechanics::BasicHitTax(HeroSkill& s, float share) {
    if (!InPlay()) return;
    HeroStateControl* st = s.heroStateControl.get();
    GameObject* target = st ? st->target.get() : nullptr;
    // Limits the tax to unit layers, so a castle target loses nothing.
    if (!engine::IsAlive(target) || !IsUnitLayer(target->layer)) return;
    auto* victim = target->GetComponent<HeroStateControl>();
    const auto* a = target->GetComponent<HeroAbillity>();
    // Taken from current health, so repeated hits shrink: a share of 0.05 takes 100 from 2000,
    // then 95 from 1900.
    if (victim && a) victim->GetDamageConst(share * a->curHP);
}

}  // namespace legion
