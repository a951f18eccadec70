// The hooks of the shipped game scene: each one is set, or listed as waiting for its feature.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Hooks.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace playtest {
namespace {

// The hooks the scene leaves unset because the feature that sets them (or replaces them with direct
// calls) has not landed, by feature. A feature issue removes its lines when it lands; a hook that is
// unset and not listed here, or listed and set, fails the test.
const std::map<std::string, std::vector<std::string>> kWaitingByFeature = {
    {"Online services",
     {"CtrHome.isInternetReachable", "CtrHome.isLoggedIn", "InAppManager.isInternetReachable"}},
    {"Crash reports and analytics", {"ZRGameManager.checkAnalytics"}},
};

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Collect(GameObject& go, std::map<std::string, bool>& allSet) {
    for (const auto& component : go.components()) {
        const auto* owner = dynamic_cast<const engine::HookOwner*>(component.get());
        if (!owner || !component->IsAlive()) continue;
        std::string type = TypeName(typeid(*component));
        owner->ForEachHook([&](const char* hook, bool set) {
            auto [it, added] = allSet.try_emplace(type + "." + hook, set);
            if (!added) it->second = it->second && set;
        });
    }
    for (engine::Transform* child : go.transform()->children()) Collect(*child->gameObject(), allSet);
}

class SceneHooksTest : public PlayFixture {};

TEST_F(SceneHooksTest, EveryHookOfTheGameSceneIsSetOrWaitsForItsFeature) {
    Boot();
    std::map<std::string, bool> allSet;  // "Type.hook" -> set on every object of that type
    for (engine::Scene* scene :
         {engine::SceneManager::GetActiveScene(), engine::SceneManager::PersistentScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) Collect(*root, allSet);
    }
    ASSERT_FALSE(allSet.empty()) << "no component of the scene lists its hooks";

    std::map<std::string, std::string> waiting;  // hook -> feature
    for (const auto& [feature, hooks] : kWaitingByFeature) {
        for (const std::string& hook : hooks) waiting[hook] = feature;
    }
    for (const auto& [hook, set] : allSet) {
        auto listed = waiting.find(hook);
        if (listed == waiting.end()) {
            EXPECT_TRUE(set) << hook << " is left unset by the game scene and waits for no feature";
        } else {
            EXPECT_FALSE(set) << hook << " is set now: take it off the list of \"" << listed->second << "\"";
        }
    }
    for (const auto& [hook, feature] : waiting) {
        EXPECT_TRUE(allSet.count(hook)) << hook << " (\"" << feature << "\") is no hook of the game scene";
    }
}

}  // namespace
}  // namespace playtest
