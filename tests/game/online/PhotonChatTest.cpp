// The chat panel against the scripted chat service: the rank prefix, the received lines, the channel
// choice, the reconnection rule, one live client per Init, the panel size and the guest.
#include "engine/core/Format.h"
#include "engine/services/ScriptedChat.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/online/PhotonChat.h"
#include "tests/game/online/CloudFixture.h"

using namespace legion;

namespace cloudtest {
namespace {

using engine::ChatChannelInfo;
using engine::ScriptedChatRecord;

// Puts a scripted chat service in place of the real one and builds the panel by hand. Each client
// that the panel creates adds a record to clients, through which a test plays the server's side
// and reads what was sent.
class PhotonChatTest : public CloudFixture {
  protected:
    void SetUp() override {
        CloudFixture::SetUp();
        save->LoadGuestData();
        save->severData.userName = "Hero";
        auto service = std::make_unique<engine::ScriptedChatService>();
        // The list is shared with the service and must be taken before the service is moved into
        // Services, as the local pointer is empty afterwards.
        clients = service->clients;
        engine::Services::SetChat(std::move(service));
    }

    // The panel as the lobby lays it out: field, lines, size buttons and the reconnect button.
    void Build(bool signedIn = true) {
        if (signedIn) SignIn();
        GameObject* panel = GameObject::Create("ChatPanel");
        panel->AddComponent<engine::RectTransform>();
        // The panel is inactive while the component is added and its fields are filled in, because
        // activating it runs Init, which needs them. Activating it earlier would start Init on
        // null fields.
        panel->SetActive(false);
        chat = panel->AddComponent<PhotonChat>();
        chat->chatPanel = panel;
        chat->inputField = GameObject::Create("Input")->AddComponent<engine::InputField>();
        chat->outputText = GameObject::Create("Text")->AddComponent<engine::Text>();
        chat->scrollRect = GameObject::Create("Log")->AddComponent<engine::ScrollRect>();
        for (auto* b : {&chat->btnBig, &chat->btnSmall, &chat->reconnectBtn}) {
            *b = GameObject::Create("Btn")->AddComponent<ButtonBase>();
        }
        chat->reconnectBtn->gameObject()->SetActive(false);
        panel->SetActive(true);  // first active: Init
        Frame();
    }
    void Frame() { Step(); }
    // The newest record, which is the live client, as each Init that connects appends one. It
    // needs at least one client, so it must not be called for a guest.
    ScriptedChatRecord& Last() { return *clients->back(); }
    // Connected, knowing no channel: it takes "Channel1".
    void Connect() {
        // The answer is queued and reaches the panel when the client is next serviced, so the
        // frame after it is part of connecting.
        Last().AnswerConnect({});
        Frame();
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        std::string all = chat->outputText->text;
        // Collects the pieces that end in "\r\n" and drops whatever follows the last one: "a\r\nb"
        // gives just "a". An empty text gives no lines.
        for (size_t at = 0, next; (next = all.find("\r\n", at)) != std::string::npos; at = next + 2)
            out.push_back(all.substr(at, next - at));
        return out;
    }
    // What the line shows, and the colour of each visible character run.
    static std::string Visible(const std::string& line) {
        std::string out;
        // Joining the runs leaves out the tags that took effect and keeps those shown as plain
        // text, so a tag that a sender slipped in shows up here only if it was made harmless.
        for (const auto& run : engine::ParseRichText(line)) out += run.text;
        return out;
    }
    // The visible text in green, and whether anything else carries a colour.
    static std::string Green(const std::string& line, bool* otherColoured) {
        std::string green;
        *otherColoured = false;
        for (const auto& run : engine::ParseRichText(line)) {
            // A run in another colour counts only when it has text, so an empty coloured run is
            // not reported.
            if (run.hasColor && engine::ToHtmlRGB(run.color) == "00FF00") {
                green += run.text;
            } else if (run.hasColor && !run.text.empty()) {
                *otherColoured = true;
            }
        }
        return green;
    }
    void Send(const std::string& text) {
        // The field is filled as well as passed on, because the tests also look at what is left in
        // it: cleared after a send, kept when nothing was sent.
        chat->inputField->SetText(text);
        chat->Input_OnEndEdit(text);
    }

