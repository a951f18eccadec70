// CastleTreePanel: what the lobby and arena castle skill tree panels share: the tree's rules, the 18 node
// slots with their tints and selection, and the node's info block.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/flow/CastleSkills.h"

namespace legion {

// Node n lies in row n / 3, column n % 3. One node per row can be raised: a node at level 0 is
// closed while another node of its row is above 0; row 0 is open from the start, a row below opens
// when a node of the row above is at level 5; a node rises to level 5.
//
// A node slot (a copy of skillTreeSlot, a button) has children by index: 0 the node icon, 1 the
// selection marker, 3 the level text.
class CastleTreePanel : public engine::Behaviour {
  public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 3;
    static constexpr int kMaxNodeLv = CastleSkills::kMaxNodeLv;

    // Scene values: the 18 icons of each race, the row containers (top to bottom), the slot template,
    // the four race castle skill objects (index = race number) and the info block.
    std::vector<std::shared_ptr<engine::Sprite>> treeIconHuman, treeIconOrc, treeIconElf, treeIconUndead;
    std::vector<engine::Ref<engine::GameObject>> skillTreeSlotArray;
    engine::Ref<engine::GameObject> skillTreeSlot;
    std::vector<engine::Ref<CastleSkills>> castleSkillsList;
    engine::Ref<engine::Text> castleName;
    engine::Ref<engine::Image> infoImg;
    engine::Ref<engine::Text> infoText, infoLv;
    engine::Ref<engine::Button> infoBtn;  // the raise button
    engine::AudioClipPtr changeSound;

    std::string curCastleKey;
    std::vector<std::shared_ptr<engine::Sprite>> icons;  // the current race's 18
    std::map<int, engine::Ref<engine::GameObject>> treeSlotDic;
    engine::Ref<engine::GameObject> prev;  // the selected node's slot
    int prevIdx = 0;                       // the selected node

    // The node's level in the panel's tree; 0 without a tree or for a node outside it.
    int GetSkillLevel(int num) const;
    bool CanUpgrade(int num) const;
    bool IsFullUpgrade(int num) const { return GetSkillLevel(num) == kMaxNodeLv; }
    // Selects a node: its marker shown (the previous one's hidden) and its info.
    void OnSkillBtnClick(int num);
    virtual void UpdateInfoPanel(int num) = 0;
    virtual void OnUpgradeBtn(int num) = 0;

  protected:
    // The panel's tree (the record's list) and race.
    virtual std::vector<int>* Tree() const = 0;
    virtual int Race() const = 0;
    virtual void SetRace(int race) = 0;
    // Race and icons by castle key; another key keeps both.
    void ChooseCastle(const std::string& key);
    // Rebuilds all 18 slots from the tree (InitPanel's slot step).
    void BuildSlots();
    // The info block's common part: nothing selected (-1) clears it; a node shows its icon, its
    // description with its current value and its level, and the raise button, bound to
    // OnUpgradeBtn(num), shown while the node can rise, interactable as given.
    void ShowNodeInfo(int num, bool raiseInteractable);
    // After a raise: the node's slot selected again in the rebuilt tree.
    void Reselect(int num);
    void PlayChange() const;
};

}  // namespace legion
