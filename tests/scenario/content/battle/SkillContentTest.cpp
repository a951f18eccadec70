// The shipped skill content: every skill file and every kind's editor values apply without a fault, every
// class is carried by a kind, the skill clips raise their hit events, and a file's faults are named.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/battle/ShotTemplates.h"
#include "content/battle/SkillTemplates.h"
#include "content/battle/UnitTemplates.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "fixtures/EngineFixture.h"
#include "game/skills/HeroSkill.h"
#include "game/skills/HeroSkillDarkElf.h"
#include "game/skills/HeroSkillDevil.h"
#include "game/skills/HumanSpear.h"
#include "game/skills/LaserBeam.h"
#include "game/skills/SkillRegistry.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

using engine::GameObject;

// Checks the skill content from its files up to live components. The engine-backed cases register
// the unit templates, then read skills off instantiated prefabs or configure them on bare bodies
// and collect the faults. Another case counts the hit events in each controller's skill clips. The
// file fault cases load small folders of their own into the shared skill table, so they end by
// registering the shipped folder again and clearing the prefabs.
class ShippedSkillTest : public enginetest::EngineTest {
  protected:
    // The base SetUp has to run before registration, and a failed assertion here keeps the test
    // body from running on an empty set of kinds.
    void SetUp() override {
        EngineTest::SetUp();
        keys = UnitTemplates::RegisterAll();
        ASSERT_FALSE(keys.empty());
    }
    // Gives null when there is no object or it has no skill. A dynamic_cast of null is null too,
    // so the one ASSERT after each call covers a missing skill and a skill of another class alike.
    HeroSkill* SkillOf(const std::string& key) {
        GameObject* t = engine::Instantiate(*engine::Prefabs::Get(key));
        return t ? t->GetComponent<HeroSkill>() : nullptr;
    }
    std::vector<std::string> keys;
};

TEST_F(ShippedSkillTest, EverySkillFileAndEveryKindsValuesApplyWithoutAFault) {
    std::vector<SkillTableFile> files;
    std::vector<SkillTableProblem> problems;
    ASSERT_TRUE(SkillTemplates::Load(files, SkillTemplates::DefaultDir(), &problems));
    EXPECT_GE(files.size(), 25u);
    // Problems are reported with ADD_FAILURE, which does not stop the test, so one run lists them
    // all.
    for (const auto& p : problems) ADD_FAILURE() << p.file << ": " << p.message;
    const UnitTable& table = UnitTemplates::Table();
    for (const auto& def : table.units) {
        // Uses a bare body in place of the registered prefab, so that Configure runs here and its
        // faults land in the local list.
        GameObject* body = GameObject::Create(def.key);
        HeroSkill* skill = SkillRegistry::AddSkill(*body, def.skill);
        ASSERT_NE(skill, nullptr) << def.key;
        std::vector<SkillTableProblem> faults;
        SkillTemplates::Configure(*body, *skill, def.skill, def.key, &faults);
        for (const auto& p : faults) ADD_FAILURE() << def.key << ": " << p.file << ": " << p.message;
    }
}

// Goes from the registry to the units, so a class that is registered but named by no unit row
// fails. The rfind call with position 0 can match only at the start of a name, which makes it a
// prefix test.
TEST_F(ShippedSkillTest, EveryRegisteredClassIsCarriedByAKind) {
    std::set<std::string> carried;
    for (const auto& def : UnitTemplates::Table().units) carried.insert(def.skill);
    for (const std::string& name : SkillRegistry::Names()) {
        // The base is the class of kinds without one; this program's own test classes carry no kind.
        if (name == "HeroSkill" || name.rfind("TableTest", 0) == 0) continue;
        EXPECT_TRUE(carried.count(name)) << name << " is carried by no unit kind";
    }
}

