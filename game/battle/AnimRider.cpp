// AnimRider: the rider model's event relay.
#include "game/battle/AnimRider.h"

#include "game/skills/HeroSkill.h"

namespace legion {

// True means the event was taken, even where nothing happens, as for footsteps; unknown names give
// false.
bool AnimRider::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName == "Hit") {
        Hit(intParameter);
    } else if (functionName == "Shoot") {
        Shoot(intParameter);
    } else if (functionName == "RiderSkillHit") {
        RiderSkillHit();
    } else if (functionName == "Die") {
        Die();
    } else if (functionName == "FootR" || functionName == "FootL") {
        // footsteps make no sound here
    } else {
        return false;
    }
    return true;
}

void AnimRider::Hit(int action) {
    // Other action values are dropped here. The driver then applies its own checks on the target.
    if (action == ANIMACT_ATTACK_FINISH && animControl) animControl->Hit(ANIMACT_ATTACK_FINISH);
}

void AnimRider::Shoot(int action) {
    if (action == ANIMACT_ATTACK_FINISH && animControl) animControl->Shoot(ANIMACT_ATTACK_FINISH);
}

void AnimRider::RiderSkillHit() {
    if (!animControl) return;
    // The skill sits on the driver's object, not on the rider model, and is looked up at each
    // event.
    if (HeroSkill* skill = animControl->GetComponent<HeroSkill>()) skill->SkillHit();
}

void AnimRider::Idle(bool flag) {
    // A type without a rider flag passes the default id.
    if (anim) anim->SetBool(RiderIdleFlagId(animationType), flag);
}

}  // namespace legion
