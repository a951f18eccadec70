// LegionManager: the hero draw pools (race, class and grade pools) and the draws from them.
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"

namespace legion {

using engine::Debug;

namespace {

// Fills the draw pools and draws heroes from them. AddRandomUnitSeed enters a unit kind under its
// key into race, class and grade pools, repeating the key where a kind should come up more often.
// The draws then pick a uniformly random position, so a key's chance is its number of entries over
// the pool size. GetRandomHeroBuy and GetRandomHeroType hand the drawn key to DrawAndAdd, which
// changes the legion, while GetRandomHeroIdxArena returns the key alone. The pools have to be
// seeded before a draw: an empty one yields -1 or an empty string.
bool Is(int tribe, TRIBE a) {
    return tribe == ToInt(a);
}
bool Is(int tribe, TRIBE a, TRIBE b) {
    return Is(tribe, a) || Is(tribe, b);
}

// The race pool of a first tribe (the shared pool 4 comes on top); -1 for none.
int RacePool(int tribe) {
    if (Is(tribe, TRIBE::Human, TRIBE::Dragon)) return 0;
    if (Is(tribe, TRIBE::Orc, TRIBE::Oger)) return 1;
    if (Is(tribe, TRIBE::Elf, TRIBE::Golem)) return 2;
    if (Is(tribe, TRIBE::Undead, TRIBE::DarkElf)) return 3;
    return -1;
}

}  // namespace

void LegionManager::AddRandomUnitSeed(const std::string& unitKey, const UNITData& row) {
    int g = row.unitgradetype;
    if (g < 0 || g >= kGradePoolCount) {
        Debug::LogWarning("LegionManager: '{}' has rarity {} outside 0 to 3; it enters no pool", unitKey, g);
        return;
    }
    int n = PoolCopies(g);
    // Counts copies, not kinds, so that GetHeroRandomPercent gives the weight of a rarity in the
    // draw.
    randomPercent[g] += n;

    // Race pools by the first tribe, each kind n times.
    if (int pool = RacePool(row.tribe); pool >= 0) {
        // Pool 4 takes the same n copies as the race's own pool; an Orc with n = 3 adds three
        // entries to pool 1 and three to pool 4.
        for (int p : {pool, 4})
            heroRandomList[static_cast<size_t>(p)].insert(heroRandomList[static_cast<size_t>(p)].end(),
                                                          static_cast<size_t>(n), unitKey);
    }
    // Class pools: the second and third tribes are tested on their own; a first tribe Mage counts
    // for pool 3 in both tests.
    for (int t : {row.tribe2, row.tribe3}) {
        // One entry per matching tribe, without the rarity weight. A kind with Warrior and Shield
        // as second and third tribes stands twice in pool 2 and is drawn twice as often as a kind
        // with one match.
        auto add = [&](int pool) { heroRandomTypeList[static_cast<size_t>(pool)].push_back(unitKey); };
        if (Is(t, TRIBE::Buffer, TRIBE::Slayer)) add(1);
        if (Is(t, TRIBE::Warrior, TRIBE::Shield)) add(2);
        if (Is(t, TRIBE::Fire, TRIBE::Frost) || Is(row.tribe, TRIBE::Mage)) add(3);
        if (Is(t, TRIBE::Knight, TRIBE::Hammer)) add(4);
        if (Is(t, TRIBE::Archer, TRIBE::Machine)) add(5);
    }
    // Enemy and Spawn kinds stay out of class pool 0 and the grade pools, so GetRandomHeroIdxArena
    // cannot return them.
    if (!Is(row.tribe, TRIBE::Enemy, TRIBE::Spawn)) {
        heroRandomTypeList[0].push_back(unitKey);
        heroRandomGrade[static_cast<size_t>(g)].push_back(unitKey);
    }
}

// Shuffles in place by swapping two random positions as often as the list is long, and returns the
// caller's own list. An empty list skips the loop, so no range of size zero is asked for.
std::vector<std::string>& LegionManager::ShuffleList(std::vector<std::string>& list) {
    int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        int a = engine::Random::Range(0, count);
        int b = engine::Random::Range(0, count);
        std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
    }
    return list;
}

