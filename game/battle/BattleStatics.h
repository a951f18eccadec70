// BattleStatics: the one reset of the static state the battle code reads and writes.
#pragma once

namespace legion {

// How much a reset clears.
enum class BattleStaticsScope {
    // What one battle builds up: the Human death bonus and the deaths counted into it
    // (HeroSynergy::synergyValueHuman, synergyCount). The PvP battle start (ZRGameManager::StartStage)
    // and the board rebuild (LegionManager's squad rebuild) reset it.
    Battle,
    // A battle start outside PvP: the Battle scope and the PvP opponent's side values (HeroSynergy
    // bufferSynergyValueEnemy, shiledSynergyValueEnemy, ogerSynergyValueEnemy, synergyOrcEnemy), so
    // that stage enemies never fight with the last opponent's synergies; only a loaded opponent
    // (SynergyManager::ApplyTribeEnemy) carries them.
    StageBattle,
    // Everything static the battle code reads, as a fresh program has it: the Battle scope, the
    // side-wide synergy values of both sides (HeroSynergy bufferSynergyValue, shiledSynergyValue,
    // ogerSynergyValue, synergyOrc and their ...Enemy twins), the stat model's roster inputs
    // (HeroAbillity::stateValueList, unitLevelUpFactor, unitGradeUpFactor) and the arena run's castle
    // race (PanelCastleSkillArena::curCastleNum). Every test of the game and scenario programs starts
    // from it.
    Program,
};

// The one reset of static battle state. A new static that a battle reads or writes is cleared here,
// in its scope: a value a battle builds up in the Battle scope; a value pushed before the battle
// (the player's synergy side values, set when squads are placed; the roster's stat inputs) only in
// the Program scope, since the battle start must keep it.
void ResetBattleStatics(BattleStaticsScope scope);

}  // namespace legion
