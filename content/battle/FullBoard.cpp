// FullBoard: populating both sides of the shipped board.
#include "content/battle/FullBoard.h"

#include <algorithm>

#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/UnitSet.h"

namespace legion {

using engine::GameObject;

// Sets up a battle in one call: templates, board, squads, castles, then the lists of bodies with
// their health started. The seed is set before anything else, and every kind, grade and level is
// drawn from that generator, so changing the order or number of draws changes the armies a seed
// gives.
FullBoard FullBoard::Build(engine::Engine& eng, uint32_t seed, int squadsPerSide) {
    FullBoard out;
    engine::Random::InitState(seed);
    UnitTemplates::RegisterAll();
    out.objs = BoardBuilder::Build();
    // One frame lets the cells build their rings, which AddGridSlot needs to number them.
    eng.Tick();
    GridIndexer* board = out.objs.indexer;
    board->AddGridSlot();

    // Templates with their sheet values, split into heroes and enemy soldiers.
    GameObject* holder = GameObject::Create("Templates");
    std::vector<GameObject*> heroes, soldiers;
    for (const UNITData& row : SheetLibrary::Instance().Sheets().unit->dataArray) {
        const engine::Prefab* prefab = engine::Prefabs::Get(row.key);
        if (!prefab) continue;
        GameObject* t = engine::Instantiate(*prefab, holder->transform());
        // The row goes into the template before any squad is generated from it.
        t->GetComponent<HeroAbillity>()->ReadUnitRow(row);
        // Enemy rows with a nonzero unitgradetype and tribes above Enemy join neither list.
        if (row.tribe < ToInt(TRIBE::Enemy))
            heroes.push_back(t);
        else if (row.tribe == ToInt(TRIBE::Enemy) && row.unitgradetype == 0)
            soldiers.push_back(t);
    }
    if (heroes.empty() || soldiers.empty()) {
        engine::Debug::LogError("FullBoard: no unit templates");
        return out;
    }

    auto place = [&](bool isPlayer, int n) {
        const auto& kinds = isPlayer ? heroes : soldiers;
        auto& placed = isPlayer ? board->curRocateHeroPlayer : board->curRocateHeroEnemy;
        // Asking for more squads than there are placeable cells fills each cell once.
        int count = std::min(n, static_cast<int>(board->canRocateGridList.size()));
        for (int i = 0; i < count; ++i) {
            GameObject* t =
                kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))];
            Unit u;
            u.unitKey = t->GetComponent<HeroInfo>()->unitKey;
            // The upper end is exclusive, as the index draw above relies on, so grades run 1 to 5
            // and levels 1 to 10.
            u.grade = engine::Random::Range(1, 6);
            u.lv = engine::Random::Range(1, 11);
            u.gridIdx = board->canRocateGridList[static_cast<size_t>(i)];
            GameObject* root = t->GetComponent<HeroInfo>()->GenerateUnits(u, *t, isPlayer);
            // A squad that could not be generated leaves its number without an entry; later squads
            // keep theirs.
            if (!root) continue;
            root->GetComponent<UnitSet>()->unitIdx = i;
            placed[i] = root;
        }
    };
    place(true, squadsPerSide);
    place(false, squadsPerSide);
    // Castle blocks on both sides: the first race castle and the enemy castle.
    out.objs.castles[0]->SetActive(true);
    engine::Instantiate(*out.objs.enemyCastle, out.objs.playerCastleRootEnemy->transform());
    // A frame passes between showing the castles and reading the player castle's cells, as for the
    // field cells above.
    eng.Tick();
    board->UpdateCastleGrid(out.objs.castles[0]);

    auto* chars = out.objs.board->GetComponent<CharactorManager>();
    // Collected only once both sides are placed, since the lists below are copied from what this
    // finds.
    chars->CollectHeroes();
    for (auto& ref : chars->playerHeroList) out.playerBodies.push_back(ref.get());
    for (auto& ref : chars->enemyHeroList) out.enemyBodies.push_back(ref.get());
    for (GameObject* b : out.playerBodies) b->GetComponent<HeroAbillity>()->InitHealth();
    for (GameObject* b : out.enemyBodies) b->GetComponent<HeroAbillity>()->InitHealth();
    return out;
}

}  // namespace legion
