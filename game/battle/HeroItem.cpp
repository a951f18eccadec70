// HeroItem: the battle-start copy of a hero's slots, the equipment sums and equipping into slots.
#include "game/battle/HeroItem.h"

#include <array>

#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

namespace {

using Sum = float HeroItem::*;

// Every sum, for the reset.
constexpr std::array<Sum, 45> kSums = {
    &HeroItem::damage,         &HeroItem::maxHP,        &HeroItem::moveSpeed,   &HeroItem::attackRange,
    &HeroItem::attackSpeed,    &HeroItem::critical,     &HeroItem::aPower,      &HeroItem::cool,
    &HeroItem::armor,          &HeroItem::resist,       &HeroItem::dodge,       &HeroItem::blood,
    &HeroItem::reduceCC,       &HeroItem::barrior,      &HeroItem::hpGen,       &HeroItem::penet,
    &HeroItem::penetReg,       &HeroItem::dmgReduce,    &HeroItem::criDamage,   &HeroItem::aoeReduce,
    &HeroItem::dmgMul,         &HeroItem::apMul,        &HeroItem::hpMul,       &HeroItem::penetAD,
    &HeroItem::penetAP,        &HeroItem::healInc,      &HeroItem::barriorInc,  &HeroItem::incPhiDmg,
    &HeroItem::incMagicDmg,    &HeroItem::LowHPIncADAP, &HeroItem::LowHPIncAS,  &HeroItem::AD2AP,
    &HeroItem::AP2AD,          &HeroItem::DecAM,        &HeroItem::DecRG,       &HeroItem::HealBan,
    &HeroItem::PerBreakShield, &HeroItem::LowHPIncAMRG, &HeroItem::LowHPSH,     &HeroItem::KillEnemySH,
    &HeroItem::ShieldIncRGAM,  &HeroItem::RangeReduce,  &HeroItem::MeleeReduce, &HeroItem::LowHPHeal,
    &HeroItem::ShieldTimeInc};

// The sum each enchant kind feeds, by EnhType (index 0, none, feeds nothing).
constexpr std::array<Sum, 13> kEnchantSums = {nullptr,
                                              &HeroItem::criDamage,
                                              &HeroItem::dmgReduce,
                                              &HeroItem::moveSpeed,
                                              &HeroItem::attackRange,
                                              &HeroItem::aoeReduce,
                                              &HeroItem::dmgMul,
                                              &HeroItem::apMul,
                                              &HeroItem::hpMul,
                                              &HeroItem::incPhiDmg,
                                              &HeroItem::incMagicDmg,
                                              &HeroItem::healInc,
                                              &HeroItem::barriorInc};

// The sum each legendary effect feeds, by EnhTypeL.
constexpr std::array<Sum, 17> kLegendarySums = {nullptr,
                                                &HeroItem::LowHPIncADAP,
                                                &HeroItem::LowHPIncAS,
                                                &HeroItem::AD2AP,
                                                &HeroItem::AP2AD,
                                                &HeroItem::DecAM,
                                                &HeroItem::DecRG,
                                                &HeroItem::HealBan,
                                                &HeroItem::PerBreakShield,
                                                &HeroItem::LowHPIncAMRG,
                                                &HeroItem::LowHPSH,
                                                &HeroItem::KillEnemySH,
                                                &HeroItem::ShieldIncRGAM,
                                                &HeroItem::RangeReduce,
                                                &HeroItem::MeleeReduce,
                                                &HeroItem::LowHPHeal,
                                                &HeroItem::ShieldTimeInc};

// The value of sheet row `index`; nullptr outside the sheet.
template <class Sheet>
const float* ValueAt(const std::shared_ptr<const Sheet>& sheet, int index) {
    // Covers a sheet that is not loaded as well as a row outside it, so callers need only one null
    // test. The result points into the sheet's own array.
    if (!sheet || index < 0 || index >= static_cast<int>(sheet->dataArray.size())) return nullptr;
    return &sheet->dataArray[static_cast<size_t>(index)].value;
}

}  // namespace

// Brings a body's slots up to date for battle and then sums them. A player's body looks up its
// hero in LegionManager by heroKeyNum and takes that hero's three slots; a PvP opponent keeps the
// slots it has.
void HeroItem::CopyItemFormDB() {
    auto* state = GetComponent<HeroStateControl>();
    // A body without HeroStateControl counts as the player's, here and in CalculateWeaponStat.
    bool isPlayer = !state || state->isPlayer;
    if (!isPlayer) {
        // Stage enemies carry no items; a PvP opponent's squads were built with its own slots.
        if (ZRGameManager::instance && ZRGameManager::instance->isPvPMode) CalculateWeaponStat();
        return;
    }
    LegionManager* legion = LegionManager::instance;
    auto* info = GetComponent<HeroInfo>();
    engine::GameObject* hero = legion && info ? legion->GetHero(info->heroKeyNum) : nullptr;
    HeroItem* owned = hero ? hero->GetComponent<HeroItem>() : nullptr;
    // Without an owned hero neither the slots nor the sums are touched.
    if (!owned) return;
    curItem0 = owned->curItem0;
    curItem1 = owned->curItem1;
    curItem2 = owned->curItem2;
    // Has to follow the copy, since the sums are built from this body's own slots.
    CalculateWeaponStat();
}

