// PanelCastle: the lobby's castle screen: every castle with level or lock, the selected castle's detail and
// its buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/PanelBase.h"

namespace legion {

class CastleManager;
class PanelCastleSkill;

// A castle slot (a copy of castleSlot, itself a button) has children by index: 1 the current-castle
// marker, 2 the picture, 3 a frame whose child 0 is the name, 4 a frame whose child 0 is the level,
// 5 the lock cover. A castle is unlocked while its level in the record is not 0.
class PanelCastle : public PanelBase {
  public:
    // Scene values.
    engine::Ref<CastleManager> castleManager;        // falls back to CastleManager::instance
    engine::Ref<PanelCastleSkill> panelCastleSkill;  // the skill button's tree; falls back to its instance
    engine::Ref<engine::GameObject> castlePanel, castleSlot;
    // skillBtn's child 2 is its level text; unlockBtn's child 3 its price text.
    engine::Ref<engine::Button> skillBtn, selectBtn, unlockBtn;
    engine::Ref<engine::Text> castleName, castleDesc, castleSkillName;
    engine::Ref<engine::Image> castleSkillImage, castleImage;
    std::shared_ptr<engine::Sprite> nullImg;
    engine::AudioClipPtr unlockSound, changeSound;

    void Open() override;
    void InitPanel();
    void OnClickBtn(const std::string& key);
    void UpdateInfo(const std::string& key);
    // Pays the unlock price in scrolls and sets the castle's level to 1 (it does not become current).
    void UnlockCastle(const std::string& key);
    // Makes an unlocked castle the player's castle.
    void ChangeCastle(const std::string& key);
    // The skill button: the castle's skill tree over this screen.
    void OpenCastleSkill(const std::string& key);

  private:
    CastleManager* Castles() const;
    PanelCastleSkill* TreePanel() const;
};

}  // namespace legion

// The tree panel links back to this screen; its type completes the picture for holders of handles.
#include "game/ui/PanelCastleSkill.h"
