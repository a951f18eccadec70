// SkillMechanics: the mechanics the skill classes share, written once: the cast loop and its readiness
// checks, searches, rings of cells, skill damage, the leap and re-leap, knock-back, stuns with a visual,
// effect pulses, the Knight flag, the recast and visual placement.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/TargetFinder.h"

namespace legion {

struct AttackInfo;
class GridSlot;
class HeroSkill;
class HeroStateControl;
class UnitSet;

// Every function acts only on what it is given: a class keeps its own state (flags, targets, routine
// handles) in its own fields and passes them in, so one unit's loops never touch another's. Caster-side
// values (side, penetrations, critical roll) are read anew at every call. All waits are game seconds;
// T is the caster's HeroSkill::GetSkillTime() as the class read it. Pointers returned are transient:
// valid for the rest of the calling step, not to be kept across waits (keep a Ref).
class SkillMechanics {
  public:
    using MoveType = HeroMoveControl::HeroMoveType;

    // ---- Objects --------------------------------------------------------------------------------
    // A castle block: the layers "playerCasle" and "enemyCasle".
    static bool IsCastle(const engine::GameObject* obj);
    // The object's combat state when it is alive, is a unit and is not dying; nullptr otherwise.
    static HeroStateControl* LivingUnit(const engine::GameObject* obj);
    // The caster's side (its HeroStateControl.isPlayer; false without one).
    static bool Side(const HeroSkill& s);
    // The cell a unit stands on (HeroMoveControl.curGridSlot) and its movement type (NORMAL without one).
    static GridSlot* CellOf(const engine::GameObject* unit);
    static MoveType MoveTypeOf(const engine::GameObject* unit);
    // The battle is in play (ZRGameManager game state GAME_STATE_PLAY).
    static bool InPlay();

    // ---- Cast loop ------------------------------------------------------------------------------
    // One class's cast loop: an optional first wait drawn in [low x T, high x T], then passes for the
    // rest of the battle. A pass runs `begin` (the class's own flags and search), asks `ready` and, when
    // it passes, runs `cast` (the pre-cast actions) and UseSkill(trigger, lock) when a trigger is given,
    // then waits T; otherwise it waits failWait (and, with castAfterFailWait, then casts all the same).
    // The loop never looks at the game state or the unit's death; it ends with the unit's object.
    struct CastLoop {
        bool hasWindow = false;
        float low = 0, high = 0;
        float failWait = 1;
        bool castAfterFailWait = false;
        std::function<void()> begin;
        std::function<bool()> ready;
        std::function<void()> cast;
        std::string trigger;
        float lock = 0;
    };
    // The archers' loop at the farthest enemy: window [0.8, 1.2] of T; each pass sets isSkill and keeps
    // the farthest unit within 100 (flyers included) in targetEnemy; when the caster check passes, the
    // cast stops the attack loop, turns toward it, shows `castEffect` under `point` for 1 s and plays
    // `trigger` for `lock` seconds. Start with s.StartCoroutine.
    static engine::Routine FarCastLoop(HeroSkill& s, float T, engine::Ref<engine::GameObject>& targetEnemy,
                                       bool& isSkill, const engine::Ref<engine::Transform>& point,
                                       std::string trigger, float lock);
    // A loop with the window [low, high] of T.
    static CastLoop Window(float low, float high);
    // Start with s.StartCoroutine(RunCastLoop(s, T, loop)).
    static engine::Routine RunCastLoop(HeroSkill& s, float T, CastLoop loop);
    // A uniform draw in [low x T, high x T], both ends included.
    static float DrawWindow(float T, float low, float high);

    // ---- Readiness checks -----------------------------------------------------------------------
    // The unit has a target, its attack loop runs, the target is no castle block and lies within the
    // sheet attack range + 1 (ground plane, no item or castle bonus).
    static bool MeleeCheck(const HeroSkill& s);
    // The first three conditions only.
    static bool MeleeCheckNoDistance(const HeroSkill& s);
    // The class's own target is set, is a unit (has a HeroStateControl) and is no castle block.
    static bool CasterCheck(const engine::GameObject* targetEnemy);

    // ---- Searches -------------------------------------------------------------------------------
    // TargetFinder::DetectTarget for the caster's side from the caster's position.
    static engine::GameObject* Search(const HeroSkill& s, const DetectInfo& info);
    // The casters' search: units only, carried units excluded, no preference.
    static engine::GameObject* CasterSearch(const HeroSkill& s, float range, bool farthest, bool air);
    // A random living opposing body (TargetFinder::FindRandomTarget for the other side).
    static engine::GameObject* RandomEnemy(const HeroSkill& s);

