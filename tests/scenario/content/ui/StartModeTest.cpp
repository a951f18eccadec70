// A new player's first start through the shipped popups: the castle choice unlocks and sets the castle and
// opens the hero pick; the picks add unowned heroes and save the roster; short pools end the offer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/ui/HeroSelectLayout.h"
#include "content/ui/PanelCastleLayout.h"
#include "content/ui/PortraitRig.h"
#include "content/ui/TownSelectLayout.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"
#include "game/data/LegionFixture.h"
#include "game/flow/CastleManager.h"
#include "game/flow/StartModeManager.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::UiBuilder;

// The index doubles as the castle number: SetUp gives row i the num i and the key kCastles[i].
// Reordering this list breaks the first test, which taps card 1 and expects castle 1 and
// "CastleOrc".
const char* const kCastles[] = {"CastleHuman", "CastleOrc", "CastleElf", "CastleUndead"};

// The roster fixture with five common kinds, the castle table, the start-mode manager and the two
// popups of a new game on a 1920x1080 canvas.
class StartModeTest : public legiontest::LegionTest {
  protected:
    // Archer is the one Rare row, there to show that the opening offer passes over kinds outside
    // the common pool. Footman names a single tribe, which the card test relies on when it counts
    // the tribe chips.
    std::vector<UNITData> Rows() override {
        using legiontest::Row;
        return {Row("Footman", UnitGradeType::Normal, TRIBE::Human),
                Row("Grunt", UnitGradeType::Normal, TRIBE::Orc),
                Row("Scout", UnitGradeType::Normal, TRIBE::Elf),
                Row("Skeleton", UnitGradeType::Normal, TRIBE::Undead),
                Row("Militia", UnitGradeType::Normal, TRIBE::Human, TRIBE::Shield),
                Row("Archer", UnitGradeType::Rare, TRIBE::Elf, TRIBE::Archer)};
    }
    // Must equal the number of Normal rows in Rows(); the pick counts in the tests below are
    // worked out from it.
    static constexpr int kCommonKinds = 5;

    // The order matters: the base fixture comes first because save is written here, the castle
    // rows are in place before ReadCastleData, and both popups exist before WireStartMode joins
    // them to the manager.
    void SetUp() override {
        LegionTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* managers = GameObject::Create("FlowManagers");
        castles = managers->AddComponent<CastleManager>();
        CASTLE sheet;
        for (int i = 0; i < 4; ++i) {
            CASTLEData row;
            row.num = i;
            row.key = kCastles[i];
            sheet.dataArray.push_back(row);
        }
        // make_shared copies the local sheet, so a row pushed after this line would not reach the
        // manager.
        castles->castleData = std::make_shared<CASTLE>(sheet);
        FillCastleSprites(*castles);
        castles->ReadCastleData();
        // Every castle starts at level 0, so a level of 1 later on can only come from the pick.
        save->castleLv.assign(SaveManager::kCastleCount, 0);
        start = managers->AddComponent<StartModeManager>();

        UiBuilder canvas = UiBuilder::CreateCanvas("Lobby");
        town = BuildTownSelectPopup(canvas.go()->transform());
        heroes = BuildHeroSelectPopup(canvas.go()->transform());
        WireStartMode(*start, town, heroes);
        engine::Localization::LoadCsvText("Key,English\nFootman,Footman\nNormal,Normal\n", "test");
        Step();
    }
    // The localization table is reached through static calls rather than held by the fixture, so
    // it is cleared here to keep it from leaking into the next test.
    void TearDown() override {
        engine::Localization::Clear();
        LegionTest::TearDown();
    }

    // Returns whether the click was sent, not whether it had an effect. The Step lets the result
    // settle before the caller checks it.
    bool Tap(const GameObject* element) {
        bool sent = events->InjectClickOn(element);
        Step();
        return sent;
    }
    // Takes the direct children in order, inactive ones included, so a size check counts every
    // child under the panel.
    std::vector<GameObject*> Cards(const GameObject* popupPanel) const {
        std::vector<GameObject*> out;
        for (engine::Transform* t : popupPanel->transform()->children()) out.push_back(t->gameObject());
        return out;
    }
    static GameObject* Btn(GameObject* card) { return card->transform()->Find("Btn")->gameObject(); }
    // A set hides duplicates, so two heroes of one kind count once here; the picks test therefore
    // checks the roster's own Count() as well.
    std::set<std::string> OwnedKinds() const {
        std::set<std::string> kinds;
        for (auto& [key, hero] : legion->unitDBKeyHeroInfo)
            kinds.insert(hero->GetComponent<HeroInfo>()->unitKey);
        return kinds;
    }

    engine::EventSystem* events = nullptr;
    CastleManager* castles = nullptr;
    StartModeManager* start = nullptr;
    TownSelectPopup* town = nullptr;
    HeroSelectPopup* heroes = nullptr;
};

