// Turning: a heading set and measured back stays within the slack, and a turn taken as landing on the
// aim without measuring the facing lands exactly where the measured turn would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "game/battle/Turn.h"

using namespace legion;
using engine::Quat;
using engine::Vec3;

namespace battletest {
namespace {

class TurnTest : public enginetest::EngineTest {};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Headings across the range the short way allows, with the edges where it starts and stops applying.
std::vector<float> SetHeadings() {
    std::vector<float> hs = {0.0f, 1e-6f,   1e-3f, 0.004f,     0.05f, 0.0999f, 0.1f, 0.15f,
                             0.5f, 0.9999f, 1.0f,  1.5707964f, 2.0f,  2.9999f, 3.0f, 3.1f};
    const size_t edges = hs.size();
    for (size_t i = 0; i < edges; ++i) hs.push_back(-hs[i]);
    std::mt19937 gen(20261227);
    std::uniform_real_distribution<float> any(-3.0f, 3.0f);
    std::uniform_real_distribution<float> small(-0.2f, 0.2f);
    for (int i = 0; i < 600; ++i) hs.push_back(any(gen));
    for (int i = 0; i < 200; ++i) hs.push_back(small(gen));
    return hs;
}

// Aims near a heading: a little or a lot beside it, near the cap, across zero, within and beyond a
// factor of two of it.
std::vector<float> GoalsNear(float h) {
    std::vector<float> gs;
    for (float d : {0.0f, 1e-7f, 1e-5f, 1e-3f, 0.01f, 0.05f, 0.0999f, 0.09999f, 0.1f, 0.2f}) {
        gs.push_back(h + d);
        gs.push_back(h - d);
    }
    for (float k : {0.5f, 0.50001f, 0.49999f, 2.0f, 1.99999f, 0.75f, 1.3f, -1.0f}) gs.push_back(h * k);
    gs.push_back(1e-6f);
    gs.push_back(-1e-6f);
    return gs;
}

TEST_F(TurnTest, TurnOntoTheAimUnmeasuredEqualsTheMeasuredTurn) {
    const float maxTurn = 5.0f * 0.02f;
    struct Parent {
        const char* name;
        Quat rotation;
    };
    const Parent parents[] = {
        {"none", Quat::identity()},
        {"turned", Quat::Euler(0, 30, 0)},
        {"tilted and turned", Quat::Euler(20, 70, 10)},
    };
    for (const Parent& p : parents) {
        auto* holder = engine::GameObject::Create("holder");
        holder->transform()->SetRotation(p.rotation);
        auto* body = engine::GameObject::Create("body", holder->transform());
        int onto = 0;
        for (float h : SetHeadings()) {
            body->transform()->SetRotation(Quat::AngleAxis(h * engine::kRad2Deg, Vec3::up()));
            const float cur = FacingHeading(body->transform()->rotation());
            if (std::fabs(h) <= kFacingRange) {
                EXPECT_LE(std::fabs(double(cur) - double(h)), kFacingSlack) << p.name << " heading " << h;
            }
            for (float g : GoalsNear(h)) {
                if (!TurnsOntoGoal(h, g, maxTurn)) continue;
                ++onto;
                const float measured = TurnHeading(cur, g, maxTurn);
                EXPECT_TRUE(SameBits(measured, g))
                    << p.name << " heading " << h << " aim " << g << ": the measured turn gives " << measured;
            }
        }
        // Most aims near a set heading are taken the short way.
        EXPECT_GT(onto, 10000) << p.name;
    }
}

TEST_F(TurnTest, TurnsThatMayNotLandOnTheAimAreMeasured) {
    const float maxTurn = 5.0f * 0.02f;
    struct Case {
        const char* what;
        float set, goal, cap;
    };
    const Case cases[] = {
        {"at the cap", 0.5f, 0.6f, maxTurn},
        {"beyond the cap", 1.0f, 1.3f, maxTurn},
        {"across zero", 0.03f, -0.03f, maxTurn},
        {"aim more than twice the facing", 0.004f, 0.0085f, maxTurn},
        {"aim below half the facing", -0.004f, -0.0015f, maxTurn},
        {"aim at zero", 0.01f, 0.0f, maxTurn},
        {"facing near the half turn", 3.1f, 3.12f, maxTurn},
        {"no turn allowed", 1.0f, 1.0f, 0.0f},
        {"an aim that is not a number", 1.0f, std::nanf(""), maxTurn},
    };
    for (const Case& c : cases) EXPECT_FALSE(TurnsOntoGoal(c.set, c.goal, c.cap)) << c.what;
}

}  // namespace
}  // namespace battletest
