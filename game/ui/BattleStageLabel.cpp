// BattleStageLabel: picks the fought mode's own stage label and copies its text.
#include "game/ui/BattleStageLabel.h"

#include "game/flow/ArenaModeManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

namespace {

// The lobby label of the mode being fought; null in PvP. The single stage and a boss or raid share
// the lobby's label (the boss writes its name and level there while it is chosen).
const engine::Text* ModeLabel() {
    const ZRGameManager* flow = ZRGameManager::instance.get();
    if (flow && flow->isPvPMode) return nullptr;
    if (flow && flow->isArenaMode) {
        const ArenaModeManager* arena = ArenaModeManager::instance.get();
        return arena ? arena->arenaStageText.get() : nullptr;
    }
    const StageManager* stages = StageManager::instance.get();
    return stages ? stages->stageText.get() : nullptr;
}

}  // namespace

void BattleStageLabel::Update() {
    const engine::Text* source = ModeLabel();
    if (frame) frame->SetActive(source != nullptr);
    if (source && label && label->text != source->text) label->SetText(source->text);
}

}  // namespace legion
