// GameScene: the game scene's objects, their scene values, and the wake-up order the start-up needs.
#include "content/scenes/GameScene.h"

#include <vector>

#include "content/battle/CastleSkillContent.h"
#include "content/battle/EnemyArmies.h"
#include "content/battle/FigureTable.h"
#include "content/battle/ShotTemplates.h"
#include "content/battle/SkillTemplates.h"
#include "content/battle/SynergyContent.h"
#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "content/scenes/EquipmentScreens.h"
#include "content/scenes/ModeScreens.h"
#include "content/scenes/ProgressionScreens.h"
#include "content/scenes/StoreScreens.h"
#include "content/scenes/TownScreens.h"
#include "content/town/TownArt.h"
#include "content/town/TownTable.h"
#include "content/ui/AudioContent.h"
#include "content/ui/CastleHudLayout.h"
#include "content/ui/ChatLayout.h"
#include "content/ui/HeroSelectLayout.h"
#include "content/ui/IconTable.h"
#include "content/ui/MailboxLayout.h"
#include "content/ui/OnlinePopupsLayout.h"
#include "content/ui/OverlayLayout.h"
#include "content/ui/PanelCastleLayout.h"
#include "content/ui/PanelCastleSkillLayout.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/PanelMeterLayout.h"
#include "content/ui/PanelPvpLayout.h"
#include "content/ui/PanelSynergyLayout.h"
#include "content/ui/PortraitRig.h"
#include "content/ui/RankLayout.h"
#include "content/ui/ResultPanelLayout.h"
#include "content/ui/RewardIconLayout.h"
#include "content/ui/StorePopupsLayout.h"
#include "content/ui/TownSelectLayout.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"
#include "engine/visual/Art.h"
#include "game/battle/SynergyManager.h"
#include "game/data/CollectionManager.h"
#include "game/data/GoogleDataManager.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/data/TestManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/MeterManager.h"
#include "game/flow/MissionManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/SpeedManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/AdManager.h"
#include "game/online/AdmobController.h"
#include "game/online/InAppManager.h"
#include "game/online/InventoryManager.h"
#include "game/online/PlayFabLadder.h"
#include "game/online/PlayFabSaveData.h"
#include "game/online/PvPEnemyDataManager.h"

namespace legion {

using engine::GameObject;

namespace {

// Objects made inactive so that their components wake only when the builder activates them.
class WakeList {
  public:
    template <class T>
    T* Add(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        order_.push_back(go);
        return go->AddComponent<T>();
    }
    void Add(GameObject* go) {
        go->SetActive(false);
        order_.push_back(go);
    }
    void WakeAll() {
        for (GameObject* go : order_) go->SetActive(true);
    }

