// QuestProbe: a quest chain of one row that counts one kind of event and never completes, to see how
// often a feature reports that event.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/data/SaveManager.h"
#include "game/flow/QuestManager.h"

namespace questtest {

using legion::Quest;
using legion::QuestData;
using legion::QuestManager;
using legion::SaveManager;

// Becomes the quest instance (the last to wake wins) and takes up its row at once; needs the record.
inline QuestManager* CountingQuest(const std::string& eventKey) {
    auto sheet = std::make_shared<Quest>();
    sheet->dataArray.push_back(QuestData{"QuestProbe", eventKey, "", 1000000, 0, 0});
    auto* quests = engine::GameObject::Create("QuestProbe")->AddComponent<QuestManager>();
    quests->quest = sheet;
    SaveManager::instance->severData.questClearNumber = 0;
    SaveManager::instance->severData.questClearCount = 0;
    quests->UpdatePanel();
    return quests;
}

// Events counted since CountingQuest.
inline int Counted() {
    return SaveManager::instance->severData.questClearCount;
}

}  // namespace questtest