    // ---- Turning and casting --------------------------------------------------------------------
    // Turns the caster about the vertical axis toward the ground-plane direction to the target by at
    // most maxRadians.
    static void TurnToward(HeroSkill& s, const engine::GameObject* target, float maxRadians = 1);
    // AnimationContol::StopAttack of the caster (nothing without one).
    static void StopAttack(HeroSkill& s);
    // Stops the attack loop, takes the target as the combat target and turns toward it (the casters
    // that aim their combat target at the skill's target).
    static void FaceAndHold(HeroSkill& s, engine::GameObject* target);
    // The warlocks' aim: the combat target when there is one, else the farthest enemy unit within 100.
    static engine::GameObject* CombatTargetOrFarthest(const HeroSkill& s);
    // The caster cast start after the class's search: when CasterCheck(target) passes, stop the attack
    // loop, turn toward the target and UseSkill(trigger, lock). True when it cast.
    static bool CasterCast(HeroSkill& s, const engine::GameObject* target, const std::string& trigger,
                           float lock);

    // ---- Rings of cells -------------------------------------------------------------------------
    // Which occupants of a ring count as enemies of the caster.
    struct RingFilter {
        bool casterIsPlayer = true;
        // The reference unit's movement type: air occupants are read when it is not NORMAL. Unset:
        // ground occupants.
        std::optional<MoveType> pickBy;
        // Keep only occupants of this movement type.
        std::optional<MoveType> onlyType;
        bool skipFlying = false;
        const engine::GameObject* skip = nullptr;
    };
    static RingFilter Enemies(const HeroSkill& s);
    // The occupants of the ring in ring order, skipping empty cells, objects without a combat state,
    // dying units and units of the caster's side. The ring holds its own cell, so a ring around a
    // target includes the target.
    static std::vector<HeroStateControl*> EnemiesInRing(const std::vector<engine::Ref<GridSlot>>& ring,
                                                        const RingFilter& f);
    // The enemies of the inner (or, with outer, the outer) ring of a struck unit's cell, read as the
    // hit-effect archers read them: air occupants when the struck unit does not walk, else ground
    // ones. Empty when it has no cell.
    static std::vector<HeroStateControl*> EnemiesAround(const HeroSkill& s, const engine::GameObject* struck,
                                                        bool outer);
    // The enemy on one cell by the same rules, or nullptr.
    static HeroStateControl* EnemyOn(const GridSlot* cell, const RingFilter& f);
    // The free cell (no ground occupant) of the ring nearest `from` on the ground plane; the best starts
    // at 200 and only a strictly nearer cell replaces it, so ties go to the earlier cell. None: nullptr.
    static GridSlot* NearestFreeCell(const std::vector<engine::Ref<GridSlot>>& ring, engine::Vec3 from);
    // The opposing units' colliders within radius of a point ("enemy" for a player caster, "player"
    // otherwise), as living opposing combat states in collider order.
    static std::vector<HeroStateControl*> EnemiesInSphere(engine::Vec3 center, float radius,
                                                          bool casterIsPlayer);

    // ---- Skill damage ---------------------------------------------------------------------------
    // The victim's skill-damage entry with the caster as source, its GetPenet() and GetPanetReg() and a
    // fresh CriticalDamage() roll, the amount as the physical or the magic part and a fixed part of 0.
    // Nothing for a missing victim; the entry itself does nothing to a dying one.
    static void PhysicalHit(HeroSkill& s, HeroStateControl* victim, float amount);
    static void MagicHit(HeroSkill& s, HeroStateControl* victim, float amount);

    // ---- Crowd control with the skill's visual -------------------------------------------------
    // Sets the victim's stun (freeze) visual template to `visual`, then stuns (freezes) it. The visual
    // stays on the victim for later stuns from any source. A dying victim is left alone: no visual,
    // no stun (a skill's hit does nothing to a unit that is dying).
    static void StunWith(HeroStateControl* victim, const engine::Prefab* visual, float time);
    static void FreezeWith(HeroStateControl* victim, const engine::Prefab* visual, float time);
    // Only the visual template (for a stun that may or may not follow).
    static void SetStunVisual(HeroStateControl* victim, const engine::Prefab* visual);
    static void SetFrozenVisual(HeroStateControl* victim, const engine::Prefab* visual);

