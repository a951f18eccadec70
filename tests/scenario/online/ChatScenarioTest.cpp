// The lobby's chat against a loopback server: the player types in the home screen's chat panel while
// other players talk through plain chat clients; history, forged ranks, literal tags, one connection
// per player, the server going away, a full channel, the guest; two server processes on PostgreSQL.
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/services/WebSocketChat.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/online/PhotonChat.h"
#include "server/http/BlockingClient.h"
#include "server/http/ServerProcess.h"
#include "server/storage/ThrowawayCluster.h"
#include "tests/scenario/online/OnlineFixture.h"

using namespace legion;

namespace onlinetest {
namespace {

namespace cf = api::chat_frame;
const std::string kStart = PhotonChat::kRankStart, kEnd = PhotonChat::kRankEnd;

// Another player: an account made over HTTP and a chat client of its own that keeps what it heard.
struct ChatUser final : engine::ChatListener {
    std::string playerId, ticket, name;
    std::unique_ptr<engine::ChatClient> client;
    std::vector<std::string> lines;  // "sender: text"
    std::vector<std::string> joins;
    std::string greeting;  // said at once after asking to join, before the answer
    bool connected = false, subscribed = false, disconnected = false, greeted = false;

    void DebugReturn(engine::ChatDebugLevel, const std::string&) override {}
    void OnDisconnected() override { disconnected = true; }
    void OnConnected() override {
        connected = true;
        client->Subscribe("Channel1", 0, 10, {100});
        if (!greeting.empty()) greeted = client->PublishMessage("Channel1", greeting);
    }
    void OnChatStateChange(engine::ChatState) override {}
    void OnGetMessages(const std::string&, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override {
        for (size_t i = 0; i < messages.size(); ++i) lines.push_back(senders[i] + ": " + messages[i]);
    }
    void OnPrivateMessage(const std::string&, const std::string&, const std::string&) override {}
    void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>& results) override {
        subscribed = !results.empty() && results[0];
    }
    void OnUnsubscribed(const std::vector<std::string>&) override {}
    void OnStatusUpdate(const std::string&, int, bool, const std::string&) override {}
    void OnUserSubscribed(const std::string&, const std::string& user) override { joins.push_back(user); }
    void OnUserUnsubscribed(const std::string&, const std::string&) override {}
};

// Plain chat clients of one server: one chat service, each connect under its own ticket.
class ChatUsers {
  public:
    explicit ChatUsers(uint16_t port) : port_(port), http_("127.0.0.1", port) {
        engine::WebSocketChatOptions o;
        o.url = "http://127.0.0.1:" + std::to_string(port);
        o.ticket = [this] { return nextTicket_; };
        std::string error;
        service_ = engine::WebSocketChatService::Create(o, &error);
        EXPECT_TRUE(service_) << error;
    }
    // Signs up `account` (display name `name` when given) and connects it to the chat.
    ChatUser& Add(const std::string& account, const std::string& name = {},
                  const std::string& greeting = {}) {
        auto u = std::make_unique<ChatUser>();
        u->greeting = greeting;
        auto code = http_.Post(api::kSignIn, api::Encode(api::SignInRequest{account, "password1", true}));
        api::SignInReply signIn;
        EXPECT_TRUE(api::Decode(code.body, signIn)) << code.body;
        auto login = http_.Post(api::kLoginWithAuthCode,
                                api::Encode(api::LoginWithAuthCodeRequest{"legion", signIn.authCode, true}));
        api::LoginReply reply;
        EXPECT_TRUE(api::Decode(login.body, reply)) << login.body;
        u->playerId = reply.playerId;
        u->ticket = reply.sessionTicket;
        u->name = u->playerId;
        if (!name.empty()) {
            EXPECT_EQ(http_
                          .Post(api::kUpdateDisplayName, api::Encode(api::UpdateDisplayNameRequest{name}),
                                u->ticket)
                          .status,
                      200);
            u->name = name;
        }
        u->client = service_->CreateClient(*u, engine::ChatProtocol::WebSocket);
        nextTicket_ = u->ticket;
        u->client->Connect("legion-chat", "1.0", account);
        users_.push_back(std::move(u));
        return *users_.back();
    }
    void Service() {
        for (auto& u : users_) u->client->Service();
    }
    bool AllSubscribed() const {
        for (const auto& u : users_) {
            if (!u->subscribed) return false;
        }
        return true;
    }
    server::BlockingClient& http() { return http_; }

