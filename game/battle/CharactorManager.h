// CharactorManager: the lists of player and enemy unit bodies of the current battle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace legion {

// Entries are never removed during a battle: a body that died stays as a dying, later destroyed
// (null) entry, and every reader skips such entries.
class CharactorManager : public engine::Behaviour {
  public:
    static inline engine::Ref<CharactorManager> instance;

    std::vector<engine::Ref<engine::GameObject>> playerHeroList;
    std::vector<engine::Ref<engine::GameObject>> enemyHeroList;

    // Becomes the instance unless one is set (first wins).
    void Awake() override;

    // The live list of a side (not a copy): entries appended later are visible to the holder.
    std::vector<engine::Ref<engine::GameObject>>& GetHeroList(bool isPlayer) {
        return isPlayer ? playerHeroList : enemyHeroList;
    }
    // Empties both lists and fills them with every object tagged "PlayerHero" and "EnemyHero".
    void CollectHeroes();
    // Whether an entry counts: present and not dying.
    static bool IsLiving(const engine::GameObject* body);
    void StartGame() {}
};

}  // namespace legion
