// PanelMission: the mission panel: a strip of tabs, each showing its own list.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/PanelBase.h"

namespace legion {

// The arrays are parallel, one entry per tab (scene values).
class PanelMission : public PanelBase {
  public:
    static constexpr float kFocusSeconds = 0.2f;

    std::vector<engine::Ref<engine::GameObject>> scrollRect;  // the list under each tab
    std::vector<engine::Ref<engine::Text>> textTap;           // the captions
    std::vector<engine::Ref<engine::Image>> iconTap;
    std::vector<std::shared_ptr<engine::Sprite>> spriteDefault, spriteActive;
    engine::Color colorDefault, colorFocus;
    engine::Ref<engine::Transform> focus;  // the marker under the chosen tab
    std::vector<engine::Ref<engine::Transform>> menuTransform;

    // Chooses tab `num`: its icon, list and caption colour; the marker moves to its height in 0.2 s.
    void Click_Tap(int num);
};

}  // namespace legion
