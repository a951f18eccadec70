// Test fixture: three towns of ten slots built in code over a new player's record, with a small
// Building sheet, the roster and the item manager (for the claims), on a stepped clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/data/ItemFixture.h"
#include "game/flow/GameClock.h"
#include "game/flow/PopupBuilding.h"
#include "game/flow/RewardManager.h"
#include "game/flow/Town.h"
#include "game/flow/TownManager.h"

using namespace legion;

namespace towntest {

using engine::GameObject;

struct KindDef {
    BuildingData row;
    TownBuilding::RewardType reward = TownBuilding::RewardType::Gold;
};

inline BuildingData Row(const std::string& name, int town, int idx, int maxcount, float value, int minutes,
                        float lvfactor, float peoplefactor, int maxreward) {
    return BuildingData{name,  town,    idx,      maxcount,     name, "",
                        value, minutes, lvfactor, peoplefactor, 3,    maxreward};
}

class TownTest : public itemtest::ItemTest {
  protected:
    using RewardType = TownBuilding::RewardType;

    void SetUp() override {
        ItemTest::SetUp();
        NewRecord();
        rewards = GameObject::Create("RewardManager")->AddComponent<RewardManager>();
        manager = GameObject::Create("TownManager")->AddComponent<TownManager>();
        Building sheet;
        for (const KindDef& k : Kinds()) sheet.dataArray.push_back(k.row);
        manager->buildingData = std::make_shared<Building>(sheet);
        manager->maxTownIdx = 2;
        towns.clear();
        for (int t = 0; t < 3; ++t) towns.push_back(MakeTown(t));
        for (Town* t : towns) manager->townList.emplace_back(t->gameObject());
        manager->Init();
        Step();  // each town builds its hall when it first becomes active
        manager->SetTown(0);
    }

    // The halls' long period keeps them out of the payments the tests count; the rest live in town 0
    // unless said otherwise.
    virtual std::vector<KindDef> Kinds() {
        return {{Row("Hall0", 0, 0, 1, 60, 1000, 30, 10, 600)},
                {Row("Hall1", 1, 0, 1, 60, 1000, 30, 10, 600)},
                {Row("Hall2", 2, 0, 1, 60, 1000, 30, 10, 600)},
                {Row("Mine", 0, 1, 2, 100, 10, 20, 5, 100)},
                {Row("Barracks", 0, 2, 1, 150, 10, 0, 0, 1000), RewardType::Hero},
                {Row("Forge", 0, 3, 1, 0, 10, 0, 0, 100), RewardType::Weapon},
                {Row("Gamble", 0, 4, 1, 10, 10, 0, 0, 100), RewardType::Random},
                {Row("Mill", 1, 5, 1, 5, 10, 0, 0, 100), RewardType::Steels}};
    }

    // The lists a first start loads: town 0's hall at grade 1, every other slot empty.
    void NewRecord() {
        save->buildingIdx.assign(5, std::vector<int>(10, -1));
        save->buildingLv.assign(5, std::vector<BuildingInfo>(10));
        save->buildingTime.assign(5, std::vector<float>(10, 0.0f));
        for (auto& town : save->buildingIdx) town[0] = 0;
        save->buildingLv[0][0].grade = 1;
        save->severData.curTownOpenIdx = 0;
    }

    // An inactive template of a kind: the building, its tap sphere and one drawn child.
    GameObject* MakeTemplate(const KindDef& k, engine::Transform* parent) {
        GameObject* go = GameObject::Create("Building" + k.row.buildingname, parent);
        go->SetActive(false);
        auto* b = go->AddComponent<TownBuilding>();
        b->keyBuilding = k.row.buildingname;
        b->rewardType = k.reward;
        b->buildingIdx = k.row.buildingidx;
        b->rewardPanel = popup ? popup->gameObject() : nullptr;
        go->AddComponent<engine::SphereCollider>()->radius = 1;
        auto* body = GameObject::Create("Body", go->transform())->AddComponent<engine::ShapeRenderer>();
        body->lightmapIndex = k.row.townidx;
        return go;
    }

    Town* MakeTown(int idx) {
        if (!popup) {
            GameObject* p = GameObject::Create("PopupBuilding");
            popup = p->AddComponent<PopupBuilding>();
            p->SetActive(false);
        }
        GameObject* go = GameObject::Create("Town" + std::to_string(idx));
        go->transform()->SetPosition({0, 0, 60});
        auto* town = go->AddComponent<Town>();
        town->curTownIdx = idx;
        for (int s = 0; s < 10; ++s) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(s), go->transform());
            slot->transform()->SetLocalPosition({static_cast<float>(s) * 4 - 18, 0, 0});
            town->townGrid.emplace_back(slot->AddComponent<TownGrid>());
        }
        GameObject* holder = GameObject::Create("Templates", go->transform());
        holder->SetActive(false);
        GameObject* scenery = GameObject::Create("Scenery", go->transform());
        town->disableList.emplace_back(scenery);
        for (const KindDef& k : Kinds()) {
            if (k.row.townidx != idx) continue;
            GameObject* t = MakeTemplate(k, holder->transform());
            if (k.row.buildingidx == 0) {
                town->hall = t;
            } else {
                town->townBuildings.emplace_back(t);
            }
        }
        return town;
    }

    // Runs the loop for `seconds` of game time in frames of at most a quarter second.
    void RunFor(double seconds) {
        double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() + 1e-9 < end)
            Step(std::min(0.25, end - engine::Time::timeAsDouble()));
    }

    // The template index of a kind in town t.
    int TemplateIndex(int t, const std::string& key) const {
        for (size_t i = 0; i < towns[static_cast<size_t>(t)]->townBuildings.size(); ++i) {
            if (towns[static_cast<size_t>(t)]->townBuildings[i]->GetComponent<TownBuilding>()->keyBuilding ==
                key)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The player builds `key` on a slot of town t, as the build list does.
    TownBuilding* Build(int t, const std::string& key, int slot) {
        int idx = TemplateIndex(t, key);
        Town* town = towns[static_cast<size_t>(t)];
        auto* tmpl = town->townBuildings[static_cast<size_t>(idx)]->GetComponent<TownBuilding>();
        town->BuildTownBuilding(tmpl->buildingIdx, slot, idx);
        return town->BuildingAt(slot);
    }
    BuildingInfo& Info(int t, int slot) {
        return save->buildingLv[static_cast<size_t>(t)][static_cast<size_t>(slot)];
    }
    float& Saved(int t, int slot) {
        return save->buildingTime[static_cast<size_t>(t)][static_cast<size_t>(slot)];
    }

    RewardManager* rewards = nullptr;
    TownManager* manager = nullptr;
    PopupBuilding* popup = nullptr;
    std::vector<Town*> towns;
};

}  // namespace towntest