TEST_F(StartModeTest, TheCastlePickUnlocksItMakesItCurrentAndOpensTheHeroPick) {
    // The start-mode manager's road, as the first start takes it.
    start->hooks.openCastleSelectStartMode();
    Step();
    std::vector<GameObject*> cards = Cards(town->townPanel.get());
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_FLOAT_EQ(cards[0]->transform()->localScale().x, 0.9f);
    ASSERT_TRUE(Tap(Btn(cards[1])));

    EXPECT_EQ(save->castleLv[1], 1);
    EXPECT_EQ(save->castleLv[0], 0);
    // The save names the castle by key and the manager by index; both must point at the same row,
    // here "CastleOrc" and 1.
    EXPECT_EQ(save->severData.curCastle, "CastleOrc");
    EXPECT_EQ(castles->curCastle, 1);
    EXPECT_FALSE(town->gameObject()->activeSelf());
    ASSERT_TRUE(heroes->gameObject()->activeSelf());
    EXPECT_EQ(Cards(heroes->townPanel.get()).size(), 3u);
}

TEST_F(StartModeTest, TheOpeningPicksAddThreeDifferentUnownedHeroesAndSaveTheRoster) {
    heroes->OpenStartMode();
    Step();
    // Five common kinds are enough for three full offers: 5, 4 and then 3 unowned kinds remain
    // before each pick.
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        std::set<std::string> before = OwnedKinds();
        ASSERT_TRUE(heroes->gameObject()->activeSelf());
        ASSERT_EQ(heroes->offer.size(), 3u);
        std::set<std::string> offered(heroes->offer.begin(), heroes->offer.end());
        EXPECT_EQ(offered.size(), 3u);
        for (const std::string& kind : heroes->offer) {
            EXPECT_EQ(before.count(kind), 0u) << kind;
            EXPECT_NE(kind, "Archer");  // only the common pool
        }
        // Copied before the tap, because the pick can replace the offer that the string sits in.
        std::string chosen = heroes->offer[0];
        ASSERT_TRUE(Tap(Btn(Cards(heroes->townPanel.get())[0])));
        EXPECT_EQ(OwnedKinds().count(chosen), 1u);
    }
    EXPECT_EQ(legion->unitDBKeyHeroInfo.Count(), 3u);
    // Two common kinds are still unowned here, so it is the third pick that closes the popup, not
    // an empty pool.
    EXPECT_FALSE(heroes->gameObject()->activeSelf());
    EXPECT_EQ(save->heroSaveDB.size(), 3u);
    for (const HeroSaveStruct& h : save->heroSaveDB) {
        EXPECT_EQ(h.unitLv, 1);
        EXPECT_EQ(h.heroEnhGrade, 1);
    }
}

TEST_F(StartModeTest, ACardShowsTheKindAtLevelOneWithItsPortrait) {
    BuildHeroSelectPortraits(*heroes, nullptr);
    // Owning four of the five common kinds leaves only Footman, which makes the offer predictable
    // enough to compare the card's texts exactly.
    legion->AddUnit("Grunt");
    legion->AddUnit("Scout");
    legion->AddUnit("Skeleton");
    legion->AddUnit("Militia");
    heroes->OpenStartMode();
    Step();
    // One common kind is left: a one-card offer rather than a search for three.
    ASSERT_EQ(heroes->offer, std::vector<std::string>{"Footman"});
    GameObject* card = Cards(heroes->townPanel.get()).at(0);
    auto text = [card](const char* name) {
        return card->transform()->Find(name)->gameObject()->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Name"), "Footman");
    EXPECT_EQ(text("LvText"), "Lv.1");
    EXPECT_EQ(text("GradeText"), "1");
    EXPECT_EQ(text("UnitGrade"), "Normal");
    auto* portrait = card->transform()->Find("Portrait")->gameObject();
    EXPECT_TRUE(portrait->activeSelf());
    // Card 0 pairs with entry 0 of both lists: the texture it shows and the position its model
    // hangs under.
    EXPECT_EQ(portrait->GetComponent<engine::RawImage>()->texture, heroes->renderTextureList[0]);
    ASSERT_EQ(heroes->renderTexturePosList[0]->transform()->childCount(), 1);
    EXPECT_TRUE(heroes->renderTexturePosList[0]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(card->transform()->Find("Tribes")->childCount(), 1);

    ASSERT_TRUE(Tap(Btn(card)));
    EXPECT_EQ(OwnedKinds().count("Footman"), 1u);
    // The candidate model is gone; nothing is left to offer, so the series ends and the roster is saved.
    EXPECT_EQ(heroes->renderTexturePosList[0]->transform()->childCount(), 0);
    EXPECT_FALSE(heroes->gameObject()->activeSelf());
    // Four heroes added directly plus the one picked make five, so the save covers the whole
    // roster and not just the pick.
    EXPECT_EQ(save->heroSaveDB.size(), static_cast<size_t>(kCommonKinds));
}

TEST_F(StartModeTest, APickOfAKindNotOnOfferIsRefused) {
    heroes->OpenStartMode();
    // Archer is Rare and so has no card to tap; calling the handler directly is the way to reach
    // the refusal. The roster stays empty and the popup stays open for a valid pick.
    heroes->SelecHero("Archer", true, false);
    EXPECT_EQ(legion->unitDBKeyHeroInfo.Count(), 0u);
    EXPECT_TRUE(heroes->gameObject()->activeSelf());
}

}  // namespace
