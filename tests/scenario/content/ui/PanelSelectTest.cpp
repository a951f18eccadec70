// The field selection panel through a tap on a placed squad: its buttons by mode and balance, taking
// the squad off the board, its item slots, and where it sits on a small screen.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "game/battle/HeroItem.h"
#include "game/battle/UnitSet.h"
#include "game/data/ItemManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/ui/OverlayHPManager.h"
#include "game/ui/PanelArenaInventory.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PanelSelect.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::GameObject;

// The fixture leaves the panel open on one squad before a test body starts. `hero` is the squad's
// key in the manager's map and `squad` a borrowed pointer to the object that map holds, so a test
// that takes the squad off the board must not go on using `squad`.
class PanelSelectTest : public playtest::PlayFixture {
  protected:
    // A fatal assertion in a helper ends only that helper, so each step is wrapped to stop SetUp
    // as well. The order matters: heroes can be placed only after the first start, and the map
    // read below must already hold a squad when begin() is dereferenced.
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
        Run(10);
        auto it = LegionManager::instance->CurRocateHeroPlayer().begin();
        hero = it->first;
        squad = it->second.get();
        ASSERT_NO_FATAL_FAILURE(TapSquad());
    }
    // A press and a release on the squad, as a player taps it.
    void TapSquad() {
        // The aim is one unit above the squad's own position, projected by the main camera to the
        // pixel that both pointer events share.
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(squad->transform()->position() +
                                                                    engine::Vec3{0, 1, 0});
        // A frame runs after each half, so the press and the release are handled in separate
        // frames. The panel is checked only once the release has been handled.
        engine::EventSystem::current->InjectPointerDown({p.x, p.y});
        Run(1);
        engine::EventSystem::current->InjectPointerUp({p.x, p.y});
        Run(1);
        ASSERT_TRUE(Select()->IsShown());
    }
    PanelSelect* Select() const { return PanelSelect::instance; }
    // False also when only a parent is hidden, so it reports what the player sees rather than the
    // button's own switch.
    static bool Shown(const engine::Button* b) { return b->gameObject()->activeInHierarchy(); }

    int hero = -1;
    GameObject* squad = nullptr;
};