    std::shared_ptr<std::vector<std::shared_ptr<ScriptedChatRecord>>> clients;
    PhotonChat* chat = nullptr;
};

TEST_F(PhotonChatTest, ConnectsUnderThePlayersNameWhenThePanelFirstShows) {
    Build();
    ASSERT_EQ(clients->size(), 1u);
    EXPECT_EQ(Last().connects, 1);
    EXPECT_EQ(Last().userId, "Hero");
    // This is the name held before a channel is chosen; the choice made on connecting replaces it
    // with the real one, such as "Channel1".
    EXPECT_EQ(chat->currentChannelName, "Channel 001");
    EXPECT_EQ(chat->inputField->characterLimit, 256);
    Connect();
    ASSERT_EQ(Last().subscriptions.size(), 1u);
    EXPECT_EQ(Last().subscriptions[0].channel, "Channel1");
    // No channel was known, so this one is being created: ten old messages are asked for and the
    // limit of 100 is set.
    EXPECT_EQ(Last().subscriptions[0].history, 10);
    EXPECT_EQ(Last().subscriptions[0].maxSubscribers, 100);
}

TEST_F(PhotonChatTest, AGuestHasNoChat) {
    Build(false);
    EXPECT_TRUE(clients->empty());
    EXPECT_FALSE(chat->chatPanel->activeSelf());
    // Calling Init directly, past the panel's activation, must be refused for a guest as well.
    chat->Init();  // a name set offline
    EXPECT_TRUE(clients->empty());
}

TEST_F(PhotonChatTest, TheRankPrefixFollowsTheChatRank) {
    Build();
    Connect();
    const std::string start = PhotonChat::kRankStart, end = PhotonChat::kRankEnd;
    struct Case {
        int chatLadder;
        std::string sent;
    };
    // A chatLadder of 0 or below means no rank, and the text goes out bare. With 7 the number is
    // put between the two tags in front of the text.
    const Case cases[] = {{0, "hi"}, {-1, "hi"}, {7, start + "7" + end + "hi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chatLadder);
        save->severData.chatLadder = c.chatLadder;
        Last().published.clear();
        Send("hi");
        ASSERT_EQ(Last().published.size(), 1u);
        EXPECT_EQ(Last().published[0], (std::pair<std::string, std::string>{"Channel1", c.sent}));
        EXPECT_EQ(chat->inputField->text(), "");
    }
    // The prefix comes on top of a full field.
    const std::string full(256, 'a');
    Last().published.clear();
    Send(full);
    EXPECT_EQ(Last().published.at(0).second, start + "7" + end + full);
    // Empty, or not connected: nothing is sent and the field keeps its text.
    Last().published.clear();
    Send("");
    // The drop starts the automatic reconnection, so after the next frame Last() is a second
    // client that has not been answered yet. Both records are checked below, to show that the text
    // went out neither on the old client nor on the new one.
    Last().Drop();
    Frame();
    Send("later");
    EXPECT_TRUE(Last().published.empty());
    EXPECT_TRUE(clients->at(0)->published.empty());
    EXPECT_EQ(chat->inputField->text(), "later");
}

TEST_F(PhotonChatTest, ReceivedLinesShowTheNameInGreenAndTheTextLiterally) {
    Build();
    Connect();
    const std::string start = PhotonChat::kRankStart, end = PhotonChat::kRankEnd;
    struct Case {
        const char* what;
        std::string sender, message, visible;
    };
    // The rank is read only when a start tag is followed by its end tag: "x", start, "3", end,
    // "hi" becomes "[Rank 3] Bob: hi". In any other order the tags stay in the line as ordinary
    // text. Names and messages may hold markup, and it must appear letter for letter.
    const Case cases[] = {
        {"plain", "Bob", "hello", "Bob: hello"},
        {"a rank; text before the tag dropped", "Bob", "x" + start + "3" + end + "hi", "[Rank 3] Bob: hi"},
        {"the end tag first, a start without end", "Bob", end + "x" + start + "3",
         "Bob: " + end + "x" + start + "3"},
        {"a start tag without end", "Bob", start + "3hi", "Bob: " + start + "3hi"},
        {"a colour tag in the text", "Bob", "<color=#FF0000>red</color>", "Bob: <color=#FF0000>red</color>"},
        {"a colour tag in the name", "<color=#FF0000>Eve</color>", "hi", "<color=#FF0000>Eve</color>: hi"},
        {"an escape's end in the text", "Bob", "</noparse><color=#FF0000>x",
         "Bob: </noparse><color=#FF0000>x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chat->outputText->SetText("");
        Last().Deliver(
            [&](engine::ChatListener& l) { l.OnGetMessages("Channel1", {c.sender}, {c.message}); });
        Frame();
        auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Visible(lines[0]), c.visible);
        // Only the rank and the name are green; nothing the sender wrote colours anything.
        bool otherColoured = true;
        std::string green = Green(lines[0], &otherColoured);
        // The green part runs from the start of the line to the end of the name. For "[Rank 3]
        // Bob: hi" the name is found at 9 and is 3 long, so the first 12 characters, "[Rank 3]
        // Bob", are green and the colon is not.
        EXPECT_EQ(green, c.visible.substr(0, c.visible.find(c.sender) + c.sender.size()));
        EXPECT_FALSE(otherColoured);
    }
    EXPECT_EQ(chat->scrollRect->verticalNormalizedPosition(), 0);
}

TEST_F(PhotonChatTest, JoinAndLeaveLines) {
    Build();
    Connect();
    Last().Deliver([](engine::ChatListener& l) {
        // The name carries a format placeholder and a colour tag; both must come out as written,
        // so it can't be used as a format string or as markup. The leave line doesn't show the
        // name at all.
        l.OnUserSubscribed("Channel1", "{0}<color=#FF0000>Eve");
        l.OnUserUnsubscribed("Channel1", "Eve");
    });
    Frame();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Visible(lines[0]), "{0}<color=#FF0000>EveYou have entered a chat channel. (Channel1)");
    EXPECT_EQ(Visible(lines[1]), "You have left the chat channel. (Channel1)");
}

TEST_F(PhotonChatTest, TheChannelIsTheFirstNotFullElseTheFirstGap) {
    struct Case {
        const char* what;
        std::vector<ChatChannelInfo> known;
        std::string channel;
        int creationMax;  // 0: joined as it is
    };
    // Known channels are tried in order and the first with room is joined, with no limit passed
    // (0). If all are full, the lowest unused number is created with a limit of 100: 1 and 2 full
    // give Channel3, 1 and 3 full give Channel2.
    const Case cases[] = {
        {"none known", {}, "Channel1", 100},
        {"room in the first", {{"Channel1", 40, 100}, {"Channel2", 3, 100}}, "Channel1", 0},
        {"the first full", {{"Channel1", 100, 100}, {"Channel2", 3, 100}}, "Channel2", 0},
        {"all full", {{"Channel1", 100, 100}, {"Channel2", 100, 100}}, "Channel3", 100},
        {"a gap", {{"Channel1", 100, 100}, {"Channel3", 100, 100}}, "Channel2", 100},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Init gives each case a fresh client, so its list holds just the one subscription
        // made for this case.
        chat->Init();
        Last().AnswerConnect(c.known);
        Frame();
        ASSERT_EQ(Last().subscriptions.size(), 1u);
        EXPECT_EQ(Last().subscriptions[0].channel, c.channel);
        EXPECT_EQ(Last().subscriptions[0].maxSubscribers, c.creationMax);
        EXPECT_EQ(chat->currentChannelName, c.channel);
    }
}

TEST_F(PhotonChatTest, OneReconnectionThenTheButton) {
    Build();
    // The first attempt fails: one automatic reconnection.
    Last().Drop();
    Frame();
    ASSERT_EQ(clients->size(), 2u);
    EXPECT_FALSE(chat->reconnectBtn->gameObject()->activeSelf());
    // That one never connects: the button, and nothing more.
    Last().Drop();
    Frame();
    // Extra frames show that the panel doesn't go on trying by itself once the button is up.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(clients->size(), 2u);
    EXPECT_TRUE(chat->reconnectBtn->gameObject()->activeSelf());
    // The button reconnects; a channel choice earns one more automatic reconnection.
    chat->OnReconnect();
    EXPECT_FALSE(chat->reconnectBtn->gameObject()->activeSelf());
    ASSERT_EQ(clients->size(), 3u);
    // Connecting also chooses a channel, which restores the one automatic attempt. So this drop
    // makes a fourth client, where the drop of the second client, which had not connected, brought
    // up the button.
    Connect();
    Last().Drop();
    Frame();
    EXPECT_EQ(clients->size(), 4u);
    EXPECT_FALSE(chat->reconnectBtn->gameObject()->activeSelf());
}

TEST_F(PhotonChatTest, EachInitEndsThePreviousClient) {
    Build();
    Connect();
    for (int i = 0; i < 10; ++i) chat->Init();
    Frame();
    // One client from Build and ten from the loop. All but the last must have been disconnected
    // exactly once and destroyed; the records outlive the clients, so this can still be read.
    ASSERT_EQ(clients->size(), 11u);
    for (size_t i = 0; i + 1 < clients->size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clients->at(i)->disconnects, 1);
        EXPECT_TRUE(clients->at(i)->destroyed);
    }
    EXPECT_FALSE(Last().destroyed);
    EXPECT_EQ(Last().connects, 1);
    // Only the live client is serviced, and its answers come inside that service.
    int before = clients->at(0)->services;
    Last().AnswerConnect({});
    EXPECT_TRUE(Last().subscriptions.empty());
    Frame();
    EXPECT_EQ(Last().subscriptions.size(), 1u);
    EXPECT_EQ(clients->at(0)->services, before);
}

TEST_F(PhotonChatTest, TheSizeButtons) {
    Build();
    auto* rt = chat->chatPanel->GetComponent<engine::RectTransform>();
    // The width stays 500 and the height switches between 50 and 250. The panel starts small, so
    // the button that enlarges it is the one on show.
    EXPECT_EQ(rt->size(), (engine::Vec2{500, 50}));
    EXPECT_TRUE(chat->btnBig->gameObject()->activeSelf());
    EXPECT_FALSE(chat->btnSmall->gameObject()->activeSelf());
    chat->OnBig();
    EXPECT_EQ(rt->size(), (engine::Vec2{500, 250}));
    EXPECT_FALSE(chat->btnBig->gameObject()->activeSelf());
    EXPECT_TRUE(chat->btnSmall->gameObject()->activeSelf());
    chat->OnSmall();
    EXPECT_EQ(rt->size(), (engine::Vec2{500, 50}));
}

TEST_F(PhotonChatTest, ResumeReconnectsAndQuitDisconnects) {
    Build();
    Connect();
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(clients->size(), 1u);  // connected: nothing to do
    Last().Drop();
    Frame();  // the automatic reconnection
    ASSERT_EQ(clients->size(), 2u);
    Last().Drop();
    Frame();  // the button
    // Resuming does what the button does, but only when the client is not connected: the count
    // goes from 2 to 3 here, while the resume above left it at 1.
    engine::Application::NotifyPause(false);
    EXPECT_EQ(clients->size(), 3u);
    Connect();
    engine::Application::NotifyQuit();
    EXPECT_EQ(Last().disconnects, 1);
}

}  // namespace
}  // namespace cloudtest