    // ---- Leap, re-leap and knock-back -----------------------------------------------------------
    // The leap of the leaping classes: nothing when the leaper already fights a living unit or is dying;
    // else the farthest (isfar) or nearest ground unit within 25 that is not carried, a landing cell in
    // its outer (isfar) or inner ring nearest the leaper, the found unit as target, a Transport of height
    // 0.1 d over 0.075 d seconds (linear), isUsed = true and prevTime = now. True when it leapt.
    static bool JumpToTarget(HeroSkill& s, bool isfar, bool& isUsed);
    // The re-leap loop: each pass leaps near when isUsed is false, or re-arms and leaps once more than 3 s
    // have passed since prevTime; then waits the period. With `holdWhile`, a pass that finds it set
    // first waits one more period and then checks as usual.
    static engine::Routine ReLeapLoop(HeroSkill& s, bool& isUsed, float period,
                                      const bool* holdWhile = nullptr);
    // Pushes a victim standing on `cell` away from the caster: the farthest free cell ahead within
    // `distance` (GridSlot::FindNuckBackGrid), carried by a Transport of height 0.1 d over 0.075 d
    // (linear); a victim already carried or dying is left alone, and with no free cell it stays on its
    // cell.
    // timeFactor: the flight time per unit of distance (0.075; the grip's landing uses 0.05).
    static void KnockBack(const HeroSkill& caster, HeroStateControl* victim, GridSlot* cell, float distance,
                          float timeFactor = 0.075f);
    // The same from the victim's own cell.
    static void KnockBack(const HeroSkill& caster, HeroStateControl* victim, float distance);

    // ---- Effect pulse ---------------------------------------------------------------------------
    // Show: the effect on, its running tweens stopped, its scale to `size` over 1 s of real time.
    static void PulseShow(engine::GameObject* effect, float size,
                          engine::Ease ease = engine::Ease::OutElastic);
    // The same to a scale of its own per axis (the wing effects).
    static void PulseShow(engine::GameObject* effect, engine::Vec3 size, engine::Ease ease);
    // Hide: its running tweens stopped, its scale to 0 over `time` of game time (default ease). Null
    // for no effect; the caller may chain OnComplete.
    static engine::TweenPtr PulseHide(engine::GameObject* effect, float time = 1);
    // The effect list entry, or nullptr when the list is shorter or the entry is gone.
    static engine::GameObject* Entry(const std::vector<engine::Ref<engine::GameObject>>& list, size_t index);

    // ---- Stance ---------------------------------------------------------------------------------
    // A stance routine: after `wait` (0: at once) the start sound, the class's own start action, the aura
    // (remainEffect entry 0) grown to `auraScale`, isMagic and the Knight flag; `time` later isMagic
    // goes off and the aura shrinks over `shrink`; 1 s after that the aura is switched off.
    struct Stance {
        float wait = 0;
        float time = 7;
        float auraScale = 1;
        float shrink = 1;
        std::function<void()> atStart;
    };
    static engine::Routine RunStance(HeroSkill& s, bool& isMagic, Stance stance);
    // A basic hit during a magic stance: all of it becomes magic damage, SD added.
    static void StanceHit(HeroSkill& s, AttackInfo& aInfo);

    // ---- Knight flag and recast -----------------------------------------------------------------
    // HeroSynergy.isKnightBuff of the caster's own unit: its next basic hit takes the Knight bonus.
    static void SetKnightBuff(HeroSkill& s);
    // The Mage recast: passes when the caster's Mage synergy value m > 0, the cast is no recast (isAgain
    // false) and m > a uniform draw in [0, 100]; a pass sets isAgain. The cast loop clears isAgain.
    static bool RollRecast(HeroSkill& s);

    // ---- Routines -------------------------------------------------------------------------------
    // Stops the instance `handle` refers to (when it runs), then starts `routine` into it.
    static void Restart(HeroSkill& s, engine::RoutineHandle& handle, engine::Routine routine);

    // ---- Beams ----------------------------------------------------------------------------------
    // A beam instance (a LaserBeam template) held under `holder` at its origin, aimed at `point`, with
    // MaxLength 100, the caster's side and isIgnore. Null without a template.
    static engine::GameObject* MakeBeam(const HeroSkill& s, const engine::Prefab* tmpl,
                                        engine::Transform* holder, engine::Vec3 point, bool isIgnore);
    // Puts the beam back under its holder at the origin and aims it at the point (nothing when gone).
    static void AimBeam(engine::GameObject* beam, engine::Transform* holder, engine::Vec3 point);
    // Destroys the beam held in `slot` (when there is one) and empties the slot.
    static void DropBeam(engine::Ref<engine::GameObject>& slot);

