// Tests of the local service stand-ins: every request answers "not available" exactly once, later.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {
namespace {

namespace api = legion::api;

// Counts the answers of one request.
struct Answers {
    int successes = 0;
    int errors = 0;
    // Holds the code of the latest error only, so it is meaningful together with a count of one.
    std::string lastCode;

    // Makes a success handler for any reply type; the reply itself is ignored and only its arrival
    // counted. Both handlers capture this, so the Answers object must stay in place until the
    // queue has been pumped for the last time.
    template <class T>
    OnAnswer<T> Success() {
        return [this](const T&) { ++successes; };
    }
    OnError Error() {
        return [this](const ServiceError& e) {
            ++errors;
            lastCode = e.code;
        };
    }
    // Adds both kinds, so that a request answered once with success and once with an error also
    // shows up as two answers.
    int Total() const { return successes + errors; }
};

struct RequestCase {
    const char* name;
    // Makes exactly one request on the given queue and reports to the given counters. More than
    // one would break the counts the test expects.
    std::function<void(MainThreadQueue&, Answers&)> ask;
};

// Every request of the stand-ins, each made on a service bound to the test's own queue.
const std::vector<RequestCase>& Requests() {
    // Built on the first call and shared afterwards. The test covers only what is listed here, so
    // a new request needs its own row.
    static const std::vector<RequestCase> cases = {
        {"Backend.LoginWithAuthCode",
         [](MainThreadQueue& q, Answers& a) {
             // The request is left empty because only the answer's arrival and code are tested.
             // The backend is a temporary that dies at the end of this statement, before the queue
             // is pumped.
             LocalBackend(q).LoginWithAuthCode({}, a.Success<api::LoginReply>(), a.Error());
         }},
        {"Backend.LoginWithCustomId",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).LoginWithCustomId({}, a.Success<api::LoginReply>(), a.Error());
         }},
        {"Backend.GetTitleData",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).GetTitleData({}, a.Success<api::TitleDataReply>(), a.Error());
         }},
        {"Backend.GetUserData",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).GetUserData({}, a.Success<api::UserDataReply>(), a.Error());
         }},
        {"Backend.UpdateUserData",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).UpdateUserData({}, a.Success<api::UpdateUserDataReply>(), a.Error());
         }},
        {"Backend.UpdateStatistics",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).UpdateStatistics({}, a.Success<api::EmptyReply>(), a.Error());
         }},
        {"Backend.GetLeaderboard",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).GetLeaderboard({}, a.Success<api::LeaderboardReply>(), a.Error());
         }},
        {"Backend.GetLeaderboardAround",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).GetLeaderboardAround({}, a.Success<api::LeaderboardReply>(), a.Error());
         }},
        {"Backend.UpdateDisplayName",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).UpdateDisplayName({}, a.Success<api::DisplayNameReply>(), a.Error());
         }},
        {"Backend.GetInventory",
         [](MainThreadQueue& q, Answers& a) {
             // Takes no request argument, only the two handlers.
             LocalBackend(q).GetInventory(a.Success<api::InventoryReply>(), a.Error());
         }},
        {"Backend.UnlockContainer",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).UnlockContainer({}, a.Success<UnlockContainerReply>(), a.Error());
         }},
        {"Backend.AddCurrency",
         [](MainThreadQueue& q, Answers& a) {
             LocalBackend(q).AddCurrency({}, a.Success<AddCurrencyReply>(), a.Error());
         }},
        {"PlatformSignIn.Authenticate",
         [](MainThreadQueue& q, Answers& a) {
             // Needs a named object, unlike the other rows, because Initialize and Authenticate
             // must reach the same instance, in that order. It still dies when the lambda returns,
             // before the answer is delivered.
             LocalPlatformSignIn signIn(q);
             signIn.Initialize({});
             signIn.Authenticate(a.Success<SignInAccount>(), a.Error());
         }},
        {"SecureClock.RequestTime",
         [](MainThreadQueue& q, Answers& a) {
             LocalSecureClock(q).RequestTime(a.Success<DateTime>(), a.Error());
         }},
    };
    return cases;
}

