// The town screen and the building popup through their layouts: cards by the hall's grade, the build
// list's prices and limits, the selection after a build, a waiting reward's mark and claim, the
// progress text, and a Random kind that cannot be built or claimed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"
#include "engine/text/Localization.h"
#include "engine/text/Localize.h"
#include "game/flow/PanelTown.h"
#include "game/flow/PopupBuilding.h"
#include "game/flow/Town.h"
#include "game/flow/TownManager.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelTools.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::GameObject;

// The fixture enters the town screen from the home panel as a player would, and the helpers then
// find cards, list entries and buttons by their place in the layout. A card's child index is its
// slot number, which is also the slot index used in the saved building arrays.
class PanelTownTest : public playtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        ASSERT_TRUE(Tap(Child(HomePanel(), "TownBtn")));
        // The screen gets 90 frames to open before it is checked.
        Run(90);
        ASSERT_TRUE(Panel()->gameObject()->activeInHierarchy());
    }
    // The cast gives null if another kind of panel stands at this index, so the order of the home
    // panels matters here.
    PanelTown* Panel() const { return dynamic_cast<PanelTown*>(Home()->panelBase[kPanelTown].get()); }
    Town* Shown() const { return TownManager::instance->CurrentTown(); }
    int Cards() const { return Panel()->townGridPanel->transform()->childCount(); }
    GameObject* Card(int slot) const {
        return Panel()->townGridPanel->transform()->GetChild(slot)->gameObject();
    }
    // The list is read anew on each call because its entries change as buildings go up. The
    // pointers are good only until the list is next rebuilt.
    std::vector<GameObject*> Entries() const {
        std::vector<GameObject*> out;
        engine::Transform* list = Panel()->buildPopPanel->transform();
        for (int i = 0; i < list->childCount(); ++i) out.push_back(list->GetChild(i)->gameObject());
        return out;
    }
    static std::string Text(GameObject* go) { return go->GetComponentInChildren<engine::Text>()->text; }
    // An entry is matched by the name it displays: "Barracks" is looked up as the term
    // "NameBarracks" and compared with the entry's text. Null means the kind is not offered, which
    // one test below expects.
    GameObject* Entry(const std::string& key) const {
        for (GameObject* e : Entries()) {
            if (Text(Child(e, "Name")) == engine::Localization::Get("Name" + key)) return e;
        }
        return nullptr;
    }
    // The button is the entry's fifth child, so reordering the entry's layout breaks this helper.
    static engine::Button* BuildBtn(GameObject* entry) {
        return entry->transform()->GetChild(4)->gameObject()->GetComponent<engine::Button>();
    }
    PopupBuilding* Popup() const {
        return GameObject::Find("LobbyCanvas")
            ->transform()
            ->Find("Popups/PopupBuilding")
            ->gameObject()
            ->GetComponent<PopupBuilding>();
    }
    // Game time advances in ticks of a third of a second, and a started step is run in full: 0.3 s
    // makes one tick and 0.5 s makes two, about 0.67 s.
    void RunGame(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 3.0) eng->Tick(1.0 / 3.0);
    }
    // Builds `key` through the build list on an empty slot's card.
    void BuildOn(int slot, const std::string& key) {
        // Tapping an empty slot's card opens the build list, so the entry can be looked up only
        // after this tap.
        ASSERT_TRUE(Tap(Card(slot)));
        GameObject* entry = Entry(key);
        ASSERT_NE(entry, nullptr) << key;
        ASSERT_TRUE(Tap(BuildBtn(entry)->gameObject()));
    }
};

TEST_F(PanelTownTest, WithTooFewScrollsEveryBuildButtonShowsItsPriceDisabled) {
    // Two scrolls against a price of three is one short for each kind. The count is set before the
    // tap because the tap is what opens the list.
    SaveManager::instance->severData.remainScroll = 2;
    ASSERT_TRUE(Tap(Card(1)));
    ASSERT_EQ(Entries().size(), 4u);
    for (GameObject* e : Entries()) {
        engine::Button* build = BuildBtn(e);
        // The price stays readable on a disabled button; it is the text of the button's child 2.
        EXPECT_EQ(paneltools::ChildText(build->gameObject(), 2)->text, "x3");
        EXPECT_FALSE(build->interactable);
    }
}

