// Skirmish: a battle of the shipped game (the game scene, seeded player squads against a stage's army,
// the battle flow's own start) run to its result, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace legion {

class CastleHPUpdater;
class CharactorManager;
class MeterManager;
class ZRGameManager;

// Built on the game scene as the game loads it (SceneManager::LoadScene of the game scene), so the
// battle is the game's own: the squads are placed and their synergies recounted as the roster does,
// StartStage arms the bodies, adds the castle components and starts the castle effects, the synergies
// and the skills; the first end signal (a side without a living body or
// a castle at 0) opens the shipped result panel and tears the battle down, so the result is read
// from the panels.
struct Skirmish {
    enum class Result { Undecided, PlayerWon, PlayerLost };

    struct Setup {
        uint32_t seed = 1;      // the shared generator is seeded with it before the scene loads
        int stage = 0;          // the single-mode stage whose army the enemy fields
        int playerSquads = 10;  // the first kinds of the hero class pools, at the army's level and grade
                                // (more than a formation's 10 for benchmarks of battle size)
        std::string dataDir;    // the game's data dir; empty: no local store (nothing read or saved)
        // Castle race effects on both sides, as two castles of one race in PvP: the player's castle
        // becomes `castleRace` (Human 0, Orc 1, Elf 2, Undead 3) and both sides' trees hold every node
        // at `castleTreeLevel`. -1: the player's saved castle and tree, none for the enemy army.
        int castleRace = -1;
        int castleTreeLevel = 0;
        // A raid battle instead of the stage's army: the raid boss of that number (0-2) at `raidLevel`
        // with its escort, started in the boss mode. -1: the single-mode stage.
        int raidBoss = -1;
        int raidLevel = 1;
        // The player's hero kinds, in placing order, instead of the pools' first ones (at most
        // playerSquads of them; unknown kinds are skipped).
        std::vector<std::string> kinds{};
        // The single-mode army's number of squads instead of the stage's own (benchmarks of battle
        // size); -1: the stage's count. At most the rows' room for squads.
        int enemySquads = -1;
    };

    ZRGameManager* game = nullptr;
    MeterManager* meter = nullptr;
    CastleHPUpdater* castleHP = nullptr;
    CharactorManager* chars = nullptr;
    int playerSquadsPlaced = 0;
    int enemySquadsPlaced = 0;

    // Registers the scenes, loads the game scene on the current engine `eng`, places both sides and
    // steps one frame so every body has started. On a scene without its managers `game` stays null.
    static Skirmish Build(engine::Engine& eng, const Setup& setup);
    // The battle start of the single mode (ZRGameManager::StartStage); with a castle race, the enemy
    // bodies get that race's components before it and its effects for the enemy side after it.
    void Start();
    // Living bodies of a side (present and not dying); once the battle has ended, as they were when
    // its result panel opened.
    int Living(bool isPlayer) const;
    Result GetResult() const;
    bool Decided() const { return GetResult() != Result::Undecided; }
    // Steps the engine in frames of `frame` real seconds until the battle is decided or `maxGameSeconds`
    // of game time have passed; returns the physics steps run.
    long long Run(engine::Engine& eng, float maxGameSeconds, double frame = 1.0 / 60.0);

    // Releases what the scene registered outside the engine (scene builders, templates, stored
    // settings, the quit state); call after the engine is gone.
    static void ReleaseGlobals();

  private:
    void SetCastles(int race, int level);

    int castleRace_ = -1;
    bool raid_ = false;
    engine::Ref<engine::GameObject> winPanel_;
    engine::Ref<engine::GameObject> losePanel_;
};

}  // namespace legion
