// HeroSynergy: a unit's own synergy value per tribe, the side-wide synergy values the stat model reads, and
// the tribe effects that fire during a battle.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/battle/HeroAbillity.h"
#include "game/data/GameTypes.h"

namespace legion {

struct AttackInfo;
class HeroStateControl;

// The synergy engine (SynergyManager) pushes the values; the combat code calls the hooks at fixed points
// of a hit or a death. The effects' looks are the engine's scene values; a missing one is skipped.
// Every routine waits on the game clock and belongs to this unit's own components.
class HeroSynergy : public engine::Behaviour {
  public:
    engine::Ref<HeroAbillity> heroAbil;
    std::array<TRIBE, 3> listTribe{TRIBE::None, TRIBE::None, TRIBE::None};
    std::array<float, 3> listTribeValue{};
    std::array<float, kEnumCount<TRIBE>> listTribeFinal{};  // indexed by TRIBE
    bool isDarkElfBuff = false;
    const engine::Prefab* darkElfEffect = nullptr;  // template value: the DarkElf buff's look
    bool isOrcBuff = false;
    int elfBuffCount = 0;
    int hammerCount = 0;        // counted hits towards the next hammer strike
    bool isKnightBuff = false;  // the Knight skills set it when they cast
    bool isUndeadBuff = false;  // the last stand has fired; never reset for this object

    // Side-wide values: player side, then the PvP opponent's (…Enemy); the Human bonus is shared.
    // Cleared only by ResetBattleStatics (game/battle/BattleStatics.h).
    static float synergyValueHuman;
    static int synergyCount;
    static float bufferSynergyValue;
    static float shiledSynergyValue;
    static float ogerSynergyValue;
    static float synergyOrc;
    static float bufferSynergyValueEnemy;
    static float shiledSynergyValueEnemy;
    static float ogerSynergyValueEnemy;
    static float synergyOrcEnemy;

    static constexpr float kElfPeriod = 7;      // s; each wait is a draw in [0.5, 1.5] x this
    static constexpr float kOrcBuffTime = 7;    // s
    static constexpr float kDarkElfTime = 15;   // s
    static constexpr float kUndeadTime = 5;     // s
    static constexpr int kHammerHits = 10;      // counted hits per strike
    static constexpr float kHammerStun = 2;     // s
    static constexpr int kHumanDeathsMax = 10;  // deaths counted into the Human bonus

    void Awake() override { Init(); }
    // Links the stat block and clears the tribes and values.
    void Init();
    // Copies the stat block's tribes and synergy values into the per-tribe table.
    void ApplySynergy();
    // For the selected-unit panel: the engine's current values of this unit's three tribes, the four
    // side-wide ones included, written into the stat block, then ApplySynergy.
    void UpdateSynergyValueForInfo();
    bool IsTribe(TRIBE check) const;
    bool IsFire() const { return IsTribe(TRIBE::Fire); }

    float Value(TRIBE t) const { return listTribeFinal[static_cast<size_t>(ToInt(t))]; }
    float GetHumanSynergyValue() const { return Value(TRIBE::Human); }
    float GetOrcSynergyValue() const { return Value(TRIBE::Orc); }
    float GetElfSynergyValue() const { return Value(TRIBE::Elf); }
    float GetUndeadSynergyValue() const { return Value(TRIBE::Undead); }
    float GetDragonSynergyValue() const { return Value(TRIBE::Dragon); }
    float GetGolemSynergyValue() const { return Value(TRIBE::Golem); }
    float GetDarkElfSynergyValue() const { return Value(TRIBE::DarkElf); }
    float GetMageSynergyValue() const { return Value(TRIBE::Mage); }
    float GetMachineSynergyValue() const { return Value(TRIBE::Machine); }
    float GetShieldSynergyValue() const { return Value(TRIBE::Shield); }
    float GetBufferSynergyValue() const { return Value(TRIBE::Buffer); }
    float GetArcherSynergyValue() const { return Value(TRIBE::Archer); }
    float GetHammerSynergyValue() const { return Value(TRIBE::Hammer); }
    float GetFireSynergyValue() const { return Value(TRIBE::Fire); }
    float GetSlayerSynergyValue() const { return Value(TRIBE::Slayer); }
    float GetKnightSynergyValue() const { return Value(TRIBE::Knight); }
    float GetFrostSynergyValue() const { return Value(TRIBE::Frost); }
    float GetWarriorSynergyValue() const { return Value(TRIBE::Warrior); }

    // ---- Battle start and death ------------------------------------------------------------------
    // Per-unit battle start (after InitHealth): the Elf pulses of an Elf unit with a value; the hammer
    // count from zero.
    void StartGame();
    // A death for good (after the death delay, not revived): a unit whose first tribe is Human adds its
    // own Human value to the shared bonus, for at most ten deaths of either side.
    void HumanDead();

    // ---- Hit hooks ---------------------------------------------------------------------------------
    // The tribe effects of one basic hit as the on-hit step runs them: Fire and Frost of the attacker,
    // the hammer count of the victim then of the attacker, the Knight bonus of the attacker. Either
    // side may be none.
    static void HitEffects(AttackInfo& info, HeroSynergy* attacker, HeroSynergy* victim);
    // On the attacker: skill hits of (damage + magic) x Fire% as magic on each ground unit of the other
    // side with the target's move type in the target's inner ring (the target's own cell included),
    // a critical roll each. The value is not tested: a value of 0 sends hits of 0.
    void DamageFire(AttackInfo& hit);
    // On the attacker: damage and magic x (100 + Frost)% against a slowed target.
    void DamageFrost(AttackInfo& hit);
    // A basic hit dealt or taken by a Hammer unit: every tenth strikes this unit's own target.
    void HammerBuff();
    // On the attacker: + (damage + ability power) x Knight% magic once per Knight cast.
    void KnightSkillHit(AttackInfo& hit);
    // Basic hits: damage and magic x (1 + Slayer%) against a target at or below half health, when the
    // value is not 0.
    void SlayerBuff(AttackInfo& hit);
    // Skill hits on targetUnit: the outputs start as the inputs and are raised as above at or below half
    // health; this form does not test the value (at 0 the effect and sound still play).
    void SlayerBuff(engine::GameObject* targetUnit, float damage, float magicDamage, float& fixDamage,
                    float& fixMagic);
    // The Undead last stand, when due: a unit of tribe Undead with a value whose stand has not fired
    // yet starts UndeadShield on its HeroStateControl and is spared the lethal hit. True when it did.
    bool TryUndeadShield();

    // An effect copy under `parent` at local `at` and `scale`, removed after `life` s (kept when
    // life <= 0); none when the template or the parent is missing.
    static engine::GameObject* ShowEffect(const engine::Prefab* fx, engine::Transform* parent,
                                          engine::Vec3 at, engine::Vec3 scale, float life);

  private:
    HeroStateControl* State() const;
    engine::Routine ElfBuff(engine::Ref<engine::GameObject> target, float time);
    engine::Routine HitHammerGen(engine::Ref<engine::GameObject> target);
    engine::Routine UndeadShield(engine::Ref<engine::GameObject> target);
    // Skill damage of `magic` from this unit to target with this unit's penetrations and a new
    // critical roll, then a hammer stun.
    void HammerHit(HeroStateControl& target, float magic);
};

}  // namespace legion