TEST(LocalServicesTest, EveryRequestAnswersNotAvailableOnceAndNeverInsideTheCall) {
    for (const RequestCase& c : Requests()) {
        SCOPED_TRACE(c.name);
        // A fresh queue and fresh counters for each case, so a late or repeated answer of one
        // request cannot be counted for the next.
        MainThreadQueue queue;
        Answers answers;
        c.ask(queue, answers);  // the service object is gone already: the answer must not need it
        // An answer inside the call would run the caller's handler before the caller has finished
        // its own work, so callers may rely on nothing having arrived yet.
        EXPECT_EQ(answers.Total(), 0) << "answered inside the call";
        // A single pump is enough: the answer waits for the queue, not for a delay.
        queue.Pump(0.0);
        EXPECT_EQ(answers.errors, 1);
        EXPECT_EQ(answers.successes, 0);
        EXPECT_EQ(answers.lastCode, service_error::kNotAvailable);
        // Gives a second answer the chance to appear; without this pump a duplicate still in the
        // queue would go unnoticed.
        queue.Pump(1.0);
        EXPECT_EQ(answers.Total(), 1) << "answered twice";
    }
}

TEST(LocalServicesTest, TheLocalBackendHasNoSession) {
    // Built without a queue of its own choosing, which is enough here as no request is made.
    LocalBackend backend;
    EXPECT_FALSE(backend.IsClientLoggedIn());
    EXPECT_EQ(backend.PlayerId(), "");
}

// The store's listener calls, counted by kind.
struct StoreLog {
    int initialized = 0, initializeFailed = 0, processed = 0, purchaseFailed = 0;
    // Both reasons start at their zero value, which could be mistaken for a real reason, so read
    // them only once the matching counter is above zero.
    InitializationFailureReason initReason{};
    PurchaseFailureReason purchaseReason{};
    std::string failedProduct;
    // The four handlers are matched by position: initialised, initialise failed, purchase
    // processed, purchase failed. They capture this, so the log must outlive the last pump that
    // can call them.
    StoreCallbacks Callbacks() {
        return {[this] { ++initialized; },
                [this](InitializationFailureReason r) {
                    ++initializeFailed;
                    initReason = r;
                },
                [this](const Product&) {
                    ++processed;
                    // A result is required by the signature; the tests expect this handler not to
                    // run at all.
                    return PurchaseProcessingResult::Complete;
                },
                [this](const Product& p, PurchaseFailureReason r) {
                    ++purchaseFailed;
                    purchaseReason = r;
                    // Copies the id, so the log does not depend on the Product after the call
                    // returns.
                    failedProduct = p.id;
                }};
    }
};

TEST(LocalServicesTest, TheLocalStoreFailsToInitialiseOnceAndEveryPurchaseFailsOnce) {
    MainThreadQueue queue;
    LocalStore store(queue);
    StoreLog log;
    store.InitiatePurchase("gempack1");  // before Initialize: nothing to answer to
    store.Initialize({{"gempack1", ProductType::Consumable, {}}}, log.Callbacks());
    // Initialize only queues its failure; the listener hears of it at the pump.
    EXPECT_EQ(log.initializeFailed, 0);
    queue.Pump(0.0);
    EXPECT_EQ(log.initializeFailed, 1);
    EXPECT_EQ(log.initialized, 0);
    EXPECT_EQ(log.initReason, InitializationFailureReason::PurchasingUnavailable);
    EXPECT_FALSE(store.IsInitialized());
    // The product passed to Initialize is not listed, as the store never became ready to offer it.
    EXPECT_TRUE(store.Products().empty());

    store.InitiatePurchase("gempack1");
    // The same product twice on purpose: requests are not merged, so each must get its own
    // failure.
    store.InitiatePurchase("gempack1");
    // Still zero after the first pump, which shows that the purchase made before Initialize was
    // dropped and not held back for later delivery.
    EXPECT_EQ(log.purchaseFailed, 0);
    queue.Pump(0.1);
    EXPECT_EQ(log.purchaseFailed, 2);  // one answer per purchase
    EXPECT_EQ(log.processed, 0);
    EXPECT_EQ(log.failedProduct, "gempack1");
    EXPECT_EQ(log.purchaseReason, PurchaseFailureReason::PurchasingUnavailable);
    queue.Pump(0.2);
    // One failed initialisation and two failed purchases make 3; the extra pump must add nothing.
    EXPECT_EQ(log.purchaseFailed + log.initializeFailed, 3);

    int restores = 0;
    // Starts as true, so the false expected below can only come from the callback.
    bool restored = true;
    store.RestoreTransactions([&](bool ok) {
        ++restores;
        restored = ok;
    });
    EXPECT_EQ(restores, 0);
    queue.Pump(0.3);
    // The second pump would raise the count to 2 if the restore answered again.
    queue.Pump(0.4);
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(restored);
}

