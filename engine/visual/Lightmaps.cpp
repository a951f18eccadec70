// LightmapSettings: the light table by index.
#include "engine/visual/Lightmaps.h"

#include <vector>

namespace engine {
namespace {

// Built on the first call, so it is ready even for code that runs during static initialisation.
std::vector<Color>& Table() {
    static std::vector<Color> table;
    return table;
}

}  // namespace

void LightmapSettings::SetTint(int lightmapIndex, Color tint) {
    if (lightmapIndex < 0 || lightmapIndex > 255) return;  // the index range of a lightmap
    auto i = static_cast<size_t>(lightmapIndex);
    // Grows only, filling gaps with white: setting index 3 in an empty table makes four entries,
    // with 0 to 2 white.
    if (Table().size() <= i) Table().resize(i + 1, Color::white());
    Table()[i] = tint;
}

Color LightmapSettings::Tint(int lightmapIndex) {
    // Covers -1 and indices past the end.
    if (lightmapIndex < 0 || static_cast<size_t>(lightmapIndex) >= Table().size()) return Color::white();
    return Table()[static_cast<size_t>(lightmapIndex)];
}

int LightmapSettings::Count() {
    return static_cast<int>(Table().size());
}

void LightmapSettings::Clear() {
    Table().clear();
}

}  // namespace engine
