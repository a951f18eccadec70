// PanelPopupUnit: filling one card of the grid.
#include "game/ui/PanelPopupUnit.h"

#include "game/battle/HeroInfo.h"

namespace legion {

// Fills one card for an owned hero looked up by key: mark, readout, then live preview. An unknown
// or destroyed hero leaves the card as it was.
void PanelPopupUnit::UpdateHeroPanel(int curIdx, int curSelectHero, bool weaponActive,
                                     UnitGetType upgradeType) {
    LegionManager* legion = LegionManager::instance;
    const engine::Ref<engine::GameObject>* hero =
        legion ? legion->unitDBKeyHeroInfo.Find(curSelectHero) : nullptr;
    if (!hero || !*hero) return;
    auto* info = (*hero)->GetComponent<HeroInfo>();
    marks.Show(upgradeType, info ? info->heroImg : nullptr);
    readout.Fill(**hero, false, weaponActive);
    // A slot without a render texture skips the preview, while the mark and readout above are
    // already filled.
    if (curIdx >= 0 && curIdx < static_cast<int>(legion->renderTextures.size())) {
        if (charactorPanel) charactorPanel->texture = legion->renderTextures[static_cast<size_t>(curIdx)];
        if (info) legion->UpdateHeroCameraList(curIdx, info->unitKey);
    }
}

}  // namespace legion