    // ---- Visuals and sounds ---------------------------------------------------------------------
    // The class's point (skillTrans and the like), or the caster's own transform when it is not set.
    static engine::Transform* PointOr(const engine::Ref<engine::Transform>& point, const HeroSkill& s);
    // A copy of `tmpl` as a child of `parent` at a local position, uniformly scaled, destroyed after
    // `lifetime` game seconds (never by this call when lifetime <= 0). Null without a template.
    static engine::GameObject* SpawnChild(const engine::Prefab* tmpl, engine::Transform* parent,
                                          engine::Vec3 local, float scale, float lifetime);
    // The same at a world position and rotation.
    static engine::GameObject* SpawnAt(const engine::Prefab* tmpl, engine::Vec3 position, float scale,
                                       float lifetime, engine::Quat rotation = engine::Quat::identity());
    // A copy of a scene object (a popupEffect entry) as an active child of `parent`.
    static engine::GameObject* SpawnCopy(const engine::GameObject* source, engine::Transform* parent,
                                         engine::Vec3 local, float scale, float lifetime);
    // A copy of a scene object at a world position, not attached to anything.
    static engine::GameObject* SpawnCopyAt(const engine::GameObject* source, engine::Vec3 position,
                                           float scale, float lifetime);
    // The midpoint between the target raised by 0.5 and the point (the caster's position without one).
    static engine::Vec3 Midpoint(const engine::GameObject* target, const engine::Transform* point,
                                 const HeroSkill& s);
    // The rotation that looks from one point toward another (identity when they coincide).
    static engine::Quat Facing(engine::Vec3 from, engine::Vec3 to);
    // AudioManager::PlaySound at no position, lowest tier; nothing when the clip is not set.
    static void Play(const engine::AudioClipPtr& clip);

    // ---- Allies -----------------------------------------------------------------------------------
    // The bodies of the caster's own side (CharactorManager::GetHeroList), in list order, gone entries
    // skipped; dying ones too unless withDying. The caster itself is among them.
    static std::vector<HeroStateControl*> Allies(const HeroSkill& s, bool withDying);
    // One of the side's bodies that still exist (dying ones too) and pass `candidate`, drawn uniformly
    // (a random index below their count, no draw when there is none): nullptr when none passes.
    static HeroStateControl* RandomAlly(const HeroSkill& s,
                                        const std::function<bool(const HeroStateControl&)>& candidate);
    // The low-health guards' trigger: not raised yet this battle and the health before the hit below
    // half the maximum.
    static bool GuardDue(const HeroSkill& s, bool isShield);
    // The most wounded living ally: the lowest curHP / maxHP, the best starting at 1 and a ratio less
    // than or equal to it taking its place, so ties go to the later entry and with nobody hurt the
    // last living body is chosen. Dying bodies are never chosen. nullptr when none lives.
    static HeroStateControl* MostWoundedAlly(const HeroSkill& s);

    // ---- Timed buffs ------------------------------------------------------------------------------
    // Amounts one timed buff adds to a body's HeroBuffAbillity modifiers, and the markers it holds while
    // it lasts (0: the marker is left alone).
    struct TimedBuff {
        float addDamage = 0;
        float addAp = 0;
        float attackSpeed = 0;
        float moveSpeed = 0;
        float ogerMarker = 0;    // buff.isOgerBuff
        float shamanMarker = 0;  // buff.isShamanBuff
        // A body that is dying when the buff starts gets nothing, and one dying when it ends keeps
        // the amounts (the blessing's rule).
        bool skipDying = false;
    };
    // Adds the amounts now and takes exactly them back after `time` game seconds (markers back to 0).
    // The timer runs on the buffed body itself, so the buff ends and gives back what it gave whatever
    // becomes of the caster; a body that goes first takes the buff with it. False, with nothing
    // added, for a missing, inactive or (with skipDying) dying body or one without a buff block.
    static bool StartTimedBuff(HeroStateControl* body, const TimedBuff& buff, float time);

    // ---- Summons ----------------------------------------------------------------------------------
    // The free cells (no ground occupant) of a ring in ring order, and one of them drawn uniformly (a
    // random index below the count; nullptr, without a draw, when none is free).
    static std::vector<GridSlot*> FreeCells(const std::vector<engine::Ref<GridSlot>>& ring);
    static GridSlot* RandomFreeCell(const std::vector<engine::Ref<GridSlot>>& ring);
    // Raises one squad of genUnit's kind beside `cell` for the caster's side: the caster's HeroInfo
    // level and grade copied onto genUnit's, LegionManager::GenerateSpawnUnitRandomPos, then the
    // first body of the new squad gains the caster's SD (read now) as added damage. Nothing (nullptr)
    // unless a battle is in play, so no summon outlives its battle; nothing without genUnit, its
    // HeroInfo, a LegionManager or a free place.
    static UnitSet* Summon(HeroSkill& s, engine::GameObject* genUnit, GridSlot* cell);
    // The summon template of a class: `slot` when set, else the roster's template of the kind `key`
    // (LegionManager::unitDB), kept in `slot`; nullptr when neither is there.
    static engine::GameObject* SummonTemplate(engine::Ref<engine::GameObject>& slot, const std::string& key);

    // ---- Raid bosses ------------------------------------------------------------------------------
    // The basic-hit tax: in play, when the caster's current target is a unit, true damage of
    // share x that target's current health.
    static void BasicHitTax(HeroSkill& s, float share);
};

}  // namespace legion
