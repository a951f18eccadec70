// HeroSkillShamman: the spirit-link loop.
#include "game/skills/HeroSkillShamman.h"

#include "engine/tween/Tweens.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// One endless loop links a random eligible ally and the caster, then waits T. AttackSpeedBuff
// starts the timed buff on the body and, only if that succeeds, hangs a visual under it with the
// same lifetime.
LEGION_REGISTER_SKILL(HeroSkillShamman);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kLinkTime = 10;
constexpr const char* kShamanKind = "UnitOrcShaman";
constexpr float kEffectSize = 0.2f;

bool Candidate(const HeroStateControl& st) {
    const auto* buff = st.GetComponent<HeroBuffAbillity>();
    const auto* info = st.GetComponent<HeroInfo>();
    // A body without a buff component cannot be linked, while one without HeroInfo still qualifies
    // because its kind cannot be matched.
    return buff && !(buff->buff.isShamanBuff > 0) && !(info && info->unitKey == kShamanKind);
}
}  // namespace

void HeroSkillShamman::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillShamman::StartTimeBuff(float delay) {
    while (true) {
        // If no ally qualifies, this round links the caster alone.
        if (HeroStateControl* chosen = M::RandomAlly(*this, Candidate))
            AttackSpeedBuff(chosen->gameObject(), kLinkTime);
        // Candidate is not asked here, so the caster's links can overlap: with T = 6, two run
        // together from 6 s to 10 s.
        AttackSpeedBuff(gameObject(), kLinkTime);
        co_await engine::Wait(delay);
    }
}

void HeroSkillShamman::AttackSpeedBuff(engine::GameObject* target, float time) {
    if (!engine::IsAlive(target)) return;
    M::TimedBuff link;
    link.addDamage = link.addAp = link.shamanMarker = GetSkillDamage();
    if (!M::StartTimedBuff(target->GetComponent<HeroStateControl>(), link, time)) return;
    // Lying flat under the body: grows on real time, shrinks over the link's last second.
    engine::GameObject* fx = M::SpawnChild(skillBuffObject, target->transform(), Vec3{0, 0.01f, 0}, 0, time);
    if (!fx) return;
    fx->transform()->SetEulerAngles(Vec3{90, 0, 0});
    engine::Tweens::Scale(fx->transform(), kEffectSize, 1)
        ->SetEase(engine::Ease::OutElastic)
        ->SetUpdate(true);
    // For a 10 s link the shrinking starts at 9 s and ends as the effect expires. Unlike the
    // growth, it follows game time.
    engine::Tweens::Scale(fx->transform(), 0.0f, 1)->SetDelay(time - 1);
}

}  // namespace legion
