// CastleSkills: the castle skill object of one race: the player's and the opponent's tree, node values and
// descriptions, the castle components of a battle's units and the race's castle-wide effects.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/data/Sheets.h"

namespace legion {

class CastleObj;

// Trees hold one level (0 to 5) per node; node n of race r reads CastleSkill row n + 18 x r. A tree
// that does not hold exactly kNodeCount entries, or a node outside 0 to 17, reads level 0 and value 0
// in every reader.
class CastleSkills : public engine::Behaviour {
  public:
    static constexpr int kNodeCount = 18;
    static constexpr int kMaxNodeLv = 5;

    // The player's tree of this race: the record's own list (not a copy), bound by InitCastleSkill,
    // so edits in the lobby reach the effects at once. Null until bound.
    std::vector<int>* castleSkillLv = nullptr;
    // The PvP opponent's tree, set by InitCastleSkillEnemy; none until the first opponent of this
    // race is loaded, kept until the next one.
    std::optional<std::vector<int>> castleSkillLvEnemy;
    // Race number of this object: Human 0, Orc 1, Elf 2, Undead 3 (a scene value).
    int castleNum = 0;
    int castleNumEnemy = 0;                              // the race given with the opponent's tree
    std::shared_ptr<const CastleSkill> castleSkillData;  // scene value
    // The object serves the player's castle (set when it first becomes active and at battle start)
    // and, in PvP, the opponent's castle of this race; one object may serve both sides.
    bool isPlayer = false;
    bool isEnemy = false;

    void Start() override { isPlayer = true; }

    // Binds castleSkillLv to the record's tree of castleNum; another number leaves it unchanged.
    // Runs each time the record's trees have been loaded.
    virtual void InitCastleSkill();
    // The opponent's tree of this race (another player's record): kept when it holds exactly 18
    // levels, each clamped to 0-5; otherwise the opponent has no tree (logged).
    void InitCastleSkillEnemy(const std::vector<int>& castleSkillList, int castleEnemyIdx);

    // Readers of the side's tree: during an arena run the player's side reads the record's arena
    // tree, otherwise castleSkillLv; the opponent's side reads castleSkillLvEnemy. The rows are of
    // castleNum for the player's side and castleNumEnemy for the opponent's.
    int GetSkillLv(int skillNum, bool isPlayer) const;
    // 0 at level 0; otherwise valuestart + value x (lv - 1) of the node's row.
    float GetSkillLvValue(int skillNum, bool isPlayer) const;
    // The value a description shows: valuestart at levels 0 and 1, then as GetSkillLvValue.
    float GetSkillValue(int skillNum, bool isPlayer) const;
    // The translation of the row's `name` with GetSkillValue in its {0}; "" without a translation.
    std::string GetSkillDesc(int skillNum, bool isPlayer) const;

    // Gives every body of the player's placed squads its castle effect component (any earlier one
    // replaced), of the race of the castle in play (the arena tree panel's castle during a run).
    virtual void ApplySkill();
    // The same for the PvP opponent's placed squads, with the opponent's castle race; only in PvP.
    virtual void ApplySkillEnemy(int enemyRace);
    // The race's castle-wide effects of a battle; nothing in the base. The ends stop every routine
    // of this object.
    virtual void StartCastleEffect() {}
    virtual void EndCastleEffect() { StopAllCoroutines(); }
    virtual void StartCastleEffectEnemy() {}
    virtual void EndCastleEffectEnemy() { StopAllCoroutines(); }

    // Replaces any castle component of a body by the race's own: 0 CastleHumanObj, 1 CastleOrcObj,
    // 2 CastleElfObj, any other CastleUndeadObj. Also used for units created during a battle.
    static CastleObj* AddRaceComponentToBody(engine::GameObject& body, int race);

  protected:
    const std::vector<int>* SideTree(bool isPlayer) const;
    int SideRace(bool isPlayer) const { return isPlayer ? castleNum : castleNumEnemy; }
    // The node's row for the side; null for a node or race outside the sheet.
    const CastleSkillData* Row(int skillNum, bool isPlayer) const;

  private:
    void ApplyToSquads(bool isPlayer, int race);
};

}  // namespace legion
