// Synergy engine: the tier rule with its texts, the count over the placed squads, the values pushed to
// bodies and side statics, the announcements, the description, a short sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "engine/ui/UiBuilder.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/SynergyManager.h"
#include "game/data/LegionFixture.h"
#include "game/ui/UIMessage.h"

using namespace legion;

namespace legiontest {
namespace {

using Thresholds = SynergyManager::Thresholds;
constexpr const char* kBright = "<color=#ffffffff>";
constexpr const char* kDim = "<color=#ffffff80>";

size_t At(TRIBE t) {
    return static_cast<size_t>(ToInt(t));
}
size_t At(SynergyType s) {
    return static_cast<size_t>(ToInt(s));
}

// The roster fixture with kinds for the counts (three Human kinds, one naming Human twice; two Oger
// kinds; a boss kind of tribes beyond the row table; an Elf kind sharing HumanB's second and HumanA's
// second tribe as its second and third), a message layer for the announcements and the
// synergy terms.
class SynergyEngineTest : public LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        BuildMessages();
        engine::Localization::LoadCsvText(
            "Key,English\nMsgSynergy,Synergy {0}\nNameHuman,Human\nDescHuman,Deal {0}\nNameOger,Ogre\n",
            "test");
    }
    void TearDown() override {
        engine::Localization::Clear();
        LegionTest::TearDown();
    }
    std::vector<UNITData> Rows() override {
        return {Row("HumanA", UnitGradeType::Normal, TRIBE::Human, TRIBE::Knight, TRIBE::Shield),
                Row("HumanB", UnitGradeType::Normal, TRIBE::Human, TRIBE::Archer),
                Row("HumanC", UnitGradeType::Normal, TRIBE::Human, TRIBE::Human),
                Row("OgerA", UnitGradeType::Normal, TRIBE::Oger, TRIBE::Fire),
                Row("OgerB", UnitGradeType::Normal, TRIBE::Oger),
                Row("BossA", UnitGradeType::Normal, TRIBE::FinalBoss, TRIBE::Spawn),
                Row("ElfA", UnitGradeType::Normal, TRIBE::Elf, TRIBE::Archer, TRIBE::Knight)};
    }

    // Places a new hero of the kind on a cell as the roster does: the squad, then the recount and the
    // filing with announcements.
    UnitSet* Place(const std::string& kind, int cell) {
        int key = legion->AddUnit(kind);
        save->SaveCurRocateIdx(key, cell);
        legion->GenerateUnit(key, cell);
        const engine::Ref<GameObject>* root = legion->CurRocateHeroPlayer().Find(key);
        UnitSet* set = root && *root ? (*root)->GetComponent<UnitSet>() : nullptr;
        synergy->ClearSynergy();
        synergy->CheckSynergy();
        if (set) synergy->AddTribe(set, true);
        return set;
    }
    static HeroSynergy* BodySynergy(UnitSet* set) {
        return set->transform()->GetChild(0)->gameObject()->GetComponent<HeroSynergy>();
    }
    static HeroAbillity* BodyAbil(UnitSet* set) {
        return set->transform()->GetChild(0)->gameObject()->GetComponent<HeroAbillity>();
    }
    void SetRow(SynergyType s, Thresholds k, SynergyManager::TierValues v) {
        synergy->synergyCount[At(s)] = k;
        synergy->synergyValueData[At(s)] = v;
    }

    // The toasts shown since the last call.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (auto& slot : msg->msgList) {
            if (slot.rootObj && slot.rootObj->activeSelf()) out.push_back(slot.label->text);
        }
        msg->StartRound();
        return out;
    }

    UIMessage* msg = nullptr;

  private:
    void BuildMessages() {
        engine::UiBuilder layer = engine::UiBuilder::CreateCanvas("Canvas").Child("UIMessage").Stretch();
        for (int i = 0; i < UIMessage::kSlotCount; ++i) {
            layer.Child("Message" + std::to_string(i), [](engine::UiBuilder& s) {
                s.Size({1000, 64}).Group(0, false, false);
                s.Child("Text").Label("");
                s.Child("Icon").Image();
            });
        }
        engine::UiBuilder panel = layer.Child("Panel").Group(0, false, false).Active(false);
        panel.Child("Img").Image();
        panel.Child("Name").Label("");
        panel.Child("Desc").Label("");
        msg = layer.go()->AddComponent<UIMessage>();
        msg->messageObj = layer.Find("Message0").go();
        msg->panel = panel.go();
        msg->panelImg = panel.Find("Img").Get<engine::Image>();
        msg->panelName = panel.Find("Name").Get<engine::Text>();
        msg->panelDesc = panel.Find("Desc").Get<engine::Text>();
        Step();
    }
};