  private:
    std::vector<GameObject*> order_;
};

engine::Camera* BuildFieldCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
    camera->backgroundColor = {0.16f, 0.24f, 0.20f, 1};
    // Above and behind the player's castle, looking down the board towards the enemy.
    engine::Vec3 eye{0, 25, 27};
    engine::Vec3 target{0, 0, -1};
    cam->transform()->SetPosition(eye);
    cam->transform()->SetRotation(engine::Quat::LookRotation(target - eye));
    return camera;
}

// Unit bars, level labels and combat numbers: a canvas of their own, drawn under the lobby's.
void BuildOverlays(engine::Camera* fieldCamera) {
    OverlayColors colors;
    OverlayColors::Load(colors);
    RegisterOverlayTemplates(colors);
    engine::UiBuilder canvas = engine::UiBuilder::CreateCanvas("OverlayCanvas", 5);
    BuildOverlayLayer(canvas.go()->transform(), fieldCamera, colors);
}

// A store that cannot be opened is still handed over, closed: the save manager tells the player.
std::shared_ptr<engine::SaveStore> OpenStore(const std::string& dataDir) {
    if (dataDir.empty()) return nullptr;
    std::string path = dataDir + "/save.db";
    auto store = std::make_shared<engine::SaveStore>();
    if (!store->Open(path)) {
        engine::Debug::LogError("GameScene: cannot open the save store '{}'", path);
        return store;
    }
    if (!engine::PlayerPrefs::IsOpen()) engine::PlayerPrefs::Open(path);
    return store;
}

// Unit templates of every sheet row, under an inactive holder (the roster copies them).
void WireRoster(LegionManager& legion, const SheetSet& sheets) {
    // What one stat point adds, in stat order (HP, attack, spell power, armour, critical %, attack
    // speed %, cooldown %, resistance). A hero earns one point per grade, so a point is worth about
    // a tenth of a typical unit's base value (HP 380, attack 38; spell power, about 11, weighs less in
    // skill damage) or a few percent, about what one grade-up step adds.
    legion.stateValueList = {40, 4, 1.5f, 5, 2, 4, 3, 5};
    legion.castleLevel = sheets.castleLevel;
    legion.singleStageReward = sheets.singleStageReward;
    legion.arenaStageReward = sheets.arenaStageReward;
    legion.playerHeros = GameObject::Create("PlayerHeros");
    legion.enemyHeros = GameObject::Create("EnemyHeros");
    legion.heroParent = GameObject::Create("HeroPool");
    legion.heroParent->SetActive(false);
    GameObject* holder = GameObject::Create("HeroTemplates");
    holder->SetActive(false);
    for (const UNITData& row : sheets.unit->dataArray) {
        if (const engine::Prefab* p = engine::Prefabs::Get(row.key))
            legion.heroInfos.emplace_back(engine::Instantiate(*p, holder->transform()));
    }
}

void WireCastles(CastleManager& castles, const SheetSet& sheets, const BoardObjects& board) {
    castles.castleData = sheets.castle;
    castles.castleLevelData = sheets.castleLevel;
    for (GameObject* c : board.castles) castles.castleList.emplace_back(c);
    castles.playerCastleRoot = board.playerCastleRoot;
    castles.playerCastleRootEnemy = board.playerCastleRootEnemy;
    castles.enemyCastle = board.enemyCastle;
    FillCastleSprites(castles);
}

// The four castle skill objects in race order.
std::vector<CastleSkills*> BuildCastleSkills(WakeList& wake, const SheetSet& sheets,
                                             const LegionManager& legion) {
    CastleSkillObjects objs;
    objs.human = wake.Add<CastleSkillHuman>("CastleSkillHuman");
    objs.orc = wake.Add<CastleSkillOrc>("CastleSkillOrc");
    objs.elf = wake.Add<CastleSkillElf>("CastleSkillElf");
    objs.undead = wake.Add<CastleSkillUndead>("CastleSkillUndead");
    std::vector<GameObject*> templates;
    for (const engine::Ref<GameObject>& t : legion.heroInfos) templates.push_back(t.get());
    WireCastleSkills(objs, sheets.castleSkill, templates);
    return objs.All();
}

// The castle skill tree windows over the castle screen; the castle screen's skill button opens the
// lobby one.
PanelCastleSkillArena* WireCastleTrees(const LobbyObjects& lobby, const std::vector<CastleSkills*>& skills,
                                       const SheetSet& sheets) {
    PanelCastleSkill* tree = BuildPanelCastleSkill(lobby.panelRoot);
    PanelCastleSkillArena* arena = BuildPanelCastleSkillArena(lobby.panelRoot, *tree);
    for (CastleSkills* s : skills) {
        tree->castleSkillsList.emplace_back(s);
        arena->castleSkillsList.emplace_back(s);
    }
    tree->castleLevelData = sheets.castleLevel;
    auto* castle = dynamic_cast<PanelCastle*>(lobby.ctrHome->panelBase[kPanelCastleView].get());
    if (!castle) {
        engine::Debug::LogError("GameScene: panel {} is not the castle screen; no skill tree opens",
                                kPanelCastleView);
        return arena;
    }
    tree->panelCastle = castle;
    castle->panelCastleSkill = tree;
    return arena;
}

void WireSheetHolder(GoogleDataManager& google, const SheetSet& sheets) {
    google.unitData = sheets.unit;
    google.itemData = sheets.item;
    google.enhData = sheets.enhance;
    google.enhDataL = sheets.enhanceL;
    google.enhDataS = sheets.enhanceS;
    google.castleLevelData = sheets.castleLevel;
}

// The home panel's stage label and start button, when panel 0 has them.
void WireHomeScreen(const CtrHome& home, StageManager& stage, SpawnManager& spawn) {
    engine::Transform* panel = home.panelBase[kPanelHome] ? home.panelBase[kPanelHome]->transform() : nullptr;
    if (!panel) return;
    if (engine::Transform* t = panel->Find("StageFrame/StageText"))
        stage.stageText = t->gameObject()->GetComponent<engine::Text>();
    if (engine::Transform* b = panel->Find("StartBtn"))
        spawn.startBtn = b->gameObject()->GetComponent<engine::Button>();
}

// The synergy lists: the home screen's group (hidden in battle) and the tooltips.
void WireHomeSynergy(const CtrHome& home, SynergyManager& synergy, ZRGameManager& flow) {
    BuildTooltips();
    engine::Transform* panel = home.panelBase[kPanelHome] ? home.panelBase[kPanelHome]->transform() : nullptr;
    if (!panel) return;
    PanelSynergy* list = nullptr;
    flow.homeSynergyPanel = BuildHomeSynergy(panel, &list);
    synergy.synPanel1 = list;
}

// The online screens: the ladder client, the ranking screen and the profile, the home screen's
// Ranking button (it needs the backend), the castle band's profile button, and the save manager's
// loading and ending popups.
void WireOnline(const LobbyObjects& lobby, PlayFabLadder& ladder, CastleHPUpdater& hp, SaveManager& save) {
    auto* rank = dynamic_cast<PanelRank*>(lobby.ctrHome->panelBase[kPanelRank].get());
    UserInfoPanel* profile = BuildUserInfoPanel(lobby.popupRoot);
    if (rank) {
        rank->userInfoPanel = profile;
        ladder.rankPanel = rank;
    } else {
        engine::Debug::LogError("GameScene: panel {} is not the ranking screen", kPanelRank);
    }
    PanelBase* home = lobby.ctrHome->panelBase[kPanelHome].get();
    if (engine::Transform* b = home ? home->transform()->Find("RankBtn") : nullptr) {
        lobby.ctrHome->listBtnNetwork.emplace_back(b->gameObject()->GetComponent<ButtonBase>());
    }
    if (engine::Transform* name = lobby.canvas->transform()->Find("CastleHud/Name")) {
        hp.userInfoBtn = name->gameObject()->GetComponent<engine::Button>();
    }
    OnlinePopups popups = BuildOnlinePopups(lobby.popupRoot);
    save.popupLoading = popups.loading;
    save.popupEnding = popups.ending;
    if (PlayFabSaveData* cloud = PlayFabSaveData::instance.get()) {
        engine::GameObject* ending = popups.ending;
        cloud->onSaveAndExitFailed = [ending](const std::string&) { ShowEndingFailure(ending); };
    }
}

// The gift mailbox: its dialog and the home screen's Mailbox button (it needs the backend).
void WireMailbox(const LobbyObjects& lobby, InventoryManager& mailbox) {
    BuildMailbox(lobby.popupRoot, mailbox);
    mailbox.sound = engine::ClipLibrary::Get("GetItem");
    PanelBase* home = lobby.ctrHome->panelBase[kPanelHome].get();
    engine::Transform* b = home ? home->transform()->Find("MailBtn") : nullptr;
    if (!b) {
        engine::Debug::LogError("GameScene: the home screen has no Mailbox button");
        return;
    }
    engine::Ref<InventoryManager> ref(&mailbox);
    b->gameObject()->GetComponent<ButtonBase>()->onClick.AddListener([ref] {
        if (ref) ref->OpenMailPanel();
    });
    lobby.ctrHome->listBtnNetwork.emplace_back(b->gameObject()->GetComponent<ButtonBase>());
}

// The lobby's chat panel in the status bar; a name change reconnects it under the new name.
void WireChat(const LobbyObjects& lobby, CastleHPUpdater& hp) {
    if (!lobby.statusBar) {
        engine::Debug::LogError("GameScene: no status bar for the chat panel");
        return;
    }
    engine::Ref<PhotonChat> chat(BuildChatPanel(lobby.statusBar->transform()));
    hp.hooks.chatInit = [chat] {
        if (chat) chat->Init();
    };
}

// The PvP lobby: its opponent list, its manager and the home screen's PvP button (it needs the backend).
void WirePvp(const LobbyObjects& lobby, PvPEnemyDataManager& manager) {
    auto* panel = dynamic_cast<PvpModePanel*>(lobby.ctrHome->panelBase[kPanelPvp].get());
    if (!panel) {
        engine::Debug::LogError("GameScene: panel {} is not the PvP lobby", kPanelPvp);
        return;
    }
    manager.pvpModePanel = panel;
    if (PanelBase* battle = lobby.ctrHome->panelBase[kPanelGame].get())
        BuildPvpBattleName(battle->transform(), *panel);
    panel->panelRank = dynamic_cast<PanelRank*>(lobby.ctrHome->panelBase[kPanelRank].get());
    BuildPopupPvpRank(lobby.popupRoot, *panel);
    PanelBase* home = lobby.ctrHome->panelBase[kPanelHome].get();
    if (engine::Transform* b = home ? home->transform()->Find("PvpBtn") : nullptr)
        lobby.ctrHome->listBtnNetwork.emplace_back(b->gameObject()->GetComponent<ButtonBase>());
}

// The player's PvP rank badge on the screens that show the castle band: battle, home, arena and PvP.
void WirePvpBadges(const LobbyObjects& lobby, CastleHPUpdater& hp) {
    struct Anchor {
        int panel;
        engine::Ref<engine::GameObject> CastleHPUpdater::*field;
    };
    const Anchor anchors[] = {{kPanelGame, &CastleHPUpdater::pvpImagePlay},
                              {kPanelHome, &CastleHPUpdater::pvpImageMain},
                              {kPanelArenaMain, &CastleHPUpdater::pvpImageArena},
                              {kPanelPvPMain, &CastleHPUpdater::pvpImagePvp}};
    for (const Anchor& a : anchors) {
        PanelBase* screen = lobby.ctrHome->panelBase[static_cast<size_t>(a.panel)].get();
        if (!screen) {
            engine::Debug::LogError("GameScene: no panel {} for the PvP badge", a.panel);
            continue;
        }
        hp.*a.field = BuildPvpBadgeAnchor(screen->transform());
    }
}

// The battle screen's parts that live outside panel 11: the castle bars (a band drawn under the
// panels, so that a full-screen panel such as the roster covers it), the meters and the synergy list in
// the panel's holder, the result panels and their reward icons.
void WireBattleScreen(const LobbyObjects& lobby, CastleHPUpdater& hp, CastleManager& castles,
                      MeterManager& meter, ZRGameManager& flow, RewardManager& reward,
                      SynergyManager& synergy) {
    BuildCastleHud(lobby.canvas->transform(), lobby.popupRoot, hp, castles);
    if (engine::Transform* band = lobby.canvas->transform()->Find("CastleHud"))
        band->SetSiblingIndex(lobby.panelRoot->GetSiblingIndex());
    PanelBase* game = lobby.ctrHome->panelBase[kPanelGame].get();
    engine::Transform* meters = game ? game->transform()->Find("Meters") : nullptr;
    if (meters) {
        PanelMeter* player = nullptr;
        PanelMeter* enemy = nullptr;
        BuildPanelMeters(meters, meter, &player, &enemy);
        synergy.synPanel2 = BuildBattleSynergy(meters, *player);
    } else {
        engine::Debug::LogError("GameScene: the battle screen has no meter holder");
    }
    ResultPanels results = BuildResultPanels(lobby.popupRoot, flow);
    WireSingleFollowUps(results);
    WireModeFollowUps(results);
    WireRewardManager(reward, lobby.popupRoot);
}

}  // namespace

