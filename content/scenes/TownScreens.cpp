// TownScreens: building the towns and the field panel and wiring them into the game scene.
#include "content/scenes/TownScreens.h"

#include <algorithm>
#include <string>

#include "content/town/TownContent.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/PanelSelectLayout.h"
#include "content/ui/PanelTownLayout.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Debug.h"
#include "game/battle/SynergyManager.h"
#include "game/data/LegionManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/FieldViewParts.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelSelect.h"
#include "game/ui/TutorialManager.h"

namespace legion {

namespace {

// Builds the towns, their popups and the field selection panel, and links them to the lobby's
// panels and to the managers handed in. WireTownScreens finds the two lobby panels by number,
// loads the table and builds the popups before the towns, because the building templates keep the
// building popup's object as their reward panel. WireTownManager and WireDrag then fill in one
// manager each. A null manager is passed over, and a missing town panel or roster leaves null
// links instead of stopping the wiring.
engine::Vec3 V3(const std::vector<float>& v) {
    return v.size() >= 3 ? engine::Vec3{v[0], v[1], v[2]} : engine::Vec3{};
}

// Serves as the close hook of three managers, which may run it while no selection panel exists;
// then it does nothing.
void CloseSelect() {
    if (PanelSelect* select = PanelSelect::instance) select->Close();
}

void WireTownManager(TownManager& manager, PanelTown* panel, const TownObjects& towns,
                     const TownPopups& popups, const SheetSet& sheets) {
    manager.buildingData = sheets.building;
    // A gap in the town numbers arrives as a null entry and is kept as one, so that a position in
    // townList stays equal to the town's number.
    for (Town* town : towns.towns) manager.townList.emplace_back(town ? town->gameObject() : nullptr);
    // Lowers the limit to the last entry built and never raises it: a limit of 4 with three
    // entries becomes 2, and with no towns it becomes -1.
    manager.maxTownIdx = std::min(manager.maxTownIdx, static_cast<int>(towns.towns.size()) - 1);
    manager.panelTown = panel;
    manager.newTownBtn = popups.newTownBtn;
    manager.popUpPanel = popups.newTown;
    if (!panel) return;
    for (size_t i = 0; i < towns.towns.size(); ++i) {
        engine::Transform* tab = panel->transform()->Find("Tabs/Tab" + std::to_string(i));
        if (tab) {
            manager.townListBtn.emplace_back(tab);
        } else {
            engine::Debug::LogError("TownScreens: the town screen has no tab for town {}", i);
        }
    }
    if (engine::Transform* add = panel->transform()->Find("Tabs/AddBtn")) manager.addBtn = add->gameObject();
}

void WireDrag(DragManager& drag, const TownTable& table, engine::Camera* camera, PanelTown* panel,
              PanelHero* roster) {
    drag.mainCamera = camera;
    drag.townCameraPos = V3(table.view.townCameraPos);
    drag.dragSpeed = table.view.dragSpeed;
    drag.minX = table.view.minX;
    drag.maxX = table.view.maxX;
    drag.minZ = table.view.minZ;
    drag.maxZ = table.view.maxZ;
    drag.edgeView = table.view.edgeView;
    drag.panelTown = panel;
    drag.heroPanel = roster;
    if (panel && camera) {
        // The focus puts a slot where the town camera's view centre lies.
        engine::Vec3 forward = camera->transform()->forward();
        // Only a camera that looks down meets the plane y = 0 in front of it; the small threshold
        // also keeps a nearly level view from dividing by almost zero. With the camera at height
        // 10 and forward.y at -0.5, `along` is 20 units.
        if (forward.y < -1e-3f) {
            float along = drag.townCameraPos.y / -forward.y;
            engine::Vec3 centre = drag.townCameraPos + forward * along;
            // The vector from the view centre back to the camera: added to a place on the ground,
            // it gives the camera position that has this place in the middle.
            panel->focusOffset = drag.townCameraPos - centre;
        }
    }
}

}  // namespace

void WireTownScreens(LobbyObjects& lobby, const EquipmentScreens& equipment, const TownManagers& m,
                     engine::Camera* fieldCamera, const SheetSet& sheets) {
    CtrHome& home = *lobby.ctrHome;
    // The casts give null for an empty entry as well as for a panel of another type, so the code
    // below tests both pointers before using them.
    auto* panel = dynamic_cast<PanelTown*>(home.panelBase[kPanelTown].get());
    auto* roster = dynamic_cast<PanelHero*>(home.panelBase[kPanelHeroRoster].get());
    if (!panel) engine::Debug::LogError("TownScreens: panel {} is not the town screen", kPanelTown);

    TownTable table;
    // The result is not needed: a failed read leaves `table` at its defaults and the wiring goes
    // on with those.
    TownTable::Load(table);
    TownPopups popups = BuildTownPopups(lobby.popupRoot);
    popups.building->panelItemPopup = equipment.itemPopupIngame;
    popups.building->popupPanel = equipment.heroPopup;
    for (const char* clip : {"TownHero0", "TownHero1", "TownHero2"})
        popups.building->getSound.push_back(engine::ClipLibrary::Get(clip));
    for (const char* clip : {"TownItem0", "TownItem1"})
        popups.building->getItemSound.push_back(engine::ClipLibrary::Get(clip));
    TownObjects towns = TownContent::Build(table, popups.building->gameObject());
    if (m.town) WireTownManager(*m.town, panel, towns, popups, sheets);
    if (m.drag) WireDrag(*m.drag, table, fieldCamera, panel, roster);
    if (m.reward) m.reward->buildingSound = engine::ClipLibrary::Get("Building");
    if (PanelBase* homePanel = home.panelBase[kPanelHome].get(); homePanel && m.tutorial) {
        if (engine::Transform* arrow = homePanel->transform()->Find("TownBtn/Arrow"))
            m.tutorial->listArrow.push_back({"tutorialTownBtn", arrow->gameObject()});
    }
    // The castle bars belong to the field: they hide while the town shows.
    if (engine::Transform* hud = lobby.canvas->transform()->Find("CastleHud"))
        lobby.canvas->AddComponent<FieldViewParts>()->parts.emplace_back(hud->gameObject());

    // The field selection panel, linked with the popups it opens, then woken.
    PanelSelect* select = BuildPanelSelect();
    select->panelArenaInventory = equipment.itemPicker;
    // The status popup belongs to the roster, so without that panel both links are null.
    select->statePopup = roster ? roster->statePopup.get() : nullptr;
    select->panelhero = roster;
    select->panelItemPopup = equipment.itemPopupIngame;
    select->gameObject()->SetActive(true);
    // Managers that close or follow it.
    if (m.flow) m.flow->hooks.closeSelectPanel = CloseSelect;
    if (m.startMode) m.startMode->hooks.closeSelectPanel = CloseSelect;
    if (m.arena) m.arena->hooks.closeSelectPanel = CloseSelect;
    if (m.synergy) {
        // This hook and the legion manager's below capture nothing and look the panel up at each
        // call, so neither manager holds a pointer to the panel built here.
        m.synergy->hooks.updateSelectPanel = [] {
            if (PanelSelect* s = PanelSelect::instance) s->UpdateInfo(true);
        };
    }
    if (m.legion) {
        m.legion->hooks.selectPanel = [](UnitSet* squad) {
            if (PanelSelect* s = PanelSelect::instance) s->OnSquadPlaced(squad);
        };
    }
}

}  // namespace legion
