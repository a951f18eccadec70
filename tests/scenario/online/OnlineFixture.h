// OnlineFixture: the game booted over a data dir of its own ("a device") against a loopback server
// that outlives it, driven through the intro's sign-in as a player would.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/services/HttpTransport.h"
#include "engine/services/RemoteServices.h"
#include "engine/services/Services.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/AccountPopup.h"
#include "server/core/BackendCore.h"
#include "server/http/HttpServer.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace onlinetest {

using engine::GameObject;
namespace api = legion::api;

class OnlineFixture : public playtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::string error;
        storage = legion::server::OpenStorage("sqlite:" + Path("server.db"), &error);
        ASSERT_TRUE(storage) << error;
        storage->SetTitleData("CurrentVersion", LEGION_VERSION);
        legion::server::CoreOptions options;
        options.hashCost = legion::server::PasswordHasher::Cost::Minimal;
        server = std::make_unique<legion::server::HttpServer>(
            std::make_shared<legion::server::BackendCore>(storage, options));
        ASSERT_TRUE(server->Listen("127.0.0.1", 0, &error)) << error;
        InstallClient();
    }
    void TearDown() override {
        PlayFixture::TearDown();
        engine::Services::Reset();
        server.reset();
    }

    // A new device: its own data dir, a fresh client (no session), the intro.
    std::string NewDevice() {
        Shutdown();
        std::string device = Path("device" + std::to_string(devices_++));
        std::filesystem::create_directories(device);
        InstallClient();
        engine::Random::InitState(1);
        engine::Input::Reset();
        eng = std::make_unique<engine::Engine>();
        // A device that has seen the roster's guided steps, unless the test asks for them.
        if (!guidedSteps) {
            engine::PlayerPrefs::Open(device + "/save.db");
            engine::PlayerPrefs::SetInt(kGuidedStepsName, 1);
        }
        RegisterScenes(SceneSettings{device});
        EXPECT_TRUE(engine::SceneManager::LoadScene(kIntroScene));
        eng->Tick();
        return device;
    }
    // Ticks until `done`, within a wall-clock limit (the server answers in real time).
    template <class Pred>
    bool TickUntil(Pred done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            eng->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Type(engine::InputField* field, const std::string& text) {
        ASSERT_TRUE(Tap(field->gameObject()));
        field->SetText("");
        engine::EventSystem::current->InjectText(text);
    }
    // The intro's sign-in road: the button, the account form, and its answer.
    void SignIn(const std::string& name, const std::string& password, bool create) {
        ASSERT_TRUE(Tap(GameObject::Find("SignInBtn")));
        AccountPopup* form = AccountPopup::instance.get();
        ASSERT_TRUE(form && form->gameObject()->activeInHierarchy());
        Type(form->nameField.get(), name);
        Type(form->passwordField.get(), password);
        if (form->createToggle->isOn() != create) {
            ASSERT_TRUE(Tap(form->createToggle->gameObject()));
        }
        ASSERT_TRUE(Tap(form->confirmBtn->gameObject()));
    }
    bool InGame() {
        return Scene() == kGameScene && SaveManager::instance && !SaveManager::instance->isLoading;
    }

    std::shared_ptr<legion::server::Storage> storage;
    std::unique_ptr<legion::server::HttpServer> server;
    // A fresh client of the server (no session), as the app installs it.
    void InstallClient() {
        engine::HttpTransportOptions o;
        o.url = "http://127.0.0.1:" + std::to_string(server->port());
        std::string error;
        auto transport = engine::HttpTransport::Create(o, &error);
        ASSERT_TRUE(transport) << error;
        engine::InstallRemoteServices(std::move(transport), o.url);
    }
    int devices_ = 0;
};

}  // namespace onlinetest