TEST(LocalServicesTest, StoreReasonsHaveTheirNames) {
    // ToString returns a C string, so the text is compared; EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(ToString(InitializationFailureReason::NoProductsAvailable), "NoProductsAvailable");
    EXPECT_STREQ(ToString(PurchaseFailureReason::UserCancelled), "UserCancelled");
}

// The six events of one advertisement, in the order they ran.
struct AdLog {
    // Error events carry their code in the text, so one comparison checks order, number and reason
    // together.
    std::vector<std::string> events;
    // Handlers are matched by position: loaded, failed to load, opening, failed to show, closed,
    // reward. Several have the same signature, so swapping two of them would still compile and log
    // wrong names.
    RewardedAdEvents Events() {
        return {[this] { events.push_back("loaded"); },
                [this](const ServiceError& e) { events.push_back("failedToLoad " + e.code); },
                [this] { events.push_back("opening"); },
                [this](const ServiceError& e) { events.push_back("failedToShow " + e.code); },
                [this] { events.push_back("closed"); },
                [this](const AdReward&) { events.push_back("reward"); }};
    }
};

TEST(LocalServicesTest, ALocalAdvertisementFailsToLoadOnceAndEachShowFailsOnce) {
    MainThreadQueue queue;
    LocalAds ads(queue);
    int inits = 0;
    // Starts as true so that the callback has to change it; false from the start would pass even
    // if the callback gave the wrong answer.
    bool ready = true;
    ads.Initialize([&](bool r) {
        ++inits;
        ready = r;
    });
    AdLog log;
    // The caller owns the advertisement and must keep it for as long as it wants its events.
    std::unique_ptr<RewardedAd> ad = ads.LoadRewardedAd("unit", {}, log.Events());
    EXPECT_EQ(inits, 0);
    EXPECT_TRUE(log.events.empty());
    queue.Pump(0.0);
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(ready);
    // Also shows that Initialize reports only through its own callback and adds nothing to the
    // advertisement's events.
    EXPECT_EQ(log.events, (std::vector<std::string>{"failedToLoad NotAvailable"}));
    EXPECT_FALSE(ad->IsLoaded());

    ad->Show();
    // Show, too, answers only through the queue, so the log still holds just the load failure.
    EXPECT_EQ(log.events.size(), 1u);
    queue.Pump(0.1);
    queue.Pump(0.2);
    // Two pumps but one new entry, and no opening, closed or reward: a caller that pays out on the
    // reward event pays nothing here.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"failedToLoad NotAvailable", "failedToShow NotAvailable"}));
}

TEST(LocalServicesTest, ADroppedAdvertisementRaisesNothingMore) {
    MainThreadQueue queue;
    AdLog log;
    // The LocalAds object is a temporary and is gone after this line, so the advertisement must
    // work without the service that made it.
    std::unique_ptr<RewardedAd> ad = LocalAds(queue).LoadRewardedAd("unit", {}, log.Events());
    ad.reset();  // replaced before its answer arrived
    queue.Pump(0.0);
    // The queue outlives the advertisement, so whatever loading left in it must not reach the
    // handlers; their owner may be gone as well.
    EXPECT_TRUE(log.events.empty());
}

// Records the listener calls of a chat client.
class ChatLog : public ChatListener {
  public:
    // Names only, in the order of the calls; the arguments are dropped. Every override adds its
    // name, even DebugReturn, so comparing the whole list also proves that no other callback ran.
    std::vector<std::string> calls;
    void DebugReturn(ChatDebugLevel, const std::string&) override { calls.push_back("DebugReturn"); }
    void OnDisconnected() override { calls.push_back("OnDisconnected"); }
    void OnConnected() override { calls.push_back("OnConnected"); }
    void OnChatStateChange(ChatState) override { calls.push_back("OnChatStateChange"); }
    void OnGetMessages(const std::string&, const std::vector<std::string>&,
                       const std::vector<std::string>&) override {
        calls.push_back("OnGetMessages");
    }
    void OnPrivateMessage(const std::string&, const std::string&, const std::string&) override {
        calls.push_back("OnPrivateMessage");
    }
    void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override {
        calls.push_back("OnSubscribed");
    }
    void OnUnsubscribed(const std::vector<std::string>&) override { calls.push_back("OnUnsubscribed"); }
    void OnStatusUpdate(const std::string&, int, bool, const std::string&) override {
        calls.push_back("OnStatusUpdate");
    }
    void OnUserSubscribed(const std::string&, const std::string&) override {
        calls.push_back("OnUserSubscribed");
    }
    void OnUserUnsubscribed(const std::string&, const std::string&) override {
        calls.push_back("OnUserUnsubscribed");
    }
};