TEST_F(ShippedSkillTest, TemplatesCarryTheirEditorValues) {
    auto* sorceress = dynamic_cast<HeroSkillDarkElf*>(SkillOf("UnitDarkElfSorceress"));
    ASSERT_NE(sorceress, nullptr);
    ASSERT_NE(sorceress->laserObject, nullptr);
    // The laser object is a template, so a copy is built to see that it really yields a beam
    // component.
    GameObject* beam = engine::Instantiate(*sorceress->laserObject);
    EXPECT_NE(beam->GetComponent<LaserBeam>(), nullptr);
    ASSERT_NE(sorceress->skillTrans.get(), nullptr);
    // The cast point has to hang under this unit's own transform; one that belonged to another
    // object would not move with the unit.
    EXPECT_EQ(sorceress->skillTrans->parent(), sorceress->transform());
    auto* spear = dynamic_cast<HumanSpear*>(SkillOf("UnitHumanSpearman"));
    ASSERT_NE(spear, nullptr);
    EXPECT_EQ(spear->stackMax, 5);
    // Stance auras wait inactive at scale 0 under the body, and squads get their own copies.
    auto* devil = dynamic_cast<HeroSkillDevil*>(SkillOf("UnitDarkElfDemonBlade"));
    ASSERT_NE(devil, nullptr);
    ASSERT_EQ(devil->remainEffect.size(), 1u);
    GameObject* aura = devil->remainEffect[0].get();
    EXPECT_FALSE(aura->activeSelf());
    EXPECT_FLOAT_EQ(aura->transform()->localScale().x, 0);
    // Copies the built unit, not the prefab, to see how a reference to a child object survives
    // cloning.
    GameObject* copy = engine::Instantiate(*devil->gameObject());
    auto* copied = copy->GetComponent<HeroSkillDevil>();
    ASSERT_EQ(copied->remainEffect.size(), 1u);
    // The copy's list must point to its own child. If it still held the original aura, switching
    // it for one unit would switch it for the other.
    EXPECT_NE(copied->remainEffect[0].get(), aura);
    EXPECT_EQ(copied->remainEffect[0]->transform()->parent(), copy->transform());
}

// Tests each pairing of controller and trigger, 7 times 23 or 161 in all, so a clip missing from
// one body type is caught even if no current unit would play it there.
TEST(SkillClipContent, EveryControllerHasEachSkillClipWithItsHitEvents) {
    // The number is exact, not a minimum: OgerMageSkill must raise six SkillHit events, and both
    // five and seven fail.
    struct Clip {
        const char* trigger;
        size_t hits;
    } clips[] = {
        {"BladeSkill", 1},          {"DragonKnightSkill", 5},  {"ElfAssasinSkill", 4},
        {"DarkElfAssasinSkill", 2}, {"VampireKnightSkill", 1}, {"GolemSkill", 1},
        {"OrcWarriorSkill", 1},     {"HumanSpearSkill", 1},    {"DarkElfMageSkill", 1},
        {"RedDragonSkill", 1},      {"UndeadDragonSkill", 1},  {"HumanMageSkill", 1},
        {"IceGolemSkill", 1},       {"WarlockSkill", 1},       {"OgerMageSkill", 6},
        {"DarkElfSheidSkill", 1},   {"FrostHeroSkill", 1},     {"ElfArcherSkill", 1},
        {"ElfHeroSkill", 1},        {"UndeadKnightSkill", 1},  {"BossSkill", 1},
        {"WolfSkill2", 1},          {"Raid2Skill", 1},
    };
    for (const char* name : {"melee", "rider", "giant", "archer", "caster", "flyer", "siege"}) {
        auto ctrl = engine::AnimatorController::FromAssets(name);
        ASSERT_NE(ctrl, nullptr) << name;
        for (const auto& c : clips) {
            // A trigger leads to a state and the state only names its clip, so the clip itself is
            // then searched by that name.
            const engine::AnimatorState* st = ctrl->StateForTrigger(c.trigger);
            ASSERT_NE(st, nullptr) << name << " " << c.trigger;
            const engine::AnimationClip* clip = nullptr;
            for (const auto& k : ctrl->animationClips) {
                if (k.name == st->clip) clip = &k;
            }
            ASSERT_NE(clip, nullptr) << name << " " << c.trigger;
            size_t hits = 0;
            // Other events in the clip are ignored; only SkillHit adds to the count.
            for (const auto& e : clip->events) hits += e.functionName == "SkillHit" ? 1 : 0;
            EXPECT_EQ(hits, c.hits) << name << " " << c.trigger;
        }
    }
}

class SkillFileFaultTest : public engine::testing::TempDirTest {};

