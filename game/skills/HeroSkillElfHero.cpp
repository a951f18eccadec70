// HeroSkillElfHero: the arrow storm.
#include "game/skills/HeroSkillElfHero.h"

#include "engine/core/Random.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroAttack.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Shoots timed volleys of skill arrows at random enemies. ActiveBuff starts the shared far-cast
// loop, which plays the cast; its hit event calls SkillHit, which fills listRandom and starts
// ShootSkill. From then on the volley runs on its own copy of the picks, independent of the loop.
LEGION_REGISTER_SKILL(HeroSkillElfHero);

using M = SkillMechanics;

namespace {
constexpr int kPicks = 3;
constexpr int kArrows = 10;
constexpr float kArrowGap = 0.07f;
}  // namespace

void HeroSkillElfHero::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillElfHero::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillElfHero::IsUseSkill() const {
    return M::CasterCheck(targetEnemy.get());
}

engine::Routine HeroSkillElfHero::StartTimeBuff(float delay) {
    return M::FarCastLoop(*this, delay, targetEnemy, isSkill, skillTrans, "ElfHeroSkill", 1);
}

void HeroSkillElfHero::SkillHit() {
    listRandom.clear();
    for (int i = 0; i < kPicks; ++i) {
        // targetEnemy serves as scratch space here, so the unit that the cast was aimed at is not
        // necessarily shot.
        targetEnemy = M::RandomEnemy(*this);
        if (auto* st = targetEnemy ? targetEnemy->GetComponent<HeroStateControl>() : nullptr)
            listRandom.emplace_back(st);
    }
    if (!listRandom.empty()) StartCoroutine(ShootSkill(kArrowGap));
    isSkill = false;
}

engine::Routine HeroSkillElfHero::ShootSkill(float delay) {
    // The volley keeps its own picks: a later cast refills listRandom for its own volley.
    std::vector<engine::Ref<HeroStateControl>> picks = listRandom;
    if (picks.empty()) co_return;
    for (int i = 0; i < kArrows; ++i) {
        // A unit picked twice holds two of the three entries and so tends to draw more arrows.
        engine::Ref<HeroStateControl> pick =
            picks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(picks.size())))];
        if (pick && pick->isDying) co_await engine::Wait(delay);
        // Read only after the possible wait above, since the pick may have vanished during it.
        HeroStateControl* target = pick.get();
        auto* launcher = GetComponent<HeroAttack>();
        if (!target || !launcher || !heroAbillity) co_return;
        M::Play(skillSound);
        // Damage is read again for each arrow, so a stat change in mid-volley affects the rest.
        float sd = GetSkillDamage();
        launcher->ShootArrowSkill(sd, heroAbillity->GetFixMagicDamage(), target);
        // Ten gaps of 0.07 s make a volley of about 0.7 s, plus 0.07 s for each dying pick drawn.
        co_await engine::Wait(delay);
    }
}

}  // namespace legion
