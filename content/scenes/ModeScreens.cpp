// ModeScreens: the arena and boss managers' scene values, popups, labels and buttons.
#include "content/scenes/ModeScreens.h"

#include <string>

#include "content/ui/ArenaRewardLayout.h"
#include "content/ui/ItemSelectLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/PanelSynergyLayout.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Debug.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ui/CtrHome.h"

namespace legion {

using engine::GameObject;

namespace {

// Scene values of the run. Offers lean to better tiers as the run goes on: at stage s an offer makes
// s + 1 trials, so by stage 5 four of five hero offers and most item offers are above tier 0.
constexpr float kHeroTierChance = 0.25f;
constexpr float kItemTierChance = 0.3f;
// Badges 0-3 over about 20 cleared stages.
constexpr int kStagesPerBadge = 5;
// The end-of-run pay besides the gems and rubies of the cleared stages: a few stages' gold, two
// stages' experience and one scroll.
constexpr int kRunGold = 500;
constexpr int kRunExp = 60;
constexpr int kRunScroll = 1;

GameObject* Find(engine::Transform* root, const char* path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    if (!t) engine::Debug::LogError("ModeScreens: no '{}' on the screen", path);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* FindComponent(engine::Transform* root, const char* path) {
    GameObject* g = Find(root, path);
    return g ? g->GetComponent<T>() : nullptr;
}

void WireArenaScreen(const LobbyObjects& lobby, ArenaModeManager& arena, ItemSelectPopup& items,
                     PanelCastleSkillArena* arenaTree, SynergyManager* synergy) {
    PanelBase* screen = lobby.ctrHome->panelBase[kPanelArenaMain].get();
    engine::Transform* root = screen ? screen->transform() : nullptr;
    if (!root) {
        engine::Debug::LogError("ModeScreens: no arena screen (panel {})", kPanelArenaMain);
        return;
    }
    arena.arenaStageText = FindComponent<engine::Text>(root, "StageFrame/StageText");
    arena.arenaPointText = FindComponent<engine::Text>(root, "StageFrame/Points/Text");
    // The run's synergies, with their button, as the home screen shows the player's.
    PanelSynergy* list = nullptr;
    BuildHomeSynergy(root, &list);
    if (synergy) synergy->synPanel3 = list;
    items.nonEquipPanel = Find(root, "ItemStrip");
    items.nonEquipSlot = Find(root, "ItemStripSlot");
    engine::Ref<ArenaModeManager> run(&arena);
    if (auto* start = FindComponent<engine::Button>(root, "StartBtn")) {
        start->onClick.AddListener([run] {
            if (run) run->StartStage();
        });
    }
    auto* treeBtn = FindComponent<engine::Button>(root, "TreeBtn");
    if (!arenaTree || !treeBtn) return;
    engine::Ref<PanelCastleSkillArena> tree(arenaTree);
    arenaTree->upgradeBtn = treeBtn;
    treeBtn->onClick.AddListener([tree, run] {
        if (tree && run) tree->Open(run->curCastleKey);
    });
    arena.hooks.pointsChanged = [tree] {
        if (!tree) return;
        tree->UpdateUpgradeBtn();
        tree->UpdateScroll();
    };
}

void WireEntry(const LobbyObjects& lobby, ArenaModeManager& arena) {
    PopupMsg* entry = lobby.arenaEntryPopup;
    if (!entry) return;
    if (entry->goldImg) entry->goldImg->sprite = lobbystyle::Icon(lobbystyle::icons::kArenaTicket);
    engine::Ref<ArenaModeManager> run(&arena);
    engine::Ref<PopupMsg> popup(entry);
    if (entry->btn) {
        entry->btn->onClick.AddListener([run, popup] {
            if (popup) popup->ClosePanel();
            if (run) run->InitStage();
        });
    }
    PanelBase* home = lobby.ctrHome->panelBase[kPanelHome].get();
    if (auto* btn = home ? FindComponent<engine::Button>(home->transform(), "ArenaBtn") : nullptr) {
        btn->onClick.AddListener([popup] {
            if (popup) popup->OpenArenaMode();
        });
    }
}

void WireArenaReward(const LobbyObjects& lobby, ArenaModeRewardManager& reward, ZRGameManager& flow) {
    BuildArenaRewardPopup(lobby.popupRoot, reward);
    // The item won shows over the reward.
    if (PanelItemPopupIngame* item = reward.panelItemPopup.get())
        reward.rewardPopup->transform()->SetSiblingIndex(item->transform()->GetSiblingIndex());
    reward.arenaFactor = kStagesPerBadge;
    reward.gold = kRunGold;
    reward.exp = kRunExp;
    reward.scroll = kRunScroll;
    flow.arenaSprite.clear();
    reward.openSound.clear();
    for (int b = 0; b < 4; ++b) {
        flow.arenaSprite.push_back(lobbystyle::Icon(lobbystyle::icons::kArenaBadge[b]));
        reward.openSound.push_back(engine::ClipLibrary::Get("ArenaBadge" + std::to_string(b)));
    }
}

}  // namespace

void WireModes(const LobbyObjects& lobby, const ModeManagers& modes, ZRGameManager& flow, StageManager& stage,
               TownSelectPopup* town, HeroSelectPopup* heroes, PanelCastleSkillArena* arenaTree) {
    if (ArenaModeManager* arena = modes.arena) {
        ItemSelectPopup* items = BuildItemSelectPopup(lobby.popupRoot);
        items->lvUpFactor = kItemTierChance;
        arena->itemSelectPopup = items;
        arena->townSelectPopup = town;
        arena->heroSelectPopup = heroes;
        if (heroes) heroes->lvUpFactor = kHeroTierChance;
        arena->rewardManager = modes.arenaReward;
        WireArenaScreen(lobby, *arena, *items, arenaTree, modes.synergy);
        WireEntry(lobby, *arena);
    }
    if (modes.arenaReward) WireArenaReward(lobby, *modes.arenaReward, flow);
    // The boss and its level show on the lobby's stage label while a boss is chosen.
    if (modes.boss) modes.boss->stageText = stage.stageText;
}

}  // namespace legion
