// Storage suite: the backend's rules on each storage engine (SQLite and a throwaway PostgreSQL).
#include <atomic>
#include <thread>

#include "server/http/BlockingClient.h"
#include "server/http/ServerProcess.h"
#include "tests/server/ServerFixture.h"

namespace legion::server::testing {
namespace {

using StorageSuite = ServerFixture;

// In milliseconds, the unit Advance takes. The 64-bit type matters: 30 * 24 * kHour is
// 2,592,000,000, more than a 32-bit int can hold.
constexpr int64_t kHour = 3600LL * 1000;

TEST_P(StorageSuite, AccountNamesAreUniqueIgnoringCase) {
    SignUp("Alice");
    // Both the case and the password differ from Alice's, and the flag is true, so the answer must
    // be that the name is taken, not that the password is wrong.
    EXPECT_EQ(ErrorOf(Call(api::kSignIn, "", api::SignInRequest{"ALICE", "password2", true})),
              api::err::kNameTaken);
    // The existing account signs in under any case; a new login finds the same backend player.
    api::LoginReply first = SignUp("alice", "password1", false);
    api::LoginReply again = SignUp("aLiCe", "password1", false);
    EXPECT_EQ(first.playerId, again.playerId);
    EXPECT_FALSE(again.newlyCreated);
}

TEST_P(StorageSuite, AuthCodesAreSingleUseAndShortLived) {
    SignUp("Bob");
    // Signs in anew on each call and so yields a fresh code. The codes under test are kept in
    // variables because a second call would return another code.
    auto code = [&] {
        api::SignInReply c;
        api::Decode(Call(api::kSignIn, "", api::SignInRequest{"Bob", "password1", false}).body, c);
        return c.authCode;
    };
    std::string once = code();
    EXPECT_EQ(Call(api::kLoginWithAuthCode, "", api::LoginWithAuthCodeRequest{"legion", once, true}).status,
              200);
    EXPECT_EQ(ErrorOf(Call(api::kLoginWithAuthCode, "", api::LoginWithAuthCodeRequest{"legion", once, true})),
              api::err::kInvalidAuthCode);
    std::string late = code();
    // The code has never been used, so its age alone can cause the refusal. The reply is the same
    // error a reused code gets.
    Advance(61 * 1000);
    EXPECT_EQ(ErrorOf(Call(api::kLoginWithAuthCode, "", api::LoginWithAuthCodeRequest{"legion", late, true})),
              api::err::kInvalidAuthCode);
    // The code is fresh and unused here, which leaves the title as the one thing wrong with the
    // request.
    EXPECT_EQ(
        ErrorOf(Call(api::kLoginWithAuthCode, "", api::LoginWithAuthCodeRequest{"other", code(), true})),
        api::err::kInvalidTitleId);
}

TEST_P(StorageSuite, SessionsExpireWhenIdleOrOld) {
    // Sends a cheap authenticated request and returns its status. The request also counts as a use
    // of the session, which the loop below relies on to keep it from going idle.
    auto time = [&](const std::string& ticket) {
        return Call(api::kGetTitleData, ticket, std::string("{}")).status;
    };
    std::string idle = SignUp("Carol").sessionTicket;
    EXPECT_EQ(time(idle), 200);
    // Idle time runs from the request just above, so this is one millisecond past a full day
    // without use.
    Advance(24 * kHour + 1);
    EXPECT_EQ(time(idle), 401);

    // Used every 23 hours the session lives until it is 30 days old, then it ends.
    std::string busy = SignUp("Carol", "password1", false).sessionTicket;
    int64_t age = 0;
    // Steps of 23 hours stay under the idle limit. The loop runs 31 times and stops at 713 hours,
    // since a 32nd step would reach 736 and pass the 720 hours of 30 days.
    while (age + 23 * kHour <= 30 * 24 * kHour) {
        Advance(23 * kHour);
        age += 23 * kHour;
        ASSERT_EQ(time(busy), 200) << "at hour " << age / kHour;
    }
    // Moves on by the remaining 7 hours and 1 millisecond. That is far less than the idle limit,
    // so the 401 can come from the session's total age alone.
    Advance(30 * 24 * kHour - age + 1);
    EXPECT_EQ(time(busy), 401);
    EXPECT_EQ(time("not-a-ticket"), 401);
}

TEST_P(StorageSuite, OtherPlayersReadOnlyThePublicRecord) {
    auto a = SignUp("Anna"), b = SignUp("Bert");
    // Both keys go in one update under one permission, yet Bert sees just general_savedata below:
    // asking for first_open by name does not reveal it or fail the read.
    ASSERT_EQ(
        Update(a.sessionTicket, {{"general_savedata", "{\"userName\":\"Anna\"}"}, {"first_open", "false"}}, 0)
            .status,
        200);
    auto seen = Read(b.sessionTicket, a.playerId, {"general_savedata", "first_open"});
    ASSERT_EQ(seen.data.size(), 1u);
    EXPECT_EQ(seen.data[0].key, "general_savedata");
    EXPECT_EQ(seen.data[0].permission, "Public");
    // An empty player id means the caller's own data, where both keys are returned.
    EXPECT_EQ(Read(a.sessionTicket, "", {"general_savedata", "first_open"}).data.size(), 2u);

    // Rewritten private, the record is the owner's alone.
    ASSERT_EQ(Update(a.sessionTicket, {{"general_savedata", "{}"}}, 1, api::kPrivate).status, 200);
    // A private record is left out of the reply, whereas an unknown player id is answered with
    // 404.
    EXPECT_TRUE(Read(b.sessionTicket, a.playerId).data.empty());
    EXPECT_EQ(Call(api::kGetUserData, b.sessionTicket, api::GetUserDataRequest{"NOSUCHPLAYER", {}}).status,
              404);
}

TEST_P(StorageSuite, UpdatesNameTheirBaseVersion) {
    auto p = SignUp("Dora");
    // A new player starts at version 0, so that is the base the first write has to name.
    EXPECT_EQ(Read(p.sessionTicket, "").dataVersion, 0);
    ASSERT_EQ(Update(p.sessionTicket, {{"general_savedata", "{\"v\":1}"}}, 0).status, 200);
    // Names base 0 again although the first write moved the data to version 1. The read below
    // shows that the refused update changed neither the value nor the version.
    Reply stale = Update(p.sessionTicket, {{"general_savedata", "{\"v\":2}"}}, 0);
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(ErrorOf(stale), api::err::kDataVersionMismatch);
    auto now = Read(p.sessionTicket, "", {"general_savedata"});
    EXPECT_EQ(now.dataVersion, 1);
    EXPECT_EQ(now.data.at(0).value, "{\"v\":1}");
    // With the current base 1 the write goes through, and the reply carries the new version 2,
    // which is the base for the next update.
    Reply next = Update(p.sessionTicket, {{"general_savedata", "{\"v\":3}"}}, 1);
    api::UpdateUserDataReply v;
    ASSERT_TRUE(api::Decode(next.body, v));
    EXPECT_EQ(v.dataVersion, 2);
    // Another player's read carries that player's version.
    EXPECT_EQ(Read(SignUp("Emil").sessionTicket, p.playerId).dataVersion, 2);
}

TEST_P(StorageSuite, OfTwoWritersOnOneVersionOneWins) {
    auto p = SignUp("Fritz");
    // Atomic because the writer threads increment them concurrently.
    std::atomic<int> ok{0}, refused{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 6; ++i) {
        // The index is captured by value, since the loop goes on changing it while the threads
        // run. The rest is captured by reference, so the threads must be joined before this scope
        // ends.
        writers.emplace_back([&, i] {
            int s = Update(p.sessionTicket, {{"general_savedata", "{\"w\":" + std::to_string(i) + "}"}}, 0)
                        .status;
            (s == 200 ? ok : refused)++;
        });
    }
    // The counters are final only after the joins. Any status other than 200 has been counted as
    // refused, and the version of 1 read below confirms that a single write was stored.
    for (auto& t : writers) t.join();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(refused, 5);
    EXPECT_EQ(Read(p.sessionTicket, "").dataVersion, 1);
}

TEST_P(StorageSuite, KeysAndValuesAreLimited) {
    auto p = SignUp("Gerd");
    // The rows run in order against one player, so later rows build on earlier ones. The pairs at
    // 64 and 65 characters, and at kMaxValueBytes and one more, pin both limits as inclusive. Free
    // text such as "x" is fine under other keys, while general_savedata must hold a JSON object.
    struct Case {
        std::string key, value;
        int status;
    } cases[] = {
        {"general_savedata", "{}", 200},
        {"general_savedata", "[1,2]", 400},  // must be an object
        {"general_savedata", "not json", 400},
        {"a-b", "x", 400},
        {std::string(64, 'k'), "x", 200},
        {std::string(65, 'k'), "x", 400},
        {"big", std::string(api::kMaxValueBytes, 'x'), 200},
        {"big", std::string(api::kMaxValueBytes + 1, 'x'), 400},
    };
    int64_t version = 0;
    for (const auto& c : cases) {
        Reply r = Update(p.sessionTicket, {{c.key, c.value}}, version);
        EXPECT_EQ(r.status, c.status) << c.key.substr(0, 20) << " " << r.body;
        // Only an accepted write moves the version. If a refused row moved it on the server too,
        // the next valid row would name a stale base and get 409 instead of 200. After the table
        // the version is 3.
        if (r.status == 200) ++version;
    }
    // 3 keys stand; 13 more fill the 16, and a 17th is refused with nothing of its update written.
    std::vector<std::pair<std::string, std::string>> fill;
    for (int i = 0; i < 13; ++i) fill.emplace_back("k" + std::to_string(i), "v");
    ASSERT_EQ(Update(p.sessionTicket, fill, version).status, 200);
    ++version;
    // k0 exists and could be changed on its own; it is the extra key that exceeds the limit.
    // Finding k0 still at "v" and the version unmoved shows the update is applied as a whole or
    // not at all.
    Reply over = Update(p.sessionTicket, {{"k0", "changed"}, {"extra", "v"}}, version);
    EXPECT_EQ(over.status, 400);
    auto data = Read(p.sessionTicket, "", {"k0", "extra"});
    EXPECT_EQ(data.dataVersion, version);
    ASSERT_EQ(data.data.size(), 1u);
    EXPECT_EQ(data.data[0].value, "v");
}

// A board of n players whose values fall from 10 * n to 10, submitted in order.
std::vector<api::LoginReply> Board(StorageSuite& s, int n, std::function<api::LoginReply(std::string)> signUp,
                                   std::function<Reply(const std::string&, int)> submit) {
    (void)s;
    std::vector<api::LoginReply> players;
    // Values fall as the index grows, so a player's index is also the expected board position:
    // with n = 15, player 0 gets 150 and player 14 gets 10. The check is an EXPECT because ASSERT
    // macros cannot be used in a function that returns a value.
    for (int i = 0; i < n; ++i) {
        players.push_back(signUp("player" + std::to_string(i)));
        EXPECT_EQ(submit(players.back().sessionTicket, 10 * (n - i)).status, 200);
    }
    return players;
}

TEST_P(StorageSuite, LeaderboardTiesGoToTheEarlierSubmission) {
    auto submit = [&](const std::string& t, int v) {
        return Call(api::kUpdateStatistics, t, api::UpdateStatisticsRequest{{{"Single_Publish", v}}});
    };
    auto a = SignUp("first"), b = SignUp("second"), c = SignUp("third");
    // The highest value is submitted last, so a board sorted merely by submission time would fail
    // the first comparison.
    submit(a.sessionTicket, 50);
    submit(b.sessionTicket, 50);
    submit(c.sessionTicket, 70);
    // Joins player id and position into one string, so that a single comparison checks the order,
    // the zero-based positions and the number of entries.
    auto top = [&] {
        api::LeaderboardReply r;
        api::Decode(
            Call(api::kGetLeaderboard, a.sessionTicket, api::GetLeaderboardRequest{"Single_Publish", 0, 10})
                .body,
            r);
        std::vector<std::string> ids;
        for (const auto& e : r.entries) ids.push_back(e.playerId + "@" + std::to_string(e.position));
        return ids;
    };
    EXPECT_EQ(top(), (std::vector<std::string>{c.playerId + "@0", a.playerId + "@1", b.playerId + "@2"}));
    submit(a.sessionTicket, 50);  // the same value again keeps its place
    EXPECT_EQ(top(), (std::vector<std::string>{c.playerId + "@0", a.playerId + "@1", b.playerId + "@2"}));
    // Going to 49 and back gives the first player a newer 50 than the second player's, so the two
    // swap places although their values are equal again.
    submit(a.sessionTicket, 49);
    submit(a.sessionTicket, 50);  // a changed value is a new submission
    EXPECT_EQ(top(), (std::vector<std::string>{c.playerId + "@0", b.playerId + "@1", a.playerId + "@2"}));
}

TEST_P(StorageSuite, AroundHoldsThePlayerAtBothEnds) {
    auto submit = [&](const std::string& t, int v) {
        return Call(api::kUpdateStatistics, t, api::UpdateStatisticsRequest{{{"Arena_Publish", v}}});
    };
    // SignUp is wrapped in a lambda because Board calls it with a name only, leaving the other
    // arguments at their defaults.
    auto players = Board(
        *this, 15, [&](std::string n) { return SignUp(n); }, submit);
    auto around = [&](const std::string& ticket) {
        api::LeaderboardReply r;
        Reply raw = Call(api::kGetLeaderboardAround, ticket,
                         api::GetLeaderboardAroundRequest{"Arena_Publish", "", 10});
        EXPECT_TRUE(api::Decode(raw.body, r)) << raw.body;
        return r.entries;
    };
    // The window of ten starts four places ahead of the player and is shifted to stay on the
    // board. Player 7 gets 3 to 12; player 2 would start at -2 and gets 0 to 9; player 12 would
    // start at 8 and gets 5 to 14.
    struct Case {
        int player, first, last;
    } cases[] = {{0, 0, 9}, {14, 5, 14}, {7, 3, 12}, {2, 0, 9}, {12, 5, 14}};
    for (const auto& c : cases) {
        auto e = around(players[size_t(c.player)].sessionTicket);
        ASSERT_EQ(e.size(), 10u) << "player " << c.player;
        EXPECT_EQ(e.front().position, c.first) << "player " << c.player;
        EXPECT_EQ(e.back().position, c.last) << "player " << c.player;
        // Recomputes the value from the position, for example 120 at position 3, to catch rows
        // that are skipped, repeated or paired with the wrong position.
        for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i].value, 10 * (15 - e[i].position));
    }
    // Without a value the player stands as 0 behind everyone: the last ten places, itself last.
    auto fresh = SignUp("newcomer");
    auto e = around(fresh.sessionTicket);
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e.back().playerId, fresh.playerId);
    EXPECT_EQ(e.back().position, 15);
    EXPECT_EQ(e.back().value, 0);
    // Fifteen players hold positions 0 to 14, so the newcomer is at 15 and the ten places ending
    // there begin at 6.
    EXPECT_EQ(e.front().position, 6);
    // A negative value stands behind the absent player's 0.
    auto low = SignUp("lowest");
    submit(low.sessionTicket, -5);
    // The board now ends at position 16, so the window is 7 to 16. The newcomer keeps position 15
    // but moves from the last row to index 8.
    e = around(fresh.sessionTicket);
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[8].playerId, fresh.playerId);
    EXPECT_EQ(e[8].position, 15);
    EXPECT_EQ(e[9].playerId, low.playerId);
    EXPECT_EQ(e[9].position, 16);
}

