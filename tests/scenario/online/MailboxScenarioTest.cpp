// The gift mailbox through the lobby against a loopback server: home -> Mailbox -> rows -> claims ->
// close, with the claim's answer lost on the way and with the last use taken on another device.
#include "engine/store/SaveStore.h"
#include "game/online/InventoryManager.h"
#include "tests/scenario/online/OnlineFixture.h"

using namespace legion;

namespace onlinetest {
namespace {

class MailboxScenario : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        NewDevice();
        SignIn("Mira", "password1", true);
        ASSERT_TRUE(TickUntil([&] { return InGame(); }));
        FirstStart();
        me = PlayFabSaveData::instance->myPlayFabeId;
        ASSERT_FALSE(me.empty());
    }
    InventoryManager* Mail() { return InventoryManager::instance.get(); }
    engine::Transform* Rows() { return Mail()->mailTrans->transform(); }
    int RowCount() { return Rows()->childCount(); }
    std::string RowText(int i) {
        return Rows()->GetChild(i)->Find("Amount")->gameObject()->GetComponent<engine::Text>()->text;
    }
    void Open() {
        Home()->UpdateBtnNetworl();
        ASSERT_TRUE(Tap(Child(HomePanel(), "MailBtn")));
        ASSERT_TRUE(Mail()->mailPanel->activeInHierarchy());
    }
    void Close() { ASSERT_TRUE(Tap(Child(Mail()->mailPanel.get(), "Window/BtnClose"))); }
    bool Idle() { return !Mail()->progressPanel->activeSelf(); }
    int64_t CloudVersion() { return storage->GetPlayerData(me, {}).dataVersion; }
    int UsesLeft(const std::string& instance) {
        for (const auto& g : storage->Gifts(me))
            if (g.instanceId == instance) return g.remainingUses;
        return 0;
    }
    // Settles the cloud saves in flight, then reads the cloud data version.
    int64_t SettledVersion() {
        EXPECT_TRUE(TickUntil([&] { return !SaveManager::instance->isSaving; }));
        return CloudVersion();
    }
    std::string me;
};

TEST_F(MailboxScenario, RowsPerUseClaimsAndOneSaveOnClosing) {
    ASSERT_TRUE(storage->AddGift(me, {"Ruby_50", "R50", "Gifts", 2}, 1));
    ASSERT_TRUE(storage->AddGift(me, {"Ruby_5_0", "BAD1", "Gifts", 1}, 2));  // two "_"
    ASSERT_TRUE(storage->AddGift(me, {"Gold_10", "BAD2", "Gifts", 1}, 3));   // unknown kind
    ASSERT_TRUE(storage->AddGift(me, {"Steel_1x", "BAD3", "Gifts", 1}, 4));  // not a number
    ASSERT_TRUE(storage->AddGift(me, {"Diamond_7", "D7", "Gifts", 1}, 5));
    ASSERT_TRUE(storage->CreatePlayer("OTHER", std::nullopt, "other", 1));
    ASSERT_TRUE(storage->AddGift("OTHER", {"Ruby_999", "THEIRS", "Gifts", 1}, 6));

    // Opened and closed without a claim: no save.
    int64_t before = SettledVersion();
    Open();
    ASSERT_TRUE(TickUntil([&] { return RowCount() == 3; }));
    EXPECT_EQ(RowText(0), "x50");
    EXPECT_EQ(RowText(1), "x50");
    EXPECT_EQ(RowText(2), "x7");
    Close();
    EXPECT_FALSE(Mail()->mailPanel->activeSelf());
    EXPECT_EQ(SettledVersion(), before);

    // Two claims of one gift: two confirmed unlocks, 100 rubies; closing saves once.
    Open();
    ASSERT_TRUE(TickUntil([&] { return RowCount() == 3; }));
    const int ruby = Record().ruby;
    // The first answer is held back long enough for the progress panel to be seen.
    server->faults().Parse("/v1/inventory/unlock=delay:500");
    ASSERT_TRUE(Tap(Rows()->GetChild(0)->gameObject()));
    EXPECT_TRUE(Mail()->progressPanel->activeSelf());
    ASSERT_TRUE(TickUntil([&] { return Idle(); }));
    server->faults().ClearAll();
    ASSERT_TRUE(TickUntil([&] { return RowCount() == 2; }));
    ASSERT_TRUE(Tap(Rows()->GetChild(0)->gameObject()));
    ASSERT_TRUE(TickUntil([&] { return Idle() && Mail()->Pending().empty(); }));
    EXPECT_EQ(Record().ruby, ruby + 100);
    EXPECT_EQ(UsesLeft("R50"), 0);
    EXPECT_EQ(SettledVersion(), before);
    Close();
    EXPECT_EQ(SettledVersion(), before + 1);
    EXPECT_EQ(storage->Gifts("OTHER").at(0).remainingUses, 1);  // another player's gift is not listed
}

