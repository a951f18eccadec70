// CharactorManager: battle body lists.
#include "game/battle/CharactorManager.h"

#include "game/battle/HeroStateControl.h"

namespace legion {

// Gathers both sides' unit bodies by tag into lists that CollectHeroes rebuilds from empty, so a
// repeated call leaves no duplicates, and judges whether an entry still counts.
void CharactorManager::Awake() {
    if (!instance) instance = this;
}

void CharactorManager::CollectHeroes() {
    playerHeroList.clear();
    enemyHeroList.clear();
    for (auto* g : engine::GameObject::FindGameObjectsWithTag("PlayerHero")) playerHeroList.emplace_back(g);
    for (auto* g : engine::GameObject::FindGameObjectsWithTag("EnemyHero")) enemyHeroList.emplace_back(g);
}

bool CharactorManager::IsLiving(const engine::GameObject* body) {
    if (!engine::IsAlive(body)) return false;
    // A body without a HeroStateControl counts as not living.
    const auto* state = body->GetComponent<HeroStateControl>();
    return state && !state->isDying;
}

}  // namespace legion
