// Skirmish: a battle of the shipped board with a few seeded squads a side, armed and run to its end (tests,
// benchmarks).
#pragma once

#include <cstdint>

#include "content/battle/FullBoard.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class CastleHPUpdater;
class CharactorManager;
class MeterManager;
class ZRGameManager;

// The battle start of the battle flow, reduced to what the combat needs: every player body's
// GameStart, then every enemy body's, then every body's InitBuff, and the game state "play". The
// castles get hit points out of reach, so only a side without a living body ends the battle; the
// battle flow then shows its win or lose panel (the skirmish's own panel objects) and tears the
// battle down, so the result is read from the panels.
struct Skirmish {
    enum class Result { Undecided, PlayerWon, PlayerLost };

    FullBoard board;
    ZRGameManager* game = nullptr;
    MeterManager* meter = nullptr;
    CastleHPUpdater* castleHP = nullptr;
    CharactorManager* chars = nullptr;
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> losePanel;

    // Builds the board with `squadsPerSide` seeded squads a side and the managers the combat calls.
    static Skirmish Build(engine::Engine& eng, uint32_t seed, int squadsPerSide);
    // Arms every body and enters play.
    void Start();
    // Living bodies of a side (present and not dying); once the battle has ended, as they were when
    // its result panel opened.
    int Living(bool isPlayer) const;
    Result GetResult() const;
    bool Decided() const { return GetResult() != Result::Undecided; }
    // Steps the engine in frames of `frame` real seconds until the battle is decided or `maxGameSeconds`
    // of game time have passed; returns the physics steps run.
    long long Run(engine::Engine& eng, float maxGameSeconds, double frame = 1.0 / 60.0);
};