TEST_F(PanelTownTest, TheHallsStepOpensACardAndAKindAtItsMostLeavesTheList) {
    // 20 scrolls cover the shown prices of the whole test: 3 for the barracks, 10 for the hall's
    // step and 3 for the gold mine make 16, which leaves 4.
    SaveManager::instance->severData.remainScroll = 20;
    // At the start there are the hall's card at slot 0 and one empty slot.
    EXPECT_EQ(Cards(), 2);
    BuildOn(1, "Barracks");
    // The hall's step: three cards, the hall selected.
    ASSERT_TRUE(Tap(Card(0)));
    ASSERT_TRUE(Panel()->lvBtn->interactable);
    EXPECT_EQ(paneltools::ChildText(Panel()->lvBtn->gameObject(), 2)->text, "x10");
    ASSERT_TRUE(Tap(Panel()->lvBtn->gameObject()));
    EXPECT_EQ(Cards(), 3);
    // Adding a card does not move the selection away from the hall.
    EXPECT_EQ(Panel()->curSelectIdx, 0);
    // The barracks (most 1 per town) is gone from the list; the gold mine (most 3) is there.
    ASSERT_TRUE(Tap(Card(2)));
    EXPECT_EQ(Entry("Barracks"), nullptr);
    EXPECT_NE(Entry("GoldMine"), nullptr);
    // Building on slot 2 closes the list and selects slot 2 with its buttons.
    ASSERT_TRUE(Tap(BuildBtn(Entry("GoldMine"))->gameObject()));
    EXPECT_FALSE(Panel()->townPopup->activeSelf());
    EXPECT_EQ(Panel()->curSelectIdx, 2);
    for (engine::Button* b : {Panel()->lvBtn.get(), Panel()->peopleBtn.get(), Panel()->rewardBtn.get()})
        EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(Panel()->infoGrade->text, "1");
    EXPECT_EQ(Panel()->infoPeople->text, "Lv. 1");
    EXPECT_EQ(paneltools::ChildText(Panel()->lvBtn->gameObject(), 2)->text, "x4");
    EXPECT_EQ(paneltools::ChildText(Panel()->peopleBtn->gameObject(), 2)->text, "x30");
}