  private:
    uint16_t port_;
    server::BlockingClient http_;
    std::string nextTicket_;
    std::unique_ptr<engine::WebSocketChatService> service_;
    std::vector<std::unique_ptr<ChatUser>> users_;
};

class ChatScenario : public OnlineFixture {
  protected:
    // A signed-in device through its first start: the home screen with its chat panel.
    void SignedInDevice(const std::string& account) {
        NewDevice();
        SignIn(account, "password1", true);
        ASSERT_TRUE(TickUntil([&] { return InGame(); }));
        FirstStart();
        chat = GameObject::Find("ChatPanel")->GetComponent<PhotonChat>();
        ASSERT_TRUE(chat);
    }
    // Ticks the device (once there is one) and services the other players' clients until `done`.
    template <class Pred>
    bool Until(Pred done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (users) users->Service();
            if (done() || std::chrono::steady_clock::now() >= end) break;
            if (eng) eng->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool Subscribed() {
        return chat->chatClient && chat->chatClient->CanChat() && chat->currentChannelName != "Channel 001";
    }
    // The player types into the chat field and presses Return.
    void Say(const std::string& text) {
        Type(chat->inputField.get(), text);
        engine::EventSystem::current->InjectKey(engine::KeyCode::Return);
        eng->Tick();
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        std::string all = chat->outputText->text;
        for (size_t at = 0, next; (next = all.find("\r\n", at)) != std::string::npos; at = next + 2) {
            std::string visible;
            for (const auto& run : engine::ParseRichText(all.substr(at, next - at))) visible += run.text;
            out.push_back(visible);
        }
        return out;
    }
    bool Shows(const std::string& line) {
        auto s = Shown();
        return std::find(s.begin(), s.end(), line) != s.end();
    }
    std::string PlayerName() { return Record().userName; }
    int Subscribers(const std::string& channel) {
        for (const auto& c : storage->ChatChannels()) {
            if (c.name == channel) return c.subscribers;
        }
        return 0;
    }

    std::unique_ptr<ChatUsers> users;
    PhotonChat* chat = nullptr;
};

TEST_F(ChatScenario, ThreePlayersTalkInTheLobbyChannel) {
    users = std::make_unique<ChatUsers>(server->port());
    ChatUser& bert = users->Add("bert", "Bertram");
    ChatUser& cleo = users->Add("cleo", "Cleo");
    ASSERT_TRUE(Until([&] { return users->AllSubscribed(); }));
    SignedInDevice("anna");
    ASSERT_TRUE(Until([&] { return Subscribed(); }));
    EXPECT_EQ(chat->currentChannelName, "Channel1");
    // Bert hears the player come in under the name the player chose, as the server knows it.
    ASSERT_TRUE(Until([&] { return std::count(bert.joins.begin(), bert.joins.end(), PlayerName()) > 0; }));

    // Without a chat rank the text goes bare; the others see it under the player's name.
    SaveManager::instance->severData.chatLadder = -1;
    Say("hello all");
    const std::string mine = PlayerName() + ": hello all";
    ASSERT_TRUE(Until([&] { return !bert.lines.empty() && !cleo.lines.empty() && Shows(mine); }));
    EXPECT_EQ(bert.lines.back(), mine);
    EXPECT_EQ(cleo.lines.back(), mine);
    EXPECT_EQ(chat->inputField->text(), "");

    // A colour tag is shown as written; a claimed rank without a list read is not shown at all.
    bert.client->PublishMessage("Channel1", "<color=#FF0000>red</color>");
    ASSERT_TRUE(Until([&] { return Shows("Bertram: <color=#FF0000>red</color>"); }));
    bert.client->PublishMessage("Channel1", kStart + "1" + kEnd + "I am first");
    ASSERT_TRUE(Until([&] { return Shows("Bertram: I am first"); }));

    // Cleo stands second on the PvP board and has read the list around herself: her claimed rank 99
    // becomes her true one.
    ASSERT_EQ(users->http()
                  .Post(api::kUpdateStatistics,
                        api::Encode(api::UpdateStatisticsRequest{{{"PvP_Mode_2", 50}}}), bert.ticket)
                  .status,
              200);
    ASSERT_EQ(users->http()
                  .Post(api::kUpdateStatistics,
                        api::Encode(api::UpdateStatisticsRequest{{{"PvP_Mode_2", 40}}}), cleo.ticket)
                  .status,
              200);
    ASSERT_EQ(users->http()
                  .Post(api::kGetLeaderboardAround,
                        api::Encode(api::GetLeaderboardAroundRequest{"PvP_Mode_2", "", 10}), cleo.ticket)
                  .status,
              200);
    cleo.client->PublishMessage("Channel1", kStart + "99" + kEnd + "gg");
    ASSERT_TRUE(Until([&] { return Shows("[Rank 2] Cleo: gg"); }));
}

// What a player says while the channel's answer is still on its way is not lost: it follows the join.
TEST_F(ChatScenario, ALineSaidBeforeTheJoinIsAnsweredReachesTheChannel) {
    users = std::make_unique<ChatUsers>(server->port());
    ChatUser& bert = users->Add("bert", "Bertram");
    ASSERT_TRUE(Until([&] { return users->AllSubscribed(); }));
    ChatUser& dora = users->Add("dora", "Dora", "hi there");
    ASSERT_TRUE(Until([&] { return dora.connected; }));
    EXPECT_TRUE(dora.greeted);
    ASSERT_TRUE(Until([&] { return !bert.lines.empty() && !dora.lines.empty(); }));
    EXPECT_EQ(bert.lines.back(), "Dora: hi there");
    EXPECT_EQ(dora.lines.back(), "Dora: hi there");
    EXPECT_TRUE(dora.subscribed);
}

TEST_F(ChatScenario, ANewcomerSeesTheLastTenLines) {
    users = std::make_unique<ChatUsers>(server->port());
    std::vector<ChatUser*> talkers = {&users->Add("talker1"), &users->Add("talker2"), &users->Add("talker3")};
    ASSERT_TRUE(Until([&] { return users->AllSubscribed(); }));
    // Twelve lines, four per player (inside everyone's burst limit), each delivered before the next.
    for (int i = 1; i <= 12; ++i) {
        ChatUser& who = *talkers[size_t(i - 1) % 3];
        who.client->PublishMessage("Channel1", "line " + std::to_string(i));
        ASSERT_TRUE(Until([&] { return who.lines.size() == size_t(i); }));
    }
    SignedInDevice("anna");
    ASSERT_TRUE(Until([&] { return Subscribed() && Shown().size() >= 10; }));
    Until([] { return false; }, 0.3);
    std::vector<std::string> want;
    for (int i = 3; i <= 12; ++i)
        want.push_back(talkers[size_t(i - 1) % 3]->playerId + ": line " + std::to_string(i));
    // Each subscription (the name chosen at the first start connects again) brings the same ten.
    auto shown = Shown();
    ASSERT_EQ(shown.size() % 10, 0u);
    EXPECT_EQ(std::vector<std::string>(shown.end() - 10, shown.end()), want);
}

TEST_F(ChatScenario, TenNameChangesLeaveOneSubscriber) {
    SignedInDevice("anna");
    ASSERT_TRUE(Until([&] { return Subscribed(); }));
    for (int i = 0; i < 10; ++i) CastleHPUpdater::instance->UpdateName("Anna" + std::to_string(i));
    ASSERT_TRUE(Until([&] { return Subscribed(); }));
    // Whatever the older connections were doing, the channel counts the player once.
    Until([] { return false; }, 0.5);
    EXPECT_EQ(Subscribers("Channel1"), 1);
    EXPECT_FALSE(chat->reconnectBtn->gameObject()->activeSelf());
}

TEST_F(ChatScenario, AStoppedServerGetsOneReconnectionThenTheButton) {
    SignedInDevice("anna");
    ASSERT_TRUE(Until([&] { return Subscribed(); }));
    server->Stop();
    ASSERT_TRUE(Until([&] { return chat->reconnectBtn->gameObject()->activeSelf(); }));
    EXPECT_EQ(chat->reConnectCount, 1);
    // Nothing tries again by itself.
    engine::ChatClient* last = chat->chatClient.get();
    Until([] { return false; }, 1.0);
    EXPECT_EQ(chat->chatClient.get(), last);
    EXPECT_EQ(last->State(), engine::ChatState::Disconnected);
}

TEST_F(ChatScenario, TheHundredAndFirstPlayerJoinsChannel2) {
    users = std::make_unique<ChatUsers>(server->port());
    for (int i = 0; i < 100; ++i) users->Add("crowd" + std::to_string(i));
    ASSERT_TRUE(Until([&] { return users->AllSubscribed(); }, 60));
    EXPECT_EQ(Subscribers("Channel1"), 100);
    SignedInDevice("anna");
    ASSERT_TRUE(Until([&] { return Subscribed(); }));
    EXPECT_EQ(chat->currentChannelName, "Channel2");
    // The connection of the first start may still be leaving when the new one is subscribed.
    EXPECT_TRUE(Until([&] { return Subscribers("Channel2") == 1; }, 5)) << Subscribers("Channel2");
}

TEST_F(ChatScenario, AGuestHasNoChatPanel) {
    NewDevice();
    ASSERT_TRUE(Tap(GameObject::Find("GuestBtn")));
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    FirstStart();
    GameObject* panel = GameObject::Find("StatusBar")->transform()->Find("ChatPanel")->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(panel->GetComponent<PhotonChat>()->chatClient);
    EXPECT_TRUE(storage->ChatChannels().empty());
}

// Two server processes on one PostgreSQL database: each delivers to its own connections what the
// other's players say.
TEST(ChatOnPostgres, TwoServerProcessesExchangeMessages) {
    std::string error;
    static std::unique_ptr<server::ThrowawayCluster> cluster = server::ThrowawayCluster::Start(&error);
    ASSERT_TRUE(cluster) << "PostgreSQL cluster: " << error;
    std::string url = cluster->CreateDatabase("chat" + std::to_string(getpid()));
    ASSERT_FALSE(url.empty());
    auto storage = server::OpenStorage(url, &error);
    ASSERT_TRUE(storage) << error;
    server::CoreOptions options;
    options.hashCost = server::PasswordHasher::Cost::Minimal;
    auto here = std::make_unique<server::HttpServer>(
        std::make_shared<server::BackendCore>(std::shared_ptr<server::Storage>(std::move(storage)), options));
    ASSERT_TRUE(here->Listen("127.0.0.1", 0, &error)) << error;
    server::ServerProcess there(LEGION_SERVER_BIN, {"--listen", "127.0.0.1:0", "--db", url});
    ASSERT_NE(there.port(), 0);

    ChatUsers atHere(here->port()), atThere(there.port());
    ChatUser& a = atHere.Add("alpha", "Alpha");
    ChatUser& b = atThere.Add("beta", "Beta");
    auto until = [&](auto done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done() && std::chrono::steady_clock::now() < end) {
            atHere.Service();
            atThere.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return a.subscribed && b.subscribed; }));
    // One channel in the database: both joined Channel1, and each heard of the other who came later.
    ASSERT_TRUE(until([&] { return a.joins.size() + b.joins.size() >= 1; }));
    a.client->PublishMessage("Channel1", "hello from here");
    ASSERT_TRUE(until([&] { return !b.lines.empty(); }));
    EXPECT_EQ(b.lines.back(), "Alpha: hello from here");
    b.client->PublishMessage("Channel1", "hello from there");
    ASSERT_TRUE(until([&] { return a.lines.size() >= 2; }));
    EXPECT_EQ(a.lines.back(), "Beta: hello from there");
    here->Stop();
}

}  // namespace
}  // namespace onlinetest
