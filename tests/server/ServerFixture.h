// ServerFixture: a fresh database of either engine per test, and a core over it on a hand-driven clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/api/Api.h"
#include "server/core/BackendCore.h"
#include "server/storage/Storage.h"
#include "server/storage/ThrowawayCluster.h"

namespace legion::server::testing {

// Gives each test its own database on the chosen engine and a BackendCore over it whose clock
// moves when the test calls Advance. SetUp works in order: directory, database URL, storage, core;
// TearDown releases them in reverse. Call passes a request directly to the core's Handle with no
// network between, and SignUp, Update and Read are built on it. Cores made by MakeCore share
// storage_ and now_, so they see the same data and time.
enum class Engine { Sqlite, Postgres };

// GoogleTest appends this to the test's name, so it must be unique per engine and hold only
// letters, digits and underscores.
inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// One PostgreSQL cluster per test process, started on first use and stopped when the process ends.
// A cluster that cannot start fails the test: the PostgreSQL runs are never skipped.
inline ThrowawayCluster* SharedCluster(std::string* error) {
    // Declared before the cluster because Start writes to it. Both are initialized once, so a
    // failed start is not retried: later calls return null with the same message.
    static std::string startError;
    static std::unique_ptr<ThrowawayCluster> cluster = ThrowawayCluster::Start(&startError);
    if (!cluster && error) *error = startError;
    return cluster.get();
}

// A subclass that overrides SetUp calls this one first, and one that overrides TearDown calls this
// one last, after releasing whatever uses the core.
class ServerFixture : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/legion-server-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        url_ = FreshDatabase();
        // An empty URL means the cluster did not start, which FreshDatabase has already recorded
        // as a failure.
        ASSERT_FALSE(url_.empty());
        std::string error;
        storage_ = OpenStorage(url_, &error);
        ASSERT_TRUE(storage_) << error;
        core_ = MakeCore(CoreOptions{});
    }
    void TearDown() override {
        core_.reset();
        storage_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string FreshDatabase() {
        // Shared by all tests in the process and by both engines. If the first call is for Sqlite
        // and the second for Postgres in process 4242, they get db0.sqlite and t4242_1.
        static std::atomic<int> counter{0};
        if (GetParam() == Engine::Sqlite)
            return "sqlite:" + dir_ + "/db" + std::to_string(counter++) + ".sqlite";
        std::string error;
        ThrowawayCluster* cluster = SharedCluster(&error);
        // ASSERT_TRUE returns void and cannot be used in a function with a result, hence the check
        // and the early return.
        EXPECT_TRUE(cluster) << "PostgreSQL cluster: " << error;
        if (!cluster) return {};
        return cluster->CreateDatabase("t" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    }

    // The test options: the cheapest password hash and the test clock.
    std::shared_ptr<BackendCore> MakeCore(CoreOptions options) {
        options.hashCost = PasswordHasher::Cost::Minimal;
        // Replaces any clock the caller set. The lambda holds this, so a core must not be used
        // after its fixture is gone.
        options.nowMs = [this] { return now_.load(); };
        return std::make_shared<BackendCore>(storage_, options);
    }

    void Advance(int64_t ms) { now_ += ms; }

    // For raw bodies, such as malformed JSON. Pass a std::string, since a bare literal would match
    // the template below and be encoded.
    Reply Call(std::string_view route, const std::string& ticket, const std::string& body) {
        return core_->Handle(route, ticket, body);
    }
    template <typename T>
    Reply Call(std::string_view route, const std::string& ticket, const T& request) {
        return core_->Handle(route, ticket, api::Encode(request));
    }
    static std::string ErrorOf(const Reply& r) {
        api::ErrorReply e;
        api::Decode(r.body, e);
        return e.error;
    }

    // Signs up (or in) and logs in; returns the login, with the player id and ticket.
    api::LoginReply SignUp(const std::string& name, const std::string& password = "password1",
                           bool create = true) {
        api::LoginReply login;
        Reply r = Call(api::kSignIn, "", api::SignInRequest{name, password, create});
        EXPECT_EQ(r.status, 200) << r.body;
        api::SignInReply code;
        EXPECT_TRUE(api::Decode(r.body, code));
        // The code from the sign-in reply is traded here for the session. Both calls send an empty
        // ticket because none exists yet.
        r = Call(api::kLoginWithAuthCode, "", api::LoginWithAuthCodeRequest{"legion", code.authCode, true});
        EXPECT_EQ(r.status, 200) << r.body;
        EXPECT_TRUE(api::Decode(r.body, login));
        return login;
    }

    // Returns the raw reply so a test can check a refusal, whereas Read expects status 200.
    Reply Update(const std::string& ticket, std::vector<std::pair<std::string, std::string>> data,
                 int64_t baseVersion, std::string_view permission = api::kPublic) {
        api::UpdateUserDataRequest req;
        req.data = std::move(data);
        req.baseVersion = baseVersion;
        req.permission = std::string(permission);
        return Call(api::kUpdateUserData, ticket, req);
    }

    api::UserDataReply Read(const std::string& ticket, const std::string& playerId,
                            std::vector<std::string> keys = {}) {
        Reply r = Call(api::kGetUserData, ticket, api::GetUserDataRequest{playerId, std::move(keys)});
        EXPECT_EQ(r.status, 200) << r.body;
        api::UserDataReply out;
        EXPECT_TRUE(api::Decode(r.body, out));
        return out;
    }

    std::string dir_;
    std::string url_;
    std::shared_ptr<Storage> storage_;
    std::shared_ptr<BackendCore> core_;
    // Atomic, so a core serving on other threads can read it while the test advances it.
    std::atomic<int64_t> now_{1'700'000'000'000};
};

}  // namespace legion::server::testing
