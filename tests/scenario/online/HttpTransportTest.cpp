// The backend client over HTTP against a loopback legion server: one answer per call on success,
// refusal and timeout, late answers dropped, the session kept, the account sign-in and the server
// clock, plain http only on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/services/AccountSignIn.h"
#include "engine/services/BackendClock.h"
#include "engine/services/HttpTransport.h"
#include "engine/services/RemoteBackend.h"
#include "server/core/BackendCore.h"
#include "server/http/HttpServer.h"

namespace {

using namespace legion;
using engine::HttpTransport;
using engine::MainThreadQueue;
using engine::RemoteBackend;
using engine::ServiceError;

// A loopback server on a fresh SQLite file and a backend that answers through its own queue.
class HttpTransportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix into this buffer, so it has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/legion-http-backend-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::string error;
        std::shared_ptr<server::Storage> storage =
            server::OpenStorage("sqlite:" + dir_ + "/server.db", &error);
        ASSERT_TRUE(storage) << error;
        storage->SetTitleData("CurrentVersion", "1.2.3");
        server::CoreOptions options;
        options.hashCost = server::PasswordHasher::Cost::Minimal;
        server_ =
            std::make_unique<server::HttpServer>(std::make_shared<server::BackendCore>(storage, options));
        // Port 0 lets the system choose a free port. Transport() reads the chosen one back through
        // port(), so the server has to be listening before the first transport is created.
        ASSERT_TRUE(server_->Listen("127.0.0.1", 0, &error)) << error;
        transport_ = Transport(2.0);
        backend_ = std::make_unique<RemoteBackend>(transport_);
    }
    void TearDown() override {
        // The client goes first, then the server, and the directory last, because the database
        // file lies inside it and the server works on it until it is destroyed.
        backend_.reset();
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::shared_ptr<HttpTransport> Transport(double timeout) {
        engine::HttpTransportOptions o;
        o.url = "http://127.0.0.1:" + std::to_string(server_->port());
        o.timeoutSeconds = timeout;
        // Transports made here deliver into this one queue, so a single PumpUntil serves two
        // clients at once. They get its raw address: queue_ is declared before transport_ and
        // backend_, and members are destroyed in reverse order, so it outlives both.
        o.queue = &queue_;
        std::string error;
        auto t = HttpTransport::Create(o, &error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    // The account sign-in with a form that answers at once.
    std::unique_ptr<engine::AccountSignIn> SignInWith(std::shared_ptr<HttpTransport> t,
                                                      engine::AccountSignIn::Credentials c) {
        auto s = std::make_unique<engine::AccountSignIn>(std::move(t), queue_);
        // The credentials are captured by value because the source is called after this function
        // has returned. The second callback is left unused.
        s->SetCredentialsSource([c](auto give, auto) { give(c); });
        return s;
    }
    // Pumps until `done` or the wall-clock limit; the answers run inside these pumps.
    template <class Pred>
    bool PumpUntil(Pred done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            queue_.Pump(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The last pump picks up an answer that came during the final sleep, and it runs even when
        // `done` held from the start. With a predicate that stays false the call is a plain timed
        // wait that still delivers answers, which is how the tests look for second or late ones.
        queue_.Pump(0);
        return done();
    }
    // Signs in through the account sign-in and logs `backend` in with its code.
    void SignUp(RemoteBackend& backend, const std::shared_ptr<HttpTransport>& t, const std::string& name,
                bool create) {
        bool done = false;
        auto signIn = SignInWith(t, {name, "password1", create});
        // Two requests run in a chain: the account's code from the first goes into the backend
        // login, and only that login's success sets `done`. An error therefore records a failure
        // and lets the wait run out. The wait also keeps `signIn` and the captured locals alive
        // while the callbacks can still run.
        signIn->Authenticate(
            [&](const engine::SignInAccount& account) {
                EXPECT_EQ(account.userName, name);
                backend.LoginWithAuthCode(
                    {"legion", account.serverAuthCode, true}, [&](const api::LoginReply&) { done = true; },
                    [&](const ServiceError& e) { ADD_FAILURE() << e.code; });
            },
            [&](const ServiceError& e) { ADD_FAILURE() << e.code << " " << e.message; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }

    std::string dir_;
    MainThreadQueue queue_;
    std::unique_ptr<server::HttpServer> server_;
    std::shared_ptr<HttpTransport> transport_;
    std::unique_ptr<RemoteBackend> backend_;
};

TEST_F(HttpTransportTest, AnswersArriveOnlyInPumps) {
    int answers = 0;
    engine::BackendClock clock(transport_);
    clock.RequestTime(
        [&](const engine::DateTime& t) {
            EXPECT_GT(t, engine::DateTime::ParseCompact("20240101000000").value());
            ++answers;
        },
        [&](const ServiceError&) { ++answers; });
    EXPECT_EQ(answers, 0);  // never inside the call
    // The pause gives the loopback answer time to come in, so a count of 0 afterwards shows that
    // it waits for a pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(answers, 0);  // nor without a pump
    ASSERT_TRUE(PumpUntil([&] { return answers > 0; }));
    // Pumping on for a tenth of a second would bring out a second answer to the same call.
    PumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(answers, 1);
}

TEST_F(HttpTransportTest, OneAnswerOnSuccessRefusalAndTimeout) {
    // `error` is the expected code and stays empty on success. The counts are exact, so a call
    // that reports both success and error fails its case.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        double timeout;
        int successes, errors;
        std::string error;
    } cases[] = {
        {"success", [] {}, 2.0, 1, 0, ""},
        {"refused", [&] { server_->faults().Parse("/v1/time=fail:503"); }, 2.0, 0, 1, "Internal"},
        {"dropped", [&] { server_->faults().Parse("/v1/time=drop"); }, 2.0, 0, 1, "Unreachable"},
        {"timed out", [&] { server_->faults().Parse("/v1/time=delay:800"); }, 0.2, 0, 1, "Timeout"},
    };
    for (auto& c : cases) {
        // A fault rule stays until it is cleared, so the rule of the previous case has to go
        // before the next one is arranged.
        server_->faults().ClearAll();
        c.arrange();
        // The timeout is given when a transport is created, hence a new one for each case. The
        // last allows 0.2 seconds against a delay of 800 milliseconds.
        engine::BackendClock clock(Transport(c.timeout));
        int ok = 0, failed = 0;
        std::string error;
        clock.RequestTime([&](const engine::DateTime&) { ++ok; },
                          [&](const ServiceError& e) {
                              ++failed;
                              error = e.code;
                          });
        ASSERT_TRUE(PumpUntil([&] { return ok + failed > 0; })) << c.what;
        // A late answer (the delayed one arrives after the timeout) is dropped.
        PumpUntil([] { return false; }, 1.0);
        // In the timed-out case the error comes at about 0.2 seconds and the server's answer at
        // about 0.8, while pumping goes on to about 1.2. A late success would have raised `ok` to
        // 1 by now.
        EXPECT_EQ(ok, c.successes) << c.what;
        EXPECT_EQ(failed, c.errors) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST_F(HttpTransportTest, TheSessionAndTheVersionCheckFollowTheAnswers) {
    // Without a session the server refuses, through the error road.
    std::string refusal;
    // Both callbacks fill the string the wait looks at, so an unexpected success ends the wait at
    // once and shows up in the comparison.
    backend_->GetTitleData(
        {}, [&](const api::TitleDataReply&) { refusal = "answered"; },
        [&](const ServiceError& e) { refusal = e.code; });
    ASSERT_TRUE(PumpUntil([&] { return !refusal.empty(); }));
    EXPECT_EQ(refusal, api::err::kNotAuthenticated);

    SignUp(*backend_, transport_, "Vera", true);
    EXPECT_TRUE(backend_->IsClientLoggedIn());
    std::string version;
    // SetUp stores one title value, so the first entry of the reply is the version. at() throws if
    // the list is empty.
    backend_->GetTitleData(
        {}, [&](const api::TitleDataReply& r) { version = r.data.at(0).second; },
        [&](const ServiceError& e) { ADD_FAILURE() << e.code; });
    ASSERT_TRUE(PumpUntil([&] { return !version.empty(); }));
    EXPECT_EQ(version, "1.2.3");

    // Returns the new data version as text, or the error code, so that one comparison covers both
    // outcomes. `base` is the version the writer believes is current: 0 gives 1, then 1 gives 2,
    // and a second write on 1 no longer matches the stored 2.
    auto write = [&](RemoteBackend& b, int64_t base) {
        std::string outcome;
        api::UpdateUserDataRequest req{{{"general_savedata", "{}"}}, "Public", base};
        b.UpdateUserData(
            req, [&](const api::UpdateUserDataReply& r) { outcome = std::to_string(r.dataVersion); },
            [&](const ServiceError& e) { outcome = e.code; });
        EXPECT_TRUE(PumpUntil([&] { return !outcome.empty(); }));
        return outcome;
    };
    EXPECT_EQ(write(*backend_, 0), "1");
    // Another device of the same account writes on version 1; this one's write on 1 is refused.
    auto otherTransport = Transport(2.0);
    // `create` is false below, so this client enters the existing account, and the equal player
    // ids confirm that both write to the same data.
    RemoteBackend other(otherTransport);
    SignUp(other, otherTransport, "Vera", false);
    EXPECT_EQ(other.PlayerId(), backend_->PlayerId());
    EXPECT_EQ(write(other, 1), "2");
    EXPECT_EQ(write(*backend_, 1), api::err::kDataVersionMismatch);

    // A refused sign-in is the error road.
    auto wrong = SignInWith(transport_, {"Vera", "wrong-password", false});
    std::string code;
    wrong->Authenticate([&](const engine::SignInAccount&) { code = "signed in"; },
                        [&](const ServiceError& e) { code = e.code; });
    ASSERT_TRUE(PumpUntil([&] { return !code.empty(); }));
    EXPECT_EQ(code, api::err::kInvalidCredentials);
}

TEST_F(HttpTransportTest, ADestroyedBackendDropsItsAnswers) {
    SignUp(*backend_, transport_, "Walt", true);
    // The delay is set after the sign-up and keeps the request unanswered while the backend is
    // destroyed.
    server_->faults().Parse("/v1/title/get=delay:300");
    int answers = 0;
    backend_->GetTitleData(
        {}, [&](const api::TitleDataReply&) { ++answers; }, [&](const ServiceError&) { ++answers; });
    // The fixture still holds the transport and the queue, so the answer has a way back. Pumping
    // for 0.6 seconds goes well past the 300 millisecond delay, and neither callback may run.
    backend_.reset();
    PumpUntil([] { return false; }, 0.6);
    EXPECT_EQ(answers, 0);
}

TEST(HttpTransportUrl, PlainHttpOnlyOnLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8470", true},     {"http://localhost:8470", true},
        {"http://[::1]:8470", true},         {"http://127.9.9.9:1", true},
        {"https://play.example.org", true},  {"https://10.0.0.1:8443", true},
        {"http://10.0.0.1:8470", false},     {"http://play.example.org", false},
        {"ftp://127.0.0.1", false},          {"http://127.0.0.1:99999", false},
        {"http://127.0.0.1:80/path", false}, {"127.0.0.1:8470", false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(HttpTransport::IsAllowedUrl(c.url, &error), c.allowed) << c.url << " " << error;
    }
}

}  // namespace
