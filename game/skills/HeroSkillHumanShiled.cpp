// HeroSkillHumanShiled: the cast and the finishing blow.
#include "game/skills/HeroSkillHumanShiled.h"

#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// The cast loop waits until the combat target is in melee and weak enough, then fires the trigger
// whose hit event runs SkillHit. No target is stored for the cast: both the check and the blow
// read heroStateControl->target, so the blow lands on whoever is the target at the moment of the
// event, and its health is not tested again.
LEGION_REGISTER_SKILL(HeroSkillHumanShiled);

using engine::Vec3;
using M = SkillMechanics;

void HeroSkillHumanShiled::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillHumanShiled::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillHumanShiled::IsUseSkill() const {
    // The melee check must stay first, since the next line follows heroStateControl and its target
    // without a test of its own.
    if (!M::MeleeCheck(*this) || isSkilling) return false;
    const auto* abil = heroStateControl->target->GetComponent<HeroAbillity>();
    // The limit is inclusive: with maxHP 300 a target at 150 qualifies and one at 151 does not.
    return abil && abil->curHP <= 0.5f * abil->maxHP;
}

engine::Routine HeroSkillHumanShiled::StartTimeBuff(float delay) {
    M::CastLoop loop;
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.trigger = "OrcWarriorSkill";
    loop.lock = 1.5f;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillHumanShiled::SkillHit() {
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    if (!target || M::IsCastle(target)) return;
    isSkill = false;
    M::Play(skillSound);
    // The swing is made under the unit and then left where it is.
    if (engine::GameObject* swing = M::SpawnChild(skillHitEffect, transform(), Vec3{0, 1, 0}, 1, 2)) {
        // The turn is set while the swing is still a child, so it is relative to the unit's
        // facing; after the detach the same angles would be world angles.
        swing->transform()->SetLocalEulerAngles(Vec3{0, -90, 0});
        swing->transform()->SetParent(nullptr, true);
    }
    M::PhysicalHit(*this, target->GetComponent<HeroStateControl>(), GetSkillDamage());
    M::SpawnAt(skillBuffObject, M::Midpoint(target, skillTrans.get(), *this), 1, 2);
}

}  // namespace legion
