// Layer name table.
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
// The index is the layer number, so each entry's position must match the constants in Layers.h:
// "Grid" sits at 11 like kGrid. Slots after "Building" are value-initialised to empty views.
constexpr std::array<std::string_view, 32> kNames = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "",
    "",
    "",
    "Grid",
    "player",
    "enemy",
    "playerCasle",
    "enemyCasle",
    "UnitSet",
    "Building",
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty views, so an empty name would otherwise match one of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return std::string(kNames[static_cast<size_t>(layer)]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, which Bit turns into 0, so it adds nothing to the mask.
    for (auto n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace engine
