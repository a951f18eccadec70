// Synergy list panel and tribe chips over the roster board: rows per synergy row with count and tier text,
// shown only while the panel is, the meter it shares its area with, and the chip tooltip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"
#include "game/data/LegionFixture.h"
#include "game/ui/PanelSynergy.h"
#include "game/ui/UISynergyTootip.h"
#include "game/ui/UITooltipSlot.h"
#include "tests/game/ui/TutorialArrows.h"

using namespace legion;

namespace legiontest {
namespace {

using engine::UiBuilder;
constexpr const char* kBright = "<color=#ffffffff>";
constexpr const char* kDim = "<color=#ffffff80>";

// The roster fixture with five Human kinds and one Elf kind, a 1920x1080 canvas holding a synergy list
// (row: icon, count frame with its text, title), a stand-in meter and the synergy tooltip.
class PanelSynergyTest : public LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        UiBuilder canvas = UiBuilder::CreateCanvas("Canvas");
        UiBuilder root =
            canvas.Child("Synergy").Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({20, 0}).Size({400, 800});
        UiBuilder list = root.Child("List").Stretch().VerticalLayout(4);
        UiBuilder slot = root.Child("Slot").Size({380, 60}).Image();
        slot.Child("Icon").Image();
        slot.Child("CountFrame").Child("Count").Label("");
        slot.Child("Title").Label("");
        slot.Active(false);
        panel = root.go()->AddComponent<PanelSynergy>();
        panel->synergyPanelOut = list.go();
        panel->synergySlotOut = slot.go();
        meter = canvas.Child("Meter").go();
        panel->meterTrans = meter;
        synergy->synPanel1 = panel;
        root.Active(false);

        UiBuilder tip = canvas.Child("SynergyTooltip").Anchor({0, 0}).Pivot({0, 0.5f}).Size({300, 100});
        UiBuilder title = tip.Child("Title").Label("");
        UiBuilder body = tip.Child("Text").Label("");
        tooltip = tip.go()->AddComponent<UISynergyTootip>();
        tooltip->name1 = title.Get<engine::Text>();
        tooltip->text1 = body.Get<engine::Text>();
        engine::Localization::LoadCsvText("Key,English\nNameHuman,Human\nNameElf,Elf\nDescHuman,Deal {0}\n",
                                          "test");
        arrows = std::make_unique<tutorialtest::TutorialArrows>();
        Step();
        arrows->HideAll();
    }
    void TearDown() override {
        engine::Localization::Clear();
        LegionTest::TearDown();
    }
    std::vector<UNITData> Rows() override {
        std::vector<UNITData> rows;
        for (int i = 1; i <= 5; ++i)
            rows.push_back(Row("H" + std::to_string(i), UnitGradeType::Normal, TRIBE::Human));
        rows.push_back(Row("E1", UnitGradeType::Normal, TRIBE::Elf));
        return rows;
    }

    // Places the kinds on the board's next free cells, as the roster does (recount included).
    void Place(const std::vector<std::string>& kinds) {
        const int cells[] = {8, 11, 1000, 1001, 1002, 1003};
        for (const std::string& kind : kinds) {
            int key = legion->AddUnit(kind);
            int cell = cells[nextCell++];
            save->SaveCurRocateIdx(key, cell);
            legion->GenerateUnit(key, cell);
        }
        synergy->AfterAdd(false);
    }
    size_t nextCell = 0;
    // The row of a synergy sheet row.
    GameObject* RowOf(SynergyType type) { return panel->dicPanelOut.Find(ToInt(type))->get(); }
    static std::string Title(GameObject* row) {
        return row->transform()->GetChild(2)->gameObject()->GetComponent<engine::Text>()->text;
    }
    static std::string Count(GameObject* row) {
        return row->transform()->GetChild(1)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text;
    }
    int ShownRows() const {
        int n = 0;
        for (engine::Transform* t : panel->synergyPanelOut->transform()->children())
            n += t->gameObject()->activeSelf();
        return n;
    }

    engine::EventSystem* events = nullptr;
    PanelSynergy* panel = nullptr;
    GameObject* meter = nullptr;
    UISynergyTootip* tooltip = nullptr;
    std::unique_ptr<tutorialtest::TutorialArrows> arrows;
};

TEST_F(PanelSynergyTest, HiddenItRebuildsNothingOpenedItListsOneRowPerSheetRow) {
    Place({"H1", "H2"});
    EXPECT_EQ(panel->synergyPanelOut->transform()->childCount(), 0);
    arrows->arrows["tutorialSynergyBtn"]->SetActive(true);
    panel->Open();
    EXPECT_FALSE(arrows->Shown("tutorialSynergyBtn")) << "opening the list hides its arrow";
    EXPECT_FALSE(meter->activeSelf());
    EXPECT_EQ(panel->synergyPanelOut->transform()->childCount(), 60);
    EXPECT_EQ(ShownRows(), 1);
    GameObject* human = RowOf(SynergyType::SynergyHuman);
    EXPECT_TRUE(human->activeSelf());
    EXPECT_EQ(Count(human), "2");
    EXPECT_EQ(Title(human),
              std::string("Human (") + kBright + "2/ </color>" + kDim + "4/ </color>" + kDim + "6</color>)");
    EXPECT_EQ(human->GetComponent<UITooltipSlot>()->tribe, TRIBE::Human);
    // The engine's recount refreshes the open panel.
    Place({"E1"});
    EXPECT_EQ(ShownRows(), 2);
    panel->ClosePanel();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(meter->activeSelf());
}

