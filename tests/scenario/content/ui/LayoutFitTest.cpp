// Every screen of the game at the supported window sizes: each control it shows lies inside the window,
// no two controls overlap, and where the board shows no control covers its cells or castle blocks. A table of
// screens x sizes; a new panel joins by adding a row to kScreens (how to reach it as a player would).
//
// LEGION_LAYOUT_SHOTS=DIR also writes DIR/<screen>-<w>x<h>.png of each case, to look at.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/ui/PanelShopLayout.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/CasleBlock.h"
#include "game/battle/GridSlot.h"
#include "game/data/ItemManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ArenaModeRewardManager.h"
#include "game/flow/PanelTown.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/PanelArenaInventory.h"
#include "game/ui/PanelCastle.h"
#include "game/ui/PanelCastleSkillArena.h"
#include "game/ui/PanelEquipList.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelInventory.h"
#include "game/ui/PanelItemPopup.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PanelSelect.h"
#include "game/ui/PopupBonusPanel.h"
#include "game/ui/PopupManager.h"
#include "game/ui/StatePopup.h"
#include "tests/scenario/content/scenes/PlayFixture.h"
#ifdef LEGION_HAVE_RENDER
#include "render/Frontend.h"
#endif

using namespace legion;

namespace {

using engine::GameObject;
using engine::Rect;

// Width and height in pixels, as given to Screen::SetSize.
struct WindowSize {
    int w, h;
};
// Shapes run from 4:3 (1024x768) to about 2.37:1 (2560x1080). The cases pick a size by its index
// here, so a new entry is tried with every screen.
const WindowSize kSizes[] = {{1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}, {1920, 886}, {2560, 1080}};

class LayoutFitTest;
// How a player reaches the screen from a fresh install; false when a step could not be taken.
using Reach = std::function<void(LayoutFitTest&)>;
// One row of the table. reach returns nothing: a step that cannot be taken raises a fatal gtest
// failure, which the test body looks for after the call. Rows that leave out the two flags get
// false for both.
struct Screen {
    const char* name;
    Reach reach;
    bool boardShows = false;   // the battle board lies under this screen's controls
    bool guidedSteps = false;  // a fresh installation: the roster opens with its guided steps
};

// The parameter is a pair of indexes, the first into kScreens and the second into kSizes. The
// using lines make fixture members public, because the lambdas in kScreens are not members of this
// class and could not call them otherwise.
class LayoutFitTest : public playtest::PlayFixture,
                      public ::testing::WithParamInterface<std::tuple<int, int>> {
  public:
    using PlayFixture::Battle;
    using PlayFixture::Child;
    using PlayFixture::FirstCardBtn;
    using PlayFixture::Home;
    using PlayFixture::HomePanel;
    using PlayFixture::PlaceHeroes;
    using PlayFixture::Run;
    using PlayFixture::Tap;

    // A fatal gtest failure returns only from the function it occurs in. Every helper that builds
    // on this one therefore wraps the call in ASSERT_NO_FATAL_FAILURE again, or it would carry on
    // from a screen that was never reached.
    void Start() { ASSERT_NO_FATAL_FAILURE(FirstStart()); }
    void Roster() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
    }
    void Settings() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Tap(Child(GameObject::Find("LobbyCanvas"), "StatusBar/SettingsBtn")));
    }
    // Heroes are placed before the battle starts, and the run afterwards lets the fight get going
    // before anything is measured or tapped.
    void InBattle() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
        ASSERT_NO_FATAL_FAILURE(StartBattle());
        Run(30);
    }
    // A popup the game opens on its own (an offer, a notice): shown as its opener shows it.
    void Show(const char* name) {
        ASSERT_NO_FATAL_FAILURE(Start());
        GameObject* popup = Child(GameObject::Find("LobbyCanvas"), (std::string("Popups/") + name).c_str());
        ASSERT_NE(popup, nullptr) << name;
        // The popup is only switched on. No Open call fills it, so its layout is judged with the
        // content it already holds.
        popup->SetActive(true);
        Run(2);
    }
    // num is one of the kPanel indexes and must lie within panelBase; 0 is also used, to get at
    // the parent shared by the panels.
    GameObject* Panel(int num) const { return Home()->panelBase[static_cast<size_t>(num)]->gameObject(); }
    // Items to show: `count` fresh ones, the first of them selected where a screen selects.
    std::vector<int> SeedItems(int count) {
        std::vector<int> nums;
        // The second argument alternates false, true, false and so on, so a list of several items
        // holds both kinds. The returned numbers are what the popups' Open calls take.
        for (int i = 0; i < count; ++i)
            nums.push_back(ItemManager::instance->AddRandomItem(true, i % 2 == 1));
        return nums;
    }
    void Forge() {
        ASSERT_NO_FATAL_FAILURE(Start());
        // Items come before the forge opens, so that its list has a first child for the last tap
        // of this helper.
        SeedItems(8);
        ASSERT_TRUE(Tap(Child(HomePanel(), "ForgeBtn")));
        auto* forge = dynamic_cast<PanelForge*>(Home()->panelBase[kPanelForge].get());
        // The cast gives null when that slot holds another panel type, and the active check shows
        // that the tap really opened the forge.
        ASSERT_TRUE(forge && forge->gameObject()->activeSelf());
        ASSERT_TRUE(Tap(forge->itemPanel->transform()->GetChild(0)->gameObject()));
    }
    // The town screen as the home screen's town button opens it, the camera arrived.
    PanelTown* Town() {
        // This helper returns a pointer, so the ASSERT macros, which need a void function, cannot
        // be used in it. A failed tap or a panel that is not showing gives null, and each row
        // calling it asserts on that.
        Start();
        if (!Tap(Child(HomePanel(), "TownBtn"))) return nullptr;
        Run(90);
        auto* town = dynamic_cast<PanelTown*>(Home()->panelBase[kPanelTown].get());
        return town && town->gameObject()->activeInHierarchy() ? town : nullptr;
    }
    // The selection panel over the placed squad nearest the bottom of the screen, as a tap opens it.
    void SelectSquad() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
        Run(10);
        // Finds the squad with the smallest screen y, since y grows upwards from the bottom edge.
        // The huge start value lets the first squad win, empty entries are passed over, and on a
        // tie the earlier squad stays.
        GameObject* lowest = nullptr;
        float lowestY = 1e9f;
        for (const auto& [key, root] : LegionManager::instance->CurRocateHeroPlayer()) {
            if (!root) continue;
            engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(root->transform()->position());
            if (s.y < lowestY) {
                lowestY = s.y;
                lowest = root.get();
            }
        }
        ASSERT_NE(lowest, nullptr);
        // The press is aimed one world unit above the squad's root position, not at the point
        // compared in the loop.
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(lowest->transform()->position() +
                                                                    engine::Vec3{0, 1, 0});
        // Press and release land on the same point with a step run between them, so the game sees
        // two separate events that make a tap and not a drag.
        engine::EventSystem::current->InjectPointerDown({p.x, p.y});
        Run(1);
        engine::EventSystem::current->InjectPointerUp({p.x, p.y});
        Run(1);
        // Checked here so that a tap that missed the squad fails as such, instead of the bare
        // board being measured under this screen's name.
        ASSERT_TRUE(PanelSelect::instance && PanelSelect::instance->IsShown());
    }
    template <class T>
    T* Popup(const char* name) {
        // Gives null both when no popup has that name and when it lacks the component.
        GameObject* go = Child(GameObject::Find("LobbyCanvas"), (std::string("Popups/") + name).c_str());
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Into an arena run: the Arena button, the ticket, the first castle and the opening hero picks;
    // the item offer then shows.
    void ArenaPicks() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Tap(Child(HomePanel(), "ArenaBtn")));
        ASSERT_TRUE(Tap(Child(GameObject::Find("PopupArenaMode"), "Window/Btn")));
        // Taken only after the ticket is accepted. Its popups are then used in the order the run
        // shows them: castle first, heroes after.
        ArenaModeManager* arena = ArenaModeManager::instance;
        ASSERT_TRUE(Tap(FirstCardBtn(arena->townSelectPopup->townPanel.get())));
        // One tap for each opening pick. The first card is looked up again every round, so no
        // button from an earlier pick is held on to.
        for (int i = 0; i < arena->heroSelectPopup->firstUnitMax; ++i)
            ASSERT_TRUE(Tap(FirstCardBtn(arena->heroSelectPopup->townPanel.get())));
    }

    // Every control on screen: inside the window, on top where it is drawn, not over another one.
    void ExpectControlsFit(const std::string& screen, bool boardShows) {
        // Brings pending layout up to date first, because every check below reads screen
        // rectangles.
        engine::Canvas::ForceUpdateCanvases();
        const float w = static_cast<float>(engine::Screen::width()),
                    h = static_cast<float>(engine::Screen::height());
        struct Shown {
            engine::Selectable* control;
            Rect rect;
        };
        std::vector<Shown> shown;
        // Gathers the controls a player could use now. Each one passes through the same filters in
        // order: active, not scrolled away, inside the window, and topmost at its centre. Only
        // those left in shown take part in the board and overlap checks.
        for (engine::Selectable* s : engine::FindObjectsOfType<engine::Selectable>()) {
            GameObject* go = s->gameObject();
            auto* rt = go->GetComponent<engine::RectTransform>();
            if (!go->activeInHierarchy() || !rt) continue;
            Rect r = rt->ScreenRect();
            // Also shrinks r to its visible part, so a button half scrolled out of a list is
            // judged by the half that shows, not by the part hidden beyond the list.
            if (!ClipToMasks(go, r)) continue;  // scrolled out of its list
            std::string where = screen + ": " + Path(go);
            // One pixel of slack on each side absorbs rounding: in a 1024 wide window the left
            // edge may be at -1 and the right edge at 1025.
            bool inside = r.x >= -1 && r.y >= -1 && r.x + r.width <= w + 1 && r.y + r.height <= h + 1;
            EXPECT_TRUE(inside) << where << " at (" << r.x << ", " << r.y << ") size " << r.width << "x"
                                << r.height << " leaves the " << w << "x" << h << " window";
            // Already reported, so it is left out of the later checks and one misplaced control
            // does not bring a string of further failures.
            if (!inside) continue;
            // Under a modal window (or another control): not part of this screen.
            GameObject* top =
                engine::EventSystem::current->RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
            // The hit is often a label or picture inside the button, so anything below the control
            // counts as the control itself. Only the centre is probed: a control covered just at
            // its edge stays in the list, and the overlap check can still catch it.
            if (!top || !IsSelfOrBelow(top, go)) continue;
            shown.push_back({s, r});
        }
        // Without this a screen that failed to open, or whose controls are all covered, would pass
        // because there is nothing to compare.
        EXPECT_FALSE(shown.empty()) << screen << " shows no control";
        if (boardShows) {
            std::vector<engine::Vec2> board = BoardPoints();
            // The same guard for the board: with no points in view, the count below would be zero
            // for every control.
            EXPECT_FALSE(board.empty()) << screen << ": the board is off screen";
            for (const Shown& s : shown) {
                int covered = 0;
                for (engine::Vec2 p : board) {
                    // Strict on all four sides, so a point exactly on the edge is not covered. A
                    // control at x 100 with width 50 covers points between 100 and 150, but not
                    // 100 or 150 themselves.
                    if (p.x > s.rect.x && p.x < s.rect.x + s.rect.width && p.y > s.rect.y &&
                        p.y < s.rect.y + s.rect.height)
                        ++covered;
                }
                // One failure for each control, carrying the count, rather than one for each cell
                // beneath it.
                EXPECT_EQ(covered, 0) << screen << ": " << Path(s.control->gameObject()) << " covers "
                                      << covered << " board cells or castle blocks";
            }
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                GameObject* a = shown[i].control->gameObject();
                GameObject* b = shown[j].control->gameObject();
                // A control nested in another, such as a button on a clickable card, lies over it
                // by design.
                if (IsSelfOrBelow(a, b) || IsSelfOrBelow(b, a)) continue;
                Rect x = Intersect(shown[i].rect, shown[j].rect);
                // Both directions must exceed one pixel, so neighbours that touch or round into
                // each other pass. Spans 100-200 and 199-300 share 1 pixel and are accepted;
                // 100-200 and 198-300 share 2 and fail if they also share more than 1 in height.
                EXPECT_FALSE(x.width > 1 && x.height > 1) << screen << ": " << Path(a) << " overlaps "
                                                          << Path(b) << " by " << x.width << "x" << x.height;
            }
        }
    }
    void Shoot(const std::string& screen) {
#ifdef LEGION_HAVE_RENDER
        // Unset or empty means no pictures, and a build without the renderer ignores the variable.
        // The fit checks use only EXPECT, so a screen that fails them is still saved, under a name
        // like Home-1280x720.png.
        const char* dir = std::getenv("LEGION_LAYOUT_SHOTS");
        if (!dir || !*dir) return;
        int w = engine::Screen::width(), h = engine::Screen::height();
        render::SaveScreenshot(
            std::string(dir) + "/" + screen + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png", w,
            h);
#else
        (void)screen;
#endif
    }

  private:
    // The screen points of the board's cells and castle blocks that lie in the window.
    static std::vector<engine::Vec2> BoardPoints() {
        std::vector<engine::Vec3> world;
        // Grid slots are taken as found, while castle blocks count only when active in the
        // hierarchy.
        for (GridSlot* g : engine::FindObjectsOfType<GridSlot>()) world.push_back(g->transform()->position());
        for (CasleBlock* b : engine::FindObjectsOfType<CasleBlock>()) {
            if (b->gameObject()->activeInHierarchy()) world.push_back(b->transform()->position());
        }
        std::vector<engine::Vec2> points;
        const float w = static_cast<float>(engine::Screen::width()),
                    h = static_cast<float>(engine::Screen::height());
        for (engine::Vec3 p : world) {
            engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
            // A positive z means the point is in front of the camera; one behind it could still
            // project to coordinates within the window. Points exactly on the window's edge are
            // kept.
            if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= w && s.y <= h) points.push_back({s.x, s.y});
        }
        return points;
    }
    // Climbs the parents from child up to the root. It starts at child itself, so an object counts
    // as below itself.
    static bool IsSelfOrBelow(GameObject* child, GameObject* ancestor) {
        for (engine::Transform* t = child->transform(); t; t = t->parent()) {
            if (t->gameObject() == ancestor) return true;
        }
        return false;
    }
    // Rectangles that do not meet give zero width or height, never a negative one, so callers only
    // compare sizes. For {0, 0, 100, 50} and {80, 20, 100, 100} the result is {80, 20, 20, 30}.
    static Rect Intersect(Rect a, Rect b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // The part of `r` that the masks above `go` let show; false when nothing shows.
    static bool ClipToMasks(GameObject* go, Rect& r) {
        // Starts at the parent, so a mask on the control itself does not clip it. With lists
        // inside lists each mask cuts what the inner one left.
        for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
            if (!t->gameObject()->GetComponent<engine::RectMask2D>()) continue;
            auto* mask = t->gameObject()->GetComponent<engine::RectTransform>();
            if (!mask) continue;
            r = Intersect(r, mask->ScreenRect());
            // A strip of one pixel or less counts as hidden, in line with the slack used in the
            // other checks. r has been changed by then, so it is of no use after false.
            if (r.width <= 1 || r.height <= 1) return false;
        }
        return true;
    }
    static std::string Path(GameObject* go) {
        std::string path = go->name;
        // Stops before the topmost object, whose name is left out: a SettingsBtn in the StatusBar
        // of a root canvas reads StatusBar/SettingsBtn. An object without a parent gives just its
        // own name.
        for (engine::Transform* t = go->transform()->parent(); t && t->parent(); t = t->parent())
            path = t->gameObject()->name + "/" + path;
        return path;
    }
};

