// StatusBar: the count labels after the record's currency operations, and the group switches.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Application.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "game/data/SaveManager.h"
#include "game/ui/StatusBar.h"

using namespace legion;

namespace {

using engine::GameObject;

// A bar whose six groups each hold an icon and a count label, and a record without a store.
class StatusBarTest : public enginetest::EngineTest {
  protected:
    // The base fixture brings the engine up first, because every object below is created inside
    // it. Each Group call fills two fields of the bar at once: the group reference and the label
    // it returns.
    void SetUp() override {
        EngineTest::SetUp();
        bar = GameObject::Create("StatusBar")->AddComponent<StatusBar>();
        bar->goldText = Group(bar->statusGold, "statusGold");
        bar->rubyText = Group(bar->statusEnerge, "statusEnerge");
        bar->gemText = Group(bar->statusGem, "statusGem");
        bar->stoneText = Group(bar->statusStone, "statusStone");
        bar->scrollText = Group(bar->statusScroll, "statusScroll");
        bar->weaponText = Group(bar->statusWeapon, "statusWeapon");
        save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    }
    // The engine fixture is torn down before the application state is reset, so the reset comes
    // only after the base teardown has finished with it.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::Reset();
    }
    // Writes the new object into the caller's field through the reference, and returns the label
    // for the matching text field. The group is parented to the bar, so the bar must exist before
    // the first call.
    engine::Text* Group(engine::Ref<GameObject>& group, const std::string& name) {
        group = GameObject::Create(name, bar->transform());
        GameObject::Create("Icon", group->transform());
        return GameObject::Create("Text", group->transform())->AddComponent<engine::Text>();
    }
    // The six labels in UpdateStatus order.
    std::vector<std::string> Texts() const {
        // Reads all six label pointers without a check, so it suits only a bar whose labels are
        // bound, as SetUp does. The ruby count is the second entry although its label sits in the
        // statusEnerge group.
        return {bar->goldText->text,  bar->rubyText->text,   bar->gemText->text,
                bar->stoneText->text, bar->scrollText->text, bar->weaponText->text};
    }

    StatusBar* bar = nullptr;
    SaveManager* save = nullptr;
};

TEST_F(StatusBarTest, LabelsShowTheRecordAfterAGrant) {
    // Plain writes into the record. The labels are expected to pick them up from the currency call
    // that follows.
    auto& d = save->severData;
    d.gold = 1500;
    d.ruby = 500;
    d.gem = 80;
    d.stone = 12;
    d.remainScroll = 5;
    d.weaponChest = 3;
    // A negative amount is a grant: 1500 - (-250) = 1750. The other five labels are compared as
    // well, so one gold operation has to refresh the whole bar.
    save->UseGold(-250);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1750", "500", "80", "12", "5", "3"}));
    // A positive amount spends: 3 - 1 = 2.
    save->UseWeaponChest(1);
    EXPECT_EQ(bar->weaponText->text, "2");
}

TEST_F(StatusBarTest, CountsArePlainDecimalsWithoutSeparators) {
    // The values cover a negative count, zero and the largest 32-bit int, so neither clamping nor
    // digit grouping would pass.
    bar->UpdateStatus(1234567, -500, 0, 1000, 2147483647, 10);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1234567", "-500", "0", "1000", "2147483647", "10"}));
}

TEST_F(StatusBarTest, EachSwitchShowsOrHidesItsOwnGroup) {
    // Pairs a setter with the group field it should affect, both as member pointers, so one loop
    // can drive every switch.
    struct Case {
        void (StatusBar::*set)(bool);
        engine::Ref<GameObject> StatusBar::*group;
    };
    const Case cases[] = {
        {&StatusBar::SetEnerge, &StatusBar::statusEnerge},
        {&StatusBar::SetGem, &StatusBar::statusGem},
        {&StatusBar::SetGold, &StatusBar::statusGold},
        {&StatusBar::SetStone, &StatusBar::statusStone},
        {&StatusBar::SetScroll, &StatusBar::statusScroll},
        {&StatusBar::SetWeaponChest, &StatusBar::statusWeapon},
    };
    // Each pass ends by showing its group again, so the next pass starts with all six visible.
    for (const Case& c : cases) {
        (bar->*c.set)(false);
        for (const Case& other : cases) {
            // Expects false only for the group just switched off. A setter wired to a neighbour's
            // group fails here twice, once for each wrong group.
            EXPECT_EQ((bar->*other.group)->activeSelf(), other.group != c.group) << (bar->*c.group)->name;
        }
        (bar->*c.set)(true);
        EXPECT_TRUE((bar->*c.group)->activeSelf());
    }
}

TEST_F(StatusBarTest, ABarWithoutLabelsStillKeepsTheCounts) {
    // None of this bar's label or group fields is set, so UpdateStatus must store the counts
    // without touching a label. The sixth argument lands in weaponChest, and the later bar has
    // replaced the fixture's one as the instance.
    auto* bare = GameObject::Create("Bare")->AddComponent<StatusBar>();
    bare->UpdateStatus(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(bare->weaponChest, 6);
    EXPECT_EQ(StatusBar::instance, bare);
}

}  // namespace