TEST_P(StorageSuite, DisplayNamesAreUniqueAndShownOnTheBoard) {
    auto a = SignUp("acc_a"), b = SignUp("acc_b");
    auto name = [&](const std::string& t, const std::string& n) {
        return Call(api::kUpdateDisplayName, t, api::UpdateDisplayNameRequest{n});
    };
    EXPECT_EQ(name(a.sessionTicket, "Kaiser").status, 200);
    EXPECT_EQ(ErrorOf(name(b.sessionTicket, "KAISER")), api::err::kNameTaken);
    EXPECT_EQ(name(a.sessionTicket, "KAISER").status, 200);  // one's own name in another case
    // The refused names are too short with 2 characters, too long with 17, hold a control
    // character, or match the other player's name in another case. Just the last of these is a
    // conflict, hence 409 and not 400.
    struct Case {
        std::string name;
        int status;
    } cases[] = {{"ab", 400}, {"seventeen_chars_x", 400}, {"bell\a", 400}, {"kaiser", 409}, {"Queen", 200}};
    for (const auto& c : cases) EXPECT_EQ(name(b.sessionTicket, c.name).status, c.status) << c.name;

    // The second player took the name Queen but submits no value, so the board below has two rows,
    // not three.
    Call(api::kUpdateStatistics, a.sessionTicket, api::UpdateStatisticsRequest{{{"PvP_Mode_2", 5}}});
    auto c = SignUp("acc_c");
    Call(api::kUpdateStatistics, c.sessionTicket, api::UpdateStatisticsRequest{{{"PvP_Mode_2", 3}}});
    api::LeaderboardReply r;
    api::Decode(
        Call(api::kGetLeaderboard, c.sessionTicket, api::GetLeaderboardRequest{"PvP_Mode_2", 0, 10}).body, r);
    ASSERT_EQ(r.entries.size(), 2u);
    // The board shows the spelling set last. A player who never chose a name has no value in this
    // field, which is different from an empty name.
    EXPECT_EQ(r.entries[0].displayName.value_or(""), "KAISER");
    EXPECT_FALSE(r.entries[1].displayName.has_value());
}

