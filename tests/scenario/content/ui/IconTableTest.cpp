// Icon table: every currency, marker, tribe, unit type, item row, skill and building has an art image that
// exists; the icons drawn are those images; bad entries of a table are skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "content/town/TownTable.h"
#include "content/ui/HeroArt.h"
#include "content/ui/IconTable.h"
#include "content/ui/ItemArt.h"
#include "content/ui/LobbyStyle.h"
#include "engine/visual/Art.h"
#include "engine/visual/Texture.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// after the checks that need no art files.
#define SKIP_WITHOUT_ART()         \
    if (!engine::Art::Available()) \
    GTEST_SKIP() << "no art package at " << engine::Art::Root() << " (install wesnoth-1.16-data)"

// The icon names the game asks for, by what they stand for.
std::vector<std::string> NamedIcons() {
    namespace icons = lobbystyle::icons;
    std::vector<std::string> out{icons::kGold.name,    icons::kRuby.name,   icons::kGem.name,
                                 icons::kStone.name,   icons::kScroll.name, icons::kLock.name,
                                 icons::kSettings.name};
    for (const auto& b : icons::kArenaBadge) out.emplace_back(b.name);
    for (const char* t : {"KEEPER", "GIANT", "AIR", "RIDER", "ASSASIN", "MAGIC", "DEALER", "TANK"})
        out.push_back(std::string("IconUnitType") + t);
    // Counts enum values from 0 up to and including Warrior, so a tribe numbered after Warrior is
    // not covered until this bound moves.
    for (int t = 0; t <= ToInt(TRIBE::Warrior); ++t)
        out.push_back("IconTribe" + heroart::TribeStem(TRIBE(t)));
    for (const auto& row : SheetLibrary::Instance().Sheets().item->dataArray)
        out.push_back("IconItem" + row.name);
    UnitTable units;
    // EXPECT, not ASSERT, because ASSERT needs a function returning void; a failed load is
    // reported and the list goes on with the units it has.
    EXPECT_TRUE(UnitTemplates::Load(units, UnitTemplates::DefaultPath()));
    for (const auto& u : units.units) {
        // Units without a skill ask for no icon. Two units sharing a skill add its name twice,
        // which only repeats the lookup.
        if (!u.skill.empty()) out.push_back("IconSkill" + u.skill);
    }
    TownTable town;
    EXPECT_TRUE(TownTable::Load(town));
    for (const TownKindDef& k : town.kinds) out.push_back("IconBuilding" + k.key);
    return out;
}

TEST(IconTableContent, EveryIconTheGameNamesHasAnImageTheArtHolds) {
    const IconArtTable& table = IconTable::Table();
    ASSERT_FALSE(table.icons.empty());
    std::vector<std::string> names = NamedIcons();
    for (const std::string& n : names) EXPECT_FALSE(table.ImageOf(n).empty()) << n << " has no image";
    SKIP_WITHOUT_ART();
    // Walks the whole table, so an entry that none of the names above asks for must also point at
    // an existing image.
    for (const auto& e : table.icons) EXPECT_TRUE(engine::Art::Has(e.image)) << e.name << ": " << e.image;
}

TEST(IconTableContent, IconsAreTheArtPictures) {
    SKIP_WITHOUT_ART();
    // Each icon is the art image cut round its picture (up to 128 pixels), not a generated shape.
    auto expectArt = [](const std::shared_ptr<engine::Sprite>& icon, const std::string& name) {
        // A failure here leaves only the lambda: the lines below never touch a null sprite, and
        // the test goes on to the next icon.
        ASSERT_TRUE(icon && !icon->missing()) << name;
        engine::Vec2 size = engine::Art::Size(IconTable::Table().ImageOf(name));
        EXPECT_EQ(icon->width(), icon->height()) << name;
        // The cut is never larger than the shorter side of its source: a 72x100 image allows 72, a
        // 400x300 one allows 128.
        EXPECT_LE(icon->width(), std::min(128.0f, std::min(size.x, size.y))) << name;
        EXPECT_GT(icon->width(), 4.0f) << name;
        EXPECT_TRUE(icon->glyph.empty()) << name;
        // The middle of the picture is drawn (the cut keeps the picture, not its empty margin).
        const engine::Texture& t = *icon->texture;
        int cover = 0;
        // Pixels take four bytes each, so starting at 3 and stepping by 4 reads only the alpha
        // byte; values under 24 count as empty.
        for (size_t i = 3; i < t.pixels().size(); i += 4) cover += t.pixels()[i] >= 24 ? 1 : 0;
        // Whole-number form of "more than a fifth": a 128x128 icon has 16384 pixels, so 3277
        // covered ones pass (16385) and 3276 do not (16380).
        EXPECT_GT(cover * 5, t.width() * t.height()) << name << ": a fifth of the icon at least is picture";
    };
    expectArt(lobbystyle::Icon(lobbystyle::icons::kGold), "IconGold");
    expectArt(lobbystyle::Icon(lobbystyle::icons::kLock), "IconLock");
    expectArt(heroart::TribeIcon(TRIBE::Orc), "IconTribeOrc");
    const auto& rows = SheetLibrary::Instance().Sheets().item->dataArray;
    std::vector<std::shared_ptr<engine::Sprite>> items =
        itemart::ItemIcons(*SheetLibrary::Instance().Sheets().item);
    ASSERT_EQ(items.size(), rows.size());
    // Icons pair with rows by position, so checking the last one also shows a shift anywhere
    // before it.
    expectArt(items.back(), "IconItem" + rows.back().name);
}

class IconTableLoad : public engine::testing::TempDirTest {};

TEST_F(IconTableLoad, BadEntriesAreSkippedAndTheRestKept) {
    const std::string path = dir_ + "/icons.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load reads it.
    std::ofstream(path) << R"({"source": "test", "icons": [
        {"name": "IconA", "image": "items/a"},
        {"name": "", "image": "items/b"},
        {"name": "IconC", "image": ""},
        {"name": "IconA", "image": "items/a2"}
    ]})";
    IconArtTable table;
    ASSERT_TRUE(IconTable::Load(table, path));
    // Of the four entries only the first stays: the second has no name, the third no image, and
    // the fourth repeats IconA, where the earlier entry wins.
    ASSERT_EQ(table.icons.size(), 1u);
    EXPECT_EQ(table.ImageOf("IconA"), "items/a");
    // A skipped entry reads like an unknown name: an empty image, not an error.
    EXPECT_EQ(table.ImageOf("IconC"), "");
    EXPECT_TRUE(Logged("repeated name"));
    EXPECT_FALSE(IconTable::Load(table, dir_ + "/absent.json"));
}

}  // namespace