// One rule decides the tier; the threshold text brightens exactly the reached tier's threshold.
TEST_F(SynergyEngineTest, TierTableAndTheTextAgree) {
    struct Case {
        Thresholds k;
        int count, tier;
    } cases[] = {
        {{2, 4, -1}, 5, 1},  {{3, 5, 7}, 2, -1},   {{2, 4, 6}, 6, 2},
        {{0, 3, -1}, 0, 0},  {{2, -1, -1}, 1, -1},  // a single-tier row short of its threshold has no tier
        {{2, -1, -1}, 3, 0}, {{2, 4, 6}, 4, 1},    {{-1, -1, -1}, 0, -1},
    };
    for (const Case& c : cases) {
        std::string where = std::to_string(c.k[0]) + "/" + std::to_string(c.k[1]) + "/" +
                            std::to_string(c.k[2]) + " c " + std::to_string(c.count);
        EXPECT_EQ(SynergyManager::ReachedTier(c.count, c.k), c.tier) << where;
        SetRow(SynergyType::SynergyHuman, c.k, {});
        synergy->unitTypeCount[At(TRIBE::Human)] = c.count;
        EXPECT_EQ(synergy->TierOf(TRIBE::Human), c.tier) << where;
        std::string text = synergy->GetSynergyText(TRIBE::Human);
        size_t bright = text.find(kBright);
        if (c.tier < 0) {
            EXPECT_EQ(bright, std::string::npos) << where << ": " << text;
        } else {
            std::string shown = std::to_string(c.k[static_cast<size_t>(c.tier)]);
            EXPECT_EQ(text.substr(bright + std::string(kBright).size(), shown.size()), shown)
                << where << ": " << text;
            EXPECT_EQ(text.find(kBright, bright + 1), std::string::npos) << where << ": " << text;
        }
    }
}

// The single-tier fault: with thresholds (2, -1, -1) one placed kind must not take value2.
TEST_F(SynergyEngineTest, ASingleTierRowGivesNothingShortOfItsThreshold) {
    SetRow(SynergyType::SynergyHuman, {2, -1, -1}, {10, 5, 0});
    UnitSet* a = Place("HumanA", 8);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(synergy->synergyValue[At(SynergyType::SynergyHuman)], 0);
    EXPECT_FLOAT_EQ(BodySynergy(a)->GetHumanSynergyValue(), 0);
    Place("HumanB", 11);  // HumanC names Human twice: three in all
    Place("HumanC", 1000);
    EXPECT_EQ(synergy->unitTypeCount[At(TRIBE::Human)], 4);
    EXPECT_FLOAT_EQ(synergy->synergyValue[At(SynergyType::SynergyHuman)], 10);
    EXPECT_FLOAT_EQ(BodySynergy(a)->GetHumanSynergyValue(), 10);
}

TEST_F(SynergyEngineTest, CountsDistinctKindsPerTribe) {
    UnitSet* a = Place("HumanA", 8);
    ASSERT_NE(a, nullptr);
    // A second squad of the same kind (as a formation holding it twice would make) counts once.
    GameObject* hero = a->prefeb.get();
    Unit u = a->cur;
    u.gridIdx = 1003;
    GameObject* twin = hero->GetComponent<HeroInfo>()->GenerateUnits(u, *hero, true);
    ASSERT_NE(twin, nullptr);
    legion->CurRocateHeroPlayer().Add(5000, twin);
    Place("HumanC", 11);
    synergy->CountSynergy();
    EXPECT_EQ(synergy->unitTypeCount[At(TRIBE::Knight)], 1);
    EXPECT_EQ(synergy->unitTypeCount[At(TRIBE::Human)], 3);  // HumanA once, HumanC twice
    EXPECT_EQ(synergy->unitTypeCount[At(TRIBE::None)], 1);   // HumanC's empty third field
}