// Rebuilds the sums from the slots instead of adjusting them, so repeated calls with the same
// slots give the same result. Whoever changes a slot has to call it again: AddEquip and
// RemoveEquip do not.
void HeroItem::CalculateWeaponStat() {
    // 1-2. Zero, the side.
    for (Sum s : kSums) this->*s = 0;
    auto* state = GetComponent<HeroStateControl>();
    bool side = !state || state->isPlayer;
    const ItemManager* items = ItemManager::instance;
    // Placed after the reset, so without an item manager the sums are 0 rather than stale.
    if (!items) return;
    // 3. Each used slot in order.
    for (int num : {curItem0, curItem1, curItem2}) {
        // Any negative number marks an empty slot; 0 is a valid item number.
        if (num < 0) continue;
        std::optional<ZRItem> item = items->GetItem(num, side);
        if (!item) continue;
        // The optional holds this call's own ZRItem, so the level stats are worked out on that
        // one; the totals are read afterwards.
        item->SetItemLvStat();
        damage += item->totalAttackDamage;
        maxHP += item->totalHealth;
        attackSpeed += item->totalAttackSpeed;
        critical += item->totalCritical;
        aPower += item->totalSkillPower;
        cool += item->totalSkillTime;
        armor += item->totalDefence;
        resist += item->totalResist;
        dodge += item->totalDodge;
        blood += item->totalBlood;
        reduceCC += item->totalReduceCC;
        barrior += item->totalBarrior;
        hpGen += item->totalHealthGen;
        penet += item->totalPenet;
        penetReg += item->totalPenet;
        // The option rows are found by position: row i serves kind i + 1.
        int enh = item->enhType;
        // The bounds keep out 0, whose table entry is null, and kinds past the table. Kind 3, for
        // example, reads row 2 and adds its value to moveSpeed.
        if (enh > 0 && enh < static_cast<int>(kEnchantSums.size())) {
            if (const float* v = ValueAt(items->enhData, enh - 1))
                this->*kEnchantSums[static_cast<size_t>(enh)] += *v;
        }
        // Same scheme with the legendary table: effect 1 reads row 0 and feeds LowHPIncADAP.
        int leg = item->enhTypeL;
        if (leg > 0 && leg < static_cast<int>(kLegendarySums.size())) {
            if (const float* v = ValueAt(items->enhDataL, leg - 1)) {
                // The healing ban is set, not summed: the later item's value stands.
                if (leg == EnhanceLType_HealBan) {
                    // Stored negative, like the heal-ban fractions of the debuff record. Two items
                    // with 0.4 and 0.6, in that slot order, leave -0.6, not -1.
                    HealBan = -*v;
                } else {
                    this->*kLegendarySums[static_cast<size_t>(leg)] += *v;
                }
            }
        }
    }
}

// Looks only at the slots the hero's grade has opened. With the fallback levels 2 and 4, grade 1
// has one slot, grades 2 and 3 have two, and from grade 4 on there are three. Without HeroInfo the
// grade counts as 1.
bool HeroItem::IsFull() const {
    auto* info = GetComponent<HeroInfo>();
    int grade = info ? info->heroEnhGrade : 1;
    const ItemManager* items = ItemManager::instance;
    int open2 = items ? items->item2OpenLv : 2;
    int open3 = items ? items->item3OpenLv : 4;
    // The higher threshold is tested first, because a grade that reaches it normally passes the
    // lower one too.
    if (grade >= open3) return curItem0 >= 0 && curItem1 >= 0 && curItem2 >= 0;
    if (grade >= open2) return curItem0 >= 0 && curItem1 >= 0;
    return curItem0 >= 0;
}

// Puts the item into the first empty slot and returns the hero's key, or -1 when there is no
// HeroInfo or no open slot is left. IsFull guards the locked slots: when it is false, an open slot
// is empty, and the search from slot 0 reaches that one before a locked one.
int HeroItem::AddEquip(int itemIdx) {
    auto* info = GetComponent<HeroInfo>();
    if (!info || IsFull()) return -1;
    for (int* slot : {&curItem0, &curItem1, &curItem2}) {
        if (*slot < 0) {
            *slot = itemIdx;
            return info->heroKeyNum;
        }
    }
    return -1;
}

// Empties the first slot holding the item and returns the hero's key. Later slots do not move up,
// so a gap can remain, which AddEquip fills first. itemIdx has to be a real item number, since -1
// would match an empty slot.
int HeroItem::RemoveEquip(int itemIdx) {
    auto* info = GetComponent<HeroInfo>();
    for (int* slot : {&curItem0, &curItem1, &curItem2}) {
        if (*slot == itemIdx) {
            *slot = -1;
            // The slot is already cleared here, so without HeroInfo -1 does not mean that nothing
            // was removed.
            return info ? info->heroKeyNum : -1;
        }
    }
    return -1;
}

}  // namespace legion
