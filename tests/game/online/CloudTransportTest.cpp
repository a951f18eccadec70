// Cloud-save transport: what goes up on each save, the one answer that ends a save, coalesced sends,
// refusals, the first-open race and failed reads, against the scripted backend.
#include "tests/game/online/CloudFixture.h"

using namespace legion;

namespace cloudtest {
namespace {

using Transport = CloudFixture;

// No SignIn() comes first, so the save has no login to go up under. It must write the local store,
// send no request and leave isSaving false, because no answer would arrive to clear it.
TEST_F(Transport, GuestSavesStayLocal) {
    save->LoadGuestData();
    save->severData.gold = 4321;
    save->SaveServer(false);
    EXPECT_FALSE(save->isSaving);
    EXPECT_TRUE(backend->calls().empty());
    EXPECT_EQ(store->LoadInt("es_gold", 0), 4321);
}

// The argument of SaveServer picks the keys: true sends the record alone, false adds the three
// building keys and first_open. Either way a single update request goes out, and isSaving holds
// from the send until its answer has been handled.
TEST_F(Transport, AfterStageSendsOneKeyAndFullSavesFive) {
    SignIn();
    save->LoadGuestData();
    save->SaveServer(true);
    ASSERT_EQ(backend->Count(api::kUpdateUserData), 1u);
    EXPECT_EQ(SentKeys(0), (std::vector<std::string>{"general_savedata"}));
    EXPECT_EQ(backend->Request<api::UpdateUserDataRequest>(0)->permission, "Public");
    EXPECT_TRUE(save->isSaving);
    backend->Reply(0, api::UpdateUserDataReply{1});
    Step();
    EXPECT_FALSE(save->isSaving);

    save->SaveServer(false);
    EXPECT_EQ(SentKeys(1),
              (std::vector<std::string>{"general_savedata", "general_buildingIdx", "general_buildingLv",
                                        "general_buildingTime", "first_open"}));
    // The checks below lean on the order of the pairs: the record is at the front and first_open
    // at the back.
    auto req = backend->Request<api::UpdateUserDataRequest>(1);
    EXPECT_EQ(req->data.back().second, "false");
    EXPECT_EQ(req->baseVersion, 1);  // the version the first answer carried
    // The record sent is the record saved: its login id stamped.
    auto record = PlayFabSaveData::ParseRecord(req->data.front().second);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->curLoginID, "PLAYER1");
    backend->Fail(1, "Internal");
    Step();
    EXPECT_FALSE(save->isSaving);  // a failure ends the save too
    EXPECT_TRUE(Logged("cloud save failed"));
}

// Request 0 is in flight while three more saves are made. They reach the local store, which is why
// gold reads 777 before any answer, but send nothing. Answer 0 then releases one request standing
// for all three, with five keys because one of them was a full save. Answer 1 finds nothing left
// to send, so the count stays at 2.
TEST_F(Transport, SavesDuringASendWriteLocallyAndGoUpOnceAfterIt) {
    SignIn();
    save->LoadGuestData();
    save->SaveServer(true);
    save->severData.gold = 777;
    save->SaveServer(true);
    save->SaveServer(false);  // one skipped full save makes the coalesced send full
    save->SaveServer(true);
    EXPECT_EQ(store->LoadInt("es_gold", 0), 777);
    EXPECT_EQ(backend->Count(api::kUpdateUserData), 1u);
    backend->Reply(0, api::UpdateUserDataReply{1});
    Step();
    ASSERT_EQ(backend->Count(api::kUpdateUserData), 2u);
    EXPECT_EQ(SentKeys(1).size(), 5u);
    // Still true after the first answer, because the coalesced request is now the one in flight.
    EXPECT_TRUE(save->isSaving);
    backend->Reply(1, api::UpdateUserDataReply{2});
    Step();
    EXPECT_FALSE(save->isSaving);
    EXPECT_EQ(backend->Count(api::kUpdateUserData), 2u);  // nothing more was left out
}

TEST_F(Transport, AnUpdateRefusedForAnotherDeviceStopsThisRunsCloudWrites) {
    SignIn();
    save->LoadGuestData();
    save->SaveServer(true);
    backend->Fail(0, api::err::kDataVersionMismatch);
    Step();
    EXPECT_FALSE(save->isSaving);
    EXPECT_TRUE(cloud->cloudBroken);
    EXPECT_TRUE(Logged("another device"));
    // The gold changes after the refusal, so the 99 found in the store below can only have been
    // written by this second save and not by the one that was refused.
    save->severData.gold = 99;
    save->SaveServer(false);
    EXPECT_FALSE(save->isSaving);
    EXPECT_EQ(backend->Count(api::kUpdateUserData), 1u);
    EXPECT_EQ(store->LoadInt("es_gold", 0), 99);  // local saves go on
}

TEST_F(Transport, FirstOpenAnswers) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> data;
        int64_t version;
        std::string expected;
    } cases[] = {
        {"no first_open", {}, 0, "true"},
        {"full save made", {{"first_open", "false"}}, 3, "false"},
    };
    for (auto& c : cases) {
        SignIn();
        // Emptied for each case, so the value compared at the end must come from this case's
        // answer and not from the one before.
        cloud->isFirstOpen.reset();
        cloud->CheckFirstOpen();
        EXPECT_TRUE(cloud->FirstOpenPending());
        // The cases share one growing list of calls, so the request is looked up as the latest of
        // its kind instead of by a fixed index.
        auto last = backend->Last(api::kGetUserData);
        ASSERT_TRUE(last);
        auto req = backend->Request<api::GetUserDataRequest>(*last);
        EXPECT_EQ(req->keys, std::vector<std::string>{"first_open"});
        backend->Reply(*last, Data(c.data, c.version));
        Step();
        // The fallback "unset" turns a missing answer into a readable mismatch instead of a read
        // of an empty optional.
        EXPECT_EQ(cloud->isFirstOpen.value_or("unset"), c.expected) << c.what;
        EXPECT_EQ(cloud->firstOpenDataVersion, c.version) << c.what;
        EXPECT_FALSE(cloud->FirstOpenPending());
    }
}

