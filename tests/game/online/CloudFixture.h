// CloudFixture: a record on a temporary store, the cloud-save object signed in or not, and the backend
// client over a scripted transport whose answers the test releases.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/input/Application.h"
#include "engine/services/RemoteBackend.h"
#include "engine/services/ScriptedTransport.h"
#include "engine/services/Services.h"
#include "engine/store/SaveStore.h"
#include "fixtures/EngineFixture.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/online/PlayFabSaveData.h"

using namespace legion;

namespace cloudtest {

namespace api = legion::api;
using engine::GameObject;
using engine::ServiceError;

// Each test gets its own store on disk and its own transport, so records and requests can't mix
// between tests. The cloud, save, loading and remote pointers don't own what they point to; the
// scene and the services do, and the pointers must not be used after TearDown.
class CloudFixture : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        static int serial = 0;
        // The process id separates test programs running side by side, and the serial separates
        // tests within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("legion-cloud-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir_);
        store = std::make_shared<engine::SaveStore>();
        // A failure here leaves SetUp at once with the later pointers still null; the test body is
        // then skipped, but TearDown still runs.
        ASSERT_TRUE(store->Open((dir_ / "save.db").string()));
        backend = std::make_shared<engine::ScriptedTransport>();
        auto client = std::make_unique<engine::RemoteBackend>(backend);
        // The raw pointer is taken before the client is moved into Services, which owns it from
        // then on.
        remote = client.get();
        engine::Services::SetBackend(std::move(client));
        auto* root = GameObject::Create("Managers");
        root->AddComponent<CastleManager>();
        root->AddComponent<ItemManager>();
        root->AddComponent<LegionManager>();
        cloud = GameObject::Create("PlayFabSaveData")->AddComponent<PlayFabSaveData>();
        save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        save->store = store;
        // A fixed identifier keeps results independent of the machine.
        save->deviceUniqueIdentifier = "device-0123456789";
        loading = GameObject::Create("PopupLoading");
        loading->SetActive(false);
        save->popupLoading = loading;
        engine::Debug::SetListener([this](engine::LogLevel level, std::string_view msg) {
            // Plain messages are dropped, so Logged can find only those of other levels.
            if (level != engine::LogLevel::Log) logs.emplace_back(msg);
        });
    }
    void TearDown() override {
        // The listener captures this, so it is removed first, before teardown can log anything
        // more.
        engine::Debug::SetListener(nullptr);
        EngineTest::TearDown();
        // Services are reset after the scene is torn down, so the backend is still there while the
        // objects go.
        engine::Services::Reset();
        engine::Application::Reset();
        std::error_code ec;
        // The overload with an error code doesn't throw when a file can't be removed.
        std::filesystem::remove_all(dir_, ec);
    }

    // The session a successful sign-in leaves.
    void SignIn(const std::string& id = "PLAYER1") {
        remote->AdoptSession(id, "ticket-" + id);
        // The client's session and the component's flags and id are set together, because they
        // must describe the same player.
        cloud->isLogin = cloud->isServer = true;
        cloud->myPlayFabeId = id;
    }
    // The entries of update call `i`, in order.
    std::vector<std::string> SentKeys(size_t i) {
        std::vector<std::string> keys;
        // When Request yields nothing for this index, the list stays empty and a comparison fails
        // without a crash.
        if (auto req = backend->Request<api::UpdateUserDataRequest>(i)) {
            for (auto& [k, v] : req->data) keys.push_back(k);
        }
        return keys;
    }
    api::UserDataReply Data(std::vector<std::pair<std::string, std::string>> entries, int64_t version) {
        api::UserDataReply r;
        // Timestamp and permission are the same for all entries; tests vary keys, values and
        // version only.
        for (auto& [k, v] : entries) r.data.push_back({k, v, "2026-01-01T00:00:00.000Z", "Public"});
        r.dataVersion = version;
        return r;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logs) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path dir_;
    std::shared_ptr<engine::SaveStore> store;
    std::shared_ptr<engine::ScriptedTransport> backend;  // the calls as sent, answered by the test
    engine::RemoteBackend* remote = nullptr;
    PlayFabSaveData* cloud = nullptr;
    SaveManager* save = nullptr;
    GameObject* loading = nullptr;
    std::vector<std::string> logs;
};

}  // namespace cloudtest
