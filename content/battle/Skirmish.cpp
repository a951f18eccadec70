// Skirmish: arming and running a seeded battle.
#include "content/battle/Skirmish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/HeroStateControl.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/MeterManager.h"
#include "game/flow/ZRGameManager.h"

namespace {

constexpr float kCastleOutOfReach = 1e9f;

int CountLiving(const CharactorManager* chars, bool isPlayer) {
    if (!chars) return 0;
    int n = 0;
    for (const auto& body : const_cast<CharactorManager*>(chars)->GetHeroList(isPlayer)) {
        n += CharactorManager::IsLiving(body.get()) ? 1 : 0;
    }
    return n;
}

// Sits on a result panel: when the battle flow opens it (before it tears the battle down) it
// records both sides' living bodies.
class ResultProbe : public engine::Behaviour {
  public:
    bool shown = false;
    int playerLiving = 0;
    int enemyLiving = 0;
    void OnEnable() override {
        shown = true;
        playerLiving = CountLiving(CharactorManager::instance.get(), true);
        enemyLiving = CountLiving(CharactorManager::instance.get(), false);
    }
};

engine::GameObject* MakePanel(const char* name, engine::Transform* parent) {
    engine::GameObject* panel = engine::GameObject::Create(name, parent);
    panel->SetActive(false);
    panel->AddComponent<ResultProbe>();
    return panel;
}

const ResultProbe* Probe(const engine::Ref<engine::GameObject>& panel) {
    const engine::GameObject* p = panel.get();
    return p ? p->GetComponent<ResultProbe>() : nullptr;
}

}  // namespace

Skirmish Skirmish::Build(engine::Engine& eng, uint32_t seed, int squadsPerSide) {
    Skirmish s;
    engine::GameObject* managers = engine::GameObject::Create("BattleManagers");
    s.game = managers->AddComponent<ZRGameManager>();
    s.meter = managers->AddComponent<MeterManager>();
    s.castleHP = managers->AddComponent<CastleHPUpdater>();
    s.winPanel = MakePanel("PanelWin", managers->transform());
    s.losePanel = MakePanel("PanelLose", managers->transform());
    s.game->panelPlayerWin = s.winPanel;
    s.game->panelPlayerLose = s.losePanel;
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
    if (castleHP) castleHP->curPlayerCastleHP = castleHP->curEnemyCastleHP = kCastleOutOfReach;
    if (game) game->gameState = ZRGameManager::GAME_STATE_PLAY;
}

Skirmish::Result Skirmish::GetResult() const {
    const ResultProbe* win = Probe(winPanel);
    const ResultProbe* lose = Probe(losePanel);
    if (win && win->shown) return Result::PlayerWon;
    if (lose && lose->shown) return Result::PlayerLost;
    return Result::Undecided;
}

int Skirmish::Living(bool isPlayer) const {
    for (const auto* probe : {Probe(winPanel), Probe(losePanel)}) {
        if (probe && probe->shown) return isPlayer ? probe->playerLiving : probe->enemyLiving;
    }
    return CountLiving(chars, isPlayer);
}

long long Skirmish::Run(engine::Engine& eng, float maxGameSeconds, double frame) {
    long long steps0 = engine::Time::fixedStepCount();
    float end = engine::Time::time() + maxGameSeconds;
    while (!Decided() && engine::Time::time() < end) eng.Tick(frame);
    return engine::Time::fixedStepCount() - steps0;
}
