// HeroSkillRaid2: the doom and the magic stance.
#include "game/skills/HeroSkillRaid2.h"

#include <vector>

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/data/LegionManager.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Each cast restarts one MagicBuff routine, which first stuns and wounds the opposing bodies and
// then holds isMagic up for the stance. The basic-hit hooks read that flag: AddtionalAttackInfo
// reshapes the damage and AfterHit plays a sound while it is set. SkillHit deals the cast's own
// area blow separately, and GenHitEffect applies its tax whether or not the stance is on.
LEGION_REGISTER_SKILL(HeroSkillRaid2);

using M = SkillMechanics;

namespace {
constexpr float kStanceTime = 7;
constexpr float kStanceTail = 1;
constexpr float kDoomStun = 2;
constexpr float kDoomShare = 0.35f;
constexpr float kBlastLife = 2;
constexpr float kBlowStun = 1.5f;
constexpr float kTax = 0.2f;

// Every body of the other side's placed squads, in placement order then child order.
std::vector<HeroStateControl*> OpposingBodies(bool casterIsPlayer) {
    std::vector<HeroStateControl*> out;
    LegionManager* legion = LegionManager::instance;
    if (!legion) return out;
    // The caster's side picks the opponent's map. An entry whose root is null adds no bodies.
    for (auto& [key, root] : casterIsPlayer ? legion->CurRocateHeroEnemy() : legion->CurRocateHeroPlayer()) {
        if (!root) continue;
        for (engine::Transform* child : root->transform()->children()) {
            auto* st = child->gameObject()->GetComponent<HeroStateControl>();
            // Dying bodies are left out, so the doom neither stuns nor damages them again.
            if (st && !st->isDying) out.push_back(st);
        }
    }
    return out;
}
}  // namespace

void HeroSkillRaid2::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Sound("magicSound", magicSound);
}

void HeroSkillRaid2::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillRaid2::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillRaid2::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.4f, 0.6f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    // The stance_ handle keeps a single stance running. Without the restart, the timer of an
    // earlier cast could clear isMagic in the middle of a newer stance.
    loop.cast = [this] { M::Restart(*this, stance_, MagicBuff(kStanceTime)); };
    loop.trigger = "Raid2Skill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

engine::Routine HeroSkillRaid2::MagicBuff(float delay) {
    M::Play(skillSound2);
    // Taken first: the doom may end the battle, and the bodies of later squads must not be skipped.
    for (HeroStateControl* body : OpposingBodies(M::Side(*this))) {
        M::StunWith(body, skillBuffObject, kDoomStun);
        M::SpawnCopyAt(M::Entry(popupEffect, 0), body->transform()->position(), 1, kBlastLife);
        // The loss is measured on maximum health: a body with maxHP 1000 takes 350, however
        // wounded it already is. A body without abilities is only stunned.
        if (const HeroAbillity* a = body->heroAbillity.get()) body->GetDamageConst(kDoomShare * a->maxHP);
    }
    isMagic = true;
    co_await engine::Wait(delay);
    isMagic = false;
    // The flag is already down here, so hits during this last second are ordinary while the
    // routine still counts as running.
    co_await engine::Wait(kStanceTail);
}

void HeroSkillRaid2::SkillHit() {
    HeroStateControl* self = heroStateControl.get();
    engine::GameObject* target = self ? self->target.get() : nullptr;
    if (!engine::IsAlive(target) || M::IsCastle(target)) return;
    M::Play(skillSound);
    if (auto* st = target->GetComponent<HeroStateControl>()) M::SetStunVisual(st, skillBuffObject);
    if (GridSlot* own = M::CellOf(gameObject())) {
        M::RingFilter f = M::Enemies(*this);
        // The target only decides which movement type is struck. The ring itself lies around the
        // caster's cell.
        f.pickBy = M::MoveTypeOf(target);
        // Without abilities the blow counts as 0 and the victims take SD alone. With a blow of 40
        // and SD 60, each takes 100.
        float blow = heroAbillity ? heroAbillity->GetDamage() : 0.0f;
        for (HeroStateControl* v : M::EnemiesInRing(own->nearGridArray2, f)) {
            M::MagicHit(*this, v, blow + GetSkillDamage());
            M::StunWith(v, skillBuffObject, kBlowStun);
        }
    }
    isSkill = false;
}

void HeroSkillRaid2::AfterHit(engine::GameObject* /*target*/, bool /*isDie*/) {
    if (isMagic && magicSound) M::Play(skillSound);
}

void HeroSkillRaid2::AddtionalAttackInfo(AttackInfo& aInfo) {
    if (!isMagic) return;
    M::StanceHit(*this, aInfo);
}

void HeroSkillRaid2::GenHitEffect(AttackInfo& /*target*/) {
    // The hit record is not needed, because the tax goes by the current target: at 200 current
    // health it takes 40.
    M::BasicHitTax(*this, kTax);
}

}  // namespace legion
