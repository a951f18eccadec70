// Target search: the GROUND bias, nearest and farthest, the filters and the random opponent.
#include <gtest/gtest.h>

#include <random>

#include "BoardFixture.h"
#include "engine/core/Debug.h"
#include "game/battle/MathManager.h"
#include "game/battle/TargetFinder.h"

using namespace legion;

namespace battletest {
namespace {

using MoveType = HeroMoveControl::HeroMoveType;

// Height is ignored in both results. The points differ by 7 in y, yet the distance is the 3-4-5
// triangle of x and z. The dot product is 1*3 + 2*4 = 11, where counting y would add 81.
TEST(MathManagerTest, GroundPlaneOnly) {
    EXPECT_FLOAT_EQ(MathManager::Distance2D(Vec3{0, 5, 0}, Vec3{3, -2, 4}), 5);
    EXPECT_FLOAT_EQ(MathManager::Dot2D(Vec3{1, 9, 2}, Vec3{3, 9, 4}), 11);
}

TEST(DetectInfoTest, DefaultsAndArguments) {
    DetectInfo d;
    EXPECT_FLOAT_EQ(d.detectRange, 1);
    EXPECT_TRUE(d.isAir);
    EXPECT_EQ(d.findFirst, FINDFIRST::GROUND);
    // One OR inside EXPECT_FALSE demands that all four flags are off. The check after the
    // constructor uses AND to demand that its four are on.
    EXPECT_FALSE(d.isDetectFarUnit || d.isUnitOnly || d.isTransporting || d.isWall);
    // Each argument differs from its default, so one that was dropped would show. The order is
    // range, far, units only, carried, air, wall, preference; air is the one flag passed as false,
    // because it defaults to true.
    DetectInfo e(7, true, true, true, false, true, FINDFIRST::NONE);
    EXPECT_FLOAT_EQ(e.detectRange, 7);
    EXPECT_TRUE(e.isDetectFarUnit && e.isUnitOnly && e.isTransporting && e.isWall);
    EXPECT_FALSE(e.isAir);
    EXPECT_EQ(e.findFirst, FINDFIRST::NONE);
}

// A searcher of the player's side at the origin and opposing candidates placed by hand.
class SearchTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        seeker = Body("Seeker", Vec3{}, true, MoveType::HERO_MOVE_TYPE_NORMAL);
    }
    // The layer decides which side's searches can find the body, and the HeroStateControl makes it
    // a candidate. The collider is small, so the distance to a body's place and to its edge differ
    // by only 0.4.
    GameObject* Body(const std::string& name, Vec3 at, bool isPlayer, MoveType move) {
        GameObject* go = GameObject::Create(name);
        go->layer = isPlayer ? engine::layers::kPlayer : engine::layers::kEnemy;
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->radius = 0.4f;
        go->AddComponent<HeroStateControl>()->isPlayer = isPlayer;
        go->AddComponent<HeroMoveControl>()->heroMoveType = move;
        return go;
    }
    // Enemies stand on the z axis and the seeker at the origin, so z is the distance a search
    // measures.
    GameObject* Enemy(const std::string& name, float z, MoveType move = MoveType::HERO_MOVE_TYPE_NORMAL) {
        return Body(name, Vec3{0, 0, z}, false, move);
    }
    // A block carries no HeroStateControl. It is found by its castle layer alone, unlike a prop on
    // the unit layer, which needs the state.
    GameObject* Block(const std::string& name, float z) {
        GameObject* go = GameObject::Create(name);
        go->layer = engine::layers::kEnemyCasle;
        go->transform()->SetPosition(Vec3{0, 0, z});
        go->AddComponent<engine::BoxCollider>();
        return go;
    }
    // The last argument names the searcher's side: true looks through the enemy's layers, false
    // through the player's.
    GameObject* Find(DetectInfo info) { return TargetFinder::DetectTarget(info, seeker, true); }
    // Sets only range, direction and preference. Blocks and flyers are allowed and carried bodies
    // are left out, so tests of those filters build their own DetectInfo.
    static DetectInfo Info(float range, bool far = false, FINDFIRST first = FINDFIRST::GROUND) {
        return DetectInfo(range, far, false, false, true, false, first);
    }
    GameObject* seeker = nullptr;
};

