// PopupMsg: a message popup (advertisement reward, store review prompt, arena entry and exit notes).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class PopupMsg : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> infoName, infoDesc;
    engine::Ref<engine::Image> infoImg;
    std::shared_ptr<engine::Sprite> noneImg;  // shown when the caller gives no picture
    engine::Ref<engine::Image> goldImg;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<ButtonBase> btn;
    // The app's page in the platform store (a setting); Review opens it.
    std::string storeLink;

    // Shows title and message; with golds > 0 the message's "{0}" takes golds, the reward icon shows
    // and the reward text is "x" + golds; otherwise no icon and an empty reward text. `gold` is unused.
    void OpenPanel(const std::string& name, const std::string& msg, std::shared_ptr<engine::Sprite> img,
                   const std::string& gold, int golds);
    // Shows the popup as laid out.
    void Open();
    // The arena entry: the button works only with an arena ticket; the text is "x" + tickets.
    void OpenArenaMode();
    // The arena exit note: the text is the arena run's current stage.
    void OpenArenaModeExit();
    // The review prompt's button: marks the review, grants 30 gems, opens the store page, closes.
    void Review();
    void ClosePanel();
};

}  // namespace legion