TEST_F(MailboxScenario, AClaimWithoutAnAnswerHidesItsRowAndIsResentOnce) {
    ASSERT_TRUE(storage->AddGift(me, {"Ruby_50", "R50", "Gifts", 2}, 1));
    Open();
    ASSERT_TRUE(TickUntil([&] { return RowCount() == 2; }));
    const int ruby = Record().ruby;
    auto pendingSaved = [&] {
        return SaveManager::instance->store->LoadString(InventoryManager::kPendingKey, "").find("R50") !=
               std::string::npos;
    };

    // The claim never reaches the server: the grant stands and the claim stays pending in the save.
    server->faults().Parse("/v1/inventory/unlock=drop");
    ASSERT_TRUE(Tap(Rows()->GetChild(0)->gameObject()));
    ASSERT_TRUE(TickUntil([&] { return Idle(); }, 20));
    EXPECT_EQ(Record().ruby, ruby + 50);
    EXPECT_EQ(Mail()->Pending().size(), 1u);
    EXPECT_EQ(UsesLeft("R50"), 2);
    EXPECT_TRUE(pendingSaved());
    Close();

    // Reopened while the claim still fails: its use shows no row.
    server->faults().Parse("/v1/inventory/unlock=fail:500");
    Open();
    ASSERT_TRUE(TickUntil([&] { return RowCount() == 1; }));
    EXPECT_EQ(Mail()->Pending().size(), 1u);
    Close();

    // Reopened: the re-sent claim is applied but its answer is lost; still pending, no row for it.
    server->faults().Parse("/v1/inventory/unlock=lose");
    Open();
    ASSERT_TRUE(TickUntil([&] { return UsesLeft("R50") == 1; }, 20));
    Run(5);
    EXPECT_EQ(Mail()->Pending().size(), 1u);
    Close();

    // With the server answering again, the claim goes once more under its id and spends nothing more.
    server->faults().ClearAll();
    Open();
    ASSERT_TRUE(TickUntil([&] { return Mail()->Pending().empty() && RowCount() == 1; }));
    EXPECT_EQ(UsesLeft("R50"), 1);
    EXPECT_EQ(Record().ruby, ruby + 50);
    EXPECT_FALSE(pendingSaved());
}

TEST_F(MailboxScenario, TheLastUseTakenOnAnotherDeviceTakesTheGrantBack) {
    ASSERT_TRUE(storage->AddGift(me, {"Steel_30", "S30", "Gifts", 1}, 1));
    Open();
    ASSERT_TRUE(TickUntil([&] { return RowCount() == 1; }));
    const int stone = Record().stone;
    // The other device claims it while this one shows the row.
    ASSERT_EQ(storage->ClaimGift(me, "Gifts", "S30", "otherdevice", 2, nullptr),
              legion::server::ClaimOutcome::Ok);
    server->faults().Parse("/v1/inventory/unlock=delay:500");  // the answer comes after a look
    ASSERT_TRUE(Tap(Rows()->GetChild(0)->gameObject()));
    EXPECT_EQ(Record().stone, stone + 30);  // granted first
    ASSERT_TRUE(TickUntil([&] { return Idle(); }));
    EXPECT_EQ(Record().stone, stone);
    EXPECT_TRUE(Mail()->Pending().empty());
    EXPECT_EQ(RowCount(), 0);
}

}  // namespace
}  // namespace onlinetest
