// HeroStateControl: the damage intake (basic hits, skill damage, true damage), healing, shields, death and
// revival.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/CastleObj.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/UnitSet.h"
#include "game/flow/MeterManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/skills/HeroSkill.h"
#include "game/ui/AudioManager.h"
#include "game/ui/OverlayHP.h"
#include "game/ui/UIOverlayState.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;
using MoveType = HeroMoveControl::HeroMoveType;

namespace {
constexpr float kPct = 0.01f;

HeroAbillity* AbilOf(HeroStateControl* s) {
    return s ? s->heroAbillity.get() : nullptr;
}

// The reduction of the victim against the attacker's reach: ranged, melee, or none for MR.
float ReachReduce(const HeroAbillity& victim, const HeroAbillity* attacker) {
    if (!attacker) return 0;
    if (attacker->rType == RTYPE::R) return victim.GetRangeReduce();
    if (attacker->rType == RTYPE::M) return victim.GetMeleeReduce();
    return 0;
}
}  // namespace

float HeroStateControl::ArmorMultiplier(float x) {
    return x > 0 ? 100.0f / (100.0f + x) : 2.0f - 100.0f / (100.0f - x);
}

// ---- Small helpers -----------------------------------------------------------------------------

void HeroStateControl::UpdateBar() {
    if (OverlayHP* bar = overLay.get(); bar && heroAbillity) {
        bar->UpdateSH(heroAbillity->curHP, heroAbillity->maxHP, heroAbillity->curSH);
    }
}

void HeroStateControl::ShowNumber(float value, bool critical, bool magic, bool scale) {
    UIOverlayState* text = UIOverlayState::instance;
    if (!text) return;
    engine::Color c = magic ? text->magicColor : (critical ? text->criticalColor : text->normalColor);
    text->Show(engine::Format::F(value, 0), transform()->position(), c, scale);
}

void HeroStateControl::CreditMeter(GameObject* attacker, float amount) {
    if (!engine::IsAlive(attacker) || !MeterManager::instance) return;
    engine::Transform* parent = attacker->transform()->parent();
    UnitSet* squad = parent ? parent->gameObject()->GetComponent<UnitSet>() : nullptr;
    MeterManager::instance->AddDamage(squad, amount);
}

void HeroStateControl::TakeFromPool(float total) {
    HeroAbillity& a = *heroAbillity;
    if (a.curSH > 0 && total <= a.curSH) {
        a.curSH -= total;
    } else if (a.curSH > 0) {
        // The whole total comes off the hit points, not only the part beyond the shield.
        a.curSH = 0;
        a.curHP -= total;
    } else {
        a.curHP -= total;
    }
}

void HeroStateControl::KillCredit(HeroStateControl* attacker) {
    if (!attacker) return;
    if (CastleObj* castle = attacker->castleObj.get()) castle->AfterKill(Cell());
    if (HeroAbillity* a = attacker->heroAbillity.get()) a->OrcKillBuff();
}

// ---- The basic hit -----------------------------------------------------------------------------

bool HeroStateControl::Dodge() {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return false;
    float dodge = abil->GetDodge();
    if (dodge > 0 && engine::Random::Range(0.0f, 100.0f) < dodge) {
        if (UIOverlayState* text = UIOverlayState::instance) {
            text->Show("Dodge", transform()->position(), text->dodgeColor, false);
        }
        return true;
    }
    return false;
}

