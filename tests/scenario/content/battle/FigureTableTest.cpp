// Figure table: every unit kind has a figure whose frames the art holds, a swing's blow frame shows
// from its hit event on, and bad entries of a table are skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "content/battle/FigureTable.h"
#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/visual/Art.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

#define SKIP_WITHOUT_ART()         \
    if (!engine::Art::Available()) \
    GTEST_SKIP() << "no art package at " << engine::Art::Root() << " (install wesnoth-1.16-data)"

// Every image a figure names.
std::vector<std::string> ImagesOf(const FigureDef& f) {
    std::vector<std::string> out{f.sprite};
    for (const auto* seq : {&f.idle, &f.walk, &f.stun, &f.die, &f.skill.frames})
        out.insert(out.end(), seq->begin(), seq->end());
    for (const auto& a : f.attacks) out.insert(out.end(), a.frames.begin(), a.frames.end());
    if (!f.portrait.empty()) out.push_back(f.portrait);
    if (!f.shadow.empty()) out.push_back(f.shadow);
    return out;
}

TEST(FigureTableContent, EveryUnitKindHasAFigureWhoseImagesTheArtHolds) {
    const FigureTable& table = Figures::Table();
    const auto& rows = SheetLibrary::Instance().Sheets().unit->dataArray;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(table.units.size(), rows.size());
    for (const auto& row : rows) EXPECT_NE(table.Find(row.key), nullptr) << row.key << " has no figure";
    SKIP_WITHOUT_ART();
    for (const FigureDef& f : table.units) {
        EXPECT_FALSE(f.attacks.empty()) << f.key;
        for (const std::string& image : ImagesOf(f))
            EXPECT_TRUE(engine::Art::Has(image)) << f.key << ": " << image;
    }
}

TEST(FigureTableContent, ASwingShowsItsBlowFrameFromTheHitEventOn) {
    SKIP_WITHOUT_ART();
    UnitTable units;
    ASSERT_TRUE(UnitTemplates::Load(units, UnitTemplates::DefaultPath()));
    int checked = 0;
    for (const FigureDef& f : Figures::Table().units) {
        const UnitTemplateDef* def = units.Unit(f.key);
        ASSERT_NE(def, nullptr) << f.key;
        auto controller = engine::AnimatorController::FromAssets(def->anim);
        ASSERT_NE(controller, nullptr) << f.key;
        std::vector<std::string> clips;
        for (const auto& trigger : def->attackTriggers) {
            const auto* state = controller->StateForTrigger(trigger);
            clips.push_back(state ? state->clip : trigger);
        }
        auto book = Figures::MakeFlipbook(f, controller.get(), clips);
        for (size_t i = 0; i < clips.size(); ++i) {
            const FigureClipDef& seq = f.attacks[i % f.attacks.size()];
            if (seq.frames.empty() || seq.blow <= 0) continue;
            const std::string& blow = seq.frames[static_cast<size_t>(seq.blow)];
            for (const auto& clip : controller->animationClips) {
                if (clip.name != clips[i]) continue;
                for (const auto& e : clip.events) {
                    if (e.functionName != "Hit" && e.functionName != "Shoot") continue;
                    const engine::FlipbookFrame* at = book->FrameAt(clip.name, e.time);
                    const engine::FlipbookFrame* before = book->FrameAt(clip.name, e.time - 0.02f);
                    ASSERT_TRUE(at && before) << f.key << " " << clip.name;
                    EXPECT_EQ(at->look[0].name(), blow) << f.key << " " << clip.name << " at " << e.time;
                    EXPECT_NE(before->look[0].name(), blow) << f.key << " " << clip.name;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 50) << "swings with a hit event";
}

class FigureTableLoad : public engine::testing::TempDirTest {};

TEST_F(FigureTableLoad, BadEntriesAreSkippedAndTheRestKept) {
    const std::string path = dir_ + "/figures.json";
    std::ofstream(path) << R"({"source": "test", "units": [
        {"key": "A", "sprite": "units/a", "unitsPerPixel": 0.04},
        {"key": "", "sprite": "units/b"},
        {"key": "C", "sprite": ""},
        {"key": "D", "sprite": "units/d", "unitsPerPixel": 0},
        {"key": "E", "sprite": "units/e", "tint": [1, 1]},
        {"key": "A", "sprite": "units/a2"}
    ]})";
    FigureTable table;
    ASSERT_TRUE(Figures::Load(table, path));
    ASSERT_EQ(table.units.size(), 1u);
    EXPECT_EQ(table.units[0].sprite, "units/a");
    EXPECT_FALSE(Figures::Load(table, dir_ + "/absent.json"));
}

}  // namespace