// Under GROUND a walking unit's key is its distance less 3. The walker's 5.5 becomes 2.5, which
// beats the flyer's 3 and the block's 3.2 although both stand nearer.
TEST_F(SearchTest, GroundBiasPrefersWalkingUnits) {
    GameObject* walker = Enemy("Walker", 5.5f);
    Enemy("Flyer", 3, MoveType::HERO_MOVE_TYPE_FLY);
    Block("Block", 3.2f);
    EXPECT_EQ(Find(Info(10)), walker);
    // Without the preference the nearest is the flyer.
    EXPECT_EQ(Find(Info(10, false, FINDFIRST::NONE))->name, "Flyer");
    // CASTLE and AIR preferences behave as NONE.
    EXPECT_EQ(Find(Info(10, false, FINDFIRST::AIR))->name, "Flyer");
}

// In a farthest search the largest key wins, so the preference has to raise a walker's key instead
// of lowering it. It must add more than 2.5 to lift 5.5 past the block's 8.
TEST_F(SearchTest, FarthestSearchAlsoFavoursWalkingUnits) {
    GameObject* walker = Enemy("Walker", 5.5f);
    Block("Block", 8);
    EXPECT_EQ(Find(Info(10, true)), walker);
    EXPECT_EQ(Find(Info(10, true, FINDFIRST::NONE))->name, "Block");
}

// Both bodies are 3 away and walk, so their keys are equal. A later candidate may replace the held
// one only when its key is strictly better, in the nearest and in the farthest search alike.
TEST_F(SearchTest, EqualKeysGoToTheFirstFound) {
    GameObject* first = Body("First", Vec3{3, 0, 0}, false, MoveType::HERO_MOVE_TYPE_NORMAL);
    Body("Second", Vec3{-3, 0, 0}, false, MoveType::HERO_MOVE_TYPE_NORMAL);
    EXPECT_EQ(Find(Info(10)), first);
    EXPECT_EQ(Find(Info(10, true)), first);
}

TEST_F(SearchTest, FiltersForCastleDyingCarriedAndFlying) {
    Block("Block", 2);
    // The third argument asks for units only. The block is the sole object in reach, so the answer
    // is null and not a fallback to the block.
    DetectInfo unitOnly(10, false, true, false, true, false, FINDFIRST::GROUND);
    EXPECT_EQ(Find(unitOnly), nullptr);

    // At distance 1 the dying body would beat the block at 2 in the nearest search. With the
    // walking preference it could win the farthest one too, so both directions are checked.
    GameObject* dying = Enemy("Dying", 1);
    dying->GetComponent<HeroStateControl>()->isDying = true;
    EXPECT_EQ(Find(Info(10))->name, "Block");
    EXPECT_EQ(Find(Info(10, true))->name, "Block");

    // Without the filter its key of 1.5 - 3 = -1.5 would beat the block's 2. Letting carried
    // bodies in does not readmit the dying one, whose key of -2 would be better still.
    GameObject* carried = Enemy("Carried", 1.5f);
    carried->GetComponent<HeroStateControl>()->isTransporting = true;
    EXPECT_EQ(Find(Info(10))->name, "Block");
    DetectInfo withCarried(10, false, false, true, true, false, FINDFIRST::GROUND);
    EXPECT_EQ(Find(withCarried), carried);

    GameObject* flyer = Enemy("Flyer", 0.5f, MoveType::HERO_MOVE_TYPE_FLY);
    GameObject* holder = Enemy("Holder", 0.7f, MoveType::HERO_MOVE_TYPE_HOLD);
    // Air is off and the preference is NONE, so plain distance decides. The flyer at 0.5 is
    // skipped and the holder at 0.7 wins, which shows that a holding body does not count as
    // flying.
    DetectInfo noAir(10, false, false, false, false, false, FINDFIRST::NONE);
    EXPECT_EQ(Find(noAir), holder);
    EXPECT_EQ(Find(Info(10, false, FINDFIRST::NONE)), flyer);
}