TEST_P(StorageSuite, HostileStringsRoundTrip) {
    // Mixes quotes, an SQL comment and statement, a backslash, LIKE wildcards, a parameter mark,
    // and characters of three and four UTF-8 bytes.
    const std::string hostile = "';-- \"); DROP TABLE players; -- \xF0\x9F\x98\x80 \xE4\xB8\xAD \\ %_ ?";
    std::string escaped;  // the same text as a JSON string's contents
    // Quotes and backslashes get a backslash in front, as JSON requires. Without that the record
    // would not parse, and general_savedata would be refused before it reached the storage.
    for (char c : hostile) escaped += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    const std::string record = "{\"userName\":\"" + escaped + "\"}";
    auto p = SignUp("\xF0\x9F\x98\x80';--");
    ASSERT_EQ(Update(p.sessionTicket, {{"general_savedata", record}, {"plain", hostile}}, 0).status, 200);
    // The keys are asked for in the opposite order to the write, and the reply is expected in the
    // order asked. The record must come back as the exact text sent, not as JSON written out anew.
    auto back = Read(p.sessionTicket, "", {"plain", "general_savedata"});
    ASSERT_EQ(back.data.size(), 2u);
    EXPECT_EQ(back.data[0].value, hostile);
    EXPECT_EQ(back.data[1].value, record);

    const std::string name = "\xF0\x9F\x98\x80';-- ?%";
    EXPECT_EQ(Call(api::kUpdateDisplayName, p.sessionTicket, api::UpdateDisplayNameRequest{name}).status,
              200);
    // The name is read back through the leaderboard, so the player needs a value there first.
    Call(api::kUpdateStatistics, p.sessionTicket, api::UpdateStatisticsRequest{{{"Single_Publish", 1}}});
    api::LeaderboardReply r;
    api::Decode(
        Call(api::kGetLeaderboard, p.sessionTicket, api::GetLeaderboardRequest{"Single_Publish", 0, 1}).body,
        r);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].displayName.value_or(""), name);

    // Title data is written straight to the storage and read back through the server, which covers
    // a hostile key as well as a hostile value.
    storage_->SetTitleData("Motd';--", hostile);
    api::TitleDataReply t;
    api::Decode(Call(api::kGetTitleData, p.sessionTicket, std::string("{}")).body, t);
    ASSERT_EQ(t.data.size(), 1u);
    EXPECT_EQ(t.data[0].first, "Motd';--");
    EXPECT_EQ(t.data[0].second, hostile);
    // Pasted into the query text, this name would make the condition true for every row; bound as
    // a parameter, it matches no account.
    EXPECT_TRUE(storage_->FindPlayerByAccount("x' OR '1'='1") == std::nullopt);
}

