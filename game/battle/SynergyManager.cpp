// SynergyManager: the tier rule, the counts of both sides, the apply steps, the announcements and the texts.
#include "game/battle/SynergyManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/text/Localization.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelSynergy.h"
#include "game/ui/UIMessage.h"

using engine::GameObject;
using engine::Localization;

namespace legion {

namespace {

// Turns a side's placed squads into tribe counts, the counts into tiers, and the tiers into values
// written to bodies or side-wide statics. Both sides run the same private steps through a Side, a
// bundle of references to that side's lists. Clear saves the old values and builds the row tables,
// Check recounts and picks the new values, and ApplyValues pushes them out to the bodies filed by
// tribe. The player side then compares saved with current values to announce a rise.
constexpr const char* kBright = "<color=#ffffffff>";
constexpr const char* kDim = "<color=#ffffff80>";

bool ValidTribe(int t) {
    return t >= 0 && t < SynergyManager::kTribes;
}

size_t Index(TRIBE t) {
    return static_cast<size_t>(ToInt(t));
}

// The three tribes of the squad's template, as the count and the filing read them.
const HeroAbillity* TemplateAbil(const UnitSet& set) {
    const GameObject* prefeb = set.prefeb.get();
    return prefeb ? prefeb->GetComponent<HeroAbillity>() : nullptr;
}

}  // namespace

SynergyManager::SynergyManager() = default;
SynergyManager::SynergyManager(const SynergyManager& o) = default;
SynergyManager::~SynergyManager() = default;

void SynergyManager::Awake() {
    if (!instance) instance = this;
}

// ---- The tier rule and lookups ---------------------------------------------------------------------

int SynergyManager::ReachedTier(int c, const Thresholds& k) {
    // A first threshold of -1 means the row has no tier; a second one must be a real count (a -1 there
    // would otherwise pass "c >= k1" and hand out the second tier of a single-tier row).
    if (k[0] >= 0 && c >= k[0] && (c < k[1] || k[1] == -1)) return 0;
    // With thresholds 2, 4, 6 a count of 3 gives tier 0, 4 gives 1 and 6 gives 2. The end of a row
    // must be marked -1, not 0: with 2, 4, 0 a count of 5 passes no test and gets no tier.
    if (k[1] > 0 && c >= k[1] && (c < k[2] || k[2] == -1)) return 1;
    if (k[2] > 0 && c >= k[2]) return 2;
    return -1;
}

// The built flag matters because an unfilled table holds zeros, and 0 is a real synergy type,
// while None is 60. Without it each tribe would seem to have type 0 before Clear builds the
// tables.
SynergyType SynergyManager::TypeIn(const std::array<SynergyType, kRows>& table, bool built, TRIBE tribe) {
    int t = ToInt(tribe);
    if (!built || t < 0 || t >= kRows) return SynergyType::None;
    return table[static_cast<size_t>(t)];
}

SynergyType SynergyManager::TypeOf(TRIBE tribe) const {
    return TypeIn(dicTribe, isInitDic, tribe);
}

SynergyManager::Thresholds SynergyManager::CountsOf(SynergyType type) const {
    int s = ToInt(type);
    if (s < 0 || s >= kRows) return Thresholds{-1, -1, -1};
    return synergyCount[static_cast<size_t>(s)];
}

float SynergyManager::ValueOf(SynergyType type) const {
    int s = ToInt(type);
    if (s < 0 || s >= static_cast<int>(synergyValue.size())) return 0;
    return synergyValue[static_cast<size_t>(s)];
}

int SynergyManager::TierOf(TRIBE tribe) const {
    if (!ValidTribe(ToInt(tribe))) return -1;
    return ReachedTier(unitTypeCount[Index(tribe)], CountsOf(TypeOf(tribe)));
}

std::string SynergyManager::NameOf(TRIBE tribe) const {
    int t = ToInt(tribe);
    return t >= 0 && t < static_cast<int>(synergyName.size()) ? synergyName[static_cast<size_t>(t)] : "";
}

std::shared_ptr<engine::Sprite> SynergyManager::ImageOf(TRIBE tribe) const {
    int t = ToInt(tribe);
    return t >= 0 && t < static_cast<int>(synergyImage.size()) ? synergyImage[static_cast<size_t>(t)]
                                                               : nullptr;
}

// ---- The two sides -----------------------------------------------------------------------------------

SynergyManager::Side SynergyManager::Player() {
    // The initializers follow the order of Side's fields. Some neighbours share a type, so
    // swapping synergyValue and synergyActive would still compile. The list fields are references,
    // so steps that take a Side by value still write to this object.
    return Side{unitTypeCount, synergyValue, synergyActive, synergyCount, synergyValueData,
                unitDic,       isInitDic,    dicTribeUnit,  dicTribe,     true};
}

SynergyManager::Side SynergyManager::Enemy() {
    return Side{
        unitTypeCountEnemy, synergyValueEnemy, synergyActiveEnemy, synergyCountEnemy, synergyValueDataEnemy,
        unitDicEnemy,       isInitDicEnemy,    dicTribeUnitEnemy,  dicTribeEnemy,     false};
}

// Belongs once before each Check. A second Clear with no Check in between would save the zeros it
// had just written, and standing synergies would then look like rises to Announce.
void SynergyManager::Clear(Side side) {
    // 1-3. The values before this recount become the active ones; values and counts start at zero.
    if (side.synergyActive.empty()) side.synergyActive.assign(kTypes, 0.0f);
    if (!side.synergyValue.empty()) {
        size_t n = std::min(side.synergyValue.size(), side.synergyActive.size());
        std::copy_n(side.synergyValue.begin(), n, side.synergyActive.begin());
    }
    side.synergyValue.assign(kTypes, 0.0f);
    side.unitTypeCount.assign(kTribes, 0);
    // 4. The row tables, once per run. Rows a short sheet lacks leave their types without a synergy
    // (no threshold, value 0) instead of being read past the table's end.
    if (side.isInitDic) return;
    const Synergy* sheet = synergyData.get();
    // isInitDic stays false on this path, so TypeIn answers None for the side and the next Clear
    // tries the sheet again.
    if (!sheet) {
        engine::Debug::LogError("SynergyManager: no synergy sheet; every tribe stays without a synergy");
        return;
    }
    const auto& rows = sheet->dataArray;
    if (rows.size() < static_cast<size_t>(kRows))
        engine::Debug::LogWarning(
            "SynergyManager: the synergy sheet has {} rows for {} types; the rest have no "
            "synergy",
            rows.size(), kRows);
    // Thresholds and values go by position: row i describes synergy type i, whatever its
    // synergytype field says.
    for (size_t i = 0; i < static_cast<size_t>(kRows); ++i) {
        if (i < rows.size()) {
            side.synergyCount[i] = {rows[i].count1, rows[i].count2, rows[i].count3};
            side.synergyValueData[i] = {rows[i].value1, rows[i].value2, rows[i].value3};
        } else {
            side.synergyCount[i] = {-1, -1, -1};
            side.synergyValueData[i] = {};
        }
    }
    // The tribe link goes by the row's tribe field instead, and the first match wins. If row 5
    // names tribe 12 and type 5, dicTribe[12] becomes 5 and leads to the thresholds of row 5. The
    // cast does not check the range, so readers of the table must.
    for (int t = 0; t < kRows; ++t) {
        auto row = std::find_if(rows.begin(), rows.end(), [t](const SynergyData& r) { return r.tribe == t; });
        side.dicTribe[static_cast<size_t>(t)] =
            row == rows.end() ? SynergyType::None : static_cast<SynergyType>(row->synergytype);
    }
    side.isInitDic = true;
}

void SynergyManager::Count(Side side) {
    std::fill(side.unitTypeCount.begin(), side.unitTypeCount.end(), 0);
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    side.unitDic.clear();
    for (const auto& tmpl : legion->heroInfos) {
        if (const HeroInfo* info = tmpl ? tmpl->GetComponent<HeroInfo>() : nullptr)
            side.unitDic[info->unitKey] = false;
    }
    // A kind placed twice counts once; a kind missing from the database counts as not yet counted.
    auto& placed = side.isPlayer ? legion->CurRocateHeroPlayer() : legion->CurRocateHeroEnemy();
    for (const auto& [key, root] : placed) {
        const UnitSet* set = root ? root->GetComponent<UnitSet>() : nullptr;
        const HeroInfo* info = set ? set->curHeroInfo.get() : nullptr;
        const HeroAbillity* abil = set ? TemplateAbil(*set) : nullptr;
        if (!info || !abil) continue;
        bool& counted = side.unitDic[info->unitKey];
        if (counted) continue;
        counted = true;
        for (TRIBE t : {abil->trube, abil->trube1, abil->trube2}) {
            if (ValidTribe(ToInt(t))) side.unitTypeCount[Index(t)] += 1;
        }
    }
}

// Leaves synergyActive alone, which keeps the values saved by Clear for comparison. Starting from
// zero is what ends a synergy: a tribe that fell below its first threshold writes nothing.
void SynergyManager::Check(Side side) {
    Count(side);
    std::fill(side.synergyValue.begin(), side.synergyValue.end(), 0.0f);
    if (side.synergyValue.size() < static_cast<size_t>(kTypes)) side.synergyValue.resize(kTypes, 0.0f);
    for (int t = 0; t < kRows; ++t) {
        SynergyType s = TypeIn(side.dicTribe, side.isInitDic, static_cast<TRIBE>(t));
        int si = ToInt(s);
        if (s == SynergyType::None || si < 0 || si >= kRows) continue;
        // The count goes by tribe, the thresholds by type. When two tribes share a type, the later
        // one that reaches a tier sets the value.
        int tier = ReachedTier(side.unitTypeCount[static_cast<size_t>(t)],
                               side.synergyCount[static_cast<size_t>(si)]);
        if (tier >= 0)
            side.synergyValue[static_cast<size_t>(si)] =
                side.synergyValueData[static_cast<size_t>(si)][static_cast<size_t>(tier)];
    }
}

// Appends without looking for duplicates: filing a squad twice lists its bodies twice until
// MakeTable clears the lists. Every child is filed, with or without a HeroAbillity, since
// ApplyValues passes over those that lack one.
void SynergyManager::FileSquad(Side side, GameObject* squadRoot) {
    const UnitSet* set = squadRoot ? squadRoot->GetComponent<UnitSet>() : nullptr;
    const HeroAbillity* abil = set ? TemplateAbil(*set) : nullptr;
    if (!abil) return;
    for (TRIBE t : {abil->trube, abil->trube1, abil->trube2}) {
        if (!ValidTribe(ToInt(t))) continue;
        Bodies& list = side.dicTribeUnit[Index(t)];
        for (engine::Transform* child : squadRoot->transform()->children())
            list.emplace_back(child->gameObject());
    }
}

// Clears first because FileSquad only appends. Without a LegionManager the lists stay empty and
// ApplyValues reaches no body through them.
void SynergyManager::MakeTable(Side side) {
    for (Bodies& list : side.dicTribeUnit) list.clear();
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    auto& placed = side.isPlayer ? legion->CurRocateHeroPlayer() : legion->CurRocateHeroEnemy();
    for (const auto& [key, root] : placed) FileSquad(side, root.get());
}

// Values of 0 are written too, which is how the loss of a synergy reaches the bodies and the
// statics. A given onlySquad narrows the body writes to its children, but the side-wide values are
// still set.
void SynergyManager::ApplyValues(Side side, GameObject* onlySquad) {
    const UnitSet* only = onlySquad ? onlySquad->GetComponent<UnitSet>() : nullptr;
    const HeroAbillity* onlyAbil = only ? TemplateAbil(*only) : nullptr;
    auto apply = [](GameObject* body, TRIBE tribe, float v) {
        HeroAbillity* abil = body->GetComponent<HeroAbillity>();
        if (!abil) return;
        abil->SetSynergyValue(tribe, v);
        if (HeroSynergy* syn = body->GetComponent<HeroSynergy>()) syn->ApplySynergy();
    };
    for (int t = 0; t < kTribes; ++t) {
        TRIBE tribe = static_cast<TRIBE>(t);
        SynergyType s = TypeIn(side.dicTribe, side.isInitDic, tribe);
        size_t si = static_cast<size_t>(ToInt(s));
        // Tribes without a synergy write 0: None indexes entry 60, which Check never fills, and a
        // negative type turns into a huge size_t that fails the bound.
        float v = si < side.synergyValue.size() ? side.synergyValue[si] : 0.0f;
        // Four synergies act on the whole side; their bodies keep their own values.
        float* sideValue = nullptr;
        switch (s) {
            case SynergyType::SynergyOger:
                sideValue =
                    side.isPlayer ? &HeroSynergy::ogerSynergyValue : &HeroSynergy::ogerSynergyValueEnemy;
                break;
            case SynergyType::SynergyOrc:
                sideValue = side.isPlayer ? &HeroSynergy::synergyOrc : &HeroSynergy::synergyOrcEnemy;
                break;
            case SynergyType::SynergyShield:
                sideValue =
                    side.isPlayer ? &HeroSynergy::shiledSynergyValue : &HeroSynergy::shiledSynergyValueEnemy;
                break;
            case SynergyType::SynergyBuffer:
                sideValue =
                    side.isPlayer ? &HeroSynergy::bufferSynergyValue : &HeroSynergy::bufferSynergyValueEnemy;
                break;
            default:
                break;
        }
        if (sideValue) {
            *sideValue = v;
            continue;
        }
        if (onlySquad) {
            // The bodies FileSquad filed under this tribe for the squad: its children, if the tribe is
            // one of the squad's.
            if (!onlyAbil ||
                (tribe != onlyAbil->trube && tribe != onlyAbil->trube1 && tribe != onlyAbil->trube2))
                continue;
            for (engine::Transform* child : onlySquad->transform()->children())
                apply(child->gameObject(), tribe, v);
            continue;
        }
        // Bodies destroyed since they were filed are skipped (and dropped: nothing reads them again).
        Bodies& list = side.dicTribeUnit[static_cast<size_t>(t)];
        // Must come before the loop, because apply dereferences its body without a check.
        std::erase_if(list, [](const engine::Ref<GameObject>& b) { return !b; });
        for (const auto& body : list) apply(body.get(), tribe, v);
    }
}

// ---- Player side ---------------------------------------------------------------------------------------

void SynergyManager::Init() {
    synergyActive.clear();
}

void SynergyManager::ClearSynergy() {
    Clear(Player());
}

void SynergyManager::CountSynergy() {
    Count(Player());
}

void SynergyManager::CheckSynergy() {
    Check(Player());
    for (PanelSynergy* panel : {synPanel1.get(), synPanel2.get(), synPanel3.get()}) {
        if (panel) panel->UpdateItems();
    }
}

void SynergyManager::ApplyTribe(bool updateSynergy, GameObject* onlySquad) {
    ApplyValues(Player(), onlySquad);
    // The values are written even when Announce stops early; only the panel refresh is lost.
    // Otherwise the flag returns to true, so the silence asked for by AfterAdd(false) lasts one
    // pass even if nothing rose.
    if (updateSynergy && !Announce()) return;
    isUpdateMsg = true;
    if (hooks.updateSelectPanel) hooks.updateSelectPanel();
}

bool SynergyManager::Announce() {
    if (synergyActive.size() < static_cast<size_t>(kTypes)) synergyActive.resize(kTypes, 0.0f);
    for (int t = 0; t < kTribes; ++t) {
        TRIBE tribe = static_cast<TRIBE>(t);
        SynergyType s = TypeOf(tribe);
        if (s == SynergyType::None) continue;
        size_t si = static_cast<size_t>(ToInt(s));
        // Only a rise passes: saved 0.1 against a current 0.2 does, an equal or lower value does
        // not. The next Clear copies the current values over the saved ones, which ends a rise
        // that was held back.
        if (!(synergyActive[si] < ValueOf(s))) continue;
        // A rise during a board rebuild, or the pass after AfterAdd(false), announces nothing; the
        // rise then stays unannounced until a later pass sees it.
        if (!updateFlag) return false;
        if (!isUpdateMsg) {
            isUpdateMsg = true;
            return false;
        }
        // Raising the saved value keeps a later pass, or a later tribe sharing the type, from
        // announcing the same rise again.
        synergyActive[si] = ValueOf(s);
        std::string stem = NameOf(tribe);
        std::string toast = Localization::GetTranslation("MsgSynergy").value_or("{0}");
        UIMessage::DisplayMessage(engine::Format::Apply(toast, stem), ImageOf(tribe), false);
        std::optional<std::string> name = Localization::GetTranslation("Name" + stem);
        std::string title = name ? *name + GetSynergyText(tribe) : std::string();
        if (synergySound) AudioManager::PlaySound(synergySound, engine::Vec3{}, 0);
        UIMessage::DisplayPanel(title, GetSynergyDesc(tribe).value_or(""), ImageOf(tribe), false);
    }
    return true;
}

// Does not recount, so the values include this squad only if a Check ran after it was placed. A
// null unit files nothing, yet the values are still written to the bodies already filed.
void SynergyManager::AddTribe(UnitSet* unit, bool updateSynergy) {
    if (unit) FileSquad(Player(), unit->gameObject());
    // While the board rebuild runs nothing recounts, so the bodies filed before this squad hold their
    // values already, and its end (MakeTribeTable) writes every body again: only this squad's bodies
    // take them. Writing every filed body at each squad made the rebuild quadratic in the squads.
    ApplyTribe(updateSynergy, !updateFlag && unit && !rebuildWritesEveryBody ? unit->gameObject() : nullptr);
}

void SynergyManager::MakeTribeTable() {
    MakeTable(Player());
    ApplyTribe(true);
}

// The order is fixed: the flag must be set before ApplyTribe uses it up, and Clear must save the
// old values before Check replaces them. The lists of filed bodies are not rebuilt here.
void SynergyManager::AfterAdd(bool isUpdate) {
    isUpdateMsg = isUpdate;
    ClearSynergy();
    CheckSynergy();
    ApplyTribe(true);
}

// Thresholds 2, 4, 6 with tier 1 reached give (2/ 4/ 6), the 4 bright. A tribe without a synergy
// gives (), and a reached tier of -1 matches no entry, so all stay dim.
std::string SynergyManager::TierList(TRIBE tribe, const std::function<std::string(int tier)>& entry) const {
    Thresholds k = CountsOf(TypeOf(tribe));
    int reached = TierOf(tribe);
    std::string text = "(";
    for (int i = 0; i < 3; ++i) {
        if (k[static_cast<size_t>(i)] <= 0) continue;
        // Testing i == 2 first keeps the lookup from reading a fourth threshold.
        bool last = i == 2 || k[static_cast<size_t>(i) + 1] == -1;
        text += i == reached ? kBright : kDim;
        text += entry(i);
        text += last ? "" : "/ ";
        text += "</color>";
    }
    return text + ")";
}

std::string SynergyManager::GetSynergyText(TRIBE tribe) const {
    Thresholds k = CountsOf(TypeOf(tribe));
    return TierList(tribe, [&k](int i) { return std::to_string(k[static_cast<size_t>(i)]); });
}

std::optional<std::string> SynergyManager::GetSynergyDesc(TRIBE tribe) const {
    std::optional<std::string> term = Localization::GetTranslation("Desc" + NameOf(tribe));
    if (!term) return std::nullopt;
    SynergyType s = TypeOf(tribe);
    TierValues values =
        ToInt(s) >= 0 && ToInt(s) < kRows ? synergyValueData[static_cast<size_t>(ToInt(s))] : TierValues{};
    std::string list = TierList(tribe, [&values](int i) {
        float v = values[static_cast<size_t>(i)];
        // A value of 0.25 prints as 25% and 3 prints as 3; exactly 1 counts as a plain number, not
        // as 100%.
        return v < 1 ? engine::Format::General(v * 100.0f) + "%" : engine::Format::General(v);
    });
    return engine::Format::Apply(*term, list);
}

// ---- The PvP opponent's side ---------------------------------------------------------------------------

void SynergyManager::ClearSynergyEnemy() {
    Clear(Enemy());
}

void SynergyManager::CountSynergyEnemy() {
    Count(Enemy());
}

void SynergyManager::CheckSynergyEnemy() {
    Check(Enemy());
}

void SynergyManager::MakeTribeTableEnemy() {
    MakeTable(Enemy());
    ApplyTribeEnemy(false);
}

// The flag is ignored: true and false do the same, and the call touches neither isUpdateMsg nor
// the select panel.
void SynergyManager::ApplyTribeEnemy(bool) {
    ApplyValues(Enemy());
}

}  // namespace legion
