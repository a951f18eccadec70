// HttpServer: the transport's refusals (413, 401, 400, 403, 405, 404) and the fault hook, over loopback.
#include <chrono>

#include "server/http/BlockingClient.h"
#include "server/http/HttpServer.h"
#include "tests/server/ServerFixture.h"

namespace legion::server::testing {
namespace {

// Runs a real HTTP server on the loopback address and posts to it with a blocking client, so
// status and error body are checked as a client receives them. SetUp builds the fixture's core and
// hands it to Serve, which starts a server and connects a new client to its port. A test that
// needs other options calls Serve again with its own core, which replaces both. The tests reach
// the server through client_, while SignUp goes straight to the fixture's core_.
class HttpServerTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Serve(core_);
    }
    // Port 0 lets the system pick a free port, so the client can be made only after Listen, when
    // port() is known.
    void Serve(std::shared_ptr<BackendCore> core) {
        server_.reset();
        server_ = std::make_unique<HttpServer>(core);
        std::string error;
        ASSERT_TRUE(server_->Listen("127.0.0.1", 0, &error)) << error;
        client_ = std::make_unique<BlockingClient>("127.0.0.1", server_->port(), 5000);
    }
    void TearDown() override {
        // The client goes first, then the server, and only then does the fixture drop the core and
        // storage and delete the database directory.
        client_.reset();
        server_.reset();
        ServerFixture::TearDown();
    }
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<BlockingClient> client_;
};

TEST_P(HttpServerTest, RefusalsCarryTheirStatus) {
    std::string ticket = SignUp("Tina").sessionTicket;
    // The run of 'x' alone is kMaxBodyBytes long, so the JSON around it pushes the body over the
    // limit. It stays well-formed and goes out with a valid ticket, which leaves its size as the
    // reason for the refusal.
    std::string big =
        "{\"data\":[{\"key\":\"k\",\"value\":\"" + std::string(api::kMaxBodyBytes, 'x') + "\"}]}";
    struct Case {
        const char* what;
        std::string_view route;
        std::string body;
        std::string ticket;
        int status;
        std::string_view error;
    } cases[] = {
        {"body over 1 MiB", api::kUpdateUserData, big, ticket, 413, api::err::kBodyTooLarge},
        {"no ticket", api::kGetTitleData, "{}", "", 401, api::err::kNotAuthenticated},
        {"unknown ticket", api::kGetTitleData, "{}", "f00d", 401, api::err::kNotAuthenticated},
        {"not JSON", api::kGetUserData, "{\"keys\":", ticket, 400, api::err::kInvalidRequest},
        {"JSON list", api::kGetUserData, "[]", ticket, 400, api::err::kInvalidRequest},
        {"wrong member type", api::kGetUserData, "{\"keys\":5}", ticket, 400, api::err::kInvalidRequest},
        {"custom id without the flag", api::kLoginWithCustomId,
         api::Encode(api::LoginWithCustomIdRequest{"legion", "debug-custom-id-21chr", true}), "", 403,
         api::err::kForbidden},
        {"adding currency", api::kAddCurrency, api::Encode(api::AddCurrencyRequest{"GD", 100}), ticket, 403,
         api::err::kForbidden},
        {"unknown route", "/v1/nothing", "{}", ticket, 404, api::err::kNotFound},
    };
    for (const auto& c : cases) {
        ClientReply r = client_->Post(c.route, c.body, c.ticket);
        EXPECT_EQ(r.status, c.status) << c.what;
        // Declared inside the loop so a row whose body fails to decode cannot pass on the error
        // left by the row before.
        api::ErrorReply e;
        EXPECT_TRUE(api::Decode(r.body, e)) << c.what;
        EXPECT_EQ(e.error, c.error) << c.what;
    }
    // The connection (or a fresh one) still serves after the refusals.
    EXPECT_EQ(client_->Post(api::kGetServerTime, "{}").status, 200);
}

TEST_P(HttpServerTest, CustomIdLoginNeedsTheDevelopmentFlag) {
    CoreOptions dev;
    dev.allowCustomId = true;
    // The new core runs over the same storage and clock, but core_ is still the one without the
    // flag. SignUp and Call would reach that one, so this test logs in through client_.
    Serve(MakeCore(dev));
    ClientReply r = client_->Post(api::kLoginWithCustomId,
                                  api::Encode(api::LoginWithCustomIdRequest{"legion", "debug-id", true}));
    ASSERT_EQ(r.status, 200) << r.body;
    api::LoginReply login;
    ASSERT_TRUE(api::Decode(r.body, login));
    EXPECT_TRUE(login.newlyCreated);
    EXPECT_EQ(client_->Post(api::kGetTitleData, "{}", login.sessionTicket).status, 200);
}

TEST_P(HttpServerTest, FaultHookDelaysFailsAndDrops) {
    using Clock = std::chrono::steady_clock;
    server_->faults().Set(std::string(api::kGetServerTime), Fault{Fault::Kind::Delay, 300, 0});
    auto start = Clock::now();
    EXPECT_EQ(client_->Post(api::kGetServerTime, "{}").status, 200);
    // Just a lower bound, since a busy machine may take longer than the 300 ms. The wait is real
    // time, which the fixture's hand-driven clock does not affect.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));

    // Parse both reads the "route=fault" text and installs the fault, which here takes over from
    // the delay set on the same route.
    ASSERT_TRUE(server_->faults().Parse(std::string(api::kGetServerTime) + "=fail:503"));
    EXPECT_EQ(client_->Post(api::kGetServerTime, "{}").status, 503);
    ASSERT_TRUE(server_->faults().Parse(std::string(api::kGetServerTime) + "=drop"));
    // A dropped request brings no HTTP answer, which the client reports as status 0.
    EXPECT_EQ(client_->Post(api::kGetServerTime, "{}").status, 0);
    // Other routes are untouched; clearing restores the route.
    EXPECT_EQ(client_->Post(api::kSignIn, api::Encode(api::SignInRequest{"Tom", "password1", true})).status,
              200);
    server_->faults().Clear(std::string(api::kGetServerTime));
    EXPECT_EQ(client_->Post(api::kGetServerTime, "{}").status, 200);
    // In order: no '=', an empty route, a delay that is not a number, a failure with a success
    // status, and an unknown kind.
    for (const char* bad : {"nothing", "=drop", "/r=delay:x", "/r=fail:200", "/r=explode"}) {
        EXPECT_FALSE(server_->faults().Parse(bad)) << bad;
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, HttpServerTest, ::testing::Values(Engine::Sqlite), EngineName);

}  // namespace
}  // namespace legion::server::testing