// A units-only search finds the units among castle blocks nearer and farther, on either side, with or
// without a guess; the other searches still find the blocks.
TEST_F(SearchTest, UnitsOnlySearchesStillFindUnitsAmongBlocks) {
    Block("Near block", 1);
    GameObject* unit = Enemy("Unit", 3);
    Block("Far block", 6);
    // With NONE the blocks at 1 and 6 have the better plain keys in their directions, so only the
    // units-only filter can make the unit at 3 the answer.
    DetectInfo nearest(10, false, true, false, true, false, FINDFIRST::NONE);
    DetectInfo farthest(10, true, true, false, true, false, FINDFIRST::NONE);
    EXPECT_EQ(Find(nearest), unit);
    EXPECT_EQ(Find(farthest), unit);
    EXPECT_EQ(TargetFinder::DetectTarget(nearest, seeker, true, unit), unit);
    EXPECT_EQ(Find(Info(10, false, FINDFIRST::NONE))->name, "Near block");
    EXPECT_EQ(Find(Info(10, true, FINDFIRST::NONE))->name, "Far block");

    GameObject* home = GameObject::Create("Home block");
    home->layer = engine::layers::kPlayerCasle;
    home->transform()->SetPosition(Vec3{0, 0, 2});
    home->AddComponent<engine::BoxCollider>();
    // Seen from the unit at z 3, the home block is 1 away and the seeker 3. The units-only
    // searches must pass over the block, while the open search below takes it.
    EXPECT_EQ(TargetFinder::DetectTarget(nearest, unit, false), seeker);
    EXPECT_EQ(TargetFinder::DetectTarget(farthest, unit, false), seeker);
    EXPECT_EQ(TargetFinder::DetectTarget(Info(10, false, FINDFIRST::NONE), unit, false), home);
}

TEST_F(SearchTest, OwnSideAndObjectsWithoutCombatStateAreNoCandidates) {
    Body("Friend", Vec3{0, 0, 1}, true, MoveType::HERO_MOVE_TYPE_NORMAL);
    // The prop has the enemy layer and a collider but no combat state, so being hit by the physics
    // query is not enough to be chosen.
    GameObject* prop = GameObject::Create("Prop");
    prop->layer = engine::layers::kEnemy;
    prop->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(Find(Info(10)), nullptr);
    // The enemy side searches the player's layers.
    GameObject* foe = Enemy("Foe", 2);
    // From z 2 the friend is 1 away and the seeker 2. Both walk, so the preference shifts their
    // keys equally and the nearer one wins.
    EXPECT_EQ(TargetFinder::DetectTarget(Info(10), foe, false)->name, "Friend");
}

// Searches see a body's combat state as it is at each search: replaced, removed, or added later.
TEST_F(SearchTest, ASearchSeesTheCombatStateABodyHasNow) {
    GameObject* near = Enemy("Near", 1);
    GameObject* far = Enemy("Far", 3);
    EXPECT_EQ(Find(Info(10)), near);
    near->GetComponent<HeroStateControl>()->isDying = true;
    EXPECT_EQ(Find(Info(10)), far);
    // A fresh state replaces the dying one: the body is a candidate again.
    engine::Destroy(near->GetComponent<HeroStateControl>());
    // No Step runs between the destroy and this add, so the next search must already go by the new
    // state and not by the old one, which was marked dying.
    near->AddComponent<HeroStateControl>();
    EXPECT_EQ(Find(Info(10)), near);
    engine::Destroy(near->GetComponent<HeroStateControl>());
    Step();
    EXPECT_EQ(Find(Info(10)), far) << "a body without a combat state is no candidate";
    GameObject* prop = GameObject::Create("Prop");
    prop->layer = engine::layers::kEnemy;
    prop->transform()->SetPosition(Vec3{0, 0, 0.5f});
    prop->AddComponent<engine::SphereCollider>();
    // Plain distance is used because the prop has no HeroMoveControl. Under GROUND the far
    // walker's key would be 3 - 3 = 0, which beats a prop at 0.5 that gets no walking bonus.
    const DetectInfo byDistance = Info(10, false, FINDFIRST::NONE);
    EXPECT_EQ(Find(byDistance), far);
    prop->AddComponent<HeroStateControl>();
    EXPECT_EQ(Find(byDistance), prop) << "a combat state added later makes it one";
}

TEST_F(SearchTest, KeysBeyondTheStartValuesAreNeverChosen) {
    // The range of 300 covers the block, so it is the key of 201 that rules it out. A nearest
    // search takes only keys below its start value, and 200 itself already fails.
    Block("Far", 201);
    EXPECT_EQ(Find(Info(300)), nullptr);
    // A walking unit 203 away has the key 200 under GROUND: still too far.
    Enemy("Walker", 203);
    EXPECT_EQ(Find(Info(300)), nullptr);
    // A walking body at distance 1 gets 1 - 3 = -2. With no object there is nothing to favour, and
    // the distance comes back unchanged.
    EXPECT_EQ(TargetFinder::FindOrder(FINDFIRST::GROUND, 1, seeker, false), -2);
    EXPECT_EQ(TargetFinder::FindOrder(FINDFIRST::GROUND, 1, nullptr, true), 1);
}