void HeroStateControl::GetDamage(AttackInfo& info) {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) {
        engine::Debug::LogWarning("HeroStateControl {}: hit without a stat block dropped",
                                  gameObject()->name);
        return;
    }
    HeroStateControl* attacker = info.srcUnit.get();
    // 1-5. Dodge, on-hit effects, reductions, the victim's skill.
    if (Dodge()) return;
    OnHit(info);
    // An on-hit effect can end the battle (a hammer strike or a splash fells a side's last unit), and
    // the battle's end destroys every body, this one too: nothing is left for the hit to land on.
    if (!heroAbillity) return;
    ReduceDamage(info);
    if (heroSkill) heroSkill->ReduceDamage(info);
    // 5. The attacker's Slayer bonus.
    if (HeroSynergy* syn = attacker ? attacker->heroSynergy.get() : nullptr;
        syn && syn->IsTribe(TRIBE::Slayer))
        syn->SlayerBuff(info);
    // 6-7.
    float total = info.damage + info.magicDamage + info.fixMagicDamage;
    bool critical = info.critical > 1;
    bool magic = info.magicDamage + info.fixMagicDamage > 0;
    bool lethal = abil->curHP + abil->curSH <= total;
    if (lethal) {
        CreditMeter(attacker ? attacker->gameObject() : nullptr, abil->curSH + abil->curHP);
        if (info.damage > 0) ShowNumber(info.damage, critical, false, critical);
        if (magic) ShowNumber(info.magicDamage + info.fixMagicDamage, critical, true, critical);
        abil->curHP = 0;
        abil->curSH = 0;
        // A hit on a unit that is already dying only zeroes it; an Undead last stand spares it.
        if (isDying || (heroSynergy && heroSynergy->TryUndeadShield())) return;
        if (!heroSkill || heroSkill->Died()) {
            if (overLay) overLay->UpdateHP(0);
            isDying = true;
            if (dieEffect) {
                GameObject* fx = engine::Instantiate(*dieEffect, transform()->position() + Vec3{0, 0.2f, 0},
                                                     engine::Quat::identity());
                engine::Destroy(fx, 2);
                if (dieSound) AudioManager::PlaySound(dieSound, Vec3{}, 0);
            }
            Die();
        }
        KillCredit(attacker);
    } else {
        if (heroSkill) heroSkill->Attaked(total);
        abil->GetIsDarkElfSynergy();
        CreditMeter(attacker ? attacker->gameObject() : nullptr, total);
        if (info.damage > 0) ShowNumber(info.damage, critical, false, critical);
        if (magic) ShowNumber(info.magicDamage + info.fixMagicDamage, critical, true, critical);
        TakeFromPool(total);
        UpdateBar();
    }
    // 9-11. Castle hook, the attacker's after-hit hook, life steal.
    if (castleObj) castleObj->TakeDamage();
    if (HeroSkill* origin = info.originHeroSkill.get()) origin->AfterHit(gameObject(), lethal);
    if (attacker) attacker->Blood(total);
}

void HeroStateControl::OnHit(AttackInfo& info) {
    HeroStateControl* attacker = info.srcUnit.get();
    HeroAbillity* a = AbilOf(attacker);
    if (!a || !heroAbillity) return;
    // 1-2. Stun and hold chances, each with its own draw.
    if (engine::Random::value() <= a->GetOnHitStunPer() * kPct) {
        if (heroBuffAbillity && ZRGameManager::instance) {
            heroBuffAbillity->stunEffect = ZRGameManager::instance->skillEffectStunObject;
        }
        Stun(1);
    }
    if (engine::Random::value() <= a->GetOnHitStopPer() * kPct) Stay(3);
    // 3. Every third hit of the attacker, across all its victims.
    attacker->hitCount += 1;
    if (attacker->hitCount % 3 == 0) info.damage += a->GetOnThreeHitDamage();
    // 4-5. Low-hit-point bonus and the on-hit heal ban.
    float maxHP = heroAbillity->maxHP;
    info.damage *= 1 + a->LowHPAddDamage(maxHP > 0 ? heroAbillity->curHP / maxHP : 0.0f);
    if (float ban = a->GetHealBan(); ban < 0) HealBan1(ban, 3);
    // 6-7. The attacker's castle hook and the shield break.
    if (CastleObj* castle = attacker->castleObj.get()) castle->AfterHit(Cell(), info);
    if (a->GetShieldBreak() > static_cast<float>(engine::Random::Range(0, 100))) BreakShield();
    // 8. The tribe hit effects (Fire, Frost, Hammer, Knight).
    HeroSynergy::HitEffects(info, attacker->heroSynergy.get(), heroSynergy.get());
}

void HeroStateControl::ReduceDamage(AttackInfo& info) {
    HeroAbillity& v = *heroAbillity;
    HeroAbillity* a = AbilOf(info.srcUnit.get());
    info.magicDamage *= info.critical;
    info.damage *= info.critical;
    // The armour term takes the resist-penetration percent and the resist term the armour one.
    float fa = a ? 1 - a->GetPanetRegPer() * kPct : 1.0f;
    float fr = a ? 1 - a->GetPenetPer() * kPct : 1.0f;
    float resist = fr * v.GetResist() * (100 - info.panetReg) * kPct;
    info.magicDamage *= ArmorMultiplier(resist);
    float armor = fa * v.GetArmor() * (100 - info.panetArm) * kPct;
    info.damage *= ArmorMultiplier(armor);
    float r = ReachReduce(v, a);
    // Reductions beyond 100 (an immune unit with a reach reduction) take nothing, never heal.
    float keep = std::max(0.0f, (100 - v.GetDamageReducePer() - r) * kPct);
    info.magicDamage *= keep;
    info.damage *= keep;
    if (a) {
        info.damage *= (a->GetIncPhiDamage() + 100) * kPct;
        info.magicDamage *= (a->GetIncMagicDamage() + 100) * kPct;
    }
}

