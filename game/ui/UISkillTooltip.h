// UISkillTooltip: the tooltip of a hero's skill icon: icon, the skill's name and its description.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UITooltipPanel.h"

namespace legion {

class UISkillTooltip : public UITooltipPanel {
  public:
    static constexpr float kFlipWidth = 800;  // flips left when x' + 800 passes the reference width
    static constexpr float kFlipTo = 850;

    // The last one that woke.
    static inline engine::Ref<UISkillTooltip> instance;

    void Awake() override;
    // Places and shows it at the pointer: the title takes the translation of the term `name`, the body
    // the text desc1 (with the language's font). desc2 is not used.
    void ShowTootip(const std::string& desc1, const std::string& desc2, const std::string& name,
                    std::shared_ptr<engine::Sprite> icon, engine::Vec2 pos);
    // Hides the current tooltip, when there is one.
    static void HideCurrent();
};

}  // namespace legion