// Oger, Orc, Shield and Buffer act on the whole side: the side value is set, the bodies keep 0.
TEST_F(SynergyEngineTest, SideSynergiesWriteOnlyTheSideValue) {
    UnitSet* a = Place("OgerA", 8);
    UnitSet* b = Place("OgerB", 11);
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(HeroSynergy::ogerSynergyValue, 10);
    EXPECT_FLOAT_EQ(HeroSynergy::ogerSynergyValueEnemy, 0);
    for (UnitSet* s : {a, b}) {
        EXPECT_FLOAT_EQ(BodyAbil(s)->synergyValue1, 0);
        EXPECT_FLOAT_EQ(BodySynergy(s)->listTribeFinal[At(TRIBE::Oger)], 0);
    }
    EXPECT_TRUE(BodySynergy(a)->IsTribe(TRIBE::Fire));  // its other tribe was applied
}

// Tribes 60 to 69 have no row-table entry: they read as None, with no value and no announcement.
TEST_F(SynergyEngineTest, TribesBeyondTheTableReadAsNone) {
    EXPECT_EQ(synergy->TypeOf(TRIBE::FinalBoss), SynergyType::None);
    EXPECT_EQ(synergy->TypeOf(TRIBE::None), SynergyType::None);
    UnitSet* boss = Place("BossA", 8);
    ASSERT_NE(boss, nullptr);
    Toasts();
    synergy->AfterAdd(true);
    EXPECT_TRUE(Toasts().empty());
    HeroSynergy* s = BodySynergy(boss);
    EXPECT_TRUE(s->IsTribe(TRIBE::FinalBoss));
    for (float v : s->listTribeFinal) EXPECT_FLOAT_EQ(v, 0);
}

TEST_F(SynergyEngineTest, ARiseIsAnnouncedOnce) {
    Place("HumanA", 8);
    EXPECT_TRUE(Toasts().empty());
    Place("HumanB", 11);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Synergy Human"});
    EXPECT_EQ(msg->panelName->text,
              std::string("Human(") + kBright + "2/ </color>" + kDim + "4/ </color>" + kDim + "6</color>)");
    EXPECT_EQ(msg->panelDesc->text, std::string("Deal (") + kBright + "10/ </color>" + kDim + "20/ </color>" +
                                        kDim + "30</color>)");
    // The same count again: nothing new.
    synergy->AfterAdd(true);
    EXPECT_TRUE(Toasts().empty());
}

// AfterAdd(false): the first pass that sees a rise announces nothing and arms the next one, which
// announces what it sees.
TEST_F(SynergyEngineTest, AfterAddFalseSilencesOnePass) {
    Place("HumanA", 8);
    int b = legion->AddUnit("HumanB");
    save->SaveCurRocateIdx(b, 11);
    legion->GenerateUnit(b, 11);
    Toasts();
    synergy->AfterAdd(false);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(synergy->isUpdateMsg);
    EXPECT_FLOAT_EQ(synergy->synergyValue[At(SynergyType::SynergyHuman)], 10);
    // The next pass (the filing of the next squad) announces the rise it still sees.
    Place("OgerA", 1000);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Synergy Human"});
    Place("OgerB", 1001);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Synergy Oger"});
}

// The board rebuild recounts and files afresh without announcing, and leaves announcements on.
TEST_F(SynergyEngineTest, ABoardRebuildAnnouncesNothing) {
    int a = legion->AddUnit("HumanA");
    int b = legion->AddUnit("HumanB");
    save->GetCurRocateIdx()[8] = a;
    save->GetCurRocateIdx()[11] = b;
    legion->ClearAndUpdateCurRocateHero();
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(synergy->updateFlag);
    EXPECT_FLOAT_EQ(synergy->synergyValue[At(SynergyType::SynergyHuman)], 10);
    UnitSet* set = legion->CurRocateHeroPlayer().Find(a)->get()->GetComponent<UnitSet>();
    EXPECT_FLOAT_EQ(BodySynergy(set)->GetHumanSynergyValue(), 10);
}