// The screens in the order a new player meets them. Add a row for a new panel.
const Screen kScreens[] = {
    {"NamePopup", [](LayoutFitTest&) {}},
    {"TownSelect", [](LayoutFitTest& t) { ASSERT_TRUE(t.Tap(GameObject::Find("ConfirmBtn"))); }},
    {"Home", [](LayoutFitTest& t) { t.Start(); }, true},
    // A signed-in player's lobby also shows the chat panel in the status bar (enlarged, it is an
    // overlay the player opened over the castle bars).
    {"HomeChat",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // Switched on directly, since this test takes no sign-in step that would show it.
         GameObject::Find("StatusBar")->transform()->Find("ChatPanel")->gameObject()->SetActive(true);
     },
     true},
    {"Roster", [](LayoutFitTest& t) { t.Roster(); }},
    {"StatPopup",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Roster());
         auto* roster = dynamic_cast<PanelHero*>(t.Home()->panelBase[kPanelHeroRoster].get());
         ASSERT_TRUE(t.Tap(roster->stateBtn->gameObject()));
     }},
    {"Castle",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "CastleBtn")));
     }},
    {"CastleSkillTree",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "CastleBtn")));
         auto* castle = dynamic_cast<PanelCastle*>(t.Panel(kPanelCastleView)->GetComponent<PanelBase>());
         // The cast is tested first, so a wrong panel type fails the assertion instead of being
         // dereferenced.
         ASSERT_TRUE(castle && t.Tap(castle->skillBtn->gameObject()));
         ASSERT_TRUE(t.Tap(castle->panelCastleSkill->treeSlotDic.at(0).get()));  // the raise button shows
     }},
    // The arena run's screen places the button that opens it; here it opens as that button does.
    {"ArenaSkillTree",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // This panel is looked up by name beside the home screen's panels, so the search starts
         // from the parent of panel 0.
         GameObject* arena =
             t.Child(t.Panel(0)->transform()->parent()->gameObject(), "PanelCastleSkillArena");
         ASSERT_NE(arena, nullptr);
         arena->GetComponent<PanelCastleSkillArena>()->Open("");
         ASSERT_TRUE(t.Tap(arena->GetComponent<PanelCastleSkillArena>()->treeSlotDic.at(0).get()));
     }},
    {"StagePicker",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "StageBtn")));
     }},
    {"HomeSynergy",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // Squads are placed first so that the opened synergy view has something on the board to
         // count.
         ASSERT_NO_FATAL_FAILURE(t.PlaceHeroes());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "SynergyHome/SynergyBtn")));
     },
     true},
    {"Battle", [](LayoutFitTest& t) { t.InBattle(); }, true},
    {"BattleSynergy",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.InBattle());
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelGame), "Meters/MeterToggles/SynergyBtn")));
     },
     true},
    {"SpeedOffer",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.InBattle());
         // The row leaves boardShows false: the offer may lie over the board, and only its own
         // controls are judged. GiveUp does the same.
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelGame), "Speed/Speed3")));
     }},
    {"GiveUp",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.InBattle());
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelGame), "GiveUpBtn")));
     }},
    {"Result",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_NO_FATAL_FAILURE(t.PlaceHeroes());
         // Plays on from the placed squads; a null return means no battle came of it, so there
         // would be no result to measure.
         ASSERT_NE(t.Battle(), nullptr);
     }},
    {"LevelUp", [](LayoutFitTest& t) { t.Show("LevelUpPanel"); }},
    {"SellPopup", [](LayoutFitTest& t) { t.Show("PopupOkCancle"); }},
    {"AdReward", [](LayoutFitTest& t) { t.Show("PopupAdReward"); }},
    {"Review", [](LayoutFitTest& t) { t.Show("PopupReview"); }},
    {"ArenaEntry", [](LayoutFitTest& t) { t.Show("PopupArenaMode"); }},
    {"ArenaExit", [](LayoutFitTest& t) { t.Show("PopupArenaModeExit"); }},
    {"Inventory",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Roster());
         // Seeded before the slot is tapped, so that the inventory opens with a first item to
         // select.
         t.SeedItems(6);
         auto* roster = dynamic_cast<PanelHero*>(t.Home()->panelBase[kPanelHeroRoster].get());
         ASSERT_TRUE(t.Tap(roster->itemSlot1->gameObject()));
         auto* inventory = dynamic_cast<PanelInventory*>(t.Home()->panelBase[kPanelInventory].get());
         ASSERT_TRUE(t.Tap(inventory->itemPanel->transform()->GetChild(0)->gameObject()));
     }},
    {"HeroPopup",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Roster());
         auto* roster = dynamic_cast<PanelHero*>(t.Home()->panelBase[kPanelHeroRoster].get());
         ASSERT_TRUE(t.Tap(roster->btnInfo->gameObject()));
     }},
    {"HeroCards",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Roster());
         auto* roster = dynamic_cast<PanelHero*>(t.Home()->panelBase[kPanelHeroRoster].get());
         std::vector<int> keys = LegionManager::instance->unitDBKeyHeroInfo.Keys();
         std::vector<int> eleven;
         // The remainder wraps round when there are fewer than eleven heroes: with 4 keys the
         // indexes go 0 1 2 3 0 1 2 3 0 1 2. The list always has eleven cards, provided there is
         // at least one key.
         for (int i = 0; i < 11; ++i) eleven.push_back(keys[static_cast<size_t>(i) % keys.size()]);
         roster->heroPopup->OpenWithHeroList(eleven, {UnitGetType::New, UnitGetType::Upgrade}, false);
     }},
    {"Forge", [](LayoutFitTest& t) { t.Forge(); }},
    {"MergePopup",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Forge());
         // Forge() has left an item selected, which is the state in which the grade button is
         // tapped.
         auto* forge = dynamic_cast<PanelForge*>(t.Home()->panelBase[kPanelForge].get());
         ASSERT_TRUE(t.Tap(forge->gradeBtn->gameObject()));
     }},
    {"ItemPopupIngame",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // Opened directly on the one item just seeded, whose number is the only element returned.
         t.Popup<PanelItemPopupIngame>("PanelItemPopupIngame")->Open(t.SeedItems(1)[0], nullptr);
     }},
    {"ItemPopup",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         t.Popup<PanelItemPopup>("PanelItemPopup")->Open(t.SeedItems(1)[0]);
     }},
    {"EquipList",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // Eleven items, to measure the list when it is well filled.
         t.Popup<PanelEquipList>("PanelEquipList")->Open(t.SeedItems(11));
     }},
    {"Settings", [](LayoutFitTest& t) { t.Settings(); }},
    {"LanguagePopup",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Settings());
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelSettings), "Window/LanguageBtn")));
     }},
    {"Missions",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "MissionBtn")));
     }},
    {"Collection",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "CollectionBtn")));
     }},
    {"RebirthOffer",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "RebirthBtn")));
     }},
    {"RebirthResult", [](LayoutFitTest& t) { t.Show("PopupRebirthResult"); }},
    {"GuidedSteps", [](LayoutFitTest& t) { t.Roster(); }, false, true},
    {"Town", [](LayoutFitTest& t) { ASSERT_NE(t.Town(), nullptr); }},
    {"TownBuildList",
     [](LayoutFitTest& t) {
         PanelTown* town = t.Town();
         ASSERT_NE(town, nullptr);
         // The second cell brings up the list of things to build, while the TownBuildingPopup row
         // taps the first cell and goes on to its reward button.
         ASSERT_TRUE(t.Tap(town->townGridPanel->transform()->GetChild(1)->gameObject()));
         // The tap alone does not prove the popup opened; without this the plain town screen could
         // be measured in its place.
         ASSERT_TRUE(town->townPopup->activeSelf());
     }},
    {"TownBuildingPopup",
     [](LayoutFitTest& t) {
         PanelTown* town = t.Town();
         ASSERT_NE(town, nullptr);
         ASSERT_TRUE(t.Tap(town->townGridPanel->transform()->GetChild(0)->gameObject()));
         ASSERT_TRUE(t.Tap(town->rewardBtn->gameObject()));
     }},
    {"NewTownPopup",
     [](LayoutFitTest& t) {
         PanelTown* town = t.Town();
         ASSERT_NE(town, nullptr);
         ASSERT_TRUE(t.Tap(t.Child(town->gameObject(), "Tabs/AddBtn")));
     }},
    {"FieldSelection", [](LayoutFitTest& t) { t.SelectSquad(); }},
    {"ItemPicker",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         std::vector<int> nums = t.SeedItems(9);
         auto* picker = t.Popup<PanelArenaInventory>("PanelArenaInventory");
         // Opens for the first hero in the table, so at least one must exist. The item is then
         // picked through the click handler, not by a tap, to bring up what a selection shows.
         picker->Open(LegionManager::instance->unitDBKeyHeroInfo.Keys().front());
         picker->OnItemBtnClick(nums[0]);
     }},
    {"ArenaItemOffer", [](LayoutFitTest& t) { t.ArenaPicks(); }},
    {"ArenaMain",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.ArenaPicks());
         // Taking the first card of the offer ends the picks and leads to the run's main screen,
         // where the board is in view again.
         ASSERT_TRUE(t.Tap(t.FirstCardBtn(ArenaModeManager::instance->itemSelectPopup->itemPanel.get())));
     },
     true},
    {"ArenaReward",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ArenaModeRewardManager* reward = ArenaModeRewardManager::instance;
         reward->exp = 0;  // no level-up panel over it
         // The run is ended as a loss before the reward opens, following the order of a finished
         // run.
         reward->RunLost();
         reward->ArenaRewardOpen(12);
         t.Run(60 * 4);  // every icon shows
     }},
    {"BossPanel",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "BossBtn")));
     }},
    {"RaidPanel",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "BossBtn")));
         // The raid view is a tab of the boss panel, so that panel has to be open first.
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelBoss), "Tabs/TabRaid")));
     }},
    {"PvpLobby",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // Opened by the call instead of a tap; PvpMain and PvpExit likewise enter through
         // SetPvPModeMain.
         t.Home()->Click_Panel(kPanelPvp);
     }},
    {"PvpMain",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         t.Home()->SetPvPModeMain();
     },
     true},
    {"PvpExit",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         t.Home()->SetPvPModeMain();
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelPvPMain), "ExitBtn")));
     }},
    {"PvpRankUp",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* popup = t.Popup<PopupBonusPanel>("PopupPvpRank");
         // Popup gives null for a missing name or component, so this must come before the call on
         // it.
         ASSERT_NE(popup, nullptr);
         popup->OpenPvpRank(17);
     }},
    {"Mailbox", [](LayoutFitTest& t) { t.Show("PanelMail"); }},
    {"ShopSummons",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "ShopBtn")));
     }},
    {"ShopPackages",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "ShopBtn")));
         // The shop is opened first and then switched to its second tab; ShopPopup repeats both
         // steps before it can reach a Buy button.
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelShop), "Tabs/Tab2")));
     }},
    {"ShopPopup",
     [](LayoutFitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_TRUE(t.Tap(t.Child(t.HomePanel(), "ShopBtn")));
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelShop), "Tabs/Tab2")));
         // The path contains the product's object name, so renaming that entry in the shop breaks
         // this row.
         ASSERT_TRUE(t.Tap(t.Child(t.Panel(kPanelShop), "List2/Grid/Wooden Chest/Buy")));
     }},
};

