// HeroAbillity: the two synergy triggers on the stat block, the Orc kill buff and the DarkElf buff.
#include "engine/tween/Tweens.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/SynergyManager.h"

using engine::GameObject;
using engine::Vec3;

namespace legion {

namespace {
// Runs two timed buffs as coroutines that add to the modifiers in HeroBuffAbillity, wait, then
// subtract again. The flags isOrcBuff and isDarkElfBuff on HeroSynergy link the triggers with the
// routines: the first makes a new orc kill restart a running buff, the second refuses a repeat.
// Synergy values are percent points, while attackSpeed is a fraction, hence the kPct factor there
// and not on mulDamage or mulMagic.
constexpr float kPct = 0.01f;
constexpr float kDarkElfScale = 1.3f;
}  // namespace

void HeroAbillity::OrcKillBuff() {
    float v = IsPlayerSide() ? HeroSynergy::synergyOrc : HeroSynergy::synergyOrcEnemy;
    HeroSynergy* syn = heroSynergy.get();
    HeroBuffAbillity* buff = buffAbillity.get();
    if (v <= 0 || !syn || !buff || !gameObject()->activeInHierarchy()) return;
    if (syn->isOrcBuff) {
        // Restarted, not stacked: the running buff gives back the side's value as it is now.
        StopCoroutine(orcBuff_);
        // Stopping the routine skips its closing lines, so the flag and the speed are undone here.
        // With a value of 20, attackSpeed goes from 0.2 to 0 and the new routine brings it back to
        // 0.2, not 0.4.
        syn->isOrcBuff = false;
        buff->attackSpeed -= v * kPct;
    }
    orcBuff_ = StartCoroutine(OrcBuff(gameObject(), HeroSynergy::kOrcBuffTime));
}

engine::Routine HeroAbillity::OrcBuff(engine::Ref<GameObject> target, float time) {
    HeroSynergy* syn = heroSynergy.get();
    HeroBuffAbillity* buff = buffAbillity.get();
    if (!syn || !buff || !target) co_return;
    // Held in the routine across the wait, so a buff that runs to its end subtracts what it added.
    float v = IsPlayerSide() ? HeroSynergy::synergyOrc : HeroSynergy::synergyOrcEnemy;
    buff->attackSpeed += v * kPct;
    syn->isOrcBuff = true;
    const SynergyManager* m = SynergyManager::instance.get();
    HeroSynergy::ShowEffect(m ? m->OrcBuffEffect : nullptr, target->transform(), Vec3{}, Vec3{1, 1, 1}, time);
    co_await engine::Wait(time);
    syn->isOrcBuff = false;
    buff->attackSpeed -= v * kPct;
}

bool HeroAbillity::GetIsDarkElfSynergy() {
    HeroSynergy* syn = heroSynergy.get();
    // Exactly half health qualifies: with maxHP 1000, 500 passes and 501 does not.
    if (!syn || syn->GetDarkElfSynergyValue() == 0 || !syn->IsTribe(TRIBE::DarkElf) || syn->isDarkElfBuff ||
        curHP > maxHP * 0.5f || !gameObject()->activeInHierarchy())
        return false;
    StartCoroutine(DarkElfBuff(gameObject(), HeroSynergy::kDarkElfTime));
    syn->isDarkElfBuff = true;
    return true;
}

engine::Routine HeroAbillity::DarkElfBuff(engine::Ref<GameObject> target, float time) {
    HeroSynergy* syn = heroSynergy.get();
    HeroBuffAbillity* buff = buffAbillity.get();
    if (!syn || !buff || !target) co_return;
    float v = syn->GetDarkElfSynergyValue();
    buff->mulDamage += v;
    buff->mulMagic += v;
    buff->attackSpeed += v * kPct;
    syn->isDarkElfBuff = true;
    engine::Ref<GameObject> fx =
        HeroSynergy::ShowEffect(syn->darkElfEffect, target->transform(), Vec3{}, Vec3{}, 0);
    if (fx)
        engine::Tweens::Scale(fx->transform(), kDarkElfScale, 1)
            ->SetEase(engine::Ease::OutElastic)
            ->SetUpdate(true);
    co_await engine::Wait(time);
    // Taken back with the value as it is now; the buff stays spent for the battle.
    float now = syn->GetDarkElfSynergyValue();
    buff->mulDamage -= now;
    buff->mulMagic -= now;
    buff->attackSpeed -= now * kPct;
    if (fx) {
        engine::Tweens::Scale(fx->transform(), 0.0f, 1)->SetUpdate(true);
        // The delay matches the length of the shrink tween, so the object is not removed in
        // mid-shrink.
        engine::Destroy(fx.get(), 1);
    }
}

}  // namespace legion
