// HeroSynergy: a unit's own synergy value per tribe and the side-wide synergy values the stat model reads.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/HeroAbillity.h"
#include "game/data/GameTypes.h"

namespace legion {

// Values stay 0 until the synergy engine pushes them; the tribe effects come with that engine.
class HeroSynergy : public engine::Behaviour {
  public:
    engine::Ref<HeroAbillity> heroAbil;
    std::array<TRIBE, 3> listTribe{TRIBE::None, TRIBE::None, TRIBE::None};
    std::array<float, 3> listTribeValue{};
    std::array<float, kEnumCount<TRIBE>> listTribeFinal{};  // indexed by TRIBE
    bool isDarkElfBuff = false;
    bool isOrcBuff = false;
    int elfBuffCount = 0;
    bool isKnightBuff = false;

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

    void Awake() override { Init(); }
    // Links the stat block and clears the tribes and values.
    void Init();
    // Copies the stat block's tribes and synergy values into the per-tribe table.
    void ApplySynergy();
    bool IsTribe(TRIBE check) const;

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
};

}  // namespace legion