// A search given a guess (as a body passes its current target) against the same search without one:
// random boards of walkers, flyers, holders, dying and carried bodies, props and castle blocks, with
// colliders off their object's centre, searched from random places with every guess on the board.
TEST_F(SearchTest, AGuessNeverChangesTheAnswer) {
    struct Board {
        unsigned seed;
        int objects;
        float spread;  // half-width of the board around the seeker
    };
    // Fixed seeds make a failing board repeatable. The boards run from 12 objects within 3 units
    // to 30 spread over 60, so the ranges below cover everything on some boards and little on
    // others.
    const Board boards[] = {{11, 12, 3}, {12, 40, 8}, {13, 90, 20}, {14, 30, 60}};
    const float ranges[] = {2, 6, 15, 60};
    const FINDFIRST firsts[] = {FINDFIRST::GROUND, FINDFIRST::NONE, FINDFIRST::AIR};
    int searches = 0, guessed = 0;
    for (const Board& b : boards) {
        std::mt19937 rng(b.seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<GameObject*> made;
        for (int i = 0; i < b.objects; ++i) {
            // Members of a braced list are evaluated left to right, so the draws go to x, y and z
            // in a fixed order for a given seed.
            Vec3 at{uni(-b.spread, b.spread), uni(0, 2), uni(-b.spread, b.spread)};
            GameObject* go = nullptr;
            // Six of the eight outcomes have their own case. The remaining two fall to the
            // default, which makes walkers twice as likely as any other kind.
            switch (rng() % 8) {
                case 0:
                    go = Block("Block", 0);
                    // Block places objects on the z axis only, so the drawn place is set
                    // afterwards.
                    go->transform()->SetPosition(at);
                    go->transform()->SetRotation(engine::Quat::Euler(0, uni(0, 360), 0));
                    break;
                case 1:
                    go = Body("Flyer", at, false, MoveType::HERO_MOVE_TYPE_FLY);
                    break;
                case 2:
                    go = Body("Holder", at, false, MoveType::HERO_MOVE_TYPE_HOLD);
                    break;
                case 3:
                    go = Body("Dying", at, false, MoveType::HERO_MOVE_TYPE_NORMAL);
                    go->GetComponent<HeroStateControl>()->isDying = true;
                    break;
                case 4:
                    go = Body("Carried", at, false, MoveType::HERO_MOVE_TYPE_NORMAL);
                    go->GetComponent<HeroStateControl>()->isTransporting = true;
                    break;
                case 5:
                    go = GameObject::Create("Prop");
                    go->layer = engine::layers::kEnemy;
                    go->transform()->SetPosition(at);
                    go->AddComponent<engine::SphereCollider>();
                    break;
                default:
                    go = Body("Walker", at, false, MoveType::HERO_MOVE_TYPE_NORMAL);
            }
            // Some colliders sit off their object's centre: the search keys by the object's place.
            if (rng() % 3 == 0) {
                // An object's place can then be nearer than its collider. A search that used the
                // guess's distance as its physics radius would miss such an object and return a
                // worse answer. Each object has one of the two collider kinds, so one of these
                // lines applies.
                Vec3 off{uni(-2, 2), 0, uni(-2, 2)};
                if (auto* s = go->GetComponent<engine::SphereCollider>()) s->center = off;
                if (auto* x = go->GetComponent<engine::BoxCollider>()) x->center = off;
            }
            made.push_back(go);
        }
        for (int round = 0; round < 6; ++round) {
            seeker->transform()->SetPosition(Vec3{uni(-b.spread, b.spread), 0, uni(-b.spread, b.spread)});
            for (float range : ranges) {
                for (FINDFIRST first : firsts) {
                    // Bit 1 asks for units only and bit 2 lets carried bodies in, which gives all
                    // four pairs. Air is allowed in even rounds and barred in odd ones.
                    for (int flags = 0; flags < 4; ++flags) {
                        DetectInfo info(range, false, (flags & 1) != 0, (flags & 2) != 0, round % 2 == 0,
                                        false, first);
                        // The search without a guess is the reference. It is made once for each
                        // setting, before any guess is tried.
                        GameObject* want = TargetFinder::DetectTarget(info, seeker, true);
                        // Every object serves as a guess, including those a search must reject:
                        // dying bodies, props, and objects out of range. A bad guess must be
                        // dropped, not returned.
                        for (GameObject* guess : made) {
                            GameObject* got = TargetFinder::DetectTarget(info, seeker, true, guess);
                            ASSERT_EQ(got, want) << "board " << b.seed << " round " << round << " range "
                                                 << range << " guess " << guess->name;
                            ++searches;
                            // Counts the searches that found something other than their guess. A
                            // search that finds nothing, or confirms its guess, does not add to
                            // it.
                            guessed += got && got != guess ? 1 : 0;
                        }
                        // The seeker is on its own side and at distance 0, so a guess accepted
                        // without the side check would win at once.
                        ASSERT_EQ(TargetFinder::DetectTarget(info, seeker, true, seeker), want);
                    }
                }
            }
            // Move a few between rounds.
            for (int k = 0; k < 5; ++k) {
                // Moving objects between rounds makes the searches answer for current places, not
                // for those of an earlier round. The same object may be drawn more than once.
                GameObject* go = made[rng() % made.size()];
                go->transform()->SetPosition(go->transform()->position() + Vec3{uni(-2, 2), 0, uni(-2, 2)});
            }
        }
        for (GameObject* go : made) engine::Destroy(go);
        // The destroyed objects must be gone before the next board is built, or they would join
        // its searches without being in its list of guesses.
        Step();
    }
    // Guards against a run in which the guesses are hardly tested. Each object is a guess in 6 * 4
    // * 3 * 4 = 288 searches, and 172 objects make 49536, so more than 12384 must end on another
    // candidate.
    EXPECT_GT(guessed, searches / 4);  // most guesses are beaten by another candidate
}

TEST_F(SearchTest, OutOfRangeFindsNone) {
    // The walker's key under GROUND is 5 - 3 = 2, below the range of 3, yet it is not found. The
    // preference orders candidates and does not extend the reach.
    Enemy("Walker", 5);
    EXPECT_EQ(Find(Info(3)), nullptr);
}

// ---- The random opponent -----------------------------------------------------------------------

TEST_F(BoardTest, RandomTargetDrawsALivingBodyOfPlacedSquads) {
    // Nothing placed: none, with a log line, and no draw from an empty list.
    std::vector<std::string> lines;
    engine::Debug::SetListener([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    EXPECT_EQ(TargetFinder::FindRandomTarget(false), nullptr);
    // The listener writes to a local vector, so it is removed before the first ASSERT that could
    // leave the test early.
    engine::Debug::SetListener(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("FindRandomTarget"), std::string::npos);
    GameObject* tmpl = Template("Spear", HeroInfo::GroupType::GroupTypeNormal);
    GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(Spawn(8), *tmpl, false);
    // Generating the squad is not enough: the draw goes through the squads filed on the board,
    // here the enemy's, which false selects.
    board->curRocateHeroEnemy[0] = root;
    auto bodies = Bodies(root);
    // The draw is random, so the loop checks that each result belongs to the squad and not which
    // body comes up.
    for (int i = 0; i < 20; ++i) {
        GameObject* got = TargetFinder::FindRandomTarget(false);
        ASSERT_NE(got, nullptr);
        EXPECT_NE(std::find(bodies.begin(), bodies.end(), got), bodies.end());
    }
    bodies[0]->GetComponent<HeroStateControl>()->isDying = true;
    bodies[1]->GetComponent<HeroStateControl>()->isDying = true;
    // With two of the three bodies dying a single choice is left, so this draw has a certain
    // result. Once the last is dying too, a filed squad gives null just as an empty board does.
    EXPECT_EQ(TargetFinder::FindRandomTarget(false), bodies[2]);
    bodies[2]->GetComponent<HeroStateControl>()->isDying = true;
    EXPECT_EQ(TargetFinder::FindRandomTarget(false), nullptr);
    EXPECT_EQ(TargetFinder::FindRandomTarget(true), nullptr);
}

}  // namespace
}  // namespace battletest
