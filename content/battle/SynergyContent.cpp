// SynergyContent: tribe stems and icons for all 70 tribes, the effect templates and the synergy sounds.
#include "content/battle/SynergyContent.h"

#include "content/battle/ShotTemplates.h"
#include "content/ui/HeroArt.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"

namespace legion {

// Fills a synergy manager with its sheet, the stem and icon of each tribe, and the effect
// templates and sound clips that it finds by name in the shared registries.
void WireSynergyManager(SynergyManager& synergy, std::shared_ptr<const Synergy> sheet) {
    using Fx = ShotTemplates;
    synergy.synergyData = std::move(sheet);
    // The enum value of a tribe is its slot in both arrays, so a tribe's number must stay below
    // `kTribes`.
    for (int t = 0; t < SynergyManager::kTribes; ++t) {
        synergy.synergyName[static_cast<size_t>(t)] = heroart::TribeStem(static_cast<TRIBE>(t));
        synergy.synergyImage[static_cast<size_t>(t)] = heroart::TribeIcon(static_cast<TRIBE>(t));
    }
    // Each effect is looked up once, here: one registered after this call stays unset until the
    // manager is wired again.
    synergy.OrcBuffEffect = engine::Prefabs::Get(Fx::kSynergyOrcBuffEffect);
    synergy.elfBuffEffect = engine::Prefabs::Get(Fx::kSynergyElfBuffEffect);
    synergy.elfBuffEffectFinal = engine::Prefabs::Get(Fx::kSynergyElfFinalEffect);
    synergy.hammerBuffEffect = engine::Prefabs::Get(Fx::kSynergyHammerEffect);
    synergy.hammerBuffEffectHit = engine::Prefabs::Get(Fx::kSynergyHammerHitEffect);
    synergy.hammerBuffStunHit = engine::Prefabs::Get(Fx::kSynergyHammerStunEffect);
    synergy.slayerBuffEffectHit = engine::Prefabs::Get(Fx::kSynergySlayerHitEffect);
    synergy.UndeadBuffEffect = engine::Prefabs::Get(Fx::kSynergyUndeadShieldEffect);
    synergy.hammerSound = engine::ClipLibrary::Get("SynergyHammer");
    synergy.slayerSound = engine::ClipLibrary::Get("SynergySlayer");
    synergy.synergySound = engine::ClipLibrary::Get("SynergyGet");
}

}  // namespace legion
