// HeroWarlock: the revive marking loop.
#include "game/skills/HeroWarlock.h"

#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

LEGION_REGISTER_SKILL(HeroWarlock);

using M = SkillMechanics;

namespace {
// The marker's own kind is never marked, the caster included.
constexpr const char* kMarkerKind = "UnitUndeadNec";

bool Candidate(const HeroStateControl& st) {
    const auto* buff = st.GetComponent<HeroBuffAbillity>();
    const auto* info = st.GetComponent<HeroInfo>();
    return buff && !buff->buff.isRevive && !buff->buff.isRevived && !(info && info->unitKey == kMarkerKind);
}
}  // namespace

void HeroWarlock::ActiveBuff() {
    StartCoroutine(StartReviveBuff(GetSkillTime()));
}

engine::Routine HeroWarlock::StartReviveBuff(float delay) {
    while (true) {
        if (HeroStateControl* chosen = M::RandomAlly(*this, Candidate)) {
            auto* buff = chosen->GetComponent<HeroBuffAbillity>();
            buff->buff.isRevive = true;
            buff->buff.isReviveBuffdmg = GetSkillDamage();
            // The death routine instantiates a template; the caster's buff look stands in for its
            // effect list, whose entries are scene objects. Without one the body keeps its own look.
            if (skillBuffObject) buff->reviveEffect = skillBuffObject;
        }
        co_await engine::Wait(delay);
    }
}

}  // namespace legion
