// The collection panel: a set's level and bonus from its heroes' grades, a missing hero's silhouette, and
// a grade rise that reaches the stat bonus battles read.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/data/LegionFixture.h"
#include "game/ui/PanelCollection.h"

namespace legiontest {
namespace {

using engine::UiBuilder;

// Two sets over the roster fixture's kinds, and a panel whose row and card templates have the children
// the panel reads by position.
class PanelCollectionTest : public LegionTest {
  protected:
    // The base fixture is set up first, because the units and the `collections` object used below
    // belong to it. The panel's child order is a contract: the tests and the panel both reach
    // parts by index, so a child added in the middle shifts the ones after it.
    void SetUp() override {
        LegionTest::SetUp();
        // The {0} in each term takes the coloured bonus, so SetA at 4.5 reads "Strength
        // <color=#00FF00>4.5 </color>".
        engine::Localization::LoadCsvText("Key,English\nSetA,Strength {0}\nSetB,Defence {0}\n",
                                          "CollectionTest");
        Collection rows;
        // A row gives the name term, the stat, three hero kinds and the bonus for one level. SetA
        // at level 3 is therefore worth 3 x 1.5 = 4.5. Knight and Archer are in both sets, so one
        // owned hero counts for both.
        rows.dataArray = {{"SetA", "Strength", "Knight", "Archer", "Wizard", 1.5f},
                          {"SetB", "Defence", "Knight", "Lich", "Archer", 2.0f}};
        collections->collectionData = std::make_shared<Collection>(rows);
        UiBuilder canvas = UiBuilder::CreateCanvas("Canvas");
        UiBuilder root = canvas.Child("Collection");
        panel = root.go()->AddComponent<PanelCollection>();
        panel->collectionPanel = root.Child("List").go();
        // Row children by index: 0 face, 1 card holder, 2 bonus text, 3 level text.
        UiBuilder row = root.Child("Row");
        row.Child("Face");
        row.Child("Cards");
        row.Child("Bonus").Label("");
        row.Child("Level").Label("");
        row.Active(false);
        panel->collectionSlot = row.go();
        UiBuilder card = root.Child("Card").Image().Button();
        // Card children by index: 0 frame, 1 mark, 2 grade. Three filler children come first in
        // the frame, so the portrait is its child 3.
        UiBuilder frame = card.Child("Frame");
        for (const char* n : {"Edge", "Face", "Shade"}) frame.Child(n);
        frame.Child("Portrait").Image();
        card.Child("Mark");
        card.Child("Grade").Child("Text").Label("");
        card.Active(false);
        panel->unitSlot = card.go();
        root.Active(false);
    }
    // Writes the grade straight into the unit's info and does not refresh the panel, so InitPanel
    // has to follow. The key is returned so that a test can raise the same hero later.
    int Own(const std::string& kind, int grade) {
        int key = legion->AddUnit(kind);
        Info(key)->heroEnhGrade = grade;
        return key;
    }
    // InitPanel rebuilds the rows, so look a row up again after each call instead of keeping the
    // pointer.
    engine::Transform* Row(int i) { return panel->collectionPanel->transform()->GetChild(i); }
    engine::Text* RowText(int i, int child) {
        return Row(i)->GetChild(child)->gameObject()->GetComponent<engine::Text>();
    }
    engine::Transform* Card(int row, int i) { return Row(row)->GetChild(1)->GetChild(i); }

    PanelCollection* panel = nullptr;
};

// SetA has grades 3, 5 and 4, so its level is 3. SetB lacks the Lich: its bonus is 0 and its texts
// are at half alpha, although the label still reads "Lv.1".
TEST_F(PanelCollectionTest, ASetsLevelIsItsLowestGradeAndAMissingHeroLeavesItDimAtZero) {
    Own("Knight", 3);
    Own("Archer", 5);
    Own("Wizard", 4);
    panel->InitPanel();
    ASSERT_EQ(panel->collectionPanel->transform()->childCount(), 2);
    const struct {
        const char* level;
        const char* bonus;
        float alpha;
        const char* stat;
        float value;
    } rows[] = {{"Lv.3", "Strength <color=#00FF00>4.5 </color>", 1.0f, "Strength", 4.5f},
                {"Lv.1", "Defence <color=#00FF00>0 </color>", 0.5f, "Defence", 0.0f}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& r = rows[i];
        EXPECT_EQ(RowText(i, 3)->text, r.level);
        EXPECT_FLOAT_EQ(RowText(i, 3)->color.a, r.alpha);
        EXPECT_EQ(RowText(i, 2)->text, r.bonus);
        EXPECT_FLOAT_EQ(RowText(i, 2)->color.a, r.alpha);
        // Reads the stat from the collection service, not from the label, so a panel that only
        // drew the right text would fail here.
        EXPECT_FLOAT_EQ(collections->GetCollectionValue(r.stat, true), r.value);
        // A missing hero still takes a card, so both rows hold three.
        EXPECT_EQ(Row(i)->GetChild(1)->childCount(), 3);
    }
    // The owned card shows its grade; the missing Lich is a black silhouette without one.
    engine::Transform* knight = Card(0, 0);
    EXPECT_EQ(knight->GetChild(2)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, "3");
    EXPECT_TRUE(knight->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FALSE(knight->GetChild(1)->gameObject()->activeSelf());
    engine::Transform* lich = Card(1, 1);
    auto* portrait = lich->GetChild(0)->GetChild(3)->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(portrait->color, (engine::Color{0, 0, 0, 1}));
    EXPECT_FALSE(lich->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FALSE(lich->GetChild(1)->gameObject()->activeSelf());
}

// The Knight holds the set back: the lowest of 1, 5 and 4 gives 1 x 1.5 = 1.5, and raising it to 2
// gives 3.0. The other two grades are higher, so the rise shows in full.
TEST_F(PanelCollectionTest, AGradeRiseShowsOnTheNextOpeningAndReachesBattle) {
    int knight = Own("Knight", 1);
    Own("Archer", 5);
    Own("Wizard", 4);
    panel->InitPanel();
    EXPECT_FLOAT_EQ(collections->GetCollectionValue("Strength", true), 1.5f);
    Info(knight)->heroEnhGrade = 2;
    panel->InitPanel();
    EXPECT_EQ(panel->collectionPanel->transform()->childCount(), 2) << "the rows are rebuilt, not added to";
    EXPECT_EQ(RowText(0, 3)->text, "Lv.2");
    EXPECT_FLOAT_EQ(collections->GetCollectionValue("Strength", true), 3.0f)
        << "the bonus battles read is the panel's";
}

}  // namespace
}  // namespace legiontest
