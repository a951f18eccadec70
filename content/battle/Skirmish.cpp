// Skirmish: arming and running a seeded battle.
#include "content/battle/Skirmish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/HeroStateControl.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/MeterManager.h"
#include "game/flow/ZRGameManager.h"

Skirmish Skirmish::Build(engine::Engine& eng, uint32_t seed, int squadsPerSide) {
    Skirmish s;
    engine::GameObject* managers = engine::GameObject::Create("BattleManagers");
    s.game = managers->AddComponent<ZRGameManager>();
    s.meter = managers->AddComponent<MeterManager>();
    s.castleHP = managers->AddComponent<CastleHPUpdater>();
    s.board = FullBoard::Build(eng, seed, squadsPerSide);
    s.chars = s.board.objs.board ? s.board.objs.board->GetComponent<CharactorManager>() : nullptr;
    return s;
}

void Skirmish::Start() {
    for (engine::GameObject* b : board.playerBodies) {
        if (auto* state = b->GetComponent<HeroStateControl>()) state->GameStart();
    }
    for (engine::GameObject* b : board.enemyBodies) {
        if (auto* state = b->GetComponent<HeroStateControl>()) state->GameStart();
    }
    for (engine::GameObject* b : board.playerBodies) {
        if (auto* state = b->GetComponent<HeroStateControl>()) state->InitBuff();
    }
    for (engine::GameObject* b : board.enemyBodies) {
        if (auto* state = b->GetComponent<HeroStateControl>()) state->InitBuff();
    }
    if (game) game->gameState = ZRGameManager::GAME_STATE_PLAY;
}

int Skirmish::Living(bool isPlayer) const {
    if (!chars) return 0;
    int n = 0;
    for (const auto& body : chars->GetHeroList(isPlayer)) n += CharactorManager::IsLiving(body.get()) ? 1 : 0;
    return n;
}

bool Skirmish::Decided() const {
    return Living(true) == 0 || Living(false) == 0;
}

long long Skirmish::Run(engine::Engine& eng, float maxGameSeconds, double frame) {
    long long steps0 = engine::Time::fixedStepCount();
    float end = engine::Time::time() + maxGameSeconds;
    while (!Decided() && engine::Time::time() < end) eng.Tick(frame);
    return engine::Time::fixedStepCount() - steps0;
}