// ---- Skill damage and true damage --------------------------------------------------------------

void HeroStateControl::GetDamage(GameObject* srcUnit, float dmg, float panet, float panetReg,
                                 float criticalFactor, float magicDmg, float constDmg) {
    HeroAbillity* abil = heroAbillity.get();
    // A dying unit takes nothing: a second death routine would free its cell again.
    if (isDying || !abil) return;
    HeroStateControl* src = engine::IsAlive(srcUnit) ? srcUnit->GetComponent<HeroStateControl>() : nullptr;
    HeroAbillity* a = engine::IsAlive(srcUnit) ? srcUnit->GetComponent<HeroAbillity>() : nullptr;
    float P = dmg * criticalFactor;
    float M = magicDmg * criticalFactor;
    HeroSynergy* srcSyn = engine::IsAlive(srcUnit) ? srcUnit->GetComponent<HeroSynergy>() : nullptr;
    // 3. Frost bonus against a slowed victim.
    if (HeroSynergy* syn = srcSyn) {
        float v = syn->GetFrostSynergyValue();
        if (syn->IsTribe(TRIBE::Frost) && v != 0 && abil->IsSlow()) {
            P *= (v + 100) * kPct;
            M *= (v + 100) * kPct;
        }
    }
    // 4-7. Armour, resist, reductions (the area-damage one always), the attacker's increases.
    float fa = a ? 1 - a->GetPanetRegPer() * kPct : 1.0f;
    float fr = a ? 1 - a->GetPenetPer() * kPct : 1.0f;
    P *= ArmorMultiplier((100 - panet) * fa * abil->GetArmor() * kPct);
    M *= ArmorMultiplier((100 - panetReg) * fr * abil->GetResist() * kPct);
    float keep = std::max(
        0.0f,
        (100 - abil->GetDamageReducePer() - ReachReduce(*abil, a) - abil->GetAOEDamageReducePer()) * kPct);
    P *= keep;
    M *= keep;
    if (a) {
        P *= (a->GetIncPhiDamage() + 100) * kPct;
        M *= (a->GetIncMagicDamage() + 100) * kPct;
    }
    if (srcSyn && srcSyn->IsTribe(TRIBE::Slayer)) srcSyn->SlayerBuff(gameObject(), P, M, P, M);
    // 8. The victim's skill sees a fresh record of the reduced parts.
    AttackInfo info(P, panet, panetReg, criticalFactor);
    info.magicDamage = M;
    if (heroSkill) heroSkill->ReduceDamage(info);
    P = info.damage;
    M = info.magicDamage;
    float total = P + M + constDmg;
    bool critical = criticalFactor > 1;
    auto show = [&] {
        if (P > 0) ShowNumber(P, critical, !critical, critical);
        if (M + constDmg > 0) ShowNumber(M + constDmg, critical, true, critical);
    };
    if (abil->curHP + abil->curSH <= total) {
        CreditMeter(srcUnit, abil->curHP);
        show();
        abil->curHP = 0;
        abil->curSH = 0;
        if (overLay) overLay->UpdateHP(0);
        if (heroSynergy && heroSynergy->TryUndeadShield()) return;
        isDying = true;
        if (heroSkill) heroSkill->Died();
        Die();
        KillCredit(src);
    } else {
        if (heroSkill) heroSkill->Attaked(total);
        abil->GetIsDarkElfSynergy();
        CreditMeter(srcUnit, total);
        show();
        TakeFromPool(total);
        if (castleObj) castleObj->TakeDamage();
        UpdateBar();
    }
    if (src) src->Blood(total);
}

void HeroStateControl::GetDamageConst(float dmg) {
    HeroAbillity* abil = heroAbillity.get();
    if (isDying || !abil) return;
    if (dmg >= abil->curHP + abil->curSH) {
        // No skill hook, no last stand, no castle hook; the hit points stay as they were.
        if (overLay) overLay->UpdateHP(0);
        isDying = true;
        Die();
        return;
    }
    TakeFromPool(dmg);
    UpdateBar();
}