// The rebuild writes each squad's values to its own bodies only: at every lobby refresh during it and
// after it, every placed body holds what the plain path (every filed body written at each squad) gives.
TEST_F(SynergyEngineTest, ARebuildShowsWhatWritingEveryBodyAtEachSquadShows) {
    for (const char* kind : {"HumanA", "OgerA", "HumanB", "OgerB", "HumanC", "BossA", "ElfA"})
        Place(kind, 8 + 3 * static_cast<int>(legion->CurRocateHeroPlayer().Count()));
    Toasts();
    std::vector<std::string> seen;
    auto snapshot = [&] {
        std::string line = std::to_string(HeroSynergy::ogerSynergyValue);
        for (const auto& [key, root] : legion->CurRocateHeroPlayer()) {
            for (engine::Transform* body : root->transform()->children()) {
                const auto* abil = body->gameObject()->GetComponent<HeroAbillity>();
                line += " " + std::to_string(key) + ":" + std::to_string(abil->synergyValue1) + "," +
                        std::to_string(abil->synergyValue2) + "," + std::to_string(abil->synergyValue3);
                for (float v : body->gameObject()->GetComponent<HeroSynergy>()->listTribeFinal)
                    line += "," + std::to_string(v);
            }
        }
        seen.push_back(line);
    };
    legion->hooks.selectPanel = [&](UnitSet*) { snapshot(); };
    synergy->hooks.updateSelectPanel = snapshot;
    auto rebuild = [&](bool plain) {
        seen.clear();
        synergy->rebuildWritesEveryBody = plain;
        legion->ClearAndUpdateCurRocateHero();
        snapshot();
        return seen;
    };
    std::vector<std::string> plain = rebuild(true);
    EXPECT_GT(plain.size(), 12u);
    EXPECT_EQ(rebuild(false), plain);
    EXPECT_EQ(rebuild(true), plain);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(SynergyEngineTest, TextsAndDescriptions) {
    synergy->unitTypeCount[At(TRIBE::Human)] = 4;
    EXPECT_EQ(synergy->GetSynergyText(TRIBE::Human),
              std::string("(") + kDim + "2/ </color>" + kBright + "4/ </color>" + kDim + "6</color>)");
    SetRow(SynergyType::SynergyHuman, {2, 4, -1}, {0.15f, 12, 0});
    synergy->unitTypeCount[At(TRIBE::Human)] = 5;
    EXPECT_EQ(synergy->GetSynergyText(TRIBE::Human),
              std::string("(") + kDim + "2/ </color>" + kBright + "4</color>)");
    EXPECT_EQ(synergy->GetSynergyDesc(TRIBE::Human),
              std::string("Deal (") + kDim + "15%/ </color>" + kBright + "12</color>)");
    // No description term: none.
    EXPECT_EQ(synergy->GetSynergyDesc(TRIBE::Elf), std::nullopt);
}

// A sheet with fewer rows than types leaves the missing types without a synergy.
TEST_F(SynergyEngineTest, AShortSheetLeavesTheMissingTypesWithoutASynergy) {
    LogCapture log;
    Synergy shortSheet = SynergySheet();
    shortSheet.dataArray.resize(10);
    auto* other = GameObject::Create("ShortSynergy")->AddComponent<SynergyManager>();
    other->synergyData = std::make_shared<Synergy>(shortSheet);
    other->ClearSynergy();
    EXPECT_TRUE(log.Has("10 rows"));
    EXPECT_EQ(other->TypeOf(TRIBE::Human), SynergyType::SynergyHuman);
    EXPECT_EQ(other->TypeOf(TRIBE::Archer), SynergyType::None);
    EXPECT_EQ(other->CountsOf(SynergyType::SynergyArcher), (Thresholds{-1, -1, -1}));
    Place("HumanB", 8);
    other->CheckSynergy();
    EXPECT_EQ(other->unitTypeCount[At(TRIBE::Archer)], 1);
    EXPECT_FLOAT_EQ(other->synergyValue[At(SynergyType::SynergyArcher)], 0);
    EXPECT_EQ(other->TierOf(TRIBE::Archer), -1);
}

}  // namespace
}  // namespace legiontest
