// CastleTreePanel: the tree rules, the slot rebuild and the info block shared by both tree panels.
#include "game/ui/CastleTreePanel.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/flow/CastleManager.h"
#include "game/ui/AudioManager.h"

namespace legion {

namespace {

// Draws the castle skill tree of one race as rows of node slots and fills an info block for the
// selected node. The derived panel supplies the level list and the race through Tree, Race and
// SetRace; the code here only reads levels. ChooseCastle has to come before BuildSlots, since the
// slots take their icons from the list it copies. A click runs OnSkillBtnClick, which moves the
// marker and calls the derived UpdateInfoPanel. BuildSlots replaces every slot in the rows it
// finds, so a selection has to be marked again with Reselect.
engine::Transform* ChildAt(engine::Transform* t, int i) {
    return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr;
}

template <class T>
T* ComponentOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

constexpr engine::Color kOpen{1, 1, 1, 1};
constexpr engine::Color kClosed{0.3f, 0.3f, 0.3f, 1};

std::string LevelText(int lv) {
    return std::to_string(lv) + " / " + std::to_string(CastleTreePanel::kMaxNodeLv);
}

}  // namespace

int CastleTreePanel::GetSkillLevel(int num) const {
    const std::vector<int>* tree = Tree();
    if (!tree || num < 0 || num >= static_cast<int>(tree->size())) return 0;
    return (*tree)[static_cast<size_t>(num)];
}

// A node already above 0 passes at once, even at level 5, so callers that offer a raise must test
// the maximum themselves. For node 7 (row 2, column 1) at level 0, nodes 6 and 8 must be at 0 and
// one of nodes 3, 4 and 5 at level 5.
bool CastleTreePanel::CanUpgrade(int num) const {
    if (num < 0 || num >= kRows * kColumns) return false;
    if (GetSkillLevel(num) > 0) return true;
    const int row = num / kColumns;
    for (int c = 0; c < kColumns; ++c) {
        if (row * kColumns + c != num && GetSkillLevel(row * kColumns + c) > 0) return false;
    }
    if (row == 0) return true;
    for (int c = 0; c < kColumns; ++c) {
        if (GetSkillLevel((row - 1) * kColumns + c) == kMaxNodeLv) return true;
    }
    return false;
}

// The race numbers index castleSkillsList and do not follow the order of the branches: Orc is 1
// and Elf is 2.
void CastleTreePanel::ChooseCastle(const std::string& key) {
    const std::vector<std::shared_ptr<engine::Sprite>>* list = nullptr;
    int race = -1;
    if (key == "CastleHuman") {
        race = 0;
        list = &treeIconHuman;
    } else if (key == "CastleElf") {
        race = 2;
        list = &treeIconElf;
    } else if (key == "CastleOrc") {
        race = 1;
        list = &treeIconOrc;
    } else if (key == "CastleUndead") {
        race = 3;
        list = &treeIconUndead;
    }
    if (!list) return;
    SetRace(race);
    icons = *list;
}

void CastleTreePanel::BuildSlots() {
    if (!skillTreeSlot || static_cast<int>(skillTreeSlotArray.size()) < kRows) {
        engine::Debug::LogWarning("{}: no node slot template or not {} rows", gameObject()->name, kRows);
        return;
    }
    engine::Ref<CastleTreePanel> self(this);
    for (int r = 0; r < kRows; ++r) {
        engine::GameObject* rowObj = skillTreeSlotArray[static_cast<size_t>(r)].get();
        if (!rowObj) continue;
        engine::Transform* row = rowObj->transform();
        // Runs from the last child down, so the indexes still to visit stay valid even if a child
        // leaves the row at once.
        for (int i = row->childCount() - 1; i >= 0; --i) engine::Destroy(row->GetChild(i)->gameObject());
        for (int c = 0; c < kColumns; ++c) {
            const int n = r * kColumns + c;
            engine::GameObject* slot = engine::Instantiate(*skillTreeSlot, row);
            slot->SetActive(true);
            slot->transform()->SetLocalScale({1, 1, 1});
            engine::Transform* t = slot->transform();
            const int lv = GetSkillLevel(n);
            // Bright for a node already raised or open to a first raise. With node 1 at level 2,
            // nodes 0 and 2 turn dark.
            const engine::Color tint = lv == kMaxNodeLv || CanUpgrade(n) ? kOpen : kClosed;
            if (auto* icon = ComponentOf<engine::Image>(ChildAt(t, 0))) {
                if (n < static_cast<int>(icons.size())) icon->sprite = icons[static_cast<size_t>(n)];
                icon->color = tint;
            }
            if (engine::Transform* marker = ChildAt(t, 1)) marker->gameObject()->SetActive(false);
            if (auto* text = ComponentOf<engine::Text>(ChildAt(t, 3))) text->SetText(LevelText(lv));
            if (auto* own = slot->GetComponent<engine::Image>()) own->color = tint;
            // Overwrites the entry of the slot destroyed above, so that later clicks and Reselect
            // reach the new object.
            treeSlotDic[n] = slot;
            if (auto* button = slot->GetComponent<engine::Button>()) {
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([self, n] {
                    if (self) self->OnSkillBtnClick(n);
                });
            }
        }
    }
}

// The old marker is hidden before the new one is shown, so clicking the same node twice leaves its
// marker on. A number without a slot still becomes prevIdx and reaches UpdateInfoPanel, while prev
// keeps its slot.
void CastleTreePanel::OnSkillBtnClick(int num) {
    if (prev) {
        if (engine::Transform* marker = ChildAt(prev->transform(), 1)) marker->gameObject()->SetActive(false);
    }
    auto it = treeSlotDic.find(num);
    if (it != treeSlotDic.end() && it->second) {
        if (engine::Transform* marker = ChildAt(it->second->transform(), 1))
            marker->gameObject()->SetActive(true);
        prev = it->second;
    }
    prevIdx = num;
    UpdateInfoPanel(num);
}

// Does not hide an older marker, because BuildSlots has just created the slots with theirs hidden.
// prevIdx and the info block stay as they are.
void CastleTreePanel::Reselect(int num) {
    auto it = treeSlotDic.find(num);
    if (it == treeSlotDic.end() || !it->second) return;
    prev = it->second;
    if (engine::Transform* marker = ChildAt(prev->transform(), 1)) marker->gameObject()->SetActive(true);
}

void CastleTreePanel::ShowNodeInfo(int num, bool raiseInteractable) {
    if (num < 0) {
        if (infoImg) {
            infoImg->sprite = nullptr;
            infoImg->color = {0, 0, 0, 0};
        }
        if (infoText) infoText->SetText("");
        if (infoLv) infoLv->SetText("");
        if (infoBtn) infoBtn->gameObject()->SetActive(false);
        return;
    }
    if (infoImg) {
        infoImg->sprite = num < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(num)] : nullptr;
        infoImg->color = kOpen;
    }
    const int race = Race();
    const CastleSkills* skills = race >= 0 && race < static_cast<int>(castleSkillsList.size())
                                     ? castleSkillsList[static_cast<size_t>(race)].get()
                                     : nullptr;
    if (infoText) infoText->SetText(skills ? skills->GetSkillDesc(num, true) : std::string());
    const int lv = GetSkillLevel(num);
    if (infoLv) infoLv->SetText(LevelText(lv));
    if (!infoBtn) return;
    engine::Ref<CastleTreePanel> self(this);
    // The button is shared by all nodes; without this, one press would also raise the nodes shown
    // earlier.
    infoBtn->onClick.RemoveAllListeners();
    infoBtn->onClick.AddListener([self, num] {
        if (self) self->OnUpgradeBtn(num);
    });
    infoBtn->SetInteractable(raiseInteractable);
    // The level test is needed beside CanUpgrade, which is true for a node at level 5.
    infoBtn->gameObject()->SetActive(lv < kMaxNodeLv && CanUpgrade(num));
}

void CastleTreePanel::PlayChange() const {
    if (changeSound) AudioManager::PlaySound(changeSound, {0, 0, 0}, 0);
}

}  // namespace legion
