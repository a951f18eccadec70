// The chat's rules on each storage engine: sessions, channels under their limit, stamped senders and
// ranks, texts and the burst limit, history, join and leave events, one connection per session.
#include <mutex>
#include <thread>

#include "server/core/ChatHub.h"
#include "tests/server/ServerFixture.h"

namespace legion::server::testing {
namespace {

namespace cf = api::chat_frame;

// A connection that keeps what the hub sent it.
class RecordingPeer final : public ChatPeer {
  public:
    void Send(std::string frame) override {
        api::ChatFrame f;
        EXPECT_TRUE(api::Decode(frame, f)) << frame;
        std::lock_guard lock(mutex_);
        frames_.push_back(std::move(f));
    }
    void Close() override { closed_ = true; }

    std::vector<api::ChatFrame> Take(std::string_view type = {}) {
        std::lock_guard lock(mutex_);
        std::vector<api::ChatFrame> out, keep;
        for (auto& f : frames_) (type.empty() || f.type == type ? out : keep).push_back(std::move(f));
        frames_ = std::move(keep);
        return out;
    }
    // The texts of every message frame, as "sender: text".
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& f : Take(cf::kMessages)) {
            for (size_t i = 0; i < f.messages.size(); ++i)
                out.push_back(f.senders.at(i) + ": " + f.messages[i]);
        }
        return out;
    }
    bool closed() const { return closed_; }

  private:
    std::mutex mutex_;
    std::vector<api::ChatFrame> frames_;
    std::atomic<bool> closed_{false};
};

class ChatHubTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        hub_ = std::make_unique<ChatHub>(core_);
    }
    void TearDown() override {
        hub_.reset();
        ServerFixture::TearDown();
    }

    struct Client {
        api::LoginReply login;
        std::shared_ptr<RecordingPeer> peer = std::make_shared<RecordingPeer>();
        std::string id;
    };
    // A player (with a display name when given) connected to the chat.
    Client Connect(const std::string& account, const std::string& displayName = {}) {
        Client c;
        c.login = SignUp(account);
        if (!displayName.empty()) {
            EXPECT_EQ(Call(api::kUpdateDisplayName, c.login.sessionTicket,
                           api::UpdateDisplayNameRequest{displayName})
                          .status,
                      200);
        }
        c.id = hub_->Attach(c.login.sessionTicket, c.peer);
        EXPECT_FALSE(c.id.empty());
        return c;
    }
    void Send(const Client& c, api::ChatFrame f) { hub_->Receive(c.id, api::Encode(f)); }
    bool Join(const Client& c, const std::string& channel, int history = 10) {
        api::ChatFrame f;
        f.type = cf::kSubscribe;
        f.channel = channel;
        f.history = history;
        f.maxSubscribers = 100;
        Send(c, f);
        auto answers = c.peer->Take(cf::kSubscribed);
        return !answers.empty() && answers.back().ok;
    }
    void Say(const Client& c, const std::string& text, const std::string& channel = "Channel1") {
        api::ChatFrame f;
        f.type = cf::kPublish;
        f.channel = channel;
        f.message = text;
        Send(c, f);
    }
    std::string LastRefusal(const Client& c) {
        auto r = c.peer->Take(cf::kRefused);
        return r.empty() ? std::string() : r.back().error;
    }
    // The player's list around itself on a statistic, as the ranking screen reads it.
    void ReadAround(const Client& c, const std::string& statistic) {
        ASSERT_EQ(Call(api::kGetLeaderboardAround, c.login.sessionTicket,
                       api::GetLeaderboardAroundRequest{statistic, "", 10})
                      .status,
                  200);
    }
    void Submit(const Client& c, const std::string& statistic, int value) {
        ASSERT_EQ(Call(api::kUpdateStatistics, c.login.sessionTicket,
                       api::UpdateStatisticsRequest{{{statistic, value}}})
                      .status,
                  200);
    }

    std::unique_ptr<ChatHub> hub_;
};

TEST_P(ChatHubTest, WithoutAValidSessionThereIsNoChat) {
    auto peer = std::make_shared<RecordingPeer>();
    EXPECT_TRUE(hub_->Attach("", peer).empty());
    EXPECT_TRUE(hub_->Attach("not-a-ticket", peer).empty());
    auto login = SignUp("Gina");
    Advance(25LL * 3600 * 1000);  // idle past the session's life
    EXPECT_TRUE(hub_->Attach(login.sessionTicket, peer).empty());
    EXPECT_TRUE(peer->Take().empty());
}

