// PanelMeter: row order and text, shares and bars, the real-time redraw limit, dead squads and the meter
// service's clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/UiFixture.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/UnitSet.h"
#include "game/flow/MeterManager.h"
#include "game/ui/PanelMeter.h"

using namespace legion;

namespace uitest {
namespace {

using engine::GameObject;
using engine::UiBuilder;

// Two meters bound to a meter service, each with a bare row template of the documented shape.
class PanelMeterTest : public enginetest::UiTest {
  protected:
    // The meters are bound before StartPlay, so the battle start already reaches both of them. The
    // closing step lets the 0.5 s redraw limit run out, so the first damage a test records is
    // drawn at once.
    void SetUp() override {
        UiTest::SetUp();
        service = GameObject::Create("Meter")->AddComponent<MeterManager>();
        player = BuildMeter("Player");
        enemy = BuildMeter("Enemy");
        PanelMeter::Bind(*service, player, enemy);
        service->StartPlay();
        // Past the first redraw limit.
        Step(0.6);
    }
    // The language table and the time scale are static and would carry over into the next test,
    // which might then see a translated name or a faster clock.
    void TearDown() override {
        engine::Localization::Clear();
        engine::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
    }

    // Builds the row shape that is read by index: portrait 0, name 1, group 2. Inside the group
    // the bar is 0 and the value text is 4. The template lies outside the content object, so
    // counting the content's children counts only drawn rows.
    PanelMeter* BuildMeter(const std::string& name) {
        UiBuilder root = canvas->Child(name).Size({260, 250});
        UiBuilder content = root.Child("Content").VerticalLayout(4);
        UiBuilder slot = root.Child("Slot").Size({240, 56});
        slot.Child("Portrait").Image();
        slot.Child("Name").Label("");
        UiBuilder group = slot.Child("Group");
        group.Child("Bar").Slider(0, 1, 0);
        // Three fillers take indexes 1 to 3 and so put the value text at 4.
        for (int i = 1; i < 4; ++i) group.Child("Deco" + std::to_string(i)).Image();
        group.Child("Value").Label("");
        slot.Active(false);
        auto* meter = root.go()->AddComponent<PanelMeter>();
        meter->damageSlot = slot.go();
        meter->slotPanel = content.go();
        return meter;
    }

    // The unit key sits on a separate kind object that the squad points to, and the row's name is
    // looked up from that key. The `isPlayer` flag decides which of the two meters gets the
    // squad's damage.
    UnitSet* Squad(bool isPlayer, const std::string& unitKey) {
        GameObject* kind = GameObject::Create(unitKey);
        kind->AddComponent<HeroAbillity>()->unitKeyString = unitKey;
        auto* set = GameObject::Create("Squad" + unitKey)->AddComponent<UnitSet>();
        set->isPlayer = isPlayer;
        set->prefeb = kind;
        return set;
    }

    // The rows in sibling order: value text and bar.
    struct Row {
        std::string value;
        float bar;
    };
    // Reads what is on screen now and forces no redraw, so a test can also see that a row is still
    // out of date.
    static std::vector<Row> Rows(PanelMeter* meter) {
        std::vector<Row> rows;
        engine::Transform* t = meter->slotPanel->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::Transform* group = t->GetChild(i)->GetChild(2);
            rows.push_back({group->GetChild(4)->gameObject()->GetComponent<engine::Text>()->text,
                            group->GetChild(0)->gameObject()->GetComponent<engine::Slider>()->value()});
        }
        return rows;
    }

    MeterManager* service = nullptr;
    PanelMeter* player = nullptr;
    PanelMeter* enemy = nullptr;
};

// The totals 600, 300 and 100 add up to 1000, which gives shares of 60, 30 and 10 percent. They
// are recorded in another order, so the listing proves the sort.
TEST_F(PanelMeterTest, RowsListBestFirstWithTotalsAndSharesInN1) {
    engine::Localization::LoadCsvText("Key,English\nUnitC,Crossbowman\n", "test");
    UnitSet* a = Squad(true, "UnitA");
    UnitSet* b = Squad(true, "UnitB");
    UnitSet* c = Squad(true, "UnitC");
    service->AddDamage(a, 300);
    // Only 0.1 s after the first redraw, so the next two records are added up but not drawn yet.
    Step(0.1);
    service->AddDamage(b, 100);
    service->AddDamage(c, 600);
    Step(0.6);
    service->AddDamage(c, 0);  // the next record redraws
    auto rows = Rows(player);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "600.0 ( 60.0% )");
    EXPECT_EQ(rows[1].value, "300.0 ( 30.0% )");
    EXPECT_EQ(rows[2].value, "100.0 ( 10.0% )");
    EXPECT_FLOAT_EQ(rows[0].bar, 0.6f);
    EXPECT_FLOAT_EQ(rows[1].bar, 0.3f);
    EXPECT_FLOAT_EQ(rows[2].bar, 0.1f);
    // Group separators and the name term of the squad's kind.
    EXPECT_EQ(PanelMeter::ValueText(1234.5f, 0.617f), "1,234.5 ( 61.7% )");
    engine::Transform* best = player->slotPanel->transform()->GetChild(0);
    EXPECT_EQ(best->GetChild(1)->gameObject()->GetComponent<engine::Text>()->text, "Crossbowman");
    // The enemy meter stays empty.
    EXPECT_EQ(enemy->slotPanel->transform()->childCount(), 0);
}

