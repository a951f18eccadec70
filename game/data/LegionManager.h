// LegionManager: the hero roster; for now the normal roster in saved form and its save and load.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "game/data/SaveRecords.h"

class LegionManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static LegionManager* instance;

    // The normal roster by hero key, in roster order, as saved records. The roster of hero objects
    // replaces this storage; until LoadTotalDic has run there is no roster.
    engine::Dictionary<int, HeroSaveStruct> heroRecords;
    bool rosterLoaded = false;

    void Awake() override;
    void OnDestroy() override;

    // Rebuilds the normal roster from SaveManager's heroSaveDB (none: an empty roster).
    void LoadTotalDic();
    // Writes the normal roster into SaveManager's heroSaveDB. An empty roster is written too (as an
    // empty list), so that a hero sold last stays sold; false, with nothing written, only when no
    // roster has been loaded yet or there is no SaveManager.
    bool SaveTotalDic();
    // Adds a hero to the normal roster under its heroKeyNum; false when the key is taken.
    bool AddHero(const HeroSaveStruct& hero);
    // Removes a hero of the normal roster; nothing for an unknown key.
    void RemoveHero(int heroKey);
};