TEST_F(PanelSelectTest, TheButtonsFollowTheModeAndTheBalance) {
    // `gold` is an amount, while `points` is an offset from the level-up price. `level` stands for
    // the remove button too, since both are expected to show together.
    struct Case {
        const char* what;
        bool pvp, arena;
        int gold, points;
        bool buttons, level, upgrade, levelEnabled, upgradeEnabled;
    };
    PanelSelect* s = Select();
    ZRGameManager* flow = ZRGameManager::instance;
    int cost = LegionManager::instance->GetLevelUpCost(hero);
    ArenaModeManager* run = ArenaModeManager::instance;
    ASSERT_NE(run, nullptr);
    // The rows sit on both sides of the price: one short disables the button and the exact price
    // enables it. The arena rows carry 0 gold, so only the arena points can enable the upgrade.
    const Case cases[] = {
        {"pvp", true, false, 100000, 0, false, false, false, false, false},
        {"lobby, gold short", false, false, cost - 1, 0, true, true, false, false, false},
        {"lobby, gold enough", false, false, cost, 0, true, true, false, true, false},
        {"arena, points short", false, true, 0, -1, true, false, true, false, false},
        {"arena, points enough", false, true, 0, 0, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow->isPvPMode = c.pvp;
        flow->isArenaMode = c.arena;
        SaveManager::instance->severData.gold = c.gold;
        // The price is asked for again with the arena flag already set, so the row doesn't assume
        // that both modes charge the same. With a price of 30, an offset of -1 gives 29 points.
        if (c.arena) run->curArenePoint = LegionManager::instance->GetLevelUpCost(hero) + c.points;
        s->UpdateInfo(false);
        EXPECT_EQ(s->btnSet->activeSelf(), c.buttons);
        if (!c.buttons) continue;
        EXPECT_EQ(Shown(s->lvBtn.get()), c.level);
        EXPECT_EQ(Shown(s->removeBtn.get()), c.level);
        EXPECT_EQ(Shown(s->upgradeBtn.get()), c.upgrade);
        // The enabled state is compared only for a button that is on show; for the other one the
        // table's false says nothing.
        if (c.level) {
            EXPECT_EQ(s->lvBtn->interactable, c.levelEnabled);
        }
        if (c.upgrade) {
            EXPECT_EQ(s->upgradeBtn->interactable, c.upgradeEnabled);
        }
    }
    // The flags live on the shared game manager, so they are put back. The loop uses only EXPECT
    // checks, which lets a failed row still reach this line.
    flow->isPvPMode = flow->isArenaMode = false;
}

TEST_F(PanelSelectTest, LevelUpPaysGoldAndRemoveTakesTheSquadOff) {
    PanelSelect* s = Select();
    // The gold has to be in the record before UpdateInfo, because that call decides whether the
    // level button can be pressed.
    SaveManager::instance->severData.gold = 100000;
    s->UpdateInfo(false);
    int lv = LegionManager::instance->GetHero(hero)->GetComponent<HeroInfo>()->unitLv;
    ASSERT_TRUE(Tap(s->lvBtn->gameObject()));
    EXPECT_EQ(LegionManager::instance->GetHero(hero)->GetComponent<HeroInfo>()->unitLv, lv + 1);
    // A level-up keeps the panel open and a removal closes it, so the removal has to come last.
    EXPECT_TRUE(s->IsShown());
    ASSERT_TRUE(Tap(s->removeBtn->gameObject()));
    EXPECT_FALSE(LegionManager::instance->IsHeroRocated(hero));
    EXPECT_FALSE(s->IsShown());
}

TEST_F(PanelSelectTest, AnEmptyItemSlotOpensThePickerAndAFilledOneThePopup) {
    ItemManager* items = ItemManager::instance;
    // 500 is the number by which the picker, the hero's slot and the popup refer to this item
    // below.
    ASSERT_TRUE(items->AddItem({"ITEM0", 500, 1, 0, 0, 12, -1, 0, 0}));
    PanelSelect* s = Select();
    s->UpdateInfo(true);
    ASSERT_TRUE(Tap(s->readout.itemSlots[0]->gameObject()));
    PanelArenaInventory* picker = PanelArenaInventory::instance;
    ASSERT_TRUE(picker->gameObject()->activeInHierarchy());
    EXPECT_EQ(picker->curSelectHero, hero);
    // Pick and equip the item; the picker closes and the panel redraws.
    picker->OnItemBtnClick(500);
    picker->OnEquipBtn(hero, 500);
    // The slot's state is this field: the item's number when filled, -1 when empty. The same tap
    // therefore leads to the popup now and to the picker after the removal.
    EXPECT_EQ(LegionManager::instance->GetHero(hero)->GetComponent<HeroItem>()->curItem0, 500);
    ASSERT_TRUE(Tap(s->readout.itemSlots[0]->gameObject()));
    auto* popup = s->panelItemPopup.get();
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    // Taken off there, the slot is empty again and opens the picker.
    popup->OnRemoveWeapon(500);
    EXPECT_EQ(LegionManager::instance->GetHero(hero)->GetComponent<HeroItem>()->curItem0, -1);
    ASSERT_TRUE(Tap(s->readout.itemSlots[0]->gameObject()));
    EXPECT_TRUE(picker->gameObject()->activeInHierarchy());
}

TEST_F(PanelSelectTest, OnASmallScreenThePanelSitsAtTheRawScreenPoint) {
    engine::Screen::SetSize(960, 540);
    // Frames run after the resize so that the panel can take its new place before it is measured.
    Run(2);
    PanelSelect* s = Select();
    // The expected point is worked out afresh from the panel's root, raised by kLift, and not read
    // back from the panel.
    engine::Vec3 world = s->root->position() + engine::Vec3{0, PanelSelect::kLift, 0};
    engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    engine::Vec3 at = s->rectT->transform()->localPosition();
    EXPECT_NEAR(at.x, screen.x, 0.01f);
    EXPECT_NEAR(at.y, screen.y, 0.01f);
    // On screen the panel's anchor point is that pixel (its canvas counts pixels from the lower left)
    // while an overlay's point is the screen point times 1920 / 960.
    engine::Rect r = s->rectT->ScreenRect();
    // The middle of the width and the lower edge are compared, so the anchor point is the panel's
    // bottom centre. For a screen x of 300 the panel is centred on 300, while the overlay below
    // gives 600.
    EXPECT_NEAR(r.x + r.width * 0.5f, screen.x, 0.5f);
    EXPECT_NEAR(r.y, screen.y, 0.5f);
    engine::Vec3 overlay;
    ASSERT_TRUE(OverlayHPManager::ToOverlay(world, false, overlay));
    EXPECT_NEAR(overlay.x, screen.x * 2, 0.01f);
}

}  // namespace