// Turns a drawn key into a hero. A kind already owned gains one grade point instead of a second
// hero, and unitget takes its value from that result; a negative key from AddUnit means nothing
// was added.
int LegionManager::DrawAndAdd(const std::string& unitKey) {
    if (HeroInfo* owned = GetHeroInfoFromUnitKey(unitKey)) {
        int key = owned->heroKeyNum;
        unitget = static_cast<UnitGetType>(AddGradePoint(key, 1));
        return key;
    }
    int key = AddUnit(unitKey);
    unitget = key >= 0 ? UnitGetType::New : UnitGetType::None;
    return key;
}

int LegionManager::GetRandomHeroBuy(int pool) {
    // Checked before the mission counter, so a failed draw does not count as a purchase.
    if (pool < 0 || pool >= kRacePoolCount || heroRandomList[static_cast<size_t>(pool)].empty()) {
        Debug::LogWarning("LegionManager.GetRandomHeroBuy: race pool {} is unknown or empty; no hero drawn",
                          pool);
        return -1;
    }
    if (SaveManager* save = SaveManager::instance) save->AddMission(MissionNumber::HeroBuy, 1);
    // No reseeding from the clock: two purchases within one clock tick would draw the same hero.
    const auto& list = heroRandomList[static_cast<size_t>(pool)];
    std::string key = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    return DrawAndAdd(key);
}

int LegionManager::GetRandomHeroType(int pool, int grade) {
    if (pool < 0 || pool >= kClassPoolCount) {
        Debug::LogWarning("LegionManager.GetRandomHeroType: no class pool {}", pool);
        return -1;
    }
    // The class pools carry no rarity, so it is read from the template of each key; a key without
    // a template or HeroAbillity is left out.
    auto candidates = [&](int g) {
        std::vector<std::string> out;
        for (const std::string& key : heroRandomTypeList[static_cast<size_t>(pool)]) {
            engine::GameObject* tmpl = Template(key);
            HeroAbillity* abil = tmpl ? tmpl->GetComponent<HeroAbillity>() : nullptr;
            if (abil && ToInt(abil->heroTypeGrade) == g) out.push_back(key);
        }
        return out;
    };
    std::vector<std::string> list = candidates(grade);
    // Falls back by one rarity only: 3 tries 2, while 0 tries 0 again and ends in the warning.
    if (list.empty()) list = candidates(std::max(0, grade - 1));
    if (list.empty()) {
        Debug::LogWarning("LegionManager.GetRandomHeroType: class pool {} has no kind of rarity {} or {}",
                          pool, grade, std::max(0, grade - 1));
        return -1;
    }
    return DrawAndAdd(list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]);
}

std::string LegionManager::GetRandomHeroIdxArena(int grade) {
    if (grade < 0 || grade >= kGradePoolCount || heroRandomGrade[static_cast<size_t>(grade)].empty()) {
        Debug::LogWarning("LegionManager.GetRandomHeroIdxArena: grade pool {} is unknown or empty", grade);
        return "";
    }
    const auto& list = heroRandomGrade[static_cast<size_t>(grade)];
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Divides the copies of one rarity by the copies of all: with 60, 30 and 10 copies, the rarity
// holding 30 gets 30.0. An unknown rarity or an empty table gives 0 and never divides by zero.
float LegionManager::GetHeroRandomPercent(int grade) const {
    const int* mine = randomPercent.Find(grade);
    int sum = 0;
    for (const auto& [g, n] : randomPercent) sum += n;
    if (!mine || sum <= 0) {
        Debug::LogWarning("LegionManager.GetHeroRandomPercent: no kind of rarity {}", grade);
        return 0;
    }
    return static_cast<float>(*mine) / static_cast<float>(sum) * 100.0f;
}

}  // namespace legion
