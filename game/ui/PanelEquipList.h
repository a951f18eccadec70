// PanelEquipList: a grid of item detail cards for items bought together.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace legion {

class PanelEquipList : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> panel;      // the cards' parent, which pops in
    engine::Ref<engine::GameObject> itemSlot;  // card template carrying a PanelItemPopup

    // One card per number in list order, replacing the previous cards; their sell buttons stay unbound.
    void Open(const std::vector<int>& idxList);
    void InfoPanelUpdate(const std::vector<int>& itemIdx);
    // Destroys the cards and hides the list.
    void ClosePanel();
};

}  // namespace legion
