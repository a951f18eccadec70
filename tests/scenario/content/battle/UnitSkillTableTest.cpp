// The unit table's skill column: a named class reaches the template through the registry, an empty name is
// the base skill, a name no class has is a content error and the kind keeps the base skill.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/battle/UnitTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/skills/HeroSkill.h"
#include "game/skills/SkillRegistry.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

// A skill class of this test program, registered as a skill file registers its class.
class TableTestStanceSkill : public HeroSkill {};
LEGION_REGISTER_SKILL(TableTestStanceSkill);

namespace {

// One layout and one melee kind per skill name.
std::string TableWithSkills(const std::vector<std::pair<std::string, std::string>>& kinds) {
    std::string units;
    for (const auto& [key, skill] : kinds) {
        if (!units.empty()) units += ",";
        units += R"({"key": ")" + key + R"(", "group": "Alone", "stateList": [0, 0, 0, 0, 0, 0, 0, 0],
                     "skill": ")" +
                 skill + R"("})";
    }
    return R"({"layouts": [{"group": "Alone", "places": [[0.0, 0.0]]}], "tribeColors": [], "units": [)" +
           units + "]}";
}

class UnitSkillTableTest : public engine::testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        eng = std::make_unique<engine::Engine>();
        path = Path("units.json");
        std::ofstream(path) << TableWithSkills({{"UnitPlain", ""},
                                                {"UnitStance", "TableTestStanceSkill"},
                                                {"UnitMisspelt", "TableTestStanceSkil"}});
    }
    void TearDown() override {
        eng.reset();
        engine::SceneManager::ClearRegistry();
        engine::Prefabs::Clear();
        TempDirTest::TearDown();
    }
    HeroSkill* SkillOf(const std::string& key) {
        const engine::Prefab* prefab = engine::Prefabs::Get(key);
        engine::GameObject* t = prefab ? engine::Instantiate(*prefab) : nullptr;
        if (!t) return nullptr;
        // Exactly one skill component per body.
        EXPECT_EQ(t->GetComponents<HeroSkill>().size(), 1u) << key;
        return t->GetComponent<HeroSkill>();
    }
    std::unique_ptr<engine::Engine> eng;
    std::string path;
};

TEST_F(UnitSkillTableTest, ASkillNameThatNoClassHasIsReportedWithFileKindAndName) {
    UnitTable table;
    std::vector<UnitTableProblem> problems;
    ASSERT_TRUE(UnitTemplates::Load(table, path, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, path);
    EXPECT_EQ(problems[0].kind, "UnitMisspelt");
    EXPECT_NE(problems[0].message.find("'TableTestStanceSkil'"), std::string::npos) << problems[0].message;
    EXPECT_TRUE(Logged("UnitMisspelt")) << "the problem is logged";
    // The kind stays in the table and fights with the base skill.
    ASSERT_NE(table.Unit("UnitMisspelt"), nullptr);
    EXPECT_EQ(table.Unit("UnitMisspelt")->skill, "");
}

TEST_F(UnitSkillTableTest, TemplatesCarryTheClassTheirEntryNames) {
    ASSERT_EQ(UnitTemplates::RegisterAll(path).size(), 3u);
    HeroSkill* plain = SkillOf("UnitPlain");
    HeroSkill* stance = SkillOf("UnitStance");
    HeroSkill* misspelt = SkillOf("UnitMisspelt");
    ASSERT_TRUE(plain && stance && misspelt);
    EXPECT_EQ(typeid(*plain), typeid(HeroSkill));
    EXPECT_NE(dynamic_cast<TableTestStanceSkill*>(stance), nullptr);
    EXPECT_EQ(typeid(*misspelt), typeid(HeroSkill));
}

}  // namespace