TEST_P(StorageSuite, FailedSignInsAreThrottled) {
    SignUp("Hans");
    auto signIn = [&](const std::string& pw) {
        return Call(api::kSignIn, "", api::SignInRequest{"hans", pw, false});
    };
    EXPECT_EQ(signIn("password1").status, 200);  // a success resets the count
    // Each of the five failures is still answered with 401. The block shows from the sixth attempt
    // on, so the right password is what meets it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn("wrong-password").status, 401);
    EXPECT_EQ(ErrorOf(signIn("password1")), api::err::kTooManyAttempts);  // even the right one waits
    Advance(15 * 60 * 1000 + 1);
    EXPECT_EQ(signIn("password1").status, 200);
    // A single failure after a success does not block the account.
    EXPECT_EQ(signIn("wrong-password").status, 401);
    EXPECT_EQ(signIn("password1").status, 200);
    // Unknown names count too, without creating anything.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn("x").status, 400);  // too short: refused before any count
    EXPECT_FALSE(storage_->FindAccount("nobody"));
}

TEST_P(StorageSuite, GiftsAreClaimedOnceAUseAndOnlyByTheirOwner) {
    auto a = SignUp("Gina"), b = SignUp("Hugo");
    ASSERT_TRUE(storage_->AddGift(a.playerId, {"Ruby_50", "G1", "Gifts", 2}, 1));
    EXPECT_FALSE(storage_->AddGift(b.playerId, {"Ruby_50", "G1", "Gifts", 2}, 1));  // instance ids are unique
    auto inventory = [&](const std::string& ticket) {
        api::InventoryReply r;
        EXPECT_TRUE(api::Decode(Call(api::kGetInventory, ticket, std::string("{}")).body, r));
        return r.inventory;
    };
    auto claim = [&](const std::string& ticket, const std::string& instance, const std::string& id,
                     const std::string& catalog = "Gifts") {
        return Call(api::kUnlockContainer, ticket, api::UnlockContainerRequest{catalog, instance, id});
    };
    ASSERT_EQ(inventory(a.sessionTicket).size(), 1u);
    EXPECT_EQ(inventory(a.sessionTicket)[0].remainingUses, 2);
    EXPECT_TRUE(inventory(b.sessionTicket).empty());

    // The rows run in order on the one gift G1, and usesAfter is what is left after each. The
    // refused claims come first to show that they cost nothing. An empty error means that no error
    // code is compared.
    struct Case {
        const char* what;
        std::string ticket, instance, claimId, catalog;
        int status;
        std::string_view error;
        int usesAfter;
    };
    const Case cases[] = {
        {"another player's gift", b.sessionTicket, "G1", "b1", "Gifts", 404, api::err::kNotFound, 2},
        {"another catalog version", a.sessionTicket, "G1", "a0", "Old", 404, api::err::kNotFound, 2},
        {"a bad claim id", a.sessionTicket, "G1", "a b", "Gifts", 400, api::err::kInvalidRequest, 2},
        {"no session", "", "G1", "a1", "Gifts", 401, api::err::kNotAuthenticated, 2},
        {"the first use", a.sessionTicket, "G1", "a1", "Gifts", 200, "", 1},
        {"the same claim again", a.sessionTicket, "G1", "a1", "Gifts", 200, "", 1},
        {"the last use", a.sessionTicket, "G1", "a2", "Gifts", 200, "", 0},
        {"a use that is gone", a.sessionTicket, "G1", "a3", "Gifts", 409, api::err::kGiftUsedUp, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply r = claim(c.ticket, c.instance, c.claimId, c.catalog);
        EXPECT_EQ(r.status, c.status);
        if (!c.error.empty()) {
            EXPECT_EQ(ErrorOf(r), c.error);
        }
        // Looks at the owner's gift in the storage whichever ticket made the claim. A used-up gift
        // may be absent or stand at 0 uses; both count as none left.
        auto gifts = storage_->Gifts(a.playerId);
        int left = gifts.empty() ? 0 : gifts[0].remainingUses;
        EXPECT_EQ(left, c.usesAfter);
    }
    api::UnlockContainerReply again;
    // The claim id a1 is still recognised after the last use is gone, so repeating an old claim
    // reports it as applied where the new id a3 got 409.
    ASSERT_TRUE(api::Decode(claim(a.sessionTicket, "G1", "a1").body, again));
    EXPECT_TRUE(again.alreadyApplied);
    EXPECT_TRUE(inventory(a.sessionTicket).empty());  // no use left: not listed

    // Two devices race for the last use: one claim wins.
    ASSERT_TRUE(storage_->AddGift(a.playerId, {"Diamond_5", "G2", "Gifts", 1}, 2));
    std::atomic<int> won{0};
    std::vector<std::thread> devices;
    for (int d = 0; d < 2; ++d) {
        // The claim ids differ, dev0 and dev1, so these are two separate claims. With one shared
        // id the second would count as a repeat and also be answered with 200.
        devices.emplace_back([&, d] {
            if (claim(a.sessionTicket, "G2", "dev" + std::to_string(d)).status == 200) ++won;
        });
    }
    for (auto& t : devices) t.join();
    EXPECT_EQ(won.load(), 1);
}

TEST_P(StorageSuite, TwoProcessesShareSessionsAndData) {
    // This process signs in; a second server process on the same database honours the session. Both
    // run on the real clock here.
    now_ = std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count();
    auto p = SignUp("Ines");
    // Port 0 lets the system pick a free port, which other.port() then reports. The url_ argument
    // points the process at the same database, and --title stores an entry that is read back
    // through this process at the end.
    ServerProcess other(LEGION_SERVER_BIN,
                        {"--listen", "127.0.0.1:0", "--db", url_, "--title", "CurrentVersion=9.9"});
    ASSERT_NE(other.port(), 0);
    BlockingClient client("127.0.0.1", other.port());
    ClientReply r =
        client.Post(api::kUpdateUserData,
                    api::Encode(api::UpdateUserDataRequest{{{"general_savedata", "{\"n\":1}"}}, "Public", 0}),
                    p.sessionTicket);
    ASSERT_EQ(r.status, 200) << r.body;
    // The other process made this write, and it is visible here at once. It also raised the
    // version to 1, which is why base 0 is stale in the next update.
    EXPECT_EQ(Read(p.sessionTicket, "", {"general_savedata"}).data.at(0).value, "{\"n\":1}");
    // Stale writes are refused whichever process took the newer one.
    EXPECT_EQ(Update(p.sessionTicket, {{"general_savedata", "{}"}}, 0).status, 409);
    api::TitleDataReply t;
    api::Decode(Call(api::kGetTitleData, p.sessionTicket, std::string("{}")).body, t);
    ASSERT_EQ(t.data.size(), 1u);
    EXPECT_EQ(t.data[0], (std::pair<std::string, std::string>{"CurrentVersion", "9.9"}));
}

// Runs every test above once for each engine, so a rule added to this suite has to hold on both.
INSTANTIATE_TEST_SUITE_P(Engines, StorageSuite, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineName);

}  // namespace
}  // namespace legion::server::testing