// A record on this device whose first-open answer comes late, as a new device signing in would see.
TEST_F(Transport, ASignedInStartUpWaitsForTheFirstOpenAnswer) {
    SignIn();
    cloud->CheckFirstOpen();
    // The first-open query is still open here, so LoadData can't yet choose between the local and
    // the cloud record. It shows the loading object, keeps isLoading set and holds back the record
    // read until that answer is in.
    save->LoadData();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(save->isLoading);
    EXPECT_EQ(backend->Count(api::kGetUserData), 1u);  // only the first-open query so far
    // A data version above 0 takes the cloud road even without "first_open".
    backend->Reply(0, Data({}, 2));
    Step();
    ASSERT_EQ(backend->Count(api::kGetUserData), 2u);
    auto read = backend->Request<api::GetUserDataRequest>(1);
    // These are the keys of a full save without first_open, which the earlier query has already
    // asked for.
    EXPECT_EQ(read->keys, (std::vector<std::string>{"general_savedata", "general_buildingIdx",
                                                    "general_buildingLv", "general_buildingTime"}));
    EXPECT_TRUE(save->isLoading);
    backend->Reply(
        1, Data({{"general_savedata", R"({"gold":4242,"curLoginID":"PLAYER1","userName":"Ada"})"}}, 2));
    Step();
    EXPECT_FALSE(save->isLoading);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(save->severData.gold, 4242);
    EXPECT_TRUE(cloud->isloaded);
}

