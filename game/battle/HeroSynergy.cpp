// HeroSynergy: per-tribe table, the side-wide statics and the per-unit tribe effects.
#include "game/battle/HeroSynergy.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/SynergyManager.h"
#include "game/ui/AudioManager.h"

using engine::GameObject;
using engine::Vec3;

namespace legion {

// Turns the tribe values of a unit into battle effects: timed pulses, changes to a hit record,
// extra hits with a stun, and a shield. ApplySynergy copies tribes and values from the stat block
// into a table indexed by tribe, and the effects read that table, so it has to run before
// StartGame and the hit hooks. HitEffects runs the tribe hooks of a basic hit in a fixed order,
// while the Elf, Hammer and Undead effects carry on in routines. Looks and sounds come from the
// SynergyManager instance.
float HeroSynergy::synergyValueHuman = 0;
int HeroSynergy::synergyCount = 0;
float HeroSynergy::bufferSynergyValue = 0;
float HeroSynergy::shiledSynergyValue = 0;
float HeroSynergy::ogerSynergyValue = 0;
float HeroSynergy::synergyOrc = 0;
float HeroSynergy::bufferSynergyValueEnemy = 0;
float HeroSynergy::shiledSynergyValueEnemy = 0;
float HeroSynergy::ogerSynergyValueEnemy = 0;
float HeroSynergy::synergyOrcEnemy = 0;

namespace {
// Synergy values are whole percents: a value of 20 times this gives 0.2.
constexpr float kPct = 0.01f;

SynergyManager* Engine() {
    return SynergyManager::instance.get();
}

// Takes a pointer to member so that the manager is looked up at each call. Without a manager the
// result is null, which ShowEffect accepts.
const engine::Prefab* Look(const engine::Prefab* SynergyManager::*field) {
    SynergyManager* m = Engine();
    return m ? m->*field : nullptr;
}

void PlayLook(engine::AudioClipPtr SynergyManager::*field) {
    if (SynergyManager* m = Engine(); m && m->*field) AudioManager::PlaySound(m->*field, Vec3{}, 0);
}

// The bound is inclusive: 50 of 100 health counts. A true result also proves that the unit is not
// null, which both SlayerBuff forms rely on.
bool AtOrBelowHalf(const GameObject* unit) {
    const HeroAbillity* a = unit ? unit->GetComponent<HeroAbillity>() : nullptr;
    return a && a->curHP <= a->maxHP * 0.5f;
}
}  // namespace

// Until ApplySynergy has run, the unit holds None in its three tribe slots and reads 0 for its
// values, so the hooks that test a tribe or a value do nothing.
void HeroSynergy::Init() {
    heroAbil = GetComponent<HeroAbillity>();
    listTribe = {TRIBE::None, TRIBE::None, TRIBE::None};
    listTribeValue = {};
    listTribeFinal = {};
}

void HeroSynergy::ApplySynergy() {
    HeroAbillity* abil = heroAbil.get();
    if (!abil) return;
    listTribe = {abil->trube, abil->trube1, abil->trube2};
    listTribeValue = {abil->synergyValue1, abil->synergyValue2, abil->synergyValue3};
    // Zeroed before filling, so a tribe the unit no longer has doesn't keep its old value.
    listTribeFinal = {};
    // A later equal tribe overwrites an earlier one.
    for (size_t i = 0; i < 3; ++i) {
        int t = ToInt(listTribe[i]);
        // The range test keeps a tribe number outside the enum from writing past the table.
        if (t >= 0 && t < kEnumCount<TRIBE>) listTribeFinal[static_cast<size_t>(t)] = listTribeValue[i];
    }
}

void HeroSynergy::UpdateSynergyValueForInfo() {
    HeroAbillity* abil = heroAbil.get();
    const SynergyManager* m = Engine();
    if (!abil || !m) return;
    listTribe = {abil->trube, abil->trube1, abil->trube2};
    for (TRIBE t : listTribe) {
        // Tribes without a synergy row (those beyond the table among them) read as None: no value.
        abil->SetSynergyValue(t, m->ValueOf(m->TypeOf(t)));
    }
    // Has to come last: it reads back the values just written to the stat block.
    ApplySynergy();
}

bool HeroSynergy::IsTribe(TRIBE check) const {
    return listTribe[0] == check || listTribe[1] == check || listTribe[2] == check;
}

HeroStateControl* HeroSynergy::State() const {
    return GetComponent<HeroStateControl>();
}

GameObject* HeroSynergy::ShowEffect(const engine::Prefab* fx, engine::Transform* parent, Vec3 at, Vec3 scale,
                                    float life) {
    if (!fx || !parent) return nullptr;
    GameObject* copy = engine::Instantiate(*fx, parent);
    copy->transform()->SetLocalPosition(at);
    copy->transform()->SetLocalScale(scale);
    copy->SetActive(true);
    // A life of 0 schedules no removal, so the caller either destroys the copy or leaves it on its
    // parent.
    if (life > 0) engine::Destroy(copy, life);
    return copy;
}

// ---- Battle start and death --------------------------------------------------------------------------

void HeroSynergy::StartGame() {
    // The value is read once here to decide on the pulses, so the table must already be filled.
    if (IsTribe(TRIBE::Elf) && GetElfSynergyValue() > 0 && gameObject()->activeInHierarchy())
        StartCoroutine(ElfBuff(gameObject(), kElfPeriod));
    hammerCount = 0;
}

// Gives up to three pulses, with the value read anew at each. With v = 10 and 200 max health the
// heals are 20, 20 and 60, and both multipliers gain 10, 10 and 30. StartGame leaves elfBuffCount
// alone, so a unit that has had its three pulses gets no more.
engine::Routine HeroSynergy::ElfBuff(engine::Ref<GameObject> target, float time) {
    while (true) {
        // A new draw before each pulse: a period of 7 gives 3.5 to 10.5 seconds.
        co_await engine::Wait(engine::Random::Range(0.5f * time, 1.5f * time));
        // Tested after the wait, because the target may have been destroyed meanwhile.
        if (elfBuffCount > 2 || !target) co_return;
        int n = elfBuffCount++;
        float v = GetElfSynergyValue();
        HeroBuffAbillity* buff = target->GetComponent<HeroBuffAbillity>();
        HeroStateControl* state = target->GetComponent<HeroStateControl>();
        const HeroAbillity* abil = heroAbil.get();
        float maxHP = abil ? abil->maxHP : 0.0f;
        // The third pulse is worth three; none is ever taken back (+5v on both multipliers in all).
        float k = n < 2 ? 1.0f : 3.0f;
        if (buff) {
            buff->mulMagic += k * v;
            buff->mulDamage += k * v;
        }
        Vec3 at{0, 0.2f, 0};
        if (n < 2) {
            ShowEffect(Look(&SynergyManager::elfBuffEffect), target->transform(), at, Vec3{1, 1, 1}, 2);
        } else {
            ShowEffect(Look(&SynergyManager::elfBuffEffect), target->transform(), at, Vec3{1, 1, 3}, 3);
            // Life 0: this last look stays on the unit, unlike the pulse looks.
            ShowEffect(Look(&SynergyManager::elfBuffEffectFinal), target->transform(), at, Vec3{1, 1, 3}, 0);
        }
        if (state) state->Heal(maxHP * v * k * kPct);
        if (n == 2) co_return;
    }
}

void HeroSynergy::HumanDead() {
    // Only the first tribe slot counts here, unlike IsTribe. A Human unit whose value is 0 still
    // uses up one of the counted deaths.
    if (synergyCount >= kHumanDeathsMax || listTribe[0] != TRIBE::Human) return;
    synergyCount += 1;
    synergyValueHuman += GetHumanSynergyValue();
}

// ---- Hit hooks -----------------------------------------------------------------------------------------

void HeroSynergy::HitEffects(AttackInfo& info, HeroSynergy* attacker, HeroSynergy* victim) {
    // The order shapes the result. Fire reads the damage before Frost scales it, and Frost scales
    // before Knight adds: 100 magic with Frost 20 and a Knight bonus of 30 ends at 150, where the
    // reverse order would give 156.
    if (attacker && attacker->IsFire()) attacker->DamageFire(info);
    if (attacker && attacker->IsTribe(TRIBE::Frost)) attacker->DamageFrost(info);
    // When both sides are Hammer units, one hit advances both counters.
    if (victim && victim->IsTribe(TRIBE::Hammer)) victim->HammerBuff();
    if (attacker && attacker->IsTribe(TRIBE::Hammer)) attacker->HammerBuff();
    if (attacker && attacker->IsTribe(TRIBE::Knight)) attacker->KnightSkillHit(info);
}

// Leaves the hit record itself unchanged and sends separate hits. With 80 damage, 20 magic and a
// Fire value of 30, each neighbour that qualifies is sent 30 magic before its own hit handling.
void HeroSynergy::DamageFire(AttackInfo& hit) {
    HeroStateControl* self = State();
    HeroAbillity* abil = heroAbil.get();
    GameObject* target = hit.tgtUnit.get();
    const HeroMoveControl* targetMove = target ? target->GetComponent<HeroMoveControl>() : nullptr;
    const GridSlot* cell = targetMove ? targetMove->curGridSlot.get() : nullptr;
    // A cell that is not null implies targetMove is not null, so the loop reads it without a test.
    if (!self || !abil || !cell) return;
    float magic = (hit.damage + hit.magicDamage) * GetFireSynergyValue() * kPct;
    // A copy: a neighbour's hit handling may run hooks that touch the board.
    std::vector<engine::Ref<GridSlot>> ring = cell->nearGridArray;
    for (const auto& slot : ring) {
        // Looked up at each step, since an earlier hit in this loop may have emptied the cell.
        GameObject* other = slot ? slot->curUnit.get() : nullptr;
        auto* state = other ? other->GetComponent<HeroStateControl>() : nullptr;
        auto* move = other ? other->GetComponent<HeroMoveControl>() : nullptr;
        if (!state || state->isDying || state->isPlayer == self->isPlayer || !move ||
            move->heroMoveType != targetMove->heroMoveType)
            continue;
        float critical = abil->CriticalDamage();
        state->GetDamage(gameObject(), 0, abil->GetPenet(), abil->GetPanetReg(), critical, magic, 0);
    }
}

void HeroSynergy::DamageFrost(AttackInfo& hit) {
    float v = GetFrostSynergyValue();
    const GameObject* target = hit.tgtUnit.get();
    const HeroAbillity* victim = target ? target->GetComponent<HeroAbillity>() : nullptr;
    if (v == 0 || !victim || !victim->IsSlow()) return;
    hit.damage *= (100 + v) * kPct;
    hit.magicDamage *= (100 + v) * kPct;
}

// A strike is two hits. With 60 damage, 40 ability power, 200 max health and a value of 50, the
// target is sent 50 magic at once and 100 more from HitHammerGen a second later. An inactive unit
// deals just the first.
void HeroSynergy::HammerBuff() {
    HeroStateControl* self = State();
    float v = GetHammerSynergyValue();
    if (v == 0 || !self || self->isDying) return;
    if (++hammerCount < kHammerHits) return;
    // Reset before the target is looked up, so a tenth hit without a valid target still uses up
    // the count.
    hammerCount = 0;
    // The strike falls on this unit's own target, also when the counted hit was one it took.
    GameObject* target = self->target.get();
    HeroStateControl* targetState = target ? target->GetComponent<HeroStateControl>() : nullptr;
    const HeroAbillity* abil = heroAbil.get();
    if (!targetState || !abil) return;
    if (GameObject* fx = ShowEffect(Look(&SynergyManager::hammerBuffEffect), target->transform(),
                                    Vec3{0, 15, 0}, Vec3{1, 1, 1}, 1)) {
        // The one-second fall matches the wait in HitHammerGen, which shows the landing; change
        // both together.
        engine::Tweens::MoveY(fx->transform(), 0, 1)->SetEase(engine::Ease::InCubic)->SetUpdate(true);
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(HitHammerGen(target));
    HammerHit(*targetState, (abil->damage + abil->aPower) * v * kPct);
}

void HeroSynergy::HammerHit(HeroStateControl& target, float magic) {
    HeroAbillity* abil = heroAbil.get();
    if (!abil) return;
    float critical = abil->CriticalDamage();
    target.GetDamage(gameObject(), 0, abil->GetPenet(), abil->GetPanetReg(), critical, magic, 0);
    // The stun look is set before Stun is called, so it is in place by then. Without a buff
    // component the stun still happens.
    if (HeroBuffAbillity* buff = target.heroBuffAbillity.get())
        buff->stunEffect = Look(&SynergyManager::hammerBuffStunHit);
    target.Stun(kHammerStun);
}

engine::Routine HeroSynergy::HitHammerGen(engine::Ref<GameObject> target) {
    co_await engine::Wait(1);
    // The target may be gone after the wait; the stats and the Hammer value below are also those
    // of this later moment.
    if (!target) co_return;
    ShowEffect(Look(&SynergyManager::hammerBuffEffectHit), target->transform(), Vec3{},
               Vec3{1.5f, 1.5f, 1.5f}, 2);
    PlayLook(&SynergyManager::hammerSound);
    const HeroAbillity* abil = heroAbil.get();
    if (auto* state = target->GetComponent<HeroStateControl>(); state && abil)
        HammerHit(*state, abil->maxHP * GetHammerSynergyValue() * kPct);
}

void HeroSynergy::KnightSkillHit(AttackInfo& hit) {
    float v = GetKnightSynergyValue();
    const HeroAbillity* abil = heroAbil.get();
    if (v == 0 || !isKnightBuff || !abil) return;
    hit.magicDamage += (abil->GetDamage() + abil->GetAbilPower()) * v * kPct;
    // Cleared only once the bonus is paid, so a cast keeps its bonus until a hit with a value
    // above or below 0 takes it.
    isKnightBuff = false;
}

void HeroSynergy::SlayerBuff(AttackInfo& hit) {
    float v = GetSlayerSynergyValue();
    GameObject* target = hit.tgtUnit.get();
    if (v == 0 || !AtOrBelowHalf(target)) return;
    // A value of 25 turns 80 damage into 100.
    hit.damage *= 1 + v * kPct;
    hit.magicDamage *= 1 + v * kPct;
    ShowEffect(Look(&SynergyManager::slayerBuffEffectHit), target->transform(), Vec3{}, Vec3{1, 1, 1}, 2);
    PlayLook(&SynergyManager::slayerSound);
}

void HeroSynergy::SlayerBuff(GameObject* targetUnit, float damage, float magicDamage, float& fixDamage,
                             float& fixMagic) {
    // Set before the early return, so the caller gets usable outputs even for a null or healthy
    // target.
    fixDamage = damage;
    fixMagic = magicDamage;
    if (!AtOrBelowHalf(targetUnit)) return;
    float v = GetSlayerSynergyValue();
    fixDamage = damage * (1 + v * kPct);
    fixMagic = magicDamage * (1 + v * kPct);
    ShowEffect(Look(&SynergyManager::slayerBuffEffectHit), targetUnit->transform(), Vec3{0, 0.5f, 0},
               Vec3{1, 1, 1}, 2);
    PlayLook(&SynergyManager::slayerSound);
}

// ---- The Undead last stand -------------------------------------------------------------------------------

bool HeroSynergy::TryUndeadShield() {
    HeroStateControl* state = State();
    if (!state || !IsTribe(TRIBE::Undead) || GetUndeadSynergyValue() <= 0 || isUndeadBuff ||
        !gameObject()->activeInHierarchy())
        return false;
    // The routine belongs to the combat state; it runs to its first wait here, setting the flag.
    state->StartCoroutine(UndeadShield(gameObject()));
    // Still false when UndeadShield left early for want of a stat block, so the unit is not spared
    // without a shield.
    return isUndeadBuff;
}

engine::Routine HeroSynergy::UndeadShield(engine::Ref<GameObject> target) {
    if (isUndeadBuff || !target) co_return;
    HeroStateControl* state = target->GetComponent<HeroStateControl>();
    HeroAbillity* abil = heroAbil.get();
    HeroBuffAbillity* buff = target->GetComponent<HeroBuffAbillity>();
    if (!state || !abil) co_return;
    float v = GetUndeadSynergyValue();
    // Held as a Ref because the copy may be destroyed during the wait. It starts at scale zero and
    // grows from there.
    engine::Ref<GameObject> fx =
        ShowEffect(Look(&SynergyManager::UndeadBuffEffect), target->transform(), Vec3{0, 0.1f, 0}, Vec3{}, 0);
    if (fx) {
        engine::Tweens::Scale(fx->transform(), 0.2f, 1)->SetEase(engine::Ease::OutElastic)->SetUpdate(true);
        // Shrinks from second 4 to 5, ending as kUndeadTime runs out; a change to that time needs
        // a new delay here.
        engine::Tweens::Scale(fx->transform(), 0.0f, 1)->SetDelay(4)->SetUpdate(true);
    }
    // With 1000 max health and a value of 30 the shield is 300.
    state->ShieldTime(abil->maxHP * v * kPct, kUndeadTime);
    if (buff) {
        buff->mulDamage += v;
        buff->mulMagic += v;
    }
    // Must be set before the first wait: TryUndeadShield reads it as soon as the start call
    // returns, and it blocks a second stand.
    isUndeadBuff = true;
    co_await engine::Wait(kUndeadTime);
    if (fx) engine::Destroy(fx.get());
    // Taken back with the value as it is now.
    float now = GetUndeadSynergyValue();
    if (buff) {
        buff->mulDamage -= now;
        buff->mulMagic -= now;
    }
}

}  // namespace legion
