// LegionManager: roster save and load.
#include "game/data/LegionManager.h"

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"

LegionManager* LegionManager::instance = nullptr;

void LegionManager::Awake() {
    if (!instance) instance = this;
}

void LegionManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LegionManager::LoadTotalDic() {
    heroRecords.Clear();
    rosterLoaded = true;
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    for (const HeroSaveStruct& hero : save->heroSaveDB) {
        if (!heroRecords.Add(hero.heroKeyNum, hero)) {
            engine::Debug::LogWarning(
                "LegionManager: saved hero key {} appears twice; the later one is skipped", hero.heroKeyNum);
        }
    }
}

bool LegionManager::SaveTotalDic() {
    SaveManager* save = SaveManager::instance;
    if (!rosterLoaded || !save) return false;
    save->heroSaveDB = heroRecords.Values();
    return true;
}

bool LegionManager::AddHero(const HeroSaveStruct& hero) {
    rosterLoaded = true;
    return heroRecords.Add(hero.heroKeyNum, hero);
}

void LegionManager::RemoveHero(int heroKey) {
    heroRecords.Remove(heroKey);
}
