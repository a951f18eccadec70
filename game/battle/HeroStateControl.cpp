// HeroStateControl: set-up, battle start, the physics step, walking, turning, regeneration and carrying.
#include "game/battle/HeroStateControl.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/CastleObj.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/HitPath.h"
#include "game/battle/MathManager.h"
#include "game/battle/TargetFinder.h"
#include "game/battle/Turn.h"
#include "game/flow/ZRGameManager.h"
#include "game/skills/HeroSkill.h"
#include "game/ui/OverlayHP.h"
#include "game/ui/OverlayHPManager.h"

namespace legion {

using engine::GameObject;
using engine::Time;
using engine::Vec3;
using MoveType = HeroMoveControl::HeroMoveType;

HeroStateControl::HeroStateControl(const HeroStateControl& o) = default;
HeroStateControl::~HeroStateControl() = default;

namespace {
constexpr float kArrive = 0.2f;      // ground distance at which a walk or a carry has arrived
constexpr float kRangeSlack = 0.1f;  // added to the attack range
constexpr float kFarEnd = 100.0f;    // z of the point a unit with no target walks toward

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// ---- Set-up and battle start -------------------------------------------------------------------

void HeroStateControl::StartInit() {
    if (isInit) return;
    isInit = true;
    HeroInfo* info = GetComponent<HeroInfo>();
    castleDamage = info && info->type == HeroInfo::GroupType::GroupTypeAlone ? 3.0f : 1.0f;
    trans = transform();
    oriScale = transform()->localScale();
    heroSynergy = GetComponent<HeroSynergy>();
    heroAbillity = GetComponent<HeroAbillity>();
    heroBuffAbillity = GetComponent<HeroBuffAbillity>();
    heroMoveControl = GetComponent<HeroMoveControl>();
    heroSkill = GetComponent<HeroSkill>();
    heroItem = GetComponent<HeroItem>();
    // A body made while a battle is in play is a summoned one.
    if (ZRGameManager::instance && ZRGameManager::instance->gameState == ZRGameManager::GAME_STATE_PLAY) {
        castleDamage = 1.0f;
    }
    animationContol = GetComponentInChildren<AnimationContol>(true);
    if (heroRider) heroRiderOffeset = heroRider->transform()->localPosition();
}

void HeroStateControl::GameStart() {
    // A body armed in the frame it was made has not had its Start yet.
    StartInit();
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) {
        engine::Debug::LogError("HeroStateControl {}: no stat block; not armed", gameObject()->name);
        return;
    }
    // 1. Items of the owned hero (a body summoned during the battle has none of its own).
    if (!isSpawn && heroItem) heroItem->CopyItemFormDB();
    // 2. Castle race effect.
    castleObj = GetComponent<CastleObj>();
    if (castleObj) castleObj->Init();
    // 3-6. Stats, bar, opening shield.
    abil->InitHealth();
    if (OverlayHPManager::instance) overLay = OverlayHPManager::instance->MakeOverLayHP(gameObject());
    ShieldTime(abil->maxHP * abil->GetBarrior() * 0.01f, 15);
    UpdateBar();
    // 7-8. Buffs are cleared before the skill arms, so the skill's own values survive.
    if (heroBuffAbillity) heroBuffAbillity->Init();
    if (heroSkill) heroSkill->InitSkill();
    // 9-10. Alive; a flyer keeps only its air place.
    isDying = false;
    if (heroMoveControl && heroMoveControl->heroMoveType == MoveType::HERO_MOVE_TYPE_FLY) {
        if (GridSlot* cell = Cell(); cell && cell->curUnit.get() == gameObject()) cell->curUnit = nullptr;
    }
    // 11-12. Offsets, then the first move (leapers jump here).
    heroOffsetLast = Vec3{};
    heroOffsetLastRider = heroRiderOffeset;
    if (heroSkill) heroSkill->StartMove();
    // 13-15. Clocks and the synergy's battle start; animation.
    hpGenLastTime = startGameTime = Time::time();
    hitCount = 0;
    if (heroSynergy) heroSynergy->StartGame();
    if (animationContol) animationContol->StartGame();
}

void HeroStateControl::InitBuff() {
    if (heroSkill) heroSkill->ActiveBuff();
}

// ---- Search and range --------------------------------------------------------------------------

GameObject* HeroStateControl::Search() const {
    const HeroAbillity* abil = heroAbillity.get();
    float range = abil ? abil->detectRange : 0.0f;
    bool air = abil && abil->canAirAttack;
    if (isDetectFar) {
        GameObject* far = TargetFinder::DetectTarget(
            DetectInfo(range, true, true, false, air, true, findFirst), gameObject(), isPlayer);
        if (far) return far;
        return TargetFinder::DetectTarget(DetectInfo(range, true, false, false, air, true, findFirst),
                                          gameObject(), isPlayer);
    }
    // The current target is the likely answer (a blocked body searches every step).
    return TargetFinder::DetectTarget(DetectInfo(range, false, false, false, air, true, findFirst),
                                      gameObject(), isPlayer, target.get());
}

bool HeroStateControl::InRange(const GameObject* tgt) const {
    const HeroAbillity* abil = heroAbillity.get();
    if (!engine::IsAlive(tgt) || !abil) return false;
    float d = MathManager::Distance2D(transform()->position(), tgt->transform()->position());
    return d <= abil->GetRange() + kRangeSlack;
}

bool HeroStateControl::TargetDying(const GameObject* tgt) {
    if (!tgt) return false;
    HeroStateControl* s = targetStateOf_ == tgt ? targetState_.get() : nullptr;
    if (!s) {
        s = tgt->GetComponent<HeroStateControl>();
        targetStateOf_ = tgt;
        targetState_ = s;
    }
    return s && s->isDying;
}

GridSlot* HeroStateControl::Cell() const {
    return heroMoveControl ? heroMoveControl->curGridSlot.get() : nullptr;
}

// ---- The physics step --------------------------------------------------------------------------

void HeroStateControl::FixedUpdate() {
    // 1. Outside play the body only stands.
    ZRGameManager* game = ZRGameManager::instance;
    if (!game) return;
    if (game->gameState != ZRGameManager::GAME_STATE_PLAY) {
        if (animationContol) animationContol->Idle(true);
        return;
    }
    // 2. Offsets and regeneration run whatever the body's state. Game time holds for the whole step.
    const float now = Time::time();
    RevivePos(now);
    HpGen(now);
    // 3. A body that enters lying dead waits for its rise.
    if (animationContol && animationContol->animationType == AnimationType::ANIMTYPE_DIE) return;
    Vec3 p = transform()->position();
    // 4. Dying: only the offsets.
    if (isDying) {
        transform()->SetPosition(Vec3{p.x + heroOffsetLast.x, heroOffsetLast.y, p.z + heroOffsetLast.z});
        PlaceRider();
        return;
    }
    // 5-6. Stun and freeze hold the body until their end.
    if (isStun) {
        if (!(now > stunLastTime)) return;
        if (animationContol) animationContol->Stun(false);
        if (heroBuffAbillity) heroBuffAbillity->ActiveStunEffect(false);
        isStun = false;
    }
    if (isFrozen) {
        if (!(now > frozenLastTime)) return;
        if (animationContol) animationContol->Frozen(false);
        if (heroBuffAbillity) heroBuffAbillity->ActiveFrozenEffect(false);
        isFrozen = false;
    }
    // 7-8. Casting keeps the body where it stands.
    GridSlot* cell = Cell();
    if (heroSkill && heroSkill->isSkilling) {
        PlaceOnCell(cell, now);
        return;
    }
    // 9. Walking or being carried to the cell.
    if (isMoving) {
        RotateToTarget();
        if (!cell) {
            isMoving = false;
        } else if (MathManager::Distance2D(transform()->position(), cell->pos) < kArrive) {
            isTransporting = false;
            isMoving = false;
            target = Search();
        } else {
            float speed = heroAbillity ? heroAbillity->GetMoveSpeed() : 0.0f;
            if (speed > 0 && animationContol) animationContol->WalkToTarget(1);
            if (isTransporting) return;
            Vec3 to = cell->transform()->position() - transform()->position();
            to.y = 0;
            Vec3 d = to.Normalized();
            float s = speed * Time::fixedDeltaTime();
            StartRamp(now);
            Vec3 q = transform()->position();
            transform()->SetPosition(Vec3{q.x + d.x * s + heroOffsetLast.x,
                                          cell->transform()->position().y + heroOffsetLast.y,
                                          q.z + d.z * s + heroOffsetLast.z});
            PlaceRider();
            return;
        }
    }
    // 10. A carry that has not landed.
    if (isTransporting) return;
    // 11. Keep, replace or approach the target.
    GameObject* tgt = target.get();
    if (!tgt) {
        target = Search();
        MoveToTarget();
    } else if (IsUnitLayer(tgt->layer)) {
        if (TargetDying(tgt)) {
            target = Search();
            MoveToTarget();
        } else if (InRange(tgt)) {
            AttackTarget();
        } else {
            MoveToTarget();
        }
        RotateToTarget();
    } else if (IsCastleLayer(tgt->layer)) {
        if (InRange(tgt)) {
            AttackTarget();
        } else {
            MoveToTarget();
        }
        RotateToTarget();
    }
    // 12. Nothing to fight: stand.
    if (!target && !isMoving && animationContol) {
        animationContol->Idle(true);
        animationContol->StopAttack();
    }
    // 13-14. Height and offsets (a cell chosen in step 11 is walked to from the next step).
    PlaceOnCell(Cell(), now);
}

void HeroStateControl::PlaceOnCell(GridSlot* cell, float now) {
    StartRamp(now);
    Vec3 p = transform()->position();
    float y = cell ? cell->transform()->position().y : 0.0f;
    transform()->SetPosition(Vec3{p.x + heroOffsetLast.x, y + heroOffsetLast.y, p.z + heroOffsetLast.z});
    PlaceRider();
}

void HeroStateControl::StartRamp(float now) {
    float t = now - startGameTime;
    if (t < 1 && now > startGameTime) heroOffsetLast = heroOffset * engine::mathf::Clamp(t, 0.0f, 1.0f);
}

void HeroStateControl::PlaceRider() {
    if (heroRider) heroRider->transform()->SetLocalPosition(heroOffsetLastRider);
}

// ---- Walking and turning -----------------------------------------------------------------------

void HeroStateControl::MoveToTarget() {
    GridSlot* cell = Cell();
    // Units on the castle never walk.
    if (isTransporting || (cell && cell->idx >= 1000)) return;
    if (animationContol) animationContol->WalkToTarget(1);
    Vec3 here = transform()->position();
    Vec3 goal{here.x, 0, isPlayer ? -kFarEnd : kFarEnd};
    if (GameObject* tgt = target.get()) {
        if (TargetDying(tgt)) return;
        goal = tgt->transform()->position();
    }
    if (!heroMoveControl || heroMoveControl->heroMoveType == MoveType::HERO_MOVE_TYPE_HOLD) return;
    GridSlot* next = heroMoveControl->FindNextGrid(goal - here);
    if (!next) {
        if (animationContol) animationContol->WaitForNext();
        target = Search();
        return;
    }
    // The place is taken at once, so a body stepping later in this physics step sees it taken.
    GameObject* self = gameObject();
    if (heroMoveControl->heroMoveType == MoveType::HERO_MOVE_TYPE_FLY) {
        if (cell && cell->curUnitAir.get() == self) cell->curUnitAir = nullptr;
        next->curUnitAir = self;
    } else {
        if (cell && cell->curUnit.get() == self) cell->curUnit = nullptr;
        next->curUnit = self;
    }
    heroMoveControl->curGridSlot = next;
    isMoving = true;
}

void HeroStateControl::RotateToTarget() {
    engine::Transform* t = transform();
    Vec3 here = t->position();
    Vec3 aim{here.x, here.y, isPlayer ? -kFarEnd : kFarEnd};
    if (GameObject* tgt = target.get()) aim = tgt->transform()->position();
    Vec3 want = aim - here;
    want.y = 0;
    if (want.Magnitude() <= 1e-5f) return;
    const engine::Quat world = t->rotation();
    const engine::Quat parent = t->parent() ? t->parent()->rotation() : engine::Quat::identity();
    const float maxTurn = 5.0f * Time::fixedDeltaTime();
    const TurnMemo& m = turnMemo_;
    // Still facing what the last turn set (its local rotation under the same parent).
    const bool ownFacing = m.valid && SameBits(m.local, t->localRotation()) && SameBits(m.parent, parent);
    const bool sameWorld = m.valid && SameBits(m.world, world);
    const bool sameWant = m.valid && SameBits(m.want, want);
    if (ownFacing && sameWorld && sameWant && SameBits(m.maxTurn, maxTurn)) return;
    // Ground-plane headings, each kept with the rotation or aim it came from; the turn is capped at
    // 5 x step length radians.
    const float goal = sameWant ? m.goal : std::atan2(want.x, want.z);
    const bool knownCur = sameWorld && m.curKnown;
    // A turn that lands on the aim for any facing near the heading set needs no measure of the facing.
    float cur = m.cur;
    float heading;
    bool curKnown = true;
    if (!knownCur && ownFacing && TurnsOntoGoal(m.heading, goal, maxTurn)) {
        heading = goal;
        curKnown = false;
    } else {
        if (!knownCur) cur = FacingHeading(world);
        heading = TurnHeading(cur, goal, maxTurn);
    }
    // The heading last set, under the same parent, sets the local rotation the body holds.
    if (!(ownFacing && SameBits(heading, m.heading)))
        t->SetRotation(engine::Quat::AngleAxis(heading * engine::kRad2Deg, Vec3::up()));
    turnMemo_ =
        TurnMemo{true, curKnown, world, parent, t->localRotation(), want, maxTurn, cur, goal, heading};
}

void HeroStateControl::AttackTarget() {
    startPos = transform()->position();
    if (animationContol) animationContol->AttackStart();
}

// ---- Regeneration and display offsets ----------------------------------------------------------

void HeroStateControl::HpGen(float now) {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return;
    // The clock first: the rate is summed from several sources and due only every 5 s.
    if (!(now - hpGenLastTime > 5)) return;
    float gen = abil->GetHpGen();
    if (gen > 0) {
        hpGenLastTime = now;
        Heal(gen * 0.01f * abil->maxHP);
    }
}

void HeroStateControl::RevivePos(float now) {
    float sinceRev = now - revStartTime;
    float sinceDie = now - dieStartTime;
    if (sinceRev < 1 && now > revStartTime) {
        float t = engine::mathf::Clamp(sinceRev, 0.0f, 1.0f);
        heroOffsetLast = heroOffset * t;
        heroOffsetLastRider = Vec3::Lerp(heroRiderOffeset + heroRiderDiff, heroRiderOffeset, t);
    } else if (sinceDie < 1 && now > dieStartTime) {
        float t = engine::mathf::Clamp(sinceDie, 0.0f, 1.0f);
        heroOffsetLast = heroOffset * (1 - t);
        heroOffsetLastRider = Vec3::Lerp(heroRiderOffeset, heroRiderOffeset + heroRiderDiff, t);
    } else if (isDying && sinceDie > 1) {
        heroOffsetLast = Vec3{};
    } else if (heroOffset.y > 0 && sinceRev > 1) {
        heroOffsetLast.y = heroOffset.y + 0.5f * std::sin(2 * (sinceRev - 1));
    }
    PlaceRider();
}

// ---- Carrying ----------------------------------------------------------------------------------

void HeroStateControl::Transport(GridSlot* targetGrid, float jump, float time, engine::Ease ease) {
    if (isBig || !targetGrid) return;
    isMoving = isTransporting = true;
    transportSpeed = time;
    engine::Tweens::Jump(transform(), targetGrid->pos, jump, 1, time)->SetEase(ease)->SetUpdate(true);
    GameObject* self = gameObject();
    if (GridSlot* cell = Cell(); cell && cell->curUnit.get() == self) cell->curUnit = nullptr;
    if (heroMoveControl) heroMoveControl->curGridSlot = targetGrid;
    targetGrid->curUnit = self;
}

void HeroStateControl::AirInPosition(GridSlot* targetGrid, float time, engine::Ease ease, float posY) {
    if (isBig || !targetGrid) return;
    isMoving = isTransporting = true;
    transportSpeed = time;
    engine::Tweens::Move(transform(), targetGrid->pos + Vec3{0, posY, 0}, time)
        ->SetEase(ease)
        ->SetUpdate(true);
}

}  // namespace legion
