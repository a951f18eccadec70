// PanelStage: stage pages, selection, and the two ways out (confirm, start).
#include "game/flow/PanelStage.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/ui/Selectable.h"
#include "game/data/SaveManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/CtrHome.h"

namespace legion {

using engine::GameObject;

namespace {

// Shows stages one page at a time and carries the chosen one into battle. InitForgePanel builds
// the page's slots, whose buttons lead to OnClickStage, and that writes the choice to
// severData.curStage in the save record. The paging, the rebuild of the army and the start all
// read the stage back from there, so the record links them. Stages count from 0 inside and from 1
// on screen and in the reward lookups. The constants here are child indexes of the slot template.
constexpr int kRewardGroup = 0;
constexpr int kNumberGroup = 1;
constexpr int kSelectMark = 3;
constexpr int kLockCover = 4;

// Passes null through, so nested lookups such as a badge's text need no check at each level when
// the template lacks a child.
GameObject* ChildOf(GameObject* go, int i) {
    if (!go || i >= go->transform()->childCount()) return nullptr;
    return go->transform()->GetChild(i)->gameObject();
}

void SetChildText(GameObject* go, const std::string& s) {
    GameObject* c = ChildOf(go, 0);
    if (auto* t = c ? c->GetComponent<engine::Text>() : nullptr) t->SetText(s);
}

int RecordStage() {
    return SaveManager::instance ? SaveManager::instance->severData.curStage : 0;
}

}  // namespace

bool PanelStage::IsLock(int stage) const {
    // The best stage itself is open: with maxStage 7, stages 0 to 7 can be chosen. Without a
    // record every stage is locked.
    return !SaveManager::instance || stage > SaveManager::instance->severData.maxStage;
}

void PanelStage::Open() {
    selectOffset = 0;
    // Remembered before any slot can be pressed, so ClosePanelConfirm can tell whether the choice
    // changed.
    prevStage = RecordStage();
    InitForgePanel();
    PanelBase::Open();
}

void PanelStage::InitForgePanel() {
    dicSlot.Clear();
    if (!itemPanel || !itemSlot) {
        engine::Debug::LogWarning("PanelStage: no slot container or slot template");
        return;
    }
    engine::Transform* panel = itemPanel->transform();
    // Counting down keeps the indexes still to visit valid while children are removed.
    for (int i = panel->childCount() - 1; i >= 0; --i) engine::Destroy(panel->GetChild(i)->gameObject());
    curStage = RecordStage();
    // Integer division finds the page: stage 25 with offset 0 gives 21 * (0 + 1) = 21, so the
    // slots hold stages 21 to 41 and show 22 to 42.
    int base = kSlotsPerPage * (selectOffset + RecordStage() / kSlotsPerPage);
    RewardManager* reward = RewardManager::instance;
    for (int i = 0; i < kSlotsPerPage; ++i) {
        int t = base + i;
        GameObject* slot = engine::Instantiate(*itemSlot, panel);
        slot->SetActive(true);
        SetChildText(ChildOf(slot, kNumberGroup), std::to_string(t + 1));
        auto* button = slot->GetComponent<engine::Button>();
        GameObject* lock = ChildOf(slot, kLockCover);
        if (IsLock(t)) {
            if (lock) lock->SetActive(true);
            if (button) {
                button->onClick.RemoveAllListeners();
                button->interactable = false;
            }
        } else {
            if (lock) lock->SetActive(false);
            // The stage is captured by value, so each button keeps its own number after the loop
            // moves on.
            if (button) button->onClick.AddListener([this, t] { OnClickStage(t); });
        }
        dicSlot[t] = slot;
        if (GameObject* mark = ChildOf(slot, kSelectMark)) mark->SetActive(false);
        // The rewards of stage number t + 1, as the single-mode result pays them.
        GameObject* badges = ChildOf(slot, kRewardGroup);
        // Without a RewardManager the amounts stay 0 and all three badges are hidden.
        int amounts[3] = {0, 0, 0};
        if (reward) {
            amounts[0] = reward->GetSingleStateRewardGold(t + 1);
            amounts[1] = reward->GetSingleStateRewardRuby(t + 1);
            amounts[2] = reward->GetSingleStateRewardGem(t + 1);
        }
        for (int b = 0; b < 3; ++b) {
            GameObject* badge = ChildOf(badges, b);
            if (!badge) continue;
            badge->SetActive(amounts[b] >= 1);
            if (amounts[b] >= 1) SetChildText(badge, "x" + std::to_string(amounts[b]));
        }
        slot->transform()->SetLocalScale({1, 1, 1});
    }
    // Marks the recorded stage if it is on this page; on another page OnClickStage finds no slot
    // and changes nothing.
    OnClickStage(RecordStage());
}

void PanelStage::OnClickStage(int stage) {
    if (!dicSlot.ContainsKey(stage)) return;
    for (auto& [t, slot] : dicSlot) {
        if (GameObject* mark = ChildOf(slot.get(), kSelectMark)) mark->SetActive(t == stage);
    }
    curStage = stage;
    if (SaveManager::instance) SaveManager::instance->severData.curStage = stage;
    if (stageText) stageText->SetText("Selected Stage : " + std::to_string(stage + 1));
}

void PanelStage::Click_Next() {
    selectOffset += 1;
    InitForgePanel();
}

void PanelStage::Click_Prev() {
    selectOffset -= 1;
    if (RecordStage() / kSlotsPerPage + selectOffset < 0) selectOffset = 0;
    InitForgePanel();
}

void PanelStage::RebuildArmy() {
    // One reading of the record feeds both managers, so the army and the stage text agree.
    int stage = RecordStage();
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroup(stage);
    if (StageManager* stages = StageManager::instance) {
        stages->curStage = stage;
        stages->UpdateStageText();
    }
}

void PanelStage::ClosePanelConfirm() {
    // Opened on stage 4 and confirmed on 7, the army is rebuilt; a choice moved to 7 and back to 4
    // costs nothing.
    if (RecordStage() != prevStage) RebuildArmy();
    prevStage = RecordStage();
    Close();
}

void PanelStage::Click_Stage() {
    if (CtrHome* home = CurrentHome()) {
        home->HidePanel();
    } else {
        engine::Debug::LogWarning("PanelStage.Click_Stage: no lobby controller to hide the panel");
    }
    SpawnManager* spawn = SpawnManager::instance;
    // Compares with the stage the army was built for, not with prevStage, so it also notices an
    // army left from before the panel opened.
    if (spawn && spawn->builtSingleStage != RecordStage()) RebuildArmy();
    prevStage = RecordStage();
    // Comes last, since the battle needs the army already in place.
    if (ZRGameManager::instance) ZRGameManager::instance->StartStage(ZRGameManager::GAME_STATE_SINGLE);
}

}  // namespace legion