TEST_F(PanelSynergyTest, WithNoSquadEveryRowIsHidden) {
    panel->Open();
    EXPECT_EQ(panel->synergyPanelOut->transform()->childCount(), 60);
    EXPECT_EQ(ShownRows(), 0);
}

// The panel's tier and text are the engine's: the reached tier bright, a row without a tier all dim
// (the single-tier row short of its threshold among them), the row moved to its tier's position.
TEST_F(PanelSynergyTest, RowTierTable) {
    struct Case {
        int placed;
        SynergyManager::Thresholds k;
        std::string text;
        int sibling;  // -1: no tier, the row keeps its place
    } cases[] = {
        {1, {2, -1, -1}, std::string("(") + kDim + "2</color>)", -1},
        {2,
         {3, 6, 9},
         std::string("(") + kDim + "3/ </color>" + kDim + "6/ </color>" + kDim + "9</color>)",
         -1},
        {2, {2, -1, -1}, std::string("(") + kBright + "2</color>)", 0},
        {5, {2, 4, -1}, std::string("(") + kDim + "2/ </color>" + kBright + "4</color>)", 1},
    };
    const char* kinds[] = {"H1", "H2", "H3", "H4", "H5"};
    int placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> more(kinds + placed, kinds + c.placed);
        placed = c.placed;
        synergy->synergyCount[ToInt(SynergyType::SynergyHuman)] = c.k;
        Place(more);
        panel->gameObject()->SetActive(false);
        panel->Open();
        GameObject* human = RowOf(SynergyType::SynergyHuman);
        ASSERT_TRUE(human->activeSelf());
        EXPECT_EQ(Count(human), std::to_string(c.placed));
        EXPECT_EQ(Title(human), "Human " + c.text);
        EXPECT_EQ(Title(human).substr(6), synergy->GetSynergyText(TRIBE::Human));
        if (c.sibling >= 0) {
            EXPECT_EQ(human->transform()->GetSiblingIndex(), c.sibling);
        }
        Step();
    }
}

// A tribe chip fills its tooltip from the engine while the pointer rests on it.
TEST_F(PanelSynergyTest, HoveringAChipShowsTheSynergyTooltip) {
    Place({"H1", "H2", "H3"});
    UiBuilder chip =
        UiBuilder::Of(panel->gameObject()).Child("Chip").Anchor({0.5f, 0.5f}).Size({200, 50}).Image();
    chip.Child("Text").Label("");
    chip.Child("Icon").Image();
    panel->gameObject()->SetActive(true);
    UITooltipSlot::SetChip(*chip.go(), TRIBE::Human);
    Step();
    EXPECT_EQ(chip.Find("Text").Get<engine::Text>()->text, "Human");
    engine::Rect r = chip.rect()->ScreenRect();
    events->InjectPointerMove({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(tooltip->Shown());
    EXPECT_EQ(tooltip->name1->text,
              std::string("Human(") + kBright + "2/ </color>" + kDim + "4/ </color>" + kDim + "6</color>)");
    EXPECT_EQ(tooltip->text1->text, std::string("Deal (") + kBright + "10/ </color>" + kDim + "20/ </color>" +
                                        kDim + "30</color>)");
    events->InjectPointerMove({5, 5});
    EXPECT_FALSE(tooltip->Shown());
}

// A chip of TRIBE None shows what its layout set; a tribe without a name text keeps the last title.
TEST_F(PanelSynergyTest, ChipsWithoutASynergyShowTheirOwnTexts) {
    GameObject* chip = UiBuilder::Of(panel->gameObject()).Child("Chip").Size({200, 50}).Image().go();
    auto* slot = chip->AddComponent<UITooltipSlot>();
    slot->title = "Summoned";
    slot->desc1 = "Made in battle.";
    engine::PointerEventData e;
    e.position = {100, 100};
    slot->OnPointerEnter(e);
    EXPECT_EQ(tooltip->name1->text, "Summoned");
    EXPECT_EQ(tooltip->text1->text, "Made in battle.");
    slot->tribe = TRIBE::Dragon;  // no "NameDragon" text
    slot->OnPointerEnter(e);
    EXPECT_EQ(tooltip->name1->text, "Summoned");
}

}  // namespace
}  // namespace legiontest
