// CastleSkills: the castle skill object of one race, bound to the record's tree of that race.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CastleObj;

class CastleSkills : public engine::Behaviour {
  public:
    // Race number of this object: Human 0, Orc 1, Elf 2, Undead 3 (a scene value).
    int castleNum = 0;
    // The player's tree of this race: the record's own list (not a copy), bound by InitCastleSkill,
    // so edits in the lobby reach the effects at once. Null until bound.
    std::vector<int>* castleSkillLv = nullptr;
    // The object serves the player's castle (set when it first becomes active and at battle start)
    // and, in PvP, the opponent's castle of this race; one object may serve both sides.
    bool isPlayer = false;
    bool isEnemy = false;

    void Start() override { isPlayer = true; }

    // Binds castleSkillLv to the record's tree of castleNum; another number leaves it unchanged.
    // Runs each time the record's trees have been loaded.
    virtual void InitCastleSkill();

    // Gives every body of the player's placed squads its castle effect component (any earlier one
    // replaced), of the race of the castle in play.
    virtual void ApplySkill();
    // The same for the PvP opponent's placed squads, with the opponent's castle race; only in PvP.
    virtual void ApplySkillEnemy(int enemyRace);
    // The race's castle-wide effects of a battle; nothing in the base. The ends stop every routine
    // of this object.
    virtual void StartCastleEffect() {}
    virtual void EndCastleEffect() { StopAllCoroutines(); }
    virtual void StartCastleEffectEnemy() {}
    virtual void EndCastleEffectEnemy() { StopAllCoroutines(); }

    // The castle component of `race` for one body (a unit created during a battle), through that
    // race's castle skill object of the record; any earlier component of the body is replaced.
    // Nothing (logged) without such an object.
    static void AddRaceComponentToBody(engine::GameObject& body, int race);

  protected:
    // Adds the race component of `race` to a body. The base adds the plain castle component (every
    // modifier 0); the race effects replace it with their own component.
    virtual CastleObj* AddRaceComponent(engine::GameObject& body, int race);

  private:
    void ApplyToSquads(bool isPlayer, int race);
};
