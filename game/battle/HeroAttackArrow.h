// HeroAttackArrow: the launcher that builds a shot's hit record and fires the basic or the skill projectile.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAttack.h"

namespace legion {

class HeroSkill;
class HeroAbillity;
class HeroShootObj;

class HeroAttackArrow : public HeroAttack {
  public:
    HeroAttackArrow() = default;
    // Out of line: copying the links needs the complete linked types.
    HeroAttackArrow(const HeroAttackArrow& o);

    const engine::Prefab* shootObj = nullptr;  // template value: the basic projectile (a HeroShootObj)
    engine::Ref<HeroSkill> heroSkill;
    engine::Ref<HeroAbillity> heroAbillity;
    bool isInitOffset = false;                // startPos came with the template
    engine::Ref<engine::Transform> startPos;  // template value; the unit itself when not set

    void Awake() override;

    // Basic shots: the skill's projectile replaces one when the skill is due (CheckSkillUseTime).
    void ShootArrow(float dmg, float fixMagicDmg, HeroStateControl* target, bool isSkillShot) override;
    void ShootArrow(float dmg, float fixMagicDmg, CasleBlock* target) override;
    // The skill's active projectile, without the skill-interval test.
    void ShootArrowSkill(float dmg, float fixMagicDmg, HeroStateControl* target) override;

  private:
    // The stat block's basic record of a shot at `target`; false (logged) without a stat block.
    bool BuildRecord(float dmg, float fixMagicDmg, engine::GameObject* target, AttackInfo& out) const;
    void ShootBasic(AttackInfo info);
    // Creates the template at `start` with no rotation and launches it; false when nothing was fired.
    bool Launch(const engine::Prefab* tmpl, engine::Transform* start, engine::Vec3 startPosition,
                const AttackInfo& info);
};

}  // namespace legion