TEST_P(ChatHubTest, TheServerStampsTheSenderAndTheRank) {
    Client a = Connect("Anna", "Annabel"), b = Connect("Bert");
    ASSERT_TRUE(Join(a, "Channel1"));
    ASSERT_TRUE(Join(b, "Channel1"));
    // Two players stand above Anna on the PvP board.
    Client c = Connect("Carl"), d = Connect("Dina");
    Submit(c, "PvP_Mode_2", 90);
    Submit(d, "PvP_Mode_2", 80);
    Submit(a, "PvP_Mode_2", 10);
    b.peer->Take();

    const std::string start(api::kChatRankStart), end(api::kChatRankEnd);
    struct Case {
        const char* what;
        bool readAround;
        std::string sent;
        std::string seen;
    };
    const Case cases[] = {
        {"no prefix, no rank", false, "hello", "Annabel: hello"},
        {"a prefix before any list around her: none", false, start + "1" + end + "hi", "Annabel: hi"},
        {"a claimed rank becomes the true one", true, start + "1" + end + "hi",
         "Annabel: " + start + "3" + end + "hi"},
        {"the tags of a second forged prefix are taken out", true,
         start + "1" + end + start + "1" + end + "hi", "Annabel: " + start + "3" + end + "1hi"},
        {"no prefix stays without one", true, "plain", "Annabel: plain"},
        {"a lone tag is taken out", true, "x" + end + "y", "Annabel: xy"},
        {"text before the prefix goes with it", true, "x" + start + "9" + end + "hi",
         "Annabel: " + start + "3" + end + "hi"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        if (t.readAround) ReadAround(a, "PvP_Mode_2");
        Advance(2000);  // clear of the burst limit
        Say(a, t.sent);
        EXPECT_EQ(LastRefusal(a), "");
        EXPECT_EQ(b.peer->Lines(), std::vector<std::string>{t.seen});
        EXPECT_EQ(a.peer->Lines(), std::vector<std::string>{t.seen});  // the sender sees its own line
    }
    // Bert has no display name: his player id stands for him; without an entry he gets no rank.
    ReadAround(b, "PvP_Mode_2");
    Say(b, start + "1" + end + "yo");
    EXPECT_EQ(a.peer->Lines(), std::vector<std::string>{b.login.playerId + ": yo"});
    b.peer->Take();
    // The last around read decides the statistic: on the single board Anna has no entry.
    ReadAround(a, "Single_Publish");
    Advance(2000);
    Say(a, start + "1" + end + "hi");
    EXPECT_EQ(b.peer->Lines(), std::vector<std::string>{"Annabel: hi"});
}

TEST_P(ChatHubTest, TextsAreCleanedAndLimited) {
    Client a = Connect("Anna");
    ASSERT_TRUE(Join(a, "Channel1"));
    const std::string ok256(256, 'a');
    std::string cjk256;
    for (int i = 0; i < 256; ++i) cjk256 += "\xE4\xB8\xAD";  // 256 code points, 768 bytes
    struct Case {
        const char* what;
        std::string sent;
        std::string seen;  // empty: refused with `error`
        std::string_view error;
    };
    const Case cases[] = {
        {"control characters dropped",
         "a\tb\r\nc\x7F"
         "d\xC2\x85"
         "e",
         "abcde",
         {}},
        {"256 code points", ok256, ok256, {}},
        {"256 wide code points", cjk256, cjk256, {}},
        {"257 code points", ok256 + "b", "", api::chat_err::kTooLong},
        {"nothing but control characters", "\n\t", "", api::chat_err::kEmpty},
        {"the prefix does not count",
         std::string(api::kChatRankStart) + "1" + std::string(api::kChatRankEnd) + ok256,
         ok256,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Advance(2000);
        Say(a, c.sent);
        auto lines = a.peer->Lines();
        if (c.seen.empty()) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(LastRefusal(a), c.error);
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], a.login.playerId + ": " + c.seen);
        }
    }
    // Text that is not UTF-8 cannot even travel in a frame; the cleaning refuses it as well.
    bool prefix = false;
    std::string error;
    EXPECT_FALSE(ChatHub::CleanText("a\xFF", &prefix, &error));
    EXPECT_EQ(error, api::chat_err::kBadText);
    hub_->Receive(a.id, "{\"type\":\"publish\",\"channel\":\"Channel1\",\"message\":\"a\xFF\"}");
    EXPECT_TRUE(a.peer->Lines().empty());
    EXPECT_EQ(LastRefusal(a), api::err::kInvalidRequest);
    // Not subscribed: refused.
    Say(a, "hi", "Channel2");
    EXPECT_EQ(LastRefusal(a), api::chat_err::kNotSubscribed);
}

TEST_P(ChatHubTest, AtMostFiveMessagesInFiveSeconds) {
    Client a = Connect("Anna");
    ASSERT_TRUE(Join(a, "Channel1"));
    for (int i = 0; i < 5; ++i) {
        Say(a, "m" + std::to_string(i));
        Advance(100);
    }
    Say(a, "sixth");
    EXPECT_EQ(a.peer->Lines().size(), 5u);
    EXPECT_EQ(LastRefusal(a), api::chat_err::kTooFast);
    Advance(4600);  // the first left the window
    Say(a, "again");
    EXPECT_EQ(a.peer->Lines(), std::vector<std::string>{a.login.playerId + ": again"});
}

