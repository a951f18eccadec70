// CastleSkillContent: wiring the castle skill objects to their rows, looks and skeleton.
#include "content/battle/CastleSkillContent.h"

#include "content/battle/ShotTemplates.h"
#include "engine/core/Debug.h"
#include "game/battle/HeroInfo.h"

namespace legion {

// Gives the four castle skill objects their effect looks, then the Undead one its skeleton, and
// last gives all four their race number and one shared set of rows. Each pointer in `objs` is
// dereferenced, so all four must be set. Effects are looked up by name as this runs, so the shot
// table has to be registered first.
void WireCastleSkills(const CastleSkillObjects& objs, std::shared_ptr<const CastleSkill> rows,
                      const std::vector<engine::GameObject*>& unitTemplates) {
    using Fx = ShotTemplates;
    objs.human->potionEffect = engine::Prefabs::Get(Fx::kCastlePotionEffect);
    objs.orc->skillObject = engine::Prefabs::Get(Fx::kCastleOrcBuffEffect);
    objs.elf->skillBuffObject = engine::Prefabs::Get(Fx::kMoonHealFlashEffect);
    objs.elf->skillObject = engine::Prefabs::Get(Fx::kMoonHealEffect);
    objs.elf->skillBuffObjectDamage = engine::Prefabs::Get(Fx::kMoonDamageFlashEffect);
    objs.elf->skillObjectDamage = engine::Prefabs::Get(Fx::kMoonDamageEffect);
    objs.undead->explodeEffect = engine::Prefabs::Get(Fx::kUndeadBlastEffect);
    objs.undead->shieldEffect = engine::Prefabs::Get(Fx::kUndeadFrozenEffect);
    // Null templates and those without a HeroInfo are passed over; the first match wins.
    for (engine::GameObject* t : unitTemplates) {
        const HeroInfo* info = t ? t->GetComponent<HeroInfo>() : nullptr;
        if (info && info->unitKey == kCastleSkeletonKey) {
            objs.undead->genSkeleton = t;
            break;
        }
    }
    if (!objs.undead->genSkeleton)
        engine::Debug::LogError("Castle skills: no unit template {} for the Undead castle's skeletons",
                                kCastleSkeletonKey);
    std::vector<CastleSkills*> all = objs.All();
    // The position in All() becomes the race number: human 0, orc 1, elf 2, undead 3. Reordering
    // that list would renumber the races.
    for (size_t race = 0; race < all.size(); ++race) {
        all[race]->castleNum = static_cast<int>(race);
        all[race]->castleSkillData = rows;
    }
}

}  // namespace legion