TEST_F(PanelTownTest, NothingSelectedShowsAnEmptyReadout) {
    // -1 stands for no selection. The picture is then made invisible by a clear colour, and the
    // three action buttons are switched off.
    EXPECT_EQ(Panel()->curSelectIdx, -1);
    EXPECT_EQ(Panel()->infoName->text, "");
    EXPECT_EQ(Panel()->infoImg->color, engine::Color::clear());
    for (engine::Button* b : {Panel()->lvBtn.get(), Panel()->peopleBtn.get(), Panel()->rewardBtn.get()})
        EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(PanelTownTest, AGoldBuildingShowsItsPeriodsProgress) {
    BuildOn(1, "GoldMine");
    // The gold mine has to run for a while first, so that the progress shown is neither empty nor
    // full.
    RunGame(125);
    ASSERT_TRUE(Tap(Panel()->rewardBtn->gameObject()));
    PopupBuilding* popup = Popup();
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    // One tick lets the open popup write its text and slider.
    RunGame(0.3);
    // The saved time is read after that tick and nothing runs in between, so the text and the
    // slider can be compared with this very value and not with an assumed one.
    float saved = SaveManager::instance->buildingTime[0][1];
    EXPECT_EQ(popup->sliderText->text, engine::Format::F(saved, 0) + "/1200 (Sec)");
    // The slider is the share of the 1200 s period: about 125.5 / 1200, or 0.105.
    EXPECT_NEAR(popup->slider->value(), saved / 1200, 1e-3f);
    // The margin of a second takes in the frames spent on the taps and the rounding up to whole
    // ticks.
    EXPECT_NEAR(saved, 125.5f, 1.0f);
    EXPECT_FALSE(popup->rewardBtn->gameObject()->activeSelf()) << "gold is paid, not claimed";
}

TEST_F(PanelTownTest, AWaitingHeroShowsItsMarkAndIsClaimedInThePopup) {
    BuildOn(1, "Barracks");
    // A save from a run that waited a whole period: the reward is ready 0.1 s after the load.
    SaveManager::instance->buildingTime[0][1] = 240 * 60;
    // The saved time was written behind the building's back; this call makes the town take it up.
    TownManager::instance->UpdateTownBuilding();
    // Two ticks pass, about 0.67 s, well beyond the 0.1 s still to wait.
    RunGame(0.5);
    TownBuilding* barracks = Shown()->BuildingAt(1);
    ASSERT_TRUE(barracks->activeReward);
    // The cards are redrawn with nothing selected, so that the mark can appear on a card drawn
    // before the reward was ready.
    Panel()->InitPanel(-1);
    EXPECT_TRUE(Card(1)->transform()->GetChild(2)->gameObject()->activeSelf()) << "the card's mark";
    ASSERT_TRUE(Tap(Card(1)));
    ASSERT_TRUE(Tap(Panel()->rewardBtn->gameObject()));
    PopupBuilding* popup = Popup();
    RunGame(0.3);
    EXPECT_EQ(popup->sliderText->text, "Get Reward");
    EXPECT_FLOAT_EQ(popup->slider->value(), 1);
    ASSERT_TRUE(popup->rewardBtn->interactable);
    // The number of heroes may stay the same, because a hero already owned gains a point instead
    // of joining again. That is why the comparison after the claim allows equality.
    size_t heroes = LegionManager::instance->UnitDBKeyHero().Count();
    ASSERT_TRUE(Tap(popup->rewardBtn->gameObject()));
    EXPECT_GE(LegionManager::instance->UnitDBKeyHero().Count(), heroes) << "a hero joined or gained a point";
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(barracks->activeReward);
    EXPECT_TRUE(popup->popupPanel->gameObject()->activeInHierarchy()) << "the hero popup shows the hero";
}

TEST_F(PanelTownTest, ARandomKindCanBeNeitherBuiltNorClaimed) {
    // A Random template, which the shipped towns do not have.
    Town* town = Shown();
    // The hall's template is copied under the same parent and only the copy's reward type is
    // changed, so the shipped template keeps its own.
    GameObject* tmpl =
        engine::Instantiate(*town->townBuildings[0], town->townBuildings[0]->transform()->parent());
    tmpl->SetActive(false);
    auto* b = tmpl->GetComponent<TownBuilding>();
    b->rewardType = TownBuilding::RewardType::Random;
    // The town's list takes ownership of the copy. It has to be added before the card is tapped,
    // since the build list is filled from these templates, and being last here makes it the last
    // entry.
    town->townBuildings.emplace_back(tmpl);
    // With 20 scrolls the price is no obstacle, so a disabled button can only come from the kind
    // itself.
    SaveManager::instance->severData.remainScroll = 20;
    ASSERT_TRUE(Tap(Card(1)));
    GameObject* last = Entries().back();
    engine::Button* build = BuildBtn(last);
    EXPECT_FALSE(build->interactable);
    auto* caption = Child(build->gameObject(), "Text")->GetComponent<engine::Localize>();
    ASSERT_NE(caption, nullptr);
    // The term is compared and not the shown words, so the check holds in any language.
    EXPECT_EQ(caption->term(), PanelTown::kNotAvailableTerm);
    ASSERT_TRUE(Tap(Child(Panel()->townPopup.get(), "Window/BtnClose")));
    // One standing on a slot: no timer, and its claim is shown disabled with the same words.
    SaveManager::instance->buildingIdx[0][1] = b->buildingIdx;
    SaveManager::instance->buildingLv[0][1].grade = 1;
    town->UpdateTownBuilding();
    TownBuilding* placed = town->BuildingAt(1);
    // This stops the test if another template was placed on the slot, since the checks below would
    // then say nothing about the Random kind.
    ASSERT_EQ(placed->rewardType, TownBuilding::RewardType::Random);
    EXPECT_FALSE(placed->isActive);
    Popup()->OpenPanel(0, 1);
    // A second of game time shows that the popup's own updates do not enable the claim later.
    RunGame(1);
    EXPECT_TRUE(Popup()->rewardBtn->gameObject()->activeSelf());
    EXPECT_FALSE(Popup()->rewardBtn->interactable);
    EXPECT_EQ(Child(Popup()->rewardBtn->gameObject(), "Text")->GetComponent<engine::Localize>()->term(),
              PanelTown::kNotAvailableTerm);
}

}  // namespace