TEST_F(PanelMeterTest, RedrawsAtMostTwicePerRealSecondWhateverTheGameSpeed) {
    engine::Time::SetTimeScale(1.8f);
    UnitSet* a = Squad(true, "UnitA");
    service->AddDamage(a, 10);  // redraw
    Step(0.2);
    service->AddDamage(a, 10);  // within 0.5 s: no redraw
    EXPECT_EQ(Rows(player)[0].value, "10.0 ( 100.0% )");
    Step(0.2);
    service->AddDamage(a, 10);
    EXPECT_EQ(Rows(player)[0].value, "10.0 ( 100.0% )");
    Step(0.2);
    service->AddDamage(a, 10);  // 0.6 real s after the redraw
    // All four records of 10 are in the total: a skipped redraw delays the text but loses no
    // damage.
    EXPECT_EQ(Rows(player)[0].value, "40.0 ( 100.0% )");
}

// Damage is still counted while the panel is hidden. Open draws it without waiting for another
// record.
TEST_F(PanelMeterTest, AHiddenMeterDrawsNothingUntilOpened) {
    player->HidePanel();
    UnitSet* a = Squad(true, "UnitA");
    service->AddDamage(a, 50);
    EXPECT_EQ(player->slotPanel->transform()->childCount(), 0);
    Step(0.6);
    player->Open();
    ASSERT_EQ(Rows(player).size(), 1u);
    EXPECT_EQ(Rows(player)[0].value, "50.0 ( 100.0% )");
}

// The totals are 200, 200 and 100 out of 500, so the shares are 40, 40 and 20 percent. The dead
// squad's damage stays in the sum; without it the others would show 66.7 and 33.3. The two equal
// rows have the same text, so the test does not depend on how a tie is ordered.
TEST_F(PanelMeterTest, ADeadSquadKeepsItsRowAndTotal) {
    UnitSet* a = Squad(true, "UnitA");
    UnitSet* b = Squad(true, "UnitB");
    service->AddDamage(a, 200);
    service->AddDamage(b, 100);
    Step(0.6);
    service->AddDamage(b, 100);
    engine::Destroy(a->gameObject());
    Step(0.6);
    // A new squad may take the freed memory; it still gets its own row.
    UnitSet* c = Squad(true, "UnitC");
    service->AddDamage(c, 100);
    auto rows = Rows(player);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "200.0 ( 40.0% )");
    EXPECT_EQ(rows[1].value, "200.0 ( 40.0% )");
    EXPECT_EQ(rows[2].value, "100.0 ( 20.0% )");
}

// A record of 0 makes a row while the meter's total is still 0. The share must then come out as 0,
// since dividing 0 by 0 would put a NaN in the text and the bar.
TEST_F(PanelMeterTest, ABattleStartClearsBothMetersAndAZeroTotalShowsEmptyBars) {
    UnitSet* a = Squad(true, "UnitA");
    UnitSet* e = Squad(false, "UnitE");
    service->AddDamage(a, 0);
    service->AddDamage(e, 5);
    ASSERT_EQ(Rows(player).size(), 1u);
    EXPECT_EQ(Rows(player)[0].value, "0.0 ( 0.0% )");
    EXPECT_FLOAT_EQ(Rows(player)[0].bar, 0.0f);
    service->StartPlay();
    Step(0.6);
    EXPECT_EQ(player->slotPanel->transform()->childCount(), 0);
    EXPECT_EQ(enemy->slotPanel->transform()->childCount(), 0);
    // The lookup tables must be emptied together with the rows, or a squad in the next battle
    // could be matched to a row that is gone.
    EXPECT_TRUE(player->dicPanel.Count() == 0 && enemy->dicPanel.Count() == 0);
}

// The second record comes 0.1 s after a redraw, so the row still says 10. Reading 20 right after
// SizeUp shows that a resize redraws regardless of the limit.
TEST_F(PanelMeterTest, SizeButtonsResizeAndRedrawAtOnce) {
    UiBuilder size = UiBuilder::Of(player->gameObject()).Child("SizePanel").Size(PanelMeter::kSmallSize);
    player->sizePanel = size.rect();
    UnitSet* a = Squad(true, "UnitA");
    service->AddDamage(a, 10);
    Step(0.1);
    service->AddDamage(a, 10);
    player->SizeUp();
    EXPECT_TRUE(player->isBig);
    EXPECT_EQ(player->sizePanel->sizeDelta->y, 450);
    EXPECT_EQ(Rows(player)[0].value, "20.0 ( 100.0% )");
    player->SizeSmall();
    EXPECT_FALSE(player->isBig);
    EXPECT_EQ(player->sizePanel->sizeDelta->y, 250);
}

}  // namespace
}  // namespace uitest
