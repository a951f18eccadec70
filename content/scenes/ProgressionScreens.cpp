// ProgressionScreens: the scene values of the progression managers and the links of their screens.
#include "content/scenes/ProgressionScreens.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/PanelSettingsLayout.h"
#include "content/ui/QuestBannerLayout.h"
#include "content/ui/RebirthLayout.h"
#include "content/ui/TutorialLayout.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Debug.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/PanelCastle.h"
#include "game/ui/PanelCollection.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelSettings.h"

namespace legion {

namespace {

// Joins the progression features to a lobby whose panels already exist. WireProgressionScreens
// casts slots of the home controller's panel table to their concrete panels, builds banner, popups
// and arrows around them, and hands the managers their sheets and sounds. A null manager skips its
// own part, and a slot that is empty or holds another panel type skips what depends on it, with a
// log line for the settings panel and for each arrow left without a target. Draw order is set
// through sibling indexes, so the panels must be in place before this runs.
constexpr int kGoldQuestMultiplier = 2;

// Gives null for a null root as well as for an unknown path, and logs neither, so lookups can be
// chained on a panel that may be absent. Callers that need the object report it themselves.
engine::GameObject* Find(engine::GameObject* root, const char* path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The settings button at the left of the status bar.
void BuildSettingsButton(LobbyObjects& lobby) {
    engine::UiBuilder bar = engine::UiBuilder::Of(lobby.statusBar->gameObject());
    engine::UiBuilder btn = lobbywidgets::MakeButton(
        bar, "SettingsBtn", "HomeSettings", {0, 0}, {240, 72}, lobbystyle::kButtonGrey,
        [] {
            // The controller is looked up at each click instead of being captured, so the handler
            // holds no pointer to it; if the current instance is no CtrHome, the click does
            // nothing.
            if (auto* home = dynamic_cast<CtrHome*>(CtrBase::instance.get()))
                home->Click_Panel(kPanelSettings);
        },
        32);
    btn.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({24, 0});
    // The gear before the caption.
    btn.Find("Text").Stretch(72, 0, 12, 0);
    // Starting at 18 and 48 wide, the icon ends at 66, just inside the 72 kept free before the
    // caption; a larger icon needs a larger inset too.
    btn.Child("Icon", [](engine::UiBuilder& i) {
        i.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({18, 0}).Size({48, 48}).Image(
            engine::Color::white(), lobbystyle::Icon(lobbystyle::icons::kSettings));
        // The icon is decoration: kept out of hit tests, it leaves the pointer to the button under
        // it.
        i.Get<engine::Image>()->raycastTarget = false;
    });
}

void WireTutorialArrows(TutorialManager& tutorial, const LobbyObjects& lobby, CastleManager* castles) {
    CtrHome& home = *lobby.ctrHome;
    engine::GameObject* homePanel =
        home.panelBase[kPanelHome] ? home.panelBase[kPanelHome]->gameObject() : nullptr;
    // The cast of an empty slot or of another panel type gives null, which the table below turns
    // into a missing target instead of a crash.
    auto* roster = dynamic_cast<PanelHero*>(home.panelBase[kPanelHeroRoster].get());
    auto* castle = dynamic_cast<PanelCastle*>(home.panelBase[kPanelCastleView].get());
    struct Target {
        const char* name;
        engine::GameObject* target;
        ArrowSide side;
    };
    // Each name is paired with its target and the side the arrow stands on. Targets come from
    // child paths on the home and roster panels, or from button fields of the castle panel and
    // castle manager.
    const Target targets[] = {
        {"tutorialStartBtn", Find(homePanel, "HeroBtn"), ArrowSide::Right},
        {"tutorialCastleBtn", Find(homePanel, "CastleBtn"), ArrowSide::Right},
        {"tutorialCastleUpgrade", castle && castle->skillBtn ? castle->skillBtn->gameObject() : nullptr,
         ArrowSide::Above},
        {"tutorialGridBtn", castles && castles->gridBtn ? castles->gridBtn->gameObject() : nullptr,
         ArrowSide::Right},
        {"tutorialExitBtn", roster ? Find(roster->gameObject(), "BtnClose") : nullptr, ArrowSide::Left},
        {"tutorialStartStage", Find(homePanel, "StartBtn"), ArrowSide::Left},
        {"tutorialSynergyBtn", Find(homePanel, "SynergyHome/SynergyBtn"), ArrowSide::Left},
    };
    for (const Target& t : targets) {
        // A missing target costs only its own arrow. Later entries then move up in listArrow, so a
        // position there need not match the row in this table.
        if (!t.target) {
            engine::Debug::LogError("ProgressionScreens: no target for the arrow '{}'", t.name);
            continue;
        }
        tutorial.listArrow.push_back({t.name, AddTutorialArrow(t.target, t.side)});
    }
}

}  // namespace

ProgressionScreens WireProgressionScreens(LobbyObjects& lobby, const SheetSet& sheets,
                                          const ProgressionManagers& managers, PanelHeroPopup* heroPopup) {
    ProgressionScreens out;
    CtrHome& home = *lobby.ctrHome;

    // The quest banner sits right above the home panel, so that every other panel covers it.
    out.quests = BuildQuestBanner(lobby.panelRoot);
    // With the home panel at index 4 the banner goes to 5. Without a home panel it stays where it
    // was built.
    if (home.panelBase[kPanelHome])
        out.quests->transform()->SetSiblingIndex(home.panelBase[kPanelHome]->transform()->GetSiblingIndex() +
                                                 1);
    out.quests->quest = sheets.quest;
    out.quests->singleStageReward = sheets.singleStageReward;
    out.quests->mulAd = kGoldQuestMultiplier;

    if (MissionManager* missions = managers.missions) {
        missions->mission = sheets.mission;
        missions->sound = engine::ClipLibrary::Get("MissionReward");
    }

    BuildSettingsButton(lobby);
    if (auto* settings = dynamic_cast<PanelSettings*>(home.panelBase[kPanelSettings].get()))
        BuildLanguagePopup(lobby.popupRoot, *settings);
    else
        engine::Debug::LogError("ProgressionScreens: panel {} is not the settings panel", kPanelSettings);

    if (ResetManager* reset = managers.reset) {
        BuildRebirthPopups(lobby.popupRoot, *reset);
        engine::GameObject* homePanel =
            home.panelBase[kPanelHome] ? home.panelBase[kPanelHome]->gameObject() : nullptr;
        // Find accepts a null home panel, so the popups are built even when there is no button to
        // open them.
        if (auto* btn = Find(homePanel, "RebirthBtn")) {
            engine::Ref<ResetManager> ref(reset);
            btn->GetComponent<engine::Button>()->onClick.AddListener([ref] {
                if (ref) ref->Open();
            });
        }
    }

    // The collection opens the hero popup, so it draws below it (the two never show with the roster).
    if (auto* collection = dynamic_cast<PanelCollection*>(home.panelBase[kPanelCollection].get())) {
        collection->popupPanel = heroPopup;
        // Without a hero popup the collection keeps its place in the draw order.
        if (heroPopup) collection->transform()->SetSiblingIndex(heroPopup->transform()->GetSiblingIndex());
    }

    // The guide stays null in the result when the roster slot holds no PanelHero, so callers must
    // test it.
    if (auto* roster = dynamic_cast<PanelHero*>(home.panelBase[kPanelHeroRoster].get()))
        out.guide = BuildGuidedSteps(*roster);
    if (managers.tutorial) WireTutorialArrows(*managers.tutorial, lobby, managers.castles);
    return out;
}

}  // namespace legion