// Each case boots its own game, walks to one screen and measures it at one size. Nothing is shared
// between cases, so a row must take every step from the first launch itself.
TEST_P(LayoutFitTest, EveryControlIsInsideTheWindowAndClearOfTheOthers) {
    const Screen& screen = kScreens[std::get<0>(GetParam())];
    const WindowSize size = kSizes[std::get<1>(GetParam())];
    // Set before Boot, so the screens are built for this size and not resized afterwards.
    engine::Screen::SetSize(size.w, size.h);
    // Also ahead of Boot, because it decides which kind of installation the game starts from.
    guidedSteps = screen.guidedSteps;
    ASSERT_NO_FATAL_FAILURE(Boot());
    // A step that failed ends the case here, before a wrong screen could be measured under this
    // name. A row with an empty reach, such as NamePopup, keeps whatever Boot shows.
    ASSERT_NO_FATAL_FAILURE(screen.reach(*this)) << screen.name;
    Run(40);  // slide-ins and pops settle
    ExpectControlsFit(screen.name, screen.boardShows);
    Shoot(screen.name);
}

// Turns the two indexes into a readable name such as Home_1280x720. gtest accepts only letters,
// digits and underscores, and each name once, so screen names must be unique and free of spaces
// and dashes.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    const WindowSize s = kSizes[std::get<1>(info.param)];
    return std::string(kScreens[std::get<0>(info.param)].name) + "_" + std::to_string(s.w) + "x" +
           std::to_string(s.h);
}

// Pairs every screen index with every size index. Both ranges follow the array lengths, so a new
// row in kScreens adds six cases, one for each size, with no change here.
INSTANTIATE_TEST_SUITE_P(ScreensBySize, LayoutFitTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kScreens))),
                                            ::testing::Range(0, static_cast<int>(std::size(kSizes)))),
                         CaseName);

}  // namespace
