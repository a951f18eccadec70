// EquipmentScreens: building the equipment popups and linking every equipment and hero screen.
#include "content/scenes/EquipmentScreens.h"

#include "content/ui/ItemArt.h"
#include "content/ui/ItemPopupLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/PanelHeroPopupLayout.h"
#include "content/ui/PanelHomeLayout.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Debug.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelGradePopup.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelInventory.h"
#include "game/ui/StatePopup.h"

namespace legion {

// Gives the item manager its pictures, colours and sound, then builds the equipment popups and
// cross-links them with panels the lobby already holds. The second step reads those panels out of
// the home controller, so the lobby canvas must be built first. Links are plain pointers set in
// both directions, while calls coming back from the sell popup and the home controller go through
// hooks.
void WireItemLooks(ItemManager& items, const SheetSet& sheets) {
    // Without an item sheet the icon list is left as it was; the other looks don't depend on the
    // sheet and are still set.
    if (sheets.item) items.itemImg = itemart::ItemIcons(*sheets.item);
    items.gradeImgList = itemart::GradeFrames();
    items.gradeColorList = itemart::GradeColors();
    items.emptyImg = lobbystyle::Icon(lobbystyle::icons::kItemEmpty);
    items.lvUpSound = engine::ClipLibrary::Get("ItemLevelUp");
}

EquipmentScreens WireEquipmentScreens(LobbyObjects& lobby, std::shared_ptr<engine::RenderTexture> preview) {
    EquipmentScreens out;
    CtrHome& home = *lobby.ctrHome;
    // The cast gives null both for an empty slot and for a panel of another type, so one test
    // below covers both cases.
    auto* roster = dynamic_cast<PanelHero*>(home.panelBase[kPanelHeroRoster].get());
    auto* inventory = dynamic_cast<PanelInventory*>(home.panelBase[kPanelInventory].get());
    auto* forge = dynamic_cast<PanelForge*>(home.panelBase[kPanelForge].get());
    if (!roster || !inventory || !forge) {
        engine::Debug::LogError("EquipmentScreens: the roster, equipment or forge panel is missing");
        // Nothing has been built or linked at this point, so the caller receives five null
        // pointers.
        return out;
    }
    StatePopup* stats = roster->statePopup.get();

    // The hero popup sits among the panels: above the roster, below the stat popup it opens and
    // below the equipment panel it switches to (which reopens it on closing).
    out.heroPopup = BuildPanelHeroPopup(lobby.panelRoot, std::move(preview));
    // Must follow the build, since it moves the finished popup to the index the stat popup held.
    if (stats) out.heroPopup->transform()->SetSiblingIndex(stats->transform()->GetSiblingIndex());
    out.itemPopupIngame = BuildItemPopupIngame(lobby.popupRoot);
    out.itemPopup = BuildItemPopup(lobby.popupRoot);
    out.equipList = BuildEquipList(lobby.popupRoot);
    out.itemPicker = BuildItemPicker(lobby.popupRoot);

    roster->heroPopup = out.heroPopup;
    roster->panelInventory = inventory;
    inventory->panelHero = roster;
    inventory->heroPopup = out.heroPopup;
    inventory->statePopup = stats;
    // The stat popup is optional: without it the links to it stay null and only these back links
    // are skipped.
    if (stats) {
        stats->panelUnit = out.heroPopup;
        stats->panelInven = inventory;
    }
    out.heroPopup->panelHero = roster;
    out.heroPopup->panelInventory = inventory;
    out.heroPopup->statepopup = stats;
    out.heroPopup->okCanclePopup = lobby.sellPopup;
    forge->okCanclePopup = lobby.sellPopup;
    forge->panelItemPopup = out.itemPopupIngame;
    // The forge and its own popup share one item popup instance.
    if (forge->popup) forge->popup->panelItemPopup = out.itemPopupIngame;

    // The hooks outlive this call, so they capture a Ref and test it each time they run.
    engine::Ref<PanelForge> forgeRef(forge);
    lobby.sellPopup->hooks.forgePanelOnSell = [forgeRef](int idx) {
        if (forgeRef) forgeRef->OnSell(idx);
    };
    engine::Ref<PanelInventory> inventoryRef(inventory);
    home.hooks.initInventoryPanel = [inventoryRef] {
        if (inventoryRef) inventoryRef->InitInventoryPanel("");
    };
    return out;
}

}  // namespace legion