GameSceneObjects BuildGameScene(engine::Scene&, const SceneSettings& settings) {
    GameSceneObjects out;
    // The tables load on workers while stage 1 reads the unit table and builds the board, in the
    // order the build needs them; each is taken where the build first reads it, and its log lines
    // are written there.
    engine::AnimatorController::PreloadAssets();  // the unit table's bodies and the town's people
    ShotTemplates::Preload();
    SkillTemplates::Preload();
    SheetLibrary::Preload();
    if (engine::Art::Available()) Figures::Preload();  // the unit templates read it only with the art
    IconTable::Preload();
    TownTable::Preload();
    TownArt::Preload();

    // Stage 1: input, camera, sound, board. The board's own managers (grid, unit lists, target
    // search) wake with it: nothing of theirs reads another manager.
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Camera* fieldCamera = BuildFieldCamera();
    BuildAudioManager();
    BuildOverlays(fieldCamera);
    UnitTemplates::RegisterAll();
    out.board = BoardBuilder::Build();

    // Stage 2: the managers, dormant, with their scene values; the list is their wake-up order.
    const SheetSet& sheets = SheetLibrary::Instance().Sheets();
    WakeList wake;
    auto* legion = wake.Add<LegionManager>("LegionManager");
    WireRoster(*legion, sheets);
    auto* synergy = wake.Add<SynergyManager>("SynergyManager");
    WireSynergyManager(*synergy, sheets.synergy);
    wake.Add<CollectionManager>("CollectionManager")->collectionData = sheets.collection;
    auto* items = wake.Add<ItemManager>("ItemManager");
    items->itemData = sheets.item;
    items->enhData = sheets.enhance;
    items->enhDataL = sheets.enhanceL;
    items->enhDataS = sheets.enhanceS;
    WireItemLooks(*items, sheets);
    auto* castles = wake.Add<CastleManager>("CastleManager");
    WireCastles(*castles, sheets, out.board);
    std::vector<CastleSkills*> castleSkills = BuildCastleSkills(wake, sheets, *legion);
    auto* google = wake.Add<GoogleDataManager>("GoogleDataManager");
    WireSheetHolder(*google, sheets);
    auto* flow = wake.Add<ZRGameManager>("ZRGameManager");
    auto* hp = wake.Add<CastleHPUpdater>("CastleHPUpdater");
    auto* stage = wake.Add<StageManager>("StageManager");
    auto* spawn = wake.Add<SpawnManager>("SpawnManager");
    spawn->singelStageData = sheets.singleStageReward;
    spawn->arenaStageData = sheets.arenaStageReward;
    spawn->bossStageData = sheets.bossStageReward;
    spawn->legionManager = legion;
    EnemyArmies::Wire(*spawn);
    auto* reward = wake.Add<RewardManager>("RewardManager");
    reward->singelStageData = sheets.singleStageReward;
    reward->bossStageData = sheets.bossStageReward;
    reward->castleData = sheets.castleLevel;
    auto* meter = wake.Add<MeterManager>("MeterManager");
    auto* speed = wake.Add<SpeedManager>("SpeedManager");
    auto* missions = wake.Add<MissionManager>("MissionManager");
    auto* reset = wake.Add<ResetManager>("ResetManager");
    auto* tutorial = wake.Add<TutorialManager>("TutorialManager");
    auto* startMode = wake.Add<StartModeManager>("StartModeManager");
    ModeManagers modes;
    modes.arena = wake.Add<ArenaModeManager>("ArenaModeManager");
    modes.arenaReward = wake.Add<ArenaModeRewardManager>("ArenaModeRewardManager");
    modes.boss = wake.Add<BossModeManager>("BossModeManager");
    modes.synergy = synergy;
    auto* ads = wake.Add<AdManager>("AdManager");
    ads->admobController = wake.Add<AdmobController>("AdmobController");
    ads->singleStageReward = sheets.singleStageReward->dataArray;
    auto* inApp = wake.Add<InAppManager>("InAppManager");
    auto* ladder = wake.Add<PlayFabLadder>("PlayFabLadder");
    auto* mailbox = wake.Add<InventoryManager>("InventoryManager");
    auto* pvp = wake.Add<PvPEnemyDataManager>("PvPEnemyDataManager");
    pvp->legionManager = legion;
    pvp->castleManager = castles;
    pvp->rankImageList = PvpBadges();
    wake.Add<TestManager>("TestManager")->testData = sheets.test;
    auto* town = wake.Add<TownManager>("TownManager");
    auto* drag = wake.Add<DragManager>("DragManager");

    // Stage 3: the lobby canvas; its controller wakes after the managers it calls.
    GamePanelContext panels;
    panels.legion = legion;
    // The list portraits serve the hero popup's grid of eleven cards.
    panels.rosterPreview = BuildRosterPortraits(*legion, nullptr, 11);
    panels.speed = speed;
    panels.missions = missions;
    out.lobby = BuildLobbyCanvas(GamePanelFactories(panels));
    PanelCastleSkillArena* arenaTree = WireCastleTrees(out.lobby, castleSkills, sheets);
    wake.Add(out.lobby.ctrHome->gameObject());
    WireHomeScreen(*out.lobby.ctrHome, *stage, *spawn);
    EquipmentScreens equipment = WireEquipmentScreens(out.lobby, panels.rosterPreview);
    WireHomeSynergy(*out.lobby.ctrHome, *synergy, *flow);
    speed->popupMsg = out.lobby.speedPopup->gameObject();
    // The first start's castle choice and hero picks, over the lobby's popups.
    TownSelectPopup* townSelect = BuildTownSelectPopup(out.lobby.popupRoot);
    townSelect->castleManager = castles;
    HeroSelectPopup* heroSelect = BuildHeroSelectPopup(out.lobby.popupRoot);
    heroSelect->legionManager = legion;
    BuildHeroSelectPortraits(*heroSelect, nullptr);
    WireStartMode(*startMode, townSelect, heroSelect);
    if (modes.arenaReward) modes.arenaReward->panelItemPopup = equipment.itemPopupIngame;
    WireModes(out.lobby, modes, *flow, *stage, townSelect, heroSelect, arenaTree);
    // Feature screens that the managers reference, before the save manager wakes.
    WireBattleScreen(out.lobby, *hp, *castles, *meter, *flow, *reward, *synergy);
    WireProgressionScreens(out.lobby, sheets, {missions, reset, tutorial, castles}, equipment.heroPopup);
    WireTownScreens(out.lobby, equipment,
                    {town, drag, legion, flow, startMode, reward, modes.arena, synergy, tutorial},
                    fieldCamera, sheets);

    // Stage 4: the save manager, last: its wake-up loads the sheets into the managers, loads the
    // record and refreshes everything that shows it.
    auto* save = wake.Add<SaveManager>("SaveManager");
    save->store = OpenStore(settings.dataDir);
    save->playerNotice = settings.playerNotice;
    save->googleDataManager = google;
    save->namePopup = out.lobby.namePopup;
    save->startModeManager = startMode;
    save->statusBar = out.lobby.statusBar;
    save->itemManager = items;
    save->legionManager = legion;
    save->castleManager = castles;
    save->missionManager = missions;
    for (CastleSkills* s : castleSkills) save->castleSkills.emplace_back(s);
    WireOnline(out.lobby, *ladder, *hp, *save);
    WireMailbox(out.lobby, *mailbox);
    WireChat(out.lobby, *hp);
    WirePvp(out.lobby, *pvp);
    WirePvpBadges(out.lobby, *hp);
    WireStore(out.lobby, equipment, *inApp, *save, *flow);
    WireAds(out.lobby, *ads);
    out.saveManager = save;

    wake.WakeAll();
    return out;
}

}  // namespace legion
