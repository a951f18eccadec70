// Test fixture: the small two-sided board with the roster's managers, unit templates and a unit sheet.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "game/battle/BoardFixture.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/SynergyManager.h"
#include "game/data/CollectionManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ZRGameManager.h"

using namespace legion;

namespace legiontest {

using engine::GameObject;

// One unit-sheet row of a kind: rarity and three tribes; the stats are plain, sensible values.
inline UNITData Row(std::string key, UnitGradeType grade, TRIBE t1, TRIBE t2 = TRIBE::None,
                    TRIBE t3 = TRIBE::None) {
    UNITData r;
    r.key = std::move(key);
    r.unitgradetype = ToInt(grade);
    r.tribe = ToInt(t1);
    r.tribe2 = ToInt(t2);
    r.tribe3 = ToInt(t3);
    r.name = r.key;
    r.hp = 300;
    r.damage = 20;
    r.atkspeed = 1.2f;
    r.range = 1;
    r.movespeed = 1;
    r.detect = 10;
    r.armor = ToInt(ARMOR::B);
    return r;
}

// A synergy sheet laid out as the shipped one: row i serves SynergyType i, the nineteen hero synergies
// name their tribes, every one of them with thresholds 2, 4, 6 and values 10, 20, 30; the dummy rows and
// the Enemy row have the single threshold 99. Tests change the rows they need.
inline Synergy SynergySheet() {
    // The tribe of each of the first 19 types, in SynergyType order.
    const TRIBE kTribeOfType[] = {TRIBE::DarkElf, TRIBE::Dragon, TRIBE::Elf,    TRIBE::Golem,   TRIBE::Human,
                                  TRIBE::Oger,    TRIBE::Orc,    TRIBE::Shield, TRIBE::Mage,    TRIBE::Slayer,
                                  TRIBE::Buffer,  TRIBE::Fire,   TRIBE::Archer, TRIBE::Machine, TRIBE::Knight,
                                  TRIBE::Hammer,  TRIBE::Undead, TRIBE::Frost,  TRIBE::Warrior};
    Synergy sheet;
    for (int i = 0; i < 60; ++i) {
        SynergyData r;
        r.synergytype = i;
        if (i < 19) {
            r.tribe = ToInt(kTribeOfType[i]);
            r.count1 = 2, r.count2 = 4, r.count3 = 6;
            r.value1 = 10, r.value2 = 20, r.value3 = 30;
        } else {
            r.tribe = i;
            r.count1 = 99, r.count2 = -1, r.count3 = -1;
        }
        r.name = "row" + std::to_string(i);
        sheet.dataArray.push_back(r);
    }
    return sheet;
}

// Warnings and errors written while it lives.
class LogCapture {
  public:
    LogCapture() {
        engine::Debug::SetListener(
            [this](engine::LogLevel, std::string_view msg) { lines.emplace_back(msg); });
    }
    ~LogCapture() { engine::Debug::SetListener(nullptr); }
    bool Has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// The board of BoardTest plus SaveManager, the battle flow flags, the body lists, collections, the
// synergy engine (over SynergySheet(), stems the TRIBE names of the hero tribes) and a LegionManager
// initialised with one template per row of `sheet` (built by Rows()).
class LegionTest : public battletest::BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        GameObject* managers = GameObject::Create("Managers");
        flow = managers->AddComponent<ZRGameManager>();
        bodies = managers->AddComponent<CharactorManager>();
        save = managers->AddComponent<SaveManager>();
        save->questList.assign(kMissionNumberCount, 0);
        collections = managers->AddComponent<CollectionManager>();
        synergy = managers->AddComponent<SynergyManager>();
        synergy->synergyData = std::make_shared<Synergy>(SynergySheet());
        const char* kStems[] = {"Human", "Orc",    "Elf",     "Undead", "Dragon", "Golem",  "DarkElf",
                                "Oger",  "Mage",   "Machine", "Shield", "Buffer", "Archer", "Hammer",
                                "Fire",  "Slayer", "Knight",  "Frost",  "Warrior"};
        for (int t = 0; t < 19; ++t) synergy->synergyName[static_cast<size_t>(t)] = kStems[t];
        legion = managers->AddComponent<LegionManager>();
        legion->heroParent = GameObject::Create("HeroParent");
        legion->playerHeros = GameObject::Create("PlayerHeros");
        legion->enemyHeros = GameObject::Create("EnemyHeros");
        legion->stateValueList = {10, 1, 1, 1, 1, 1, 1, 1};
        CastleLevel levels;
        levels.dataArray.push_back(CastleLevelData{});
        levels.dataArray[0].levelupfactor = 10;
        levels.dataArray[0].gradeupfactor = 20;
        legion->castleLevel = std::make_shared<CastleLevel>(levels);
        SingleStageReward single;
        single.dataArray.push_back(SingleStageRewardData{});
        single.dataArray[0].cleargoldstart = 100;
        single.dataArray[0].cleargoldperlevel = 30;
        legion->singleStageReward = std::make_shared<SingleStageReward>(single);
        ArenaStageReward arena;
        arena.dataArray.push_back(ArenaStageRewardData{});
        arena.dataArray[0].clearpointstart = 7;
        arena.dataArray[0].clearpointperlevel = 3;
        arena.dataArray[0].levelupcostfactor = 1.5f;
        legion->arenaStageReward = std::make_shared<ArenaStageReward>(arena);

        sheet.dataArray = Rows();
        for (const UNITData& r : sheet.dataArray) {
            if (r.key.rfind("NoTemplate", 0) == 0) continue;
            GameObject* t = Template(r.key, HeroInfo::GroupType::GroupTypeNormal);
            templates.push_back(t);
            legion->heroInfos.emplace_back(t);
        }
        legion->Init();
        legion->ReadUnitData(sheet);
        legion->InitUnitData();
        legion->LoadTotalDic();
    }

    // The kinds of the test sheet; a key starting with "NoTemplate" gets no template.
    virtual std::vector<UNITData> Rows() {
        return {Row("Knight", UnitGradeType::Normal, TRIBE::Human, TRIBE::Knight, TRIBE::Shield),
                Row("Archer", UnitGradeType::Rare, TRIBE::Elf, TRIBE::Archer),
                Row("Wizard", UnitGradeType::Epic, TRIBE::Mage, TRIBE::Fire),
                Row("Lich", UnitGradeType::Legendary, TRIBE::Undead, TRIBE::Frost),
                Row("Imp", UnitGradeType::Normal, TRIBE::Spawn, TRIBE::Buffer)};
    }

    HeroInfo* Info(int heroKey) {
        GameObject* hero = legion->GetHero(heroKey);
        return hero ? hero->GetComponent<HeroInfo>() : nullptr;
    }
    HeroInfo* TemplateInfo(const std::string& key) {
        const engine::Ref<GameObject>* t = legion->unitDB.Find(key);
        return t && *t ? (*t)->GetComponent<HeroInfo>() : nullptr;
    }
    // The cell index a placed hero stands on, -1 when not placed.
    int CellOf(int heroKey) {
        const engine::Ref<GameObject>* root = legion->CurRocateHeroPlayer().Find(heroKey);
        if (!root || !*root) return -1;
        return (*root)->GetComponent<UnitSet>()->centerGrid->idx;
    }

    UNIT sheet;
    std::vector<GameObject*> templates;
    ZRGameManager* flow = nullptr;
    CharactorManager* bodies = nullptr;
    SaveManager* save = nullptr;
    CollectionManager* collections = nullptr;
    SynergyManager* synergy = nullptr;
    LegionManager* legion = nullptr;
};

}  // namespace legiontest
