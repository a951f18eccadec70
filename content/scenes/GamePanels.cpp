// GamePanels: which layout builds each of the lobby's 19 panels.
#include <memory>

#include "content/data/SheetLibrary.h"
#include "content/scenes/Scenes.h"
#include "content/ui/PanelArenaLayout.h"
#include "content/ui/PanelBossLayout.h"
#include "content/ui/PanelCastleLayout.h"
#include "content/ui/PanelCollectionLayout.h"
#include "content/ui/PanelDailyLayout.h"
#include "content/ui/PanelForgeLayout.h"
#include "content/ui/PanelGameLayout.h"
#include "content/ui/PanelHeroLayout.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/PanelInventoryLayout.h"
#include "content/ui/PanelMissionLayout.h"
#include "content/ui/PanelPvpLayout.h"
#include "content/ui/PanelSettingsLayout.h"
#include "content/ui/PanelShopLayout.h"
#include "content/ui/PanelTownLayout.h"
#include "content/ui/RankLayout.h"
#include "content/ui/StageLayout.h"

namespace legion {

// Panel numbers fixed by the code: 0 home, 3 equipment inventory, 11 battle screen, 16 arena main,
// 17 town, 18 PvP main. The home screen's buttons open 1 (hero roster), 2 (castle screen), 4 (stage
// picker), 5 (boss panel), 8 (collection), 9 (ranking), 12 (missions), 13 (the forge), 14 (PvP) and 17
// (the town), the status bar's 6 (settings); the other numbers are free for the feature panels as they
// arrive.
PanelFactories GamePanelFactories(const GamePanelContext& ctx) {
    PanelFactories f;
    f[kPanelHome] = [](engine::Transform* root) { return BuildPanelHome(root); };
    f[kPanelHeroRoster] = [ctx](engine::Transform* root) {
        PanelHero* panel = BuildPanelHero(root, nullptr, ctx.rosterPreview);
        if (ctx.legion) panel->BindRoster(*ctx.legion);
        return panel;
    };
    f[kPanelCastleView] = [](engine::Transform* root) { return BuildPanelCastle(root); };
    f[kPanelStagePick] = [](engine::Transform* root) { return BuildPanelStage(root); };
    f[kPanelInventory] = [](engine::Transform* root) { return BuildPanelInventory(root); };
    f[kPanelForge] = [](engine::Transform* root) { return BuildPanelForge(root); };
    f[kPanelBoss] = [](engine::Transform* root) { return BuildPanelBoss(root); };
    f[kPanelDaily] = [](engine::Transform* root) {
        return BuildPanelDaily(root, SheetLibrary::Instance().Sheets().daily.get());
    };
    f[kPanelShop] = [](engine::Transform* root) {
        return BuildPanelShop(root, SheetLibrary::Instance().Sheets().shop.get());
    };
    f[kPanelArenaMain] = [](engine::Transform* root) { return BuildPanelArenaMain(root); };
    f[kPanelRank] = [](engine::Transform* root) { return BuildPanelRank(root); };
    f[kPanelSettings] = [](engine::Transform* root) { return BuildPanelSettings(root); };
    f[kPanelCollection] = [](engine::Transform* root) { return BuildPanelCollection(root); };
    if (ctx.missions) {
        f[kPanelMission] = [ctx](engine::Transform* root) { return BuildPanelMission(root, *ctx.missions); };
    }
    // The PvP main screen's controls belong to the PvP lobby's panel, built first.
    auto pvp = std::make_shared<PvpModePanel*>(nullptr);
    f[kPanelPvp] = [pvp](engine::Transform* root) { return *pvp = BuildPanelPvp(root); };
    f[kPanelPvPMain] = [pvp](engine::Transform* root) -> PanelBase* {
        return *pvp ? BuildPanelPvpMain(root, **pvp) : nullptr;
    };
    f[kPanelTown] = [](engine::Transform* root) { return BuildPanelTown(root); };
    if (ctx.speed) {
        f[kPanelGame] = [ctx](engine::Transform* root) { return BuildPanelGame(root, *ctx.speed); };
    }
    return f;
}

}  // namespace legion