TEST_F(SkillFileFaultTest, AFilesFaultsAreNamedAndTheRestStands) {
    // Carries two load faults: the visual of unknown kind Glow, and the entry at index 3, which is
    // a bare string instead of a pair. The misspelt field and the wrongly typed skillTrans are
    // well formed, so they load and are faulted only when applied.
    std::ofstream(Path("a.json")) << R"({"class": "HumanSpear",
        "visuals": [{"name": "TestGlow", "kind": "Glow"}],
        "values": [["stackMax", 4], ["stackMaks", 4], ["skillTrans", "up"], "loose"]})";
    std::ofstream(Path("b.json")) << R"({"class": "HumanSpearr", "values": []})";
    std::ofstream(Path("c.json")) << "not json";
    std::vector<SkillTableFile> files;
    std::vector<SkillTableProblem> problems;
    // Load still succeeds although two of the three files are rejected.
    ASSERT_TRUE(SkillTemplates::Load(files, dir_, &problems));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].visuals.empty());
    // Four entries less the loose string leave three; whether a name fits a field of the class is
    // not decided at this stage.
    EXPECT_EQ(files[0].values.size(), 3u);
    std::vector<std::string> messages;
    for (const auto& p : problems) messages.push_back(p.file + ": " + p.message);
    // Two problems come from a.json and one each from b.json and c.json. The checks by index below
    // rely on the files being read in name order.
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find("unknown kind 'Glow'"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("value 3"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("'HumanSpearr'"), std::string::npos) << messages[2];
    EXPECT_NE(messages[3].find("c.json"), std::string::npos) << messages[3];

    // Applying them: the known field takes its value, the unknown one and the wrong kind are named.
    engine::Engine eng;
    GameObject* body = GameObject::Create("Body");
    auto* spear = body->AddComponent<HumanSpear>();
    std::vector<SkillTableProblem> faults;
    // Configure reads the registered files.
    SkillTemplates::RegisterAll(dir_);
    SkillTemplates::Configure(*body, *spear, "HumanSpear", "UnitAny", &faults);
    EXPECT_EQ(spear->stackMax, 4);
    EXPECT_EQ(spear->skillTrans.get(), nullptr);
    ASSERT_EQ(faults.size(), 2u);
    // The wrong kind is reported ahead of the unknown name, although the file lists stackMaks
    // before skillTrans.
    EXPECT_NE(faults[0].message.find("skillTrans"), std::string::npos) << faults[0].message;
    EXPECT_NE(faults[1].message.find("'stackMaks'"), std::string::npos) << faults[1].message;
    // Passing a list for the faults does not silence the log; they are written there as well.
    EXPECT_TRUE(Logged("stackMaks"));
    // The other tests of this program read the shipped files again.
    SkillTemplates::RegisterAll(SkillTemplates::DefaultDir());
    // Prefabs outlive a test, so those made during this one are dropped to keep later tests from
    // picking them up.
    engine::Prefabs::Clear();
}

// Follows a folder through the read ahead: Preload reads it without logging, and RegisterAll takes
// the result and writes the held lines. The log count then shows whether a folder was read again.
TEST_F(SkillFileFaultTest, AFolderReadAheadIsTakenByRegisterAllWithItsLinesWrittenThere) {
    std::ofstream(Path("a.json")) << R"({"class": "HumanSpear", "values": [["stackMax", 4], "loose"]})";
    std::ofstream(Path("c.json")) << "not json";
    SkillTemplates::Preload(dir_);
    EXPECT_TRUE(logs_.empty());  // held by the worker
    SkillTemplates::RegisterAll(dir_);
    ASSERT_EQ(SkillTemplates::Files().size(), 1u);
    // Only the stackMax pair remains; the loose string at index 1 was dropped and is the subject
    // of the first log line.
    EXPECT_EQ(SkillTemplates::Files()[0].values.size(), 1u);
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_NE(logs_[0].find("value 1"), std::string::npos) << logs_[0];
    EXPECT_NE(logs_[1].find("c.json"), std::string::npos) << logs_[1];
    // Loaded: a read ahead of the folder does nothing, and one of another folder is dropped unused.
    SkillTemplates::Preload(dir_);
    SkillTemplates::RegisterAll(dir_);
    SkillTemplates::Preload(SkillTemplates::DefaultDir());
    SkillTemplates::RegisterAll(dir_);
    // Another reading of the test folder would log its two faults again, so an unchanged count
    // proves that the loaded files were kept.
    EXPECT_EQ(logs_.size(), 2u);
    EXPECT_EQ(SkillTemplates::Files().size(), 1u);
    SkillTemplates::RegisterAll(SkillTemplates::DefaultDir());
    // The test folder yields a single file, so more than one shows that the shipped folder has
    // replaced it.
    EXPECT_GT(SkillTemplates::Files().size(), 1u);
    engine::Prefabs::Clear();
}

}  // namespace