// ---- Life steal, healing, shields --------------------------------------------------------------

void HeroStateControl::Blood(float dmg) {
    if (HeroAbillity* abil = heroAbillity.get(); abil && abil->GetBlood() > 0)
        Heal(abil->GetBlood() * kPct * dmg);
}

void HeroStateControl::Heal(float heal) {
    HeroAbillity* abil = heroAbillity.get();
    if (isDying || !abil) return;
    // The strongest active ban wins (ban values are negative fractions).
    float b = 0;
    if (const HeroBuffAbillity* buff = heroBuffAbillity.get()) {
        const DEBUFFLIST& d = buff->debuff;
        if (d.isHealBan) b = std::min(b, d.healbanPer);
        if (d.isHealBan1) b = std::min(b, d.healbanPer1);
        if (d.isHealBan2) b = std::min(b, d.healbanPer2);
    }
    abil->curHP = std::min(abil->maxHP, abil->curHP + abil->HealAdd() * heal * (1 + b));
    UpdateBar();
}

void HeroStateControl::Shield(float shield) {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return;
    float v = shield * abil->GetShieldInc();
    if (v < 0) {
        abil->curSH = std::max(0.0f, abil->curSH + v);
    } else if (v > abil->curSH) {
        // Shields do not add up: the larger one holds.
        abil->curSH = v;
    }
    UpdateBar();
}

void HeroStateControl::ShieldTime(float shield, float time) {
    if (!gameObject()->activeInHierarchy()) {
        engine::Debug::LogWarning("HeroStateControl {}: shield on an inactive body dropped",
                                  gameObject()->name);
        return;
    }
    std::erase_if(shieldTimers_, [](const engine::RoutineHandle& h) { return !h.running(); });
    shieldTimers_.push_back(StartCoroutine(ShieldRoutine(shield, time)));
}

engine::Routine HeroStateControl::ShieldRoutine(float shield, float time) {
    Shield(shield);
    float inc = heroAbillity ? heroAbillity->GetShieldTimeInc() : 0.0f;
    co_await engine::Wait(time + inc);
    // Expiry takes the timer's own amount from whatever shield is present.
    Shield(-shield);
}

void HeroStateControl::BreakShield() {
    if (heroAbillity) heroAbillity->curSH = 0;
    for (auto& h : shieldTimers_) StopCoroutine(h);
    shieldTimers_.clear();
}

// ---- Death and revival -------------------------------------------------------------------------

void HeroStateControl::Die() {
    StartCoroutine(DieRoutine());
}

engine::Routine HeroStateControl::DieRoutine() {
    dieStartTime = engine::Time::time();
    if (animationContol) animationContol->Die();
    // The cell place is released at once; a holding body keeps its ground place until destroyed.
    GameObject* self = gameObject();
    if (GridSlot* cell = Cell(); cell && heroMoveControl) {
        if (heroMoveControl->heroMoveType == MoveType::HERO_MOVE_TYPE_FLY && cell->curUnitAir.get() == self) {
            cell->curUnitAir = nullptr;
        } else if (heroMoveControl->heroMoveType == MoveType::HERO_MOVE_TYPE_NORMAL &&
                   cell->curUnit.get() == self) {
            cell->curUnit = nullptr;
        }
    }
    // The battle ends when the unit starts to die, not after the delay.
    if (ZRGameManager* game = ZRGameManager::instance; game && game->CheckPlayerDie(isPlayer)) {
        if (isPlayer) {
            game->PopUpPlayerLosePanel();
        } else {
            game->PopUpPlayerWinPanel();
        }
    }
    co_await engine::Wait(3);
    if (heroBuffAbillity && heroBuffAbillity->buff.isRevive) {
        isDying = false;
        SetRevive();
        co_return;
    }
    if (heroSynergy) heroSynergy->HumanDead();
    if (castleObj) castleObj->AfterDie(Cell());
    engine::Destroy(gameObject());
}

void HeroStateControl::SetRevive() {
    if (HeroBuffAbillity* buff = heroBuffAbillity.get()) {
        buff->ActiveReviveEffect();
        buff->buff.isRevive = false;
        buff->buff.isRevived = true;
    }
    if (animationContol) {
        animationContol->SetRevive();
        animationContol->Idle(true);
    }
    if (heroAbillity) heroAbillity->curHP = 0.5f * heroAbillity->maxHP;
    UpdateBar();
    revStartTime = engine::Time::time();
}

}  // namespace legion