TEST(LocalServicesTest, ALocalChatConnectionFailsOnceAtTheNextServiceCall) {
    // Declared before the client, and so destroyed after it: the client is given this listener by
    // reference.
    ChatLog listener;
    std::unique_ptr<ChatClient> client = LocalChatService().CreateClient(listener, ChatProtocol::Udp);
    // True means only that the attempt was accepted. The failure arrives later through the
    // listener.
    ASSERT_TRUE(client->Connect("app", "1.0", "Player"));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(client->CanChat());
    // Without a connection both calls are refused by their return value alone; the exact list
    // checked below shows that they raise no callback either.
    EXPECT_FALSE(client->Subscribe("Channel1", 0, 10, {100}));
    EXPECT_FALSE(client->PublishMessage("Channel1", "hello"));
    client->Service();
    // A second call with nothing new to report, to show that the disconnection is raised once and
    // not on each call.
    client->Service();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"OnDisconnected"}));
    EXPECT_EQ(client->State(), ChatState::Disconnected);
    EXPECT_TRUE(client->PublicChannels().empty());

    ASSERT_TRUE(client->Connect("app", "1.0", "Player"));  // the reconnection fails the same way
    client->Service();
    // The list was not cleared, so the second attempt adds exactly one entry to the first.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"OnDisconnected", "OnDisconnected"}));
}

TEST(LocalServicesTest, ServicesHandOutTheLocalStandInsUntilOthersAreInstalled) {
    // The installed services are shared by the whole process, so the test first removes whatever
    // an earlier one may have left.
    Services::Reset();
    EXPECT_FALSE(Services::GetBackend().IsClientLoggedIn());

    // A backend with a session, to tell the installed one from the stand-in.
    class SignedIn : public Backend {
      public:
        bool IsClientLoggedIn() const override { return true; }
        std::string PlayerId() const override { return "P1"; }
        // The requests do nothing and drop their handlers, so this backend must not be used where
        // an answer is awaited. Only the two session getters matter here.
        void LoginWithAuthCode(const api::LoginWithAuthCodeRequest&, OnAnswer<api::LoginReply>,
                               OnError) override {}
        void LoginWithCustomId(const api::LoginWithCustomIdRequest&, OnAnswer<api::LoginReply>,
                               OnError) override {}
        void GetTitleData(const api::GetTitleDataRequest&, OnAnswer<api::TitleDataReply>, OnError) override {}
        void GetUserData(const api::GetUserDataRequest&, OnAnswer<api::UserDataReply>, OnError) override {}
        void UpdateUserData(const api::UpdateUserDataRequest&, OnAnswer<api::UpdateUserDataReply>,
                            OnError) override {}
        void UpdateStatistics(const api::UpdateStatisticsRequest&, OnAnswer<api::EmptyReply>,
                              OnError) override {}
        void GetLeaderboard(const api::GetLeaderboardRequest&, OnAnswer<api::LeaderboardReply>,
                            OnError) override {}
        void GetLeaderboardAround(const api::GetLeaderboardAroundRequest&, OnAnswer<api::LeaderboardReply>,
                                  OnError) override {}
        void UpdateDisplayName(const api::UpdateDisplayNameRequest&, OnAnswer<api::DisplayNameReply>,
                               OnError) override {}
        void GetInventory(OnAnswer<api::InventoryReply>, OnError) override {}
        void UnlockContainer(const UnlockContainerRequest&, OnAnswer<UnlockContainerReply>,
                             OnError) override {}
        void AddCurrency(const api::AddCurrencyRequest&, OnAnswer<AddCurrencyReply>, OnError) override {}
    };
    Services::SetBackend(std::make_unique<SignedIn>());
    EXPECT_EQ(Services::GetBackend().PlayerId(), "P1");
    Services::SetBackend(nullptr);
    EXPECT_FALSE(Services::GetBackend().IsClientLoggedIn());

    // Installed again so that Reset has something to remove; after the null above, the check would
    // pass even if Reset did nothing.
    Services::SetBackend(std::make_unique<SignedIn>());
    Services::Reset();
    EXPECT_FALSE(Services::GetBackend().IsClientLoggedIn());
    EXPECT_FALSE(Services::GetStore().IsInitialized());
    // The local store reports no support for restoring, although RestoreTransactions may still be
    // called on it and then answers false.
    EXPECT_FALSE(Services::GetStore().SupportsRestore());
}

}  // namespace
}  // namespace engine
