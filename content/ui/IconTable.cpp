// IconTable: reading the icon table.
#include "content/ui/IconTable.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

#include "content/data/TableFile.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/json/Json.h"

namespace legion {

// Returns a reference into the table, or to a shared empty string when the name is unknown, so a
// found result must not outlive the table.
const std::string& IconArtTable::ImageOf(std::string_view name) const {
    static const std::string none;
    // Equal sizes are taken to mean that the index is complete. Renaming or reordering entries
    // after Load keeps the sizes equal but makes the search wrong, so the index must then be
    // rebuilt.
    if (byName.size() == icons.size()) {
        auto it = std::lower_bound(byName.begin(), byName.end(), name,
                                   [this](size_t i, std::string_view n) { return icons[i].name < n; });
        // lower_bound stops at the first name not less than the one asked for: with "A" and "C"
        // stored, "B" lands on "C". Hence the second comparison.
        return it != byName.end() && icons[*it].name == name ? icons[*it].image : none;
    }
    for (const auto& e : icons) {
        if (e.name == name) return e.image;
    }
    return none;
}

std::string IconTable::DefaultPath() {
    return engine::Assets::Path("icons.json");
}

bool IconTable::Load(IconArtTable& out, const std::string& path) {
    IconArtTable raw;
    // Reading into raw first leaves out untouched when the file cannot be read.
    if (!ReadTableFile(path, "Icon table", "an icon table", raw, false)) return false;  // kept by Table()
    out = IconArtTable{};
    out.source = raw.source;
    std::set<std::string> seen;
    for (size_t i = 0; i < raw.icons.size(); ++i) {
        IconArtEntry& e = raw.icons[i];
        // The order of tests matters: a name is marked as seen only once its entry has an image,
        // so an entry without one does not block a later, complete entry of the same name. Among
        // complete repeats the first wins.
        const char* problem = e.name.empty()                ? "no name"
                              : e.image.empty()             ? "no image"
                              : !seen.insert(e.name).second ? "a repeated name"
                                                            : nullptr;
        if (problem) {
            engine::Debug::LogWarning("Icon table {} entry {} '{}': {}; skipped", path, i, e.name, problem);
            continue;
        }
        out.icons.push_back(std::move(e));  // raw is this load's own copy
    }
    // Built after the skipping, since the indices refer to the kept entries. Names C, A, B give
    // the index 1, 2, 0.
    out.byName.resize(out.icons.size());
    std::iota(out.byName.begin(), out.byName.end(), size_t{0});
    std::sort(out.byName.begin(), out.byName.end(),
              [&](size_t a, size_t b) { return out.icons[a].name < out.icons[b].name; });
    return true;
}

const IconArtTable& IconTable::Table() {
    // Every icon of a scene build asks: the assets dir is compared, not the path joined anew.
    static std::string dir;
    static const IconArtTable* table = nullptr;
    // Looks the table up on the first call and again when the assets dir has changed. The two
    // statics have no lock, so calls must stay on one thread.
    if (!table || dir != engine::Assets::Dir()) {
        table = &KeptTable<IconArtTable>(DefaultPath(), &IconTable::Load);
        dir = engine::Assets::Dir();
    }
    return *table;
}

void IconTable::Preload() {
    // Uses the same path and loader as Table, so that both mean the same kept table.
    PreloadKeptTable<IconArtTable>(DefaultPath(), &IconTable::Load);
}

}  // namespace legion