TEST_P(ChatHubTest, ANewSubscriberGetsTheLastTenLines) {
    Client a = Connect("Anna", "Annabel");
    ASSERT_TRUE(Join(a, "Channel1"));
    for (int i = 1; i <= 12; ++i) {
        Advance(1500);
        Say(a, "line " + std::to_string(i));
    }
    Client b = Connect("Bert");
    ASSERT_TRUE(Join(b, "Channel1", 10));
    std::vector<std::string> want;
    for (int i = 3; i <= 12; ++i) want.push_back("Annabel: line " + std::to_string(i));
    EXPECT_EQ(b.peer->Lines(), want);
    Client c = Connect("Carl");
    ASSERT_TRUE(Join(c, "Channel1", 0));
    EXPECT_TRUE(c.peer->Lines().empty());
}

TEST_P(ChatHubTest, OthersHearJoinsAndLeaves) {
    Client a = Connect("Anna", "Annabel"), b = Connect("Bert", "Bertram");
    ASSERT_TRUE(Join(a, "Channel1"));
    ASSERT_TRUE(Join(b, "Channel1"));
    auto joined = a.peer->Take(cf::kUserSubscribed);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].user, "Bertram");
    EXPECT_EQ(joined[0].channel, "Channel1");
    EXPECT_TRUE(b.peer->Take(cf::kUserSubscribed).empty());  // never about oneself
    hub_->Detach(b.id);
    auto left = a.peer->Take(cf::kUserUnsubscribed);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].user, "Bertram");
    EXPECT_EQ(storage_->ChatChannels().at(0).subscribers, 1);
}

TEST_P(ChatHubTest, ChannelsFillToTheirLimitAndAreListedOnConnect) {
    Client first = Connect("Anna");
    EXPECT_TRUE(first.peer->Take(cf::kConnected).at(0).channels.empty());
    ASSERT_TRUE(Join(first, "Channel1"));
    // 99 more fill Channel1 (the limit its creation set); the next is refused there.
    for (int i = 1; i < 100; ++i) {
        auto peer = std::make_shared<RecordingPeer>();
        auto login = SignUp("player" + std::to_string(i));
        std::string id = hub_->Attach(login.sessionTicket, peer);
        api::ChatFrame f;
        f.type = cf::kSubscribe;
        f.channel = "Channel1";
        f.maxSubscribers = 100;
        hub_->Receive(id, api::Encode(f));
    }
    Client late = Connect("Latecomer");
    auto hello = late.peer->Take(cf::kConnected);
    ASSERT_EQ(hello.size(), 1u);
    ASSERT_EQ(hello[0].channels.size(), 1u);
    EXPECT_EQ(hello[0].channels[0].name, "Channel1");
    EXPECT_EQ(hello[0].channels[0].subscribers, 100);
    EXPECT_EQ(hello[0].channels[0].maxSubscribers, 100);
    EXPECT_FALSE(Join(late, "Channel1"));
    EXPECT_EQ(LastRefusal(late), api::chat_err::kChannelFull);
    EXPECT_TRUE(Join(late, "Channel2"));
    for (const char* bad : {"Channel 001", "Channel0", "Channel01", "Lobby", "Channel1x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Join(late, bad));
    }
}

TEST_P(ChatHubTest, ASessionHasOneConnection) {
    Client a = Connect("Anna"), b = Connect("Bert");
    ASSERT_TRUE(Join(a, "Channel1"));
    ASSERT_TRUE(Join(b, "Channel1"));
    // The same session connects again: the older connection leaves and is closed.
    auto again = std::make_shared<RecordingPeer>();
    std::string id = hub_->Attach(a.login.sessionTicket, again);
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(a.peer->closed());
    EXPECT_EQ(storage_->ChatChannels().at(0).subscribers, 1);
    EXPECT_EQ(b.peer->Take(cf::kUserUnsubscribed).size(), 1u);
    hub_->Detach(a.id);  // the closed connection's end changes nothing more
    EXPECT_EQ(storage_->ChatChannels().at(0).subscribers, 1);
    // Its frames no longer reach the channel.
    Say(a, "ghost");
    EXPECT_TRUE(b.peer->Lines().empty());
}

// A connection's subscribe runs on its own worker while the session's newer connection sweeps the
// session's rows and closes it; once the closed connection's end has come, the channel counts only
// the connections still there, however the two met.
TEST_P(ChatHubTest, AConnectionReplacedWhileItSubscribesLeavesNoMemberBehind) {
    Client a = Connect("Anna");
    api::ChatFrame join;
    join.type = cf::kSubscribe;
    join.channel = "Channel1";
    join.maxSubscribers = 100;
    const std::string frameText = api::Encode(join);
    std::string older = a.id;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::thread subscribing([&] { hub_->Receive(older, frameText); });
        std::string newer = hub_->Attach(a.login.sessionTicket, std::make_shared<RecordingPeer>());
        ASSERT_FALSE(newer.empty());
        subscribing.join();
        hub_->Detach(older);  // its end, after its last frame, as its worker runs them
        ASSERT_EQ(storage_->ChatChannels().empty() ? 0 : storage_->ChatChannels().at(0).subscribers, 0);
        older = newer;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ChatHubTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineName);

}  // namespace
}  // namespace legion::server::testing
