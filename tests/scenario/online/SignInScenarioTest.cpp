// The sign-in road through the intro's account form against a loopback server: a refused sign-in
// brings the login panel back with the guest road open, an account signs in and plays online, and a
// new device gets its record back (also when the first-open answer is slow); a failed read leaves
// the cloud copy as it was.
#include "tests/scenario/online/OnlineFixture.h"

using namespace legion;

namespace onlinetest {
namespace {

class SignInScenario : public OnlineFixture {
  protected:
    // The cloud copy the server holds for the account's player.
    std::optional<std::string> CloudRecord(const std::string& playerId) {
        for (const auto& r : storage->GetPlayerData(playerId, {"general_savedata"}).records) return r.value;
        return std::nullopt;
    }
    void NewDeviceGetsTheRecord(bool slowFirstOpen);
};

TEST_F(SignInScenario, RefusedSignInBringsTheLoginPanelBackAndTheGuestRoadWorks) {
    NewDevice();
    GameObject* login = GameObject::Find("LoginPanel");
    ASSERT_TRUE(login);
    SignIn("Nobody", "password1", false);  // no such account
    EXPECT_FALSE(login->activeSelf());
    ASSERT_TRUE(TickUntil([&] { return login->activeSelf(); }));
    EXPECT_FALSE(PlayFabSaveData::instance->isLogin);
    // Cancel is the same road.
    ASSERT_TRUE(Tap(GameObject::Find("SignInBtn")));
    ASSERT_TRUE(Tap(AccountPopup::instance->cancelBtn->gameObject()));
    EXPECT_TRUE(login->activeSelf());
    ASSERT_TRUE(Tap(GameObject::Find("GuestBtn")));
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    FirstStart();
    SaveManager::instance->SaveServer(false);
    Run(5);
    EXPECT_FALSE(SaveManager::instance->isSaving);  // a guest sends nothing
    EXPECT_TRUE(storage->TitleData().size() == 1);
}

// Device 1 signs up, plays its first start and saves in full (as pause, focus loss or quit do);
// device 2 has nothing local and signs in.
void SignInScenario::NewDeviceGetsTheRecord(bool slowFirstOpen) {
    NewDevice();
    SignIn("Gwen", "password1", true);
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    const std::string id = PlayFabSaveData::instance->myPlayFabeId;
    EXPECT_EQ(PlayFabSaveData::instance->isFirstOpen.value_or(""), "true");
    FirstStart();
    SaveManager::instance->severData.gold = 31337;
    SaveManager::instance->SaveServer(false);
    ASSERT_TRUE(TickUntil([&] { return !SaveManager::instance->isSaving; }));
    ASSERT_TRUE(CloudRecord(id));

    if (slowFirstOpen) server->faults().Parse("/v1/data/get=delay:600");
    NewDevice();
    SignIn("Gwen", "password1", false);
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    server->faults().ClearAll();
    EXPECT_EQ(PlayFabSaveData::instance->myPlayFabeId, id);
    EXPECT_EQ(Record().gold, 31337);
    EXPECT_EQ(Record().userName, "Ysolde");
    EXPECT_TRUE(Record().isNameSet);
    EXPECT_FALSE(SaveManager::instance->namePopup->gameObject()->activeSelf());
}

TEST_F(SignInScenario, ANewDeviceGetsTheRecordBack) {
    NewDeviceGetsTheRecord(false);
}
TEST_F(SignInScenario, ANewDeviceWaitsForASlowFirstOpenAnswer) {
    NewDeviceGetsTheRecord(true);
}

TEST_F(SignInScenario, AFailedReadLeavesTheCloudCopyAsItWas) {
    NewDevice();
    SignIn("Ines", "password1", true);
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    const std::string id = PlayFabSaveData::instance->myPlayFabeId;
    FirstStart();
    SaveManager::instance->severData.gold = 4242;
    SaveManager::instance->SaveServer(false);
    ASSERT_TRUE(TickUntil([&] { return !SaveManager::instance->isSaving; }));
    const auto before = CloudRecord(id);
    ASSERT_TRUE(before);

    // A new device whose reads fail: it plays on a fresh local record and never writes it up.
    server->faults().Parse("/v1/data/get=fail:500");
    NewDevice();
    SignIn("Ines", "password1", false);
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    EXPECT_TRUE(PlayFabSaveData::instance->cloudBroken);
    EXPECT_EQ(Record().gold, 1500);
    SaveManager::instance->SaveServer(false);
    Run(10);
    engine::Application::NotifyQuit();
    Run(10);
    EXPECT_EQ(CloudRecord(id), before);
    server->faults().ClearAll();
}

}  // namespace
}  // namespace onlinetest
