// HeroSkill: the skill base of every unit body: links, cooldown and damage formulas, cast, 19 hooks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class Sprite;
}

namespace legion {

struct AttackInfo;
class AnimationContol;
class SkillEditorValues;
class HeroAbillity;
class HeroStateControl;

// The base hooks do nothing (Died answers true), so a body whose skill overrides nothing fights with
// basic attacks only. Editor values (templates, sounds, icon, effect lists) are set by content.
// All times are game seconds.
class HeroSkill : public engine::Behaviour {
  public:
    HeroSkill() = default;
    // Out of line: copying the links needs the complete sibling types.
    HeroSkill(const HeroSkill& o);
    ~HeroSkill() override;

    const engine::Prefab* skillShootObject = nullptr;        // replaces a basic shot when the skill is due
    const engine::Prefab* skillActiveShootObject = nullptr;  // fired by HeroAttack::ShootArrowSkill
    const engine::Prefab* skillBuffObject = nullptr;
    engine::Ref<engine::Transform> startPos;  // start of skill projectiles; none = the shot point
    engine::Ref<HeroAbillity> heroAbillity;
    engine::Ref<AnimationContol> animationContol;
    engine::Ref<HeroStateControl> heroStateControl;
    std::string skillKey;
    std::shared_ptr<engine::Sprite> skillIcon;
    std::string skillName;
    std::string skillDesc;  // the translated format kept by the last GetDesc
    engine::AudioClipPtr skillSound;
    engine::AudioClipPtr skillSound2;
    std::vector<engine::Ref<engine::GameObject>> popupEffect;
    std::vector<engine::Ref<engine::GameObject>> remainEffect;
    bool isAgain = false;  // the current cast is a recast
    const engine::Prefab* skillHitEffect = nullptr;
    bool isActiveBuff = false;
    engine::Ref<engine::Transform> genBuffTrans;
    bool isSkilling = false;  // a skill animation plays: the unit neither walks, retargets nor attacks
    float prevTime = 0;       // game time of the last skill use
    float randomDelayedTime = 0;

    // ---- The 19 hooks, in slot order -------------------------------------------------------------
    // 1. The skill clip's hit frame (or a rider's relay).
    virtual void SkillHit() {}
    // 2. Cast: idle pose, the skill trigger, and isSkilling for skillTime seconds. Nothing for a
    // dying unit. Does not stop the attack loop.
    virtual void UseSkill(const std::string& skillNameTrigger, float skillTime);
    // 3. skillCooldown x 100 / (100 + GetCoolDown()); binds the links first when unbound.
    virtual float GetSkillTime();
    // 4. skillCooldown x (100 + GetCoolDown()) / 100 (nothing in the game calls it).
    virtual float GetSkillTimeAdd();
    // 5. GetDamage x ADFactor (when > 0) + GetAbilPower x APFactor (when > 0) + skillValue.
    virtual float GetSkillDamage();
    // 6. The format kept by the last GetDesc.
    virtual std::string GetBossDesc() { return skillDesc; }
    // 7. The localised description "SkillDesc" + unit key with the coloured values filled in; the
    // empty text when the term has no translation. Recomputes the unit's stats (usable outside battle).
    virtual std::string GetDesc();
    // 8. Per-battle reset: links, prevTime = now, flags cleared, first random wait in [0.8, 1.2] x T.
    virtual void InitSkill();
    // 9. Starts the class's loops and timed buffs, once per battle.
    virtual void ActiveBuff() {}
    // 10. The first move of the battle (leaping kinds).
    virtual void StartMove() {}
    // 11. Called by nothing.
    virtual void AttackPercent() {}
    // 12. Right after each swing of the basic attack loop starts.
    virtual void AfterAttack() {}
    // 13. After a basic hit this skill originated was applied (isDie: the hit was lethal); also with a
    // castle block's object and false.
    virtual void AfterHit(engine::GameObject* target, bool isDie) {
        (void)target;
        (void)isDie;
    }
    // 14. On the victim's skill when a hit is not lethal, before its total is taken.
    virtual void Attaked(float dmg) { (void)dmg; }
    // 15. On the victim's skill when a hit is lethal; a basic hit kills only on true.
    virtual bool Died() { return true; }
    // 16. With every outgoing basic-hit record before it is delivered or launched.
    virtual void AddtionalAttackInfo(AttackInfo& aInfo) { (void)aInfo; }
    // 17. With the record of a skill projectile before launch.
    virtual void AddtionalAttackInfoSkilled(AttackInfo& aInfo) { (void)aInfo; }
    // 18. On the victim's skill after its own reductions, before the lethal test.
    virtual void ReduceDamage(AttackInfo& dmg) { (void)dmg; }
    // 19. After a basic hit on a unit was delivered (melee hit frame, projectile arrival).
    virtual void GenHitEffect(AttackInfo& target) { (void)target; }

    // ---- Content ---------------------------------------------------------------------------------
    // Hands the editor fields to content by name; a class with editor fields of its own calls the
    // base first and then adds them.
    virtual void EditorValues(SkillEditorValues& v);

    // ---- Not virtual -----------------------------------------------------------------------------
    // The due check of the automatic skill shot: false without skillShootObject or while no more than
    // randomDelayedTime has passed since prevTime; otherwise a fresh wait, prevTime = now, true.
    bool CheckSkillUseTime();

  protected:
    // The translation of "SkillDesc" + the unit key, kept in skillDesc; false (skillDesc emptied) when
    // the term has no translation.
    bool LoadDescFormat(const HeroAbillity& abil);
    // One coloured value of a description with one decimal: <color=#RRGGBB>value</color>.
    static std::string DescPart(const char* colour, float value);
    static constexpr const char* kAdColour = "#FF2700";
    static constexpr const char* kApColour = "#F6CF55";
    static constexpr const char* kCooldownColour = "#668DFD";
    // The description of the classes that show only their T: the stats recomputed, the format kept in
    // skillDesc and returned with {0} = T in the cooldown colour; the empty text without a translation
    // or a stat block.
    std::string CooldownDesc();

    // The timed part of a cast: isSkilling for `time` game seconds, then the idle pose.
    engine::Routine SkillTime(float time);
    // A uniform wait in [0.8 x T, 1.2 x T], T = GetSkillTime() read for each bound.
    float DrawDelay();
};

}  // namespace legion
