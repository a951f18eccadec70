// Skirmish: a battle of the shipped board with a few seeded squads a side, armed and run to its end (tests,
// benchmarks).
#pragma once

#include <cstdint>

#include "content/battle/FullBoard.h"
#include "engine/core/Engine.h"

class CastleHPUpdater;
class CharactorManager;
class MeterManager;
class ZRGameManager;

// The battle start of the battle flow, reduced to what the combat needs: every player body's
// GameStart, then every enemy body's, then every body's InitBuff, and the game state "play".
struct Skirmish {
    FullBoard board;
    ZRGameManager* game = nullptr;
    MeterManager* meter = nullptr;
    CastleHPUpdater* castleHP = nullptr;
    CharactorManager* chars = nullptr;

    // Builds the board with `squadsPerSide` seeded squads a side and the managers the combat calls.
    static Skirmish Build(engine::Engine& eng, uint32_t seed, int squadsPerSide);
    // Arms every body and enters play.
    void Start();
    // Living bodies of a side (present and not dying).
    int Living(bool isPlayer) const;
    // True once a side has no living body.
    bool Decided() const;
    // Steps the engine in frames of `frame` real seconds until the battle is decided or `maxGameSeconds`
    // of game time have passed; returns the physics steps run.
    long long Run(engine::Engine& eng, float maxGameSeconds, double frame = 1.0 / 60.0);
};
