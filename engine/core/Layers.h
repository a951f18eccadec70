// Physics layers by number and name, and masks built from names.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The layers the game relies on; the numbers are fixed because masks in data use them.
namespace layers {
constexpr int kDefault = 0;
constexpr int kUI = 5;
constexpr int kGrid = 11;
constexpr int kPlayer = 12;
constexpr int kEnemy = 13;
constexpr int kPlayerCasle = 14;
constexpr int kEnemyCasle = 15;
constexpr int kUnitSet = 16;
constexpr int kBuilding = 17;
}  // namespace layers

class LayerMask {
  public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Bit(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
    static constexpr int kEverything = -1;
};

}  // namespace engine