TEST_F(Transport, FailedQueriesAndReadsFinishOnTheLocalRecord) {
    struct Case {
        const char* what;
        bool firstOpenFails, readFails, readEmpty;
        bool broken;
    } cases[] = {
        {"first-open query fails", true, false, false, true},
        {"cloud read fails", false, true, false, true},
        {"cloud read is empty", false, false, true, false},
    };
    for (const auto& c : cases) {
        // The three cases run on one fixture, so each round first puts back what the last one may
        // have left: the session, the broken flag, the cached first-open answer, and the stored
        // gold and login id.
        remote->AdoptSession("", "");
        cloud->cloudBroken = false;
        cloud->isFirstOpen.reset();
        store->SaveInt("es_gold", 1234);
        store->SaveString("es_curLoginID", "");
        SignIn();
        cloud->CheckFirstOpen();
        save->isLoading = false;
        save->LoadData();
        // The index of the first-open query is kept so that the record read can later be shown to
        // be a new call and not this one again.
        size_t q = *backend->Last(api::kGetUserData);
        if (c.firstOpenFails) {
            backend->Fail(q, engine::ServiceError{"Timeout", "no answer"});
        } else {
            // A finished first save ("false", version 5) sends the load on to the cloud read,
            // where the second and third cases part. When the query itself fails there is no such
            // read, so that block is skipped.
            backend->Reply(q, Data({{"first_open", "false"}}, 5));
        }
        Step();
        if (!c.firstOpenFails) {
            size_t read = *backend->Last(api::kGetUserData);
            ASSERT_NE(read, q) << c.what;
            if (c.readFails) {
                backend->Fail(read, "Internal");
            } else {
                // A successful answer without a record is no failure: the local 1234 is kept and
                // cloudBroken stays false, so the save below still goes up.
                backend->Reply(read, Data({}, 5));
            }
            Step();
        }
        EXPECT_FALSE(save->isLoading) << c.what;
        EXPECT_FALSE(loading->activeSelf()) << c.what;
        EXPECT_EQ(save->severData.gold, 1234) << c.what;
        EXPECT_EQ(cloud->cloudBroken, c.broken) << c.what;
        // After a failure no cloud write goes and the local save is not stamped with the login.
        size_t updates = backend->Count(api::kUpdateUserData);
        save->SaveServer(false);
        Step();
        EXPECT_EQ(backend->Count(api::kUpdateUserData), updates + (c.broken ? 0 : 1)) << c.what;
        EXPECT_EQ(store->LoadString("es_curLoginID", "?"), c.broken ? "" : "PLAYER1") << c.what;
        // The case that is not broken leaves its update unanswered, so it is answered here and no
        // send stays open at the end of the round.
        for (size_t i : backend->Pending()) backend->Reply(i, api::UpdateUserDataReply{6});
        Step();
    }
}

TEST_F(Transport, SaveAndExitQuitsOnlyWhenTheWriteWent) {
    // SaveAndExit sends a full save and lets its answer decide. A refusal keeps the game running
    // and hands a report to onSaveAndExitFailed; a success quits.
    SignIn();
    save->LoadGuestData();
    std::string failure;
    cloud->onSaveAndExitFailed = [&](const std::string& report) { failure = report; };
    save->SaveAndExit();
    ASSERT_EQ(SentKeys(0).size(), 5u);
    backend->Fail(0, api::err::kBusy);
    Step();
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_NE(failure.find("Busy"), std::string::npos);
    save->SaveAndExit();  // the ending popup's retry
    // The retry is a request of its own, hence index 1; the refused one at index 0 is finished.
    backend->Reply(1, api::UpdateUserDataReply{1});
    Step();
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(Transport, OtherPlayersRecordsAreOutsideInput) {
    SignIn();
    std::vector<std::string> seen;
    // The error callback is left empty, so a read that takes the error road adds nothing to seen.
    // That is why four reads give three entries: a record that doesn't parse and a missing one
    // both arrive as an empty optional, while the undecodable answer doesn't reach this callback.
    auto read = [&](const std::string& body) {
        cloud->ReadPublicRecord(
            "OTHER",
            [&](std::optional<SaveManager::ServerSaveData> r) { seen.push_back(r ? r->userName : "none"); },
            {});
        // Answer takes the raw body where Reply takes a typed one, which lets the last read pass
        // in something that is no valid reply.
        backend->Answer(*backend->Last(api::kGetUserData), body);
        Step();
    };
    read(api::Encode(Data({{"general_savedata", R"({"userName":"Bo","ladderStage":44})"}}, 1)));
    read(api::Encode(Data({{"general_savedata", "not a record"}}, 1)));
    read(api::Encode(Data({}, 0)));
    read("{\"data\":5}");  // an answer that does not decode goes to the error road
    EXPECT_EQ(seen, (std::vector<std::string>{"Bo", "none", "none"}));
    EXPECT_EQ(backend->Request<api::GetUserDataRequest>(0)->playerId, "OTHER");
    // Signed out: nothing is asked.
    cloud->isLogin = false;
    size_t before = backend->calls().size();
    cloud->ReadPublicRecord("OTHER", {}, {});
    EXPECT_EQ(backend->calls().size(), before);
}

}  // namespace
}  // namespace cloudtest
