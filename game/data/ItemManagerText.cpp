// ItemManager: the description texts of items and the item slot widgets of the panels and overlays.
#include <array>

#include "engine/core/Format.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/ItemManager.h"

namespace legion {

namespace {

// One description line per base stat above 0, in this order; `percent` adds "%" after the total.
struct StatLine {
    // Pointers to members let one loop in GetItemDesc read the stats: base decides whether a line
    // appears, total is the number it shows.
    float ZRItem::*base;
    float ZRItem::*total;
    const char* term;
    bool percent;
};
// A new stat needs a row here and a higher array size; the row's place decides where its line
// appears.
constexpr std::array<StatLine, 14> kStatLines = {{
    {&ZRItem::AttackDamage, &ZRItem::totalAttackDamage, "Abil1", false},
    {&ZRItem::AttackSpeed, &ZRItem::totalAttackSpeed, "Abil2", true},
    {&ZRItem::SkillPower, &ZRItem::totalSkillPower, "Abil3", false},
    {&ZRItem::SkillTime, &ZRItem::totalSkillTime, "Abil4", true},
    {&ZRItem::Health, &ZRItem::totalHealth, "Abil5", false},
    {&ZRItem::Resist, &ZRItem::totalResist, "Abil6", false},
    {&ZRItem::Defence, &ZRItem::totalDefence, "Abil7", false},
    {&ZRItem::HealthGen, &ZRItem::totalHealthGen, "Abil8", true},
    {&ZRItem::Penet, &ZRItem::totalPenet, "Abil9", false},
    {&ZRItem::Blood, &ZRItem::totalBlood, "Abil10", true},
    {&ZRItem::Critical, &ZRItem::totalCritical, "Abil11", true},
    {&ZRItem::Dodge, &ZRItem::totalDodge, "Abil12", true},
    {&ZRItem::ReduceCC, &ZRItem::totalReduceCC, "Abil13", true},
    {&ZRItem::Barrior, &ZRItem::totalBarrior, "Abil14", true},
}};

constexpr const char* kNewLine = "\r\n";

void AppendLine(std::string& text, const std::string& line) {
    // The break goes in front of a line, not after it, so the text neither starts nor ends with an
    // empty line.
    if (!text.empty()) text += kNewLine;
    text += line;
}

// An option line: the translation of the kind's member name as a format of its value, in colour.
void AppendOption(std::string& text, const char* color, std::string_view term, float value) {
    // The value is filled in after the translation, so each language can place the number where
    // its sentence needs it.
    std::string pattern = engine::Localization::Get(term);
    AppendLine(text,
               std::string("<color=") + color + ">" + engine::Format::Apply(pattern, value) + " </color>");
}

// A row of an enchant sheet by position; nullptr outside it.
template <class Sheet>
const typename Sheet::RowType* RowAt(const std::shared_ptr<const Sheet>& sheet, int index) {
    // The size is cast to int so that -1 compares as a negative number. Callers pass kind - 1
    // unchecked and rely on nullptr for a missing sheet or row.
    if (!sheet || index < 0 || index >= static_cast<int>(sheet->dataArray.size())) return nullptr;
    return &sheet->dataArray[static_cast<size_t>(index)];
}

engine::GameObject* Child(engine::GameObject* slot, int index) {
    engine::Transform* t = slot->transform();
    // A slot with fewer children gives nullptr, and the widget code then leaves that part out.
    return index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(engine::GameObject* slot, int index) {
    engine::GameObject* go = Child(slot, index);
    return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
T* NamedComponent(engine::GameObject* slot, std::string_view name) {
    engine::Transform* t = slot->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- Descriptions --------------------------------------------------------------------------------

std::string ItemManager::GetItemDesc(int itemNum, bool isPlayer) {
    // Points at the stored item, so the totals recomputed below stay in the map as well as
    // reaching the text.
    ZRItem* item = MapOf(isPlayer).Find(itemNum);
    if (!item) return "";
    item->SetItemLvStat();
    return GetItemDesc(*item);
}

std::string ItemManager::GetItemDesc(const ZRItem& item) const {
    std::string text;
    for (const StatLine& line : kStatLines) {
        // Tests the base but prints the total: base 10 with total 12 shows 12 after the term, and
        // base 0 shows no line.
        if (item.*line.base <= 0) continue;
        AppendLine(text, engine::Localization::Get(line.term) + engine::Format::General(item.*line.total) +
                             (line.percent ? "%" : ""));
    }
    // The helper takes the text by value and returns it with its line added, so the result has to
    // be assigned back.
    if (item.enhType != Enh_None) text = EnhanceString(item, text);
    if (item.enhTypeL != EnhanceLType_None) text = EnhanceLString(item, text);
    if (item.enhTypeS != EnhanceSType_None) {
        const EnhanceSData* row = RowAt(enhDataS, item.enhTypeS);
        AppendLine(text,
                   "<color=#FF8000>Legendary Enchant : " + (row ? row->desc : std::string()) + " </color>");
    }
    return text;
}

std::string ItemManager::EnhanceString(const ZRItem& item, std::string text) const {
    // Kind 1 is row 0. Without a row the text comes back unchanged.
    const EnhanceData* row = RowAt(enhData, item.enhType - 1);
    // The term comes from the kind named in the row, not from the item's own number.
    if (row) AppendOption(text, "#00FF00", EnhTypeName(row->enhtype), row->value);
    return text;
}

std::string ItemManager::EnhanceLString(const ZRItem& item, std::string text) const {
    // Uses the same shift of one as EnhanceString, on the legendary sheet and in another colour.
    const EnhanceLData* row = RowAt(enhDataL, item.enhTypeL - 1);
    if (row) AppendOption(text, "#FFD700", EnhTypeLName(row->enhtypel), row->value);
    return text;
}

// ---- Slot widgets --------------------------------------------------------------------------------

void ItemManager::ItemSlotMake(engine::GameObject* slot, int itemNum, bool isPlayer) const {
    if (!slot) return;
    // A negative number skips the lookup and ends up like an absent item: no value, so the slot is
    // drawn empty.
    std::optional<ZRItem> item = itemNum >= 0 ? GetItem(itemNum, isPlayer) : std::nullopt;
    // An empty slot takes the backing and frame of grade 0.
    int grade = item ? item->grade : 0;
    auto* icon = NamedComponent<engine::Image>(slot, "Icon");
    if (icon) {
        // Passes -1 for an absent item, which makes GetItemImg return emptyImg.
        icon->sprite = GetItemImg(item ? itemNum : -1, isPlayer);
        // Both colours are written because a slot can be filled again after it was empty; without
        // the white, its icon would stay invisible.
        icon->color = item ? engine::Color::white() : engine::Color::clear();
    }
    // The icon may itself be child 0, and tinting it here would overwrite the colour just set.
    if (auto* back = ChildComponent<engine::Image>(slot, 0); back && back != icon)
        back->color = GradeColor(grade);
    if (auto* frame = ChildComponent<engine::Image>(slot, 1); frame && frame != icon)
        frame->sprite = GradeImg(grade);
    // Goes through GetItemLv rather than item->lv, so a level 7 item shows "+1" in PvP outside the
    // arena.
    if (auto* lv = NamedComponent<engine::Text>(slot, "LvText"))
        lv->SetText(item ? "+" + std::to_string(GetItemLv(itemNum, isPlayer)) : "");
    if (auto* g = NamedComponent<engine::Text>(slot, "GradeText"))
        g->SetText(item ? std::string(ItemGradeName(grade)) : "");
}

void ItemManager::ItemSlotMakeScreen(engine::GameObject* slot, int itemNum, bool isPlayer) const {
    if (!slot) return;
    std::optional<ZRItem> item = itemNum >= 0 ? GetItem(itemNum, isPlayer) : std::nullopt;
    auto* back = slot->GetComponent<engine::Image>();
    auto* picture = ChildComponent<engine::Image>(slot, 0);
    if (!item) {
        if (back) {
            back->SetEnabled(false);
            // Only the alpha drops to 0; the colour itself is kept.
            back->color = back->color.WithAlpha(0);
        }
        if (picture) picture->color = picture->color.WithAlpha(0);
        return;
    }
    if (back) {
        // Undoes the disabling done when the slot was last shown empty.
        back->SetEnabled(true);
        back->color = GradeColor(item->grade).WithAlpha(0.7f);
    }
    if (picture) {
        // Full white brings back the alpha that an empty slot had set to 0 and shows the picture
        // untinted.
        picture->color = engine::Color::white();
        // The item is already at hand, so its key is used directly and the map is not searched
        // again.
        picture->sprite = ImgOfKey(item->itemKey);
    }
}

}  // namespace legion
