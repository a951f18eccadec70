// SqlStorage: the Storage operations in SQL that both engines run unchanged; OpenStorage picks one.
#include <algorithm>
#include <thread>

#include "server/storage/SqlConnection.h"

namespace legion::server {

namespace {

// Portable between SQLite 3.35+ and PostgreSQL: BIGINT, TEXT, ON CONFLICT, RETURNING.
const std::vector<std::string> kSchema = {
    "CREATE TABLE IF NOT EXISTS accounts(name_key TEXT PRIMARY KEY, name TEXT NOT NULL, "
    "password_hash TEXT NOT NULL, account_id TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS signin_failures(name_key TEXT PRIMARY KEY, failures BIGINT NOT NULL, "
    "window_start BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS auth_codes(code_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, "
    "expires_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS players(player_id TEXT PRIMARY KEY, account_id TEXT UNIQUE, "
    "custom_id TEXT UNIQUE, display_name TEXT, display_name_key TEXT UNIQUE, "
    "data_version BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions(ticket_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL, "
    "created_at BIGINT NOT NULL, last_used BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS title_data(data_key TEXT PRIMARY KEY, data_value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS player_data(player_id TEXT NOT NULL, data_key TEXT NOT NULL, "
    "data_value TEXT NOT NULL, permission TEXT NOT NULL, updated_at BIGINT NOT NULL, "
    "PRIMARY KEY(player_id, data_key))",
    "CREATE TABLE IF NOT EXISTS statistics(stat_name TEXT NOT NULL, player_id TEXT NOT NULL, "
    "stat_value BIGINT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY(stat_name, player_id))",
    "CREATE INDEX IF NOT EXISTS statistics_order ON statistics(stat_name, stat_value DESC, seq)",
    "CREATE TABLE IF NOT EXISTS gifts(instance_id TEXT PRIMARY KEY, player_id TEXT NOT NULL, "
    "item_id TEXT NOT NULL, catalog_version TEXT NOT NULL, remaining_uses BIGINT NOT NULL, "
    "created_at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS gifts_player ON gifts(player_id, created_at)",
    "CREATE TABLE IF NOT EXISTS gift_claims(player_id TEXT NOT NULL, claim_id TEXT NOT NULL, "
    "instance_id TEXT NOT NULL, claimed_at BIGINT NOT NULL, PRIMARY KEY(player_id, claim_id))",
    "CREATE TABLE IF NOT EXISTS counters(counter_name TEXT PRIMARY KEY, counter_value BIGINT NOT NULL)",
    "INSERT INTO counters(counter_name, counter_value) VALUES('statistic_seq', 0) ON CONFLICT DO NOTHING",
    "CREATE TABLE IF NOT EXISTS server_keys(key_name TEXT PRIMARY KEY, key_value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS store_transactions(transaction_id TEXT PRIMARY KEY, device_id TEXT NOT NULL, "
    "product_id TEXT NOT NULL, one_time BIGINT NOT NULL, created_at BIGINT NOT NULL, "
    "finished BIGINT NOT NULL DEFAULT 0, seq BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS store_transactions_device ON store_transactions(device_id, seq)",
    "CREATE TABLE IF NOT EXISTS store_owned(device_id TEXT NOT NULL, product_id TEXT NOT NULL, "
    "PRIMARY KEY(device_id, product_id))",
    "INSERT INTO counters(counter_name, counter_value) VALUES('store_seq', 0) ON CONFLICT DO NOTHING",
    "CREATE TABLE IF NOT EXISTS session_ladders(ticket_hash TEXT PRIMARY KEY, stat_name TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS chat_channels(channel_name TEXT PRIMARY KEY, channel_number BIGINT NOT NULL, "
    "max_subscribers BIGINT NOT NULL, created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS chat_members(connection_id TEXT NOT NULL, channel_name TEXT NOT NULL, "
    "session_key TEXT NOT NULL, user_name TEXT NOT NULL, joined_at BIGINT NOT NULL, "
    "PRIMARY KEY(connection_id, channel_name))",
    "CREATE INDEX IF NOT EXISTS chat_members_channel ON chat_members(channel_name)",
    "CREATE INDEX IF NOT EXISTS chat_members_session ON chat_members(session_key)",
    "CREATE TABLE IF NOT EXISTS chat_lines(line_id BIGINT PRIMARY KEY, channel_name TEXT NOT NULL, "
    "sender_id TEXT NOT NULL, sender_name TEXT NOT NULL, line_text TEXT NOT NULL, created_at BIGINT NOT "
    "NULL)",
    "CREATE INDEX IF NOT EXISTS chat_lines_channel ON chat_lines(channel_name, line_id)",
    "CREATE INDEX IF NOT EXISTS chat_lines_sender ON chat_lines(sender_id, created_at)",
    "INSERT INTO counters(counter_name, counter_value) VALUES('chat_seq', 0) ON CONFLICT DO NOTHING",
};

// The NOTIFY channel of the chat events between server processes.
constexpr const char* kChatNotifyChannel = "legion_chat";

// "Channel" + n: n, else 0.
int64_t ChannelNumber(const std::string& name) {
    constexpr std::string_view kPrefix = "Channel";
    // A name needs one to nine digits after the prefix, so 8 to 16 characters in all, which also
    // keeps n far from overflow. "Channel12" makes n 1 and then 12; "Channel" and "Channel1b" give
    // 0.
    if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 9 || name.rfind(kPrefix, 0) != 0)
        return 0;
    int64_t n = 0;
    for (size_t i = kPrefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// A session is written back only when its last use is older than this, so reads stay reads.
constexpr int64_t kTouchGranularityMs = 60 * 1000;

SqlValue V(const std::string& s) {
    return SqlValue(s);
}
SqlValue V(int64_t n) {
    return SqlValue(n);
}
// An absent value becomes NULL, while an empty string stays a string. In the unique columns of
// players this matters: several rows may hold NULL there, but just one may hold a given string.
SqlValue V(const std::optional<std::string>& s) {
    return s ? SqlValue(*s) : SqlValue(std::monostate{});
}

// Holds no rows of its own; what the operations share is the pool and, within a thread, the abort
// flag. Operations hand a body to Read or Write, and both go through Run. A body must send its SQL
// through the connection it is given: a nested Read or Write would lease a second connection, work
// in a separate transaction and reset the flag of the outer one.
class SqlStorage final : public Storage {
    // Transactions: Run leases a connection, begins, runs the body and commits, or rolls back when the
    // body threw or returned an outcome through Abort (an outcome that must leave nothing written).
    template <typename T>
    T Abort(SqlConnection&, T value) {
        // This just raises a flag; Run rolls back once the body has returned. The body should
        // therefore return the value straight away, as whatever it still wrote would be undone
        // too.
        abortRequested_ = true;
        return value;
    }

    template <typename F>
    auto Write(F&& f) {
        return Run(true, std::forward<F>(f));
    }
    template <typename F>
    auto Read(F&& f) {
        return Run(false, std::forward<F>(f));
    }

    // Runs one body as one transaction and returns its result. The result is held back until the
    // commit has succeeded, so a caller never sees a success that was not stored: a failing commit
    // throws instead. Reads commit as well, which ends their transaction before the lease gives
    // the connection back to the pool.
    template <typename F>
    auto Run(bool write, F&& f) {
        auto lease = pool_.Acquire();
        try {
            write ? lease->BeginWrite() : lease->BeginRead();
            // Cleared before the body as well as after it: a body that threw after calling Abort
            // leaves the flag set, and the next transaction on this thread would be rolled back
            // for it.
            abortRequested_ = false;
            auto result = f(*lease);
            if (abortRequested_) {
                abortRequested_ = false;
                lease->Rollback();
            } else {
                lease->Commit();
            }
            return result;
        } catch (const UniqueViolation&) {
            // A broken constraint says nothing against the connection, so after the rollback it
            // returns to the pool for reuse.
            lease->Rollback();
            throw;
        } catch (...) {
            lease->Rollback();
            // Other failures may mean that the connection is lost. Marked this way, it is closed
            // by the lease's destructor, and the pool opens a new one when it is next needed.
            lease.Discard();
            throw;
        }
    }

    // A unique violation in an insert is an outcome (false); the transaction ends without the row.
    bool Insert(SqlConnection& c, std::string_view sql, const std::vector<SqlValue>& params) {
        try {
            c.Query(sql, params);
            return true;
        } catch (const UniqueViolation&) {
            // The abort covers the whole transaction, including statements that ran before this
            // insert. The caller must return after a false without further queries, since
            // PostgreSQL refuses them in a transaction where a statement has failed.
            return Abort(c, false);
        }
    }

    // The column name is pasted into the SQL text, since a placeholder can stand for a value but
    // not for a name. It must come from a constant in the code, as in the two callers; the value
    // itself is bound.
    std::optional<std::string> FindPlayerBy(const char* column, const std::string& value) {
        std::string sql = std::string("SELECT player_id FROM players WHERE ") + column + " = ?";
        return Read([&](SqlConnection& c) -> std::optional<std::string> {
            auto rows = c.Query(sql, {V(value)});
            if (rows.empty()) return std::nullopt;
            return rows[0].Text(0);
        });
    }

    // An unknown player and a player without a name both give nullopt. It takes the connection so
    // that it can run inside a caller's transaction, as LeaderboardAround needs.
    static std::optional<std::string> DisplayName(SqlConnection& c, const std::string& playerId) {
        auto rows = c.Query("SELECT display_name FROM players WHERE player_id = ?", {V(playerId)});
        return rows.empty() ? std::nullopt : rows[0].OptText(0);
    }

    // Reads one page of a board: higher values first and, among equal values, the lower seq first.
    // The position counts in LeaderboardAround and LeaderboardPosition repeat this order in their
    // conditions, so a change here has to be made there too.
    static std::vector<RankedEntry> Window(SqlConnection& c, const std::string& statistic, int start,
                                           int max) {
        std::vector<RankedEntry> out;
        // Stops here because a negative LIMIT means no limit in SQLite and is an error in
        // PostgreSQL. LeaderboardAround gets here with 0 when it is asked for a single row.
        if (max <= 0) return out;
        auto rows = c.Query(
            "SELECT s.player_id, p.display_name, s.stat_value FROM statistics s "
            "LEFT JOIN players p ON p.player_id = s.player_id WHERE s.stat_name = ? "
            "ORDER BY s.stat_value DESC, s.seq ASC LIMIT ? OFFSET ?",
            {V(statistic), V(int64_t(max)), V(int64_t(std::max(start, 0)))});
        // Positions count from zero and follow from the offset: start 10 with three rows gives 10,
        // 11 and 12. A negative start counts as 0, the same as in the query.
        int pos = std::max(start, 0);
        // The left join keeps an entry whose player row is missing, with no display name; an inner
        // join would drop it and make the positions after it wrong. Values were stored from an
        // int32_t, so narrowing them loses nothing.
        for (const auto& r : rows) out.push_back({r.Text(0), r.OptText(1), pos++, int32_t(r.Int(2))});
        return out;
    }

    // Reads columns by position, so the RETURNING lists of LeaveChat and LeaveChatSession must
    // stay in this order: connection, channel, session key, user name.
    static std::vector<ChatMember> Members(const std::vector<SqlRow>& rows) {
        std::vector<ChatMember> out;
        for (const auto& r : rows) out.push_back({r.Text(0), r.Text(1), r.Text(2), r.Text(3)});
        return out;
    }
    // Relies on the column order of the SELECT in ChatHistory, with the id first and the time
    // last.
    static ChatLine LineOf(const SqlRow& r) {
        return {r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Int(5)};
    }

  public:
    SqlStorage(ConnectionPool::Factory factory, size_t connections, std::string postgresUrl = {})
        : pool_(std::move(factory), connections), postgresUrl_(std::move(postgresUrl)) {
        // Opening the first connection and creating the schema here makes an unreachable database
        // fail in the constructor, which OpenStorage reports, and not in some later call. The
        // lease ends with the constructor, so the first operation can reuse the connection.
        auto lease = pool_.Acquire();
        lease->CreateSchema(kSchema);
    }

    // False when either the name key or the account id is already taken; the caller cannot tell
    // which from the result.
    bool CreateAccount(const Account& a) override {
        return Write([&](SqlConnection& c) {
            return Insert(c,
                          "INSERT INTO accounts(name_key, name, password_hash, account_id, created_at) "
                          "VALUES(?, ?, ?, ?, ?)",
                          {V(a.nameKey), V(a.name), V(a.passwordHash), V(a.accountId), V(a.createdAtMs)});
        });
    }

    std::optional<Account> FindAccount(const std::string& nameKey) override {
        return Read([&](SqlConnection& c) -> std::optional<Account> {
            auto rows = c.Query(
                "SELECT name_key, name, password_hash, account_id, created_at FROM accounts "
                "WHERE name_key = ?",
                {V(nameKey)});
            if (rows.empty()) return std::nullopt;
            const SqlRow& r = rows[0];
            return Account{r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Int(4)};
        });
    }

    // Counts a failure and returns the new count in one statement, so parallel attempts on one
    // name cannot overwrite each other's count. With a window of 1000 ms and a first failure at
    // 5000, one at 5900 gives 2 because 5000 is above 4900. One at 6000 finds 5000 <= 5000, so the
    // count is 1 again and the window starts at 6000.
    int RecordSignInFailure(const std::string& nameKey, int64_t nowMs, int64_t windowMs) override {
        return Write([&](SqlConnection& c) {
            // A window that has passed starts again at this failure.
            auto rows = c.Query(
                "INSERT INTO signin_failures(name_key, failures, window_start) VALUES(?, 1, ?) "
                "ON CONFLICT(name_key) DO UPDATE SET "
                "failures = CASE WHEN signin_failures.window_start <= ? THEN 1 ELSE signin_failures.failures "
                "+ 1 END, "
                "window_start = CASE WHEN signin_failures.window_start <= ? THEN excluded.window_start "
                "ELSE signin_failures.window_start END "
                "RETURNING failures",
                {V(nameKey), V(nowMs), V(nowMs - windowMs), V(nowMs - windowMs)});
            return rows.empty() ? 1 : int(rows[0].Int(0));
        });
    }

    // Uses the same limit as RecordSignInFailure: a window that began exactly windowMs ago is over
    // and counts as 0, even while its row is still there.
    int SignInFailures(const std::string& nameKey, int64_t nowMs, int64_t windowMs) override {
        return Read([&](SqlConnection& c) {
            auto rows =
                c.Query("SELECT failures FROM signin_failures WHERE name_key = ? AND window_start > ?",
                        {V(nameKey), V(nowMs - windowMs)});
            return rows.empty() ? 0 : int(rows[0].Int(0));
        });
    }

    void ClearSignInFailures(const std::string& nameKey) override {
        Write([&](SqlConnection& c) {
            c.Query("DELETE FROM signin_failures WHERE name_key = ?", {V(nameKey)});
            // Run keeps the body's result in a variable, so a body with nothing to report still
            // has to return some value.
            return 0;
        });
    }

    // A code hash that already exists is not turned into an outcome here: the UniqueViolation
    // reaches the caller. CreateSession treats a repeated ticket hash the same way.
    void StoreAuthCode(const std::string& codeHash, const std::string& accountId,
                       int64_t expiresAtMs) override {
        Write([&](SqlConnection& c) {
            c.Query("INSERT INTO auth_codes(code_hash, account_id, expires_at) VALUES(?, ?, ?)",
                    {V(codeHash), V(accountId), V(expiresAtMs)});
            return 0;
        });
    }

    // Deleting and reading in one statement makes a code work once: of two simultaneous calls, one
    // gets the row and the other gets none.
    std::optional<std::string> ConsumeAuthCode(const std::string& codeHash, int64_t nowMs) override {
        return Write([&](SqlConnection& c) -> std::optional<std::string> {
            auto rows = c.Query("DELETE FROM auth_codes WHERE code_hash = ? RETURNING account_id, expires_at",
                                {V(codeHash)});
            // An expired code returns without Abort, so its deletion is committed all the same. A
            // code is already expired at the exact millisecond of expires_at, as in PurgeExpired.
            if (rows.empty() || rows[0].Int(1) <= nowMs) return std::nullopt;
            return rows[0].Text(0);
        });
    }

    std::optional<std::string> FindPlayerByAccount(const std::string& accountId) override {
        return FindPlayerBy("account_id", accountId);
    }
    std::optional<std::string> FindPlayerByCustomId(const std::string& customId) override {
        return FindPlayerBy("custom_id", customId);
    }

    // False when the player id, the account id or the custom id is already in use. Two first
    // sign-ins of one account can thus both try to create the player, and the loser can look up
    // the winner's row.
    bool CreatePlayer(const std::string& playerId, const std::optional<std::string>& accountId,
                      const std::optional<std::string>& customId, int64_t nowMs) override {
        return Write([&](SqlConnection& c) {
            return Insert(
                c, "INSERT INTO players(player_id, account_id, custom_id, created_at) VALUES(?, ?, ?, ?)",
                {V(playerId), V(accountId), V(customId), V(nowMs)});
        });
    }

    bool PlayerExists(const std::string& playerId) override {
        return Read([&](SqlConnection& c) {
            return !c.Query("SELECT 1 FROM players WHERE player_id = ?", {V(playerId)}).empty();
        });
    }

    void CreateSession(const std::string& ticketHash, const std::string& playerId, int64_t nowMs) override {
        Write([&](SqlConnection& c) {
            c.Query("INSERT INTO sessions(ticket_hash, player_id, created_at, last_used) VALUES(?, ?, ?, ?)",
                    {V(ticketHash), V(playerId), V(nowMs), V(nowMs)});
            return 0;
        });
    }

    // Looks the session up in a read transaction and opens a second one just when a row has to be
    // deleted or refreshed. The read has ended by then, so the call holds one connection at a
    // time.
    std::optional<std::string> TouchSession(const std::string& ticketHash, int64_t nowMs,
                                            const TimeLimits& limits) override {
        auto rows = Read([&](SqlConnection& c) {
            return c.Query("SELECT player_id, created_at, last_used FROM sessions WHERE ticket_hash = ?",
                           {V(ticketHash)});
        });
        if (rows.empty()) return std::nullopt;
        int64_t created = rows[0].Int(1), lastUsed = rows[0].Int(2);
        // Either limit ends the session: too long without use, or too long since creation however
        // busy it was. A session exactly at a limit still counts as alive, which matches the
        // strict comparisons in PurgeExpired.
        if (nowMs - lastUsed > limits.sessionIdleMs || nowMs - created > limits.sessionMaxMs) {
            Write([&](SqlConnection& c) {
                c.Query("DELETE FROM sessions WHERE ticket_hash = ?", {V(ticketHash)});
                return 0;
            });
            return std::nullopt;
        }
        // The stored time may lag behind the real one by almost a minute. A session stored at 0
        // and used at 59000 ms is not written, so its idle time still counts from 0; a use at
        // 60000 ms is written.
        if (nowMs - lastUsed >= kTouchGranularityMs) {
            Write([&](SqlConnection& c) {
                // The last condition keeps the time from moving backwards when a call with an
                // older nowMs writes after a newer one.
                c.Query("UPDATE sessions SET last_used = ? WHERE ticket_hash = ? AND last_used < ?",
                        {V(nowMs), V(ticketHash), V(nowMs)});
                return 0;
            });
        }
        return rows[0].Text(0);
    }

    void SetTitleData(const std::string& key, const std::string& value) override {
        Write([&](SqlConnection& c) {
            c.Query(
                "INSERT INTO title_data(data_key, data_value) VALUES(?, ?) "
                "ON CONFLICT(data_key) DO UPDATE SET data_value = excluded.data_value",
                {V(key), V(value)});
            return 0;
        });
    }

    bool DeleteTitleData(const std::string& key) override {
        return Write([&](SqlConnection& c) {
            // RETURNING yields a row for a deleted key, so the result says whether the key
            // existed.
            return !c.Query("DELETE FROM title_data WHERE data_key = ? RETURNING data_key", {V(key)}).empty();
        });
    }

    // The argument is just a candidate, stored if there is no key yet. Callers must use the
    // returned key, which after the first use is the stored one and not theirs.
    std::string ReceiptKey(const std::string& fresh) override {
        return Write([&](SqlConnection& c) {
            // Two processes may race on the first use: the first insert wins and both read it back.
            c.Query(
                "INSERT INTO server_keys(key_name, key_value) VALUES('receipt', ?) ON CONFLICT DO NOTHING",
                {V(fresh)});
            return c.Query("SELECT key_value FROM server_keys WHERE key_name = 'receipt'", {})[0].Text(0);
        });
    }

    // Stores a purchase, or returns false with nothing written. False means that the device
    // already owns the one-time product or that the transaction id exists.
    bool CreateTransaction(const StoreTransaction& t) override {
        return Write([&](SqlConnection& c) {
            // The primary key of store_owned allows a one-time product once per device. The row is
            // written first, in the same transaction, so a duplicate transaction id further down
            // takes the ownership back as well.
            if (t.oneTime && !Insert(c, "INSERT INTO store_owned(device_id, product_id) VALUES(?, ?)",
                                     {V(t.deviceId), V(t.productId)}))
                return false;
            // The update locks the counter row until the transaction ends, so parallel purchases
            // get different numbers, rising in the order they commit. A rolled back purchase gives
            // its number back.
            auto seq = c.Query(
                "UPDATE counters SET counter_value = counter_value + 1 WHERE counter_name = 'store_seq' "
                "RETURNING counter_value",
                {});
            return Insert(c,
                          "INSERT INTO store_transactions(transaction_id, device_id, product_id, one_time, "
                          "created_at, finished, seq) VALUES(?, ?, ?, ?, ?, 0, ?)",
                          {V(t.transactionId), V(t.deviceId), V(t.productId), V(int64_t(t.oneTime ? 1 : 0)),
                           V(t.createdAtMs), V(seq[0].Int(0))});
        });
    }

    // Depends on the column order shared by the SELECTs in FindTransaction and DeviceTransactions.
    // Flags are stored as 0 or 1, since the schema has no boolean type.
    static StoreTransaction TransactionOf(const SqlRow& r) {
        return {r.Text(0), r.Text(1), r.Text(2), r.Int(3) != 0, r.Int(4), r.Int(5) != 0};
    }

    std::optional<StoreTransaction> FindTransaction(const std::string& transactionId) override {
        return Read([&](SqlConnection& c) -> std::optional<StoreTransaction> {
            auto rows = c.Query(
                "SELECT transaction_id, device_id, product_id, one_time, created_at, finished "
                "FROM store_transactions WHERE transaction_id = ?",
                {V(transactionId)});
            if (rows.empty()) return std::nullopt;
            return TransactionOf(rows[0]);
        });
    }

    // The condition on finished lets a single call succeed for each transaction. A repeated call,
    // or one with an unknown id, changes no row and returns false.
    bool FinishTransaction(const std::string& transactionId) override {
        return Write([&](SqlConnection& c) {
            return !c.Query(
                         "UPDATE store_transactions SET finished = 1 WHERE transaction_id = ? AND finished = "
                         "0 "
                         "RETURNING transaction_id",
                         {V(transactionId)})
                        .empty();
        });
    }

    std::vector<StoreTransaction> DeviceTransactions(const std::string& deviceId,
                                                     bool unfinishedOnly) override {
        std::string sql =
            "SELECT transaction_id, device_id, product_id, one_time, created_at, finished "
            "FROM store_transactions WHERE device_id = ? AND ";
        // The second form is not the full history: it lists one-time products, finished or not,
        // and leaves out the others. Only these fixed pieces of text are joined to the SQL; the
        // device id is bound.
        sql += unfinishedOnly ? "finished = 0" : "one_time = 1";
        // Sorting by seq keeps purchases made in the same millisecond in the order they were
        // stored.
        sql += " ORDER BY seq";
        auto rows = Read([&](SqlConnection& c) { return c.Query(sql, {V(deviceId)}); });
        std::vector<StoreTransaction> out;
        for (const auto& r : rows) out.push_back(TransactionOf(r));
        return out;
    }

    std::vector<std::pair<std::string, std::string>> TitleData() override {
        auto rows = Read([&](SqlConnection& c) {
            return c.Query("SELECT data_key, data_value FROM title_data ORDER BY data_key", {});
        });
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : rows) out.emplace_back(r.Text(0), r.Text(1));
        return out;
    }

    PlayerData GetPlayerData(const std::string& playerId, const std::vector<std::string>& keys) override {
        return Read([&](SqlConnection& c) {
            PlayerData out;
            auto version = c.Query("SELECT data_version FROM players WHERE player_id = ?", {V(playerId)});
            // An unknown player gives an empty result with its default version, not an error.
            if (version.empty()) return out;
            out.dataVersion = version[0].Int(0);
            auto rows = c.Query(
                "SELECT data_key, data_value, permission, updated_at FROM player_data "
                "WHERE player_id = ? ORDER BY data_key",
                {V(playerId)});
            std::vector<StoredRecord> all;
            for (const auto& r : rows) all.push_back({r.Text(0), r.Text(1), r.Text(2), r.Int(3)});
            // No keys means all records, sorted by key. With keys, the records follow the order of
            // the request, unknown keys are skipped and repeated ones count once: stored a, b, c
            // and a request for c, x, a, c give c, a.
            if (keys.empty()) {
                out.records = std::move(all);
                return out;
            }
            for (const auto& k : keys) {
                auto it =
                    std::find_if(all.begin(), all.end(), [&](const StoredRecord& s) { return s.key == k; });
                bool dup = std::any_of(out.records.begin(), out.records.end(),
                                       [&](const StoredRecord& s) { return s.key == k; });
                if (it != all.end() && !dup) out.records.push_back(*it);
            }
            return out;
        });
    }

    // Writes the records only if the player's data is still at baseVersion. With version 4 stored,
    // a call based on 4 makes it 5, and a second call based on 4 gets VersionMismatch and has to
    // read again. Outcomes other than Ok leave nothing written, the raised version included.
    UpdateOutcome UpdatePlayerData(const std::string& playerId, int64_t baseVersion,
                                   const std::vector<std::pair<std::string, std::string>>& records,
                                   const std::string& permission, int64_t nowMs, int maxKeys,
                                   int64_t* newVersion) override {
        return Write([&](SqlConnection& c) {
            // The conditional raise locks the player's row, so two writers of one player queue here.
            auto raised = c.Query(
                "UPDATE players SET data_version = data_version + 1 "
                "WHERE player_id = ? AND data_version = ? RETURNING data_version",
                {V(playerId), V(baseVersion)});
            // No row matched, either because the player is missing or because the version has
            // moved on; the extra query tells the two apart.
            if (raised.empty()) {
                if (c.Query("SELECT 1 FROM players WHERE player_id = ?", {V(playerId)}).empty()) {
                    return Abort(c, UpdateOutcome::NoPlayer);
                }
                return Abort(c, UpdateOutcome::VersionMismatch);
            }
            auto existing = c.Query("SELECT data_key FROM player_data WHERE player_id = ?", {V(playerId)});
            std::vector<std::string> keys;
            for (const auto& r : existing) keys.push_back(r.Text(0));
            for (const auto& [k, v] : records) {
                // Collects the distinct keys the player would have afterwards. With a and b
                // stored, records for b and c make three keys, so a maxKeys of 2 refuses them.
                // Overwriting a stored key adds nothing to the count.
                if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
            }
            // Checked before the first record is written, but after the version was raised, so the
            // refusal has to go through Abort.
            if (int(keys.size()) > maxKeys) return Abort(c, UpdateOutcome::TooManyKeys);
            for (const auto& [k, v] : records) {
                // Permission and time change for the records written here; the player's other
                // records keep theirs. If a key occurs twice in the list, the later value stays.
                c.Query(
                    "INSERT INTO player_data(player_id, data_key, data_value, permission, updated_at) "
                    "VALUES(?, ?, ?, ?, ?) ON CONFLICT(player_id, data_key) DO UPDATE SET "
                    "data_value = excluded.data_value, permission = excluded.permission, "
                    "updated_at = excluded.updated_at",
                    {V(playerId), V(k), V(v), V(permission), V(nowMs)});
            }
            if (newVersion) *newVersion = raised[0].Int(0);
            return UpdateOutcome::Ok;
        });
    }

    // Replaces the player's value, even by a lower one. The new seq puts the player behind those
    // who reached the same value earlier.
    void SubmitStatistic(const std::string& statistic, const std::string& playerId, int32_t value) override {
        Write([&](SqlConnection& c) {
            auto cur = c.Query("SELECT stat_value FROM statistics WHERE stat_name = ? AND player_id = ?",
                               {V(statistic), V(playerId)});
            // Sending the same value again must not take a new seq, or the player would fall
            // behind others with an equal value.
            if (!cur.empty() && cur[0].Int(0) == value) return 0;
            // The sequence is shared by all statistics. It has to rise but need not be free of
            // gaps within one board, because seq is only compared, never counted.
            int64_t seq = c.Query(
                               "UPDATE counters SET counter_value = counter_value + 1 "
                               "WHERE counter_name = 'statistic_seq' RETURNING counter_value",
                               {})
                              .at(0)
                              .Int(0);
            c.Query(
                "INSERT INTO statistics(stat_name, player_id, stat_value, seq) VALUES(?, ?, ?, ?) "
                "ON CONFLICT(stat_name, player_id) DO UPDATE SET stat_value = excluded.stat_value, "
                "seq = excluded.seq",
                {V(statistic), V(playerId), V(int64_t(value)), V(seq)});
            return 0;
        });
    }

    std::vector<RankedEntry> LeaderboardTop(const std::string& statistic, int start, int max) override {
        return Read([&](SqlConnection& c) { return Window(c, statistic, start, max); });
    }

    // Returns up to max rows around the player. A player without an entry is shown with the value
    // 0 at the place a new 0 would take, though nothing is stored.
    std::vector<RankedEntry> LeaderboardAround(const std::string& statistic, const std::string& playerId,
                                               int max) override {
        return Read([&](SqlConnection& c) {
            auto own = c.Query("SELECT stat_value, seq FROM statistics WHERE stat_name = ? AND player_id = ?",
                               {V(statistic), V(playerId)});
            int64_t total =
                c.Query("SELECT COUNT(*) FROM statistics WHERE stat_name = ?", {V(statistic)})[0].Int(0);
            int64_t pos;
            if (!own.empty()) {
                // The position is the number of entries ahead: a higher value, or the same value
                // with a lower seq. With values 90, 50 and 50, the holder of the later 50 has two
                // ahead and so position 2.
                pos = c.Query(
                           "SELECT COUNT(*) FROM statistics WHERE stat_name = ? AND "
                           "(stat_value > ? OR (stat_value = ? AND seq < ?))",
                           {V(statistic), V(own[0].Int(0)), V(own[0].Int(0)), V(own[0].Int(1))})[0]
                          .Int(0);
            } else {
                // A new 0 would get the highest seq and so stand behind the existing zeros, which
                // is why they count as ahead; negative values come after it.
                pos = c.Query("SELECT COUNT(*) FROM statistics WHERE stat_name = ? AND stat_value >= 0",
                              {V(statistic)})[0]
                          .Int(0);
                // Counts the absent player as one more row, so that the window can reach the last
                // place.
                ++total;
            }
            // The player sits in the middle of the window, or as far from it as the board's ends allow.
            int64_t start = std::clamp<int64_t>(pos - (max - 1) / 2, 0, std::max<int64_t>(0, total - max));
            if (!own.empty()) return Window(c, statistic, int(start), max);
            // The absent player's place lies inside the window: rows before it keep their positions,
            // rows after it move down by one.
            auto rows = Window(c, statistic, int(start), max - 1);
            for (auto& e : rows) {
                if (e.position >= pos) ++e.position;
            }
            auto at = std::find_if(rows.begin(), rows.end(),
                                   [&](const RankedEntry& e) { return e.position > pos; });
            // If no row has a higher position, the search gives the end and the player comes last.
            rows.insert(at, RankedEntry{playerId, DisplayName(c, playerId), int(pos), 0});
            // With a max of 0 the row just inserted is taken out again.
            if (int(rows.size()) > max) rows.resize(size_t(max));
            return rows;
        });
    }

    // The unique display_name_key decides whether a name is free, so two spellings with the same
    // key clash. Players may keep their own key and change the spelling, because their own row
    // does not conflict with itself.
    bool SetDisplayName(const std::string& playerId, const std::string& name,
                        const std::string& nameKey) override {
        return Write([&](SqlConnection& c) {
            try {
                c.Query("UPDATE players SET display_name = ?, display_name_key = ? WHERE player_id = ?",
                        {V(name), V(nameKey), V(playerId)});
                return true;
            } catch (const UniqueViolation&) {
                // The failed statement has already made the PostgreSQL transaction unusable, so it
                // must be rolled back and not committed.
                return Abort(c, false);
            }
        });
    }

    // The instance id is unique across all players, so adding the same gift again returns false
    // and leaves the first one, with its remaining uses, unchanged.
    bool AddGift(const std::string& playerId, const Gift& g, int64_t nowMs) override {
        return Write([&](SqlConnection& c) {
            return Insert(
                c,
                "INSERT INTO gifts(instance_id, player_id, item_id, catalog_version, remaining_uses, "
                "created_at) VALUES(?, ?, ?, ?, ?, ?)",
                {V(g.instanceId), V(playerId), V(g.itemId), V(g.catalogVersion), V(int64_t(g.remainingUses)),
                 V(nowMs)});
        });
    }

    // Gifts without uses left stay in the table, where ClaimGift needs them to answer UsedUp, but
    // they are not listed. The instance id settles the order of gifts created in the same
    // millisecond.
    std::vector<Gift> Gifts(const std::string& playerId) override {
        return Read([&](SqlConnection& c) {
            std::vector<Gift> out;
            for (const auto& r :
                 c.Query("SELECT item_id, instance_id, catalog_version, remaining_uses FROM gifts "
                         "WHERE player_id = ? AND remaining_uses > 0 "
                         "ORDER BY created_at, instance_id",
                         {V(playerId)}))
                out.push_back({r.Text(0), r.Text(1), r.Text(2), int(r.Int(3))});
            return out;
        });
    }

    // Takes one use of a gift, at most once for each claimId of a player. The spent use and the
    // claim record are written in one transaction, so neither can exist without the other.
    ClaimOutcome ClaimGift(const std::string& playerId, const std::string& catalogVersion,
                           const std::string& instanceId, const std::string& claimId, int64_t nowMs,
                           Gift* after) override {
        return Write([&](SqlConnection& c) {
            // Tells whether the player has this gift in this catalog version and, if so, fills
            // `after` when the caller passed one. It sees the changes made so far in this
            // transaction.
            auto read = [&] {
                auto rows = c.Query(
                    "SELECT item_id, instance_id, catalog_version, remaining_uses FROM gifts "
                    "WHERE instance_id = ? AND player_id = ? AND catalog_version = ?",
                    {V(instanceId), V(playerId), V(catalogVersion)});
                if (!rows.empty() && after)
                    *after = {rows[0].Text(0), rows[0].Text(1), rows[0].Text(2), int(rows[0].Int(3))};
                return !rows.empty();
            };
            // A repeated id (its answer was lost on the way) changes nothing.
            if (!c.Query("SELECT 1 FROM gift_claims WHERE player_id = ? AND claim_id = ?",
                         {V(playerId), V(claimId)})
                     .empty()) {
                // Fills `after` with the gift as it is now, which may have fewer uses left than
                // when the claim was first applied.
                read();
                return ClaimOutcome::AlreadyApplied;
            }
            // Testing and lowering the count in one statement keeps it from going below zero: of
            // two different claims for the last use, the second finds no row to change.
            auto spent = c.Query(
                "UPDATE gifts SET remaining_uses = remaining_uses - 1 WHERE instance_id = ? AND "
                "player_id = ? AND catalog_version = ? AND remaining_uses > 0 RETURNING remaining_uses",
                {V(instanceId), V(playerId), V(catalogVersion)});
            // Nothing was spent. If the gift can still be read it has run out; otherwise it does
            // not exist for this player and version.
            if (spent.empty()) return Abort(c, read() ? ClaimOutcome::UsedUp : ClaimOutcome::NotFound);
            // The same id sent twice at once: the second insert loses and its use is rolled back.
            try {
                c.Query(
                    "INSERT INTO gift_claims(player_id, claim_id, instance_id, claimed_at) "
                    "VALUES(?, ?, ?, ?)",
                    {V(playerId), V(claimId), V(instanceId), V(nowMs)});
            } catch (const UniqueViolation&) {
                // There is no read() here, because PostgreSQL would refuse a query after the
                // failed insert. For this outcome `after` stays as the caller passed it.
                return Abort(c, ClaimOutcome::AlreadyApplied);
            }
            // Read after the update, so a gift that had three uses is reported with two.
            read();
            return ClaimOutcome::Ok;
        });
    }

    // Counts from zero, so the leader gets 0. A player without an entry gets nullopt here, whereas
    // LeaderboardAround gives such a player a place.
    std::optional<int> LeaderboardPosition(const std::string& statistic,
                                           const std::string& playerId) override {
        return Read([&](SqlConnection& c) -> std::optional<int> {
            auto own = c.Query("SELECT stat_value, seq FROM statistics WHERE stat_name = ? AND player_id = ?",
                               {V(statistic), V(playerId)});
            if (own.empty()) return std::nullopt;
            return int(c.Query("SELECT COUNT(*) FROM statistics WHERE stat_name = ? AND "
                               "(stat_value > ? OR (stat_value = ? AND seq < ?))",
                               {V(statistic), V(own[0].Int(0)), V(own[0].Int(0)), V(own[0].Int(1))})[0]
                           .Int(0));
        });
    }

    std::optional<std::string> PlayerDisplayName(const std::string& playerId) override {
        return Read([&](SqlConnection& c) { return DisplayName(c, playerId); });
    }

    // A ticket has one ladder, and a later call replaces it. The schema does not tie the row to
    // its session, so it outlives the session until PurgeExpired removes it.
    void SetSessionLadder(const std::string& ticketHash, const std::string& statistic) override {
        Write([&](SqlConnection& c) {
            c.Query(
                "INSERT INTO session_ladders(ticket_hash, stat_name) VALUES(?, ?) "
                "ON CONFLICT(ticket_hash) DO UPDATE SET stat_name = excluded.stat_name",
                {V(ticketHash), V(statistic)});
            return 0;
        });
    }

    std::optional<std::string> SessionLadder(const std::string& ticketHash) override {
        return Read([&](SqlConnection& c) -> std::optional<std::string> {
            auto rows =
                c.Query("SELECT stat_name FROM session_ladders WHERE ticket_hash = ?", {V(ticketHash)});
            if (rows.empty()) return std::nullopt;
            return rows[0].Text(0);
        });
    }

    std::vector<ChatChannelRow> ChatChannels() override {
        auto rows = Read([&](SqlConnection& c) {
            // Counting connection_id and not rows gives 0 for a channel without members, where the
            // left join still yields one row. Channels whose name has no number carry 0 and so
            // come before Channel1; equal numbers are sorted by name.
            return c.Query(
                "SELECT c.channel_name, c.max_subscribers, COUNT(m.connection_id) FROM chat_channels c "
                "LEFT JOIN chat_members m ON m.channel_name = c.channel_name "
                "GROUP BY c.channel_name, c.max_subscribers, c.channel_number "
                "ORDER BY c.channel_number, c.channel_name",
                {});
        });
        std::vector<ChatChannelRow> out;
        // The member count goes before the maximum, the reverse of their order in the SELECT.
        for (const auto& r : rows) out.push_back({r.Text(0), int(r.Int(2)), int(r.Int(1))});
        return out;
    }

    // Creates the channel if needed and adds the member while there is room. maxIfNew applies just
    // to a channel created by this call; an existing one keeps the limit it has.
    ChatJoinOutcome JoinChat(const ChatMember& m, int maxIfNew, int64_t nowMs) override {
        return Write([&](SqlConnection& c) {
            c.Query(
                "INSERT INTO chat_channels(channel_name, channel_number, max_subscribers, created_at) "
                "VALUES(?, ?, ?, ?) ON CONFLICT DO NOTHING",
                {V(m.channel), V(ChannelNumber(m.channel)), V(int64_t(maxIfNew)), V(nowMs)});
            // The no-op update locks the channel's row, so two joiners of a nearly full channel queue.
            int64_t max = c.Query(
                               "UPDATE chat_channels SET max_subscribers = max_subscribers "
                               "WHERE channel_name = ? RETURNING max_subscribers",
                               {V(m.channel)})
                              .at(0)
                              .Int(0);
            // Membership is checked before the limit, so joining again is Ok even in a full
            // channel and adds no second row.
            if (!c.Query("SELECT 1 FROM chat_members WHERE connection_id = ? AND channel_name = ?",
                         {V(m.connectionId), V(m.channel)})
                     .empty())
                return ChatJoinOutcome::Ok;
            int64_t count =
                c.Query("SELECT COUNT(*) FROM chat_members WHERE channel_name = ?", {V(m.channel)})[0].Int(0);
            // A maximum of 0 or less means no limit. With a maximum of 2, one member present lets
            // the next one in, and two present give Full.
            if (max > 0 && count >= max) return Abort(c, ChatJoinOutcome::Full);
            c.Query(
                "INSERT INTO chat_members(connection_id, channel_name, session_key, user_name, joined_at) "
                "VALUES(?, ?, ?, ?, ?)",
                {V(m.connectionId), V(m.channel), V(m.sessionKey), V(m.userName), V(nowMs)});
            return ChatJoinOutcome::Ok;
        });
    }

    // Removes the connection from all its channels and returns the removed memberships. The list
    // is empty if there were none, so a second call does no harm.
    std::vector<ChatMember> LeaveChat(const std::string& connectionId) override {
        return Write([&](SqlConnection& c) {
            return Members(
                c.Query("DELETE FROM chat_members WHERE connection_id = ? "
                        "RETURNING connection_id, channel_name, session_key, user_name",
                        {V(connectionId)}));
        });
    }

    // Ends the memberships of a session's other connections and returns them, while those of
    // keepConnectionId stay.
    std::vector<ChatMember> LeaveChatSession(const std::string& sessionKey,
                                             const std::string& keepConnectionId) override {
        return Write([&](SqlConnection& c) {
            return Members(
                c.Query("DELETE FROM chat_members WHERE session_key = ? AND connection_id <> ? "
                        "RETURNING connection_id, channel_name, session_key, user_name",
                        {V(sessionKey), V(keepConnectionId)}));
        });
    }

    // Empties the table for the whole database, including members who joined through other server
    // processes that share it.
    void ClearChatMembers() override {
        Write([&](SqlConnection& c) {
            c.Query("DELETE FROM chat_members", {});
            return 0;
        });
    }

    bool IsChatMember(const std::string& connectionId, const std::string& channel) override {
        return Read([&](SqlConnection& c) {
            return !c.Query("SELECT 1 FROM chat_members WHERE connection_id = ? AND channel_name = ?",
                            {V(connectionId), V(channel)})
                        .empty();
        });
    }

    // Stores a line under a new id and returns it, or returns nullopt when the sender has reached
    // the limit. The id in the argument is ignored.
    std::optional<ChatLine> PostChatLine(const ChatLine& line, int64_t windowMs, int maxInWindow,
                                         int kept) override {
        return Write([&](SqlConnection& c) -> std::optional<ChatLine> {
            // Locks the sender's row: two connections of one player count their lines one after the other.
            c.Query("UPDATE players SET data_version = data_version WHERE player_id = ?", {V(line.senderId)});
            int64_t recent = c.Query("SELECT COUNT(*) FROM chat_lines WHERE sender_id = ? AND created_at > ?",
                                     {V(line.senderId), V(line.atMs - windowMs)})[0]
                                 .Int(0);
            // With a window of 10000 ms and a limit of 5, a sixth line is refused while five are
            // younger than 10 seconds. The limit covers the sender's lines in all channels.
            // Nothing needs undoing here, as the update above left the row's values as they were.
            if (recent >= maxInWindow) return std::nullopt;
            ChatLine out = line;
            // The locked counter makes ids rise in commit order over all channels, so history can
            // sort by id and does not depend on clocks.
            out.id =
                c.Query(
                     "UPDATE counters SET counter_value = counter_value + 1 WHERE counter_name = 'chat_seq' "
                     "RETURNING counter_value",
                     {})
                    .at(0)
                    .Int(0);
            c.Query(
                "INSERT INTO chat_lines(line_id, channel_name, sender_id, sender_name, line_text, "
                "created_at) "
                "VALUES(?, ?, ?, ?, ?, ?)",
                {V(out.id), V(out.channel), V(out.senderId), V(out.senderName), V(out.text), V(out.atMs)});
            // Lines beyond the kept ones go once they no longer count for anyone's burst limit.
            auto edge = c.Query(
                "SELECT line_id FROM chat_lines WHERE channel_name = ? ORDER BY line_id DESC LIMIT 1 OFFSET "
                "?",
                {V(out.channel), V(int64_t(kept))});
            if (!edge.empty()) {
                // A line goes if it is both beyond the kept ones and old enough. With a window of
                // 10 seconds the age limit is still 60 seconds, so a busy channel can for a while
                // hold more than `kept` lines.
                c.Query(
                    "DELETE FROM chat_lines WHERE channel_name = ? AND line_id <= ? AND created_at < ?",
                    {V(out.channel), V(edge[0].Int(0)), V(out.atMs - std::max<int64_t>(windowMs, 60000))});
            }
            return out;
        });
    }

    // The query takes the newest lines first so that LIMIT keeps the latest ones; the loop then
    // reverses them, and the caller gets the oldest first. A negative count is treated as 0.
    std::vector<ChatLine> ChatHistory(const std::string& channel, int count) override {
        auto rows = Read([&](SqlConnection& c) {
            return c.Query(
                "SELECT line_id, channel_name, sender_id, sender_name, line_text, created_at FROM chat_lines "
                "WHERE channel_name = ? ORDER BY line_id DESC LIMIT ?",
                {V(channel), V(int64_t(std::max(count, 0)))});
        });
        std::vector<ChatLine> out;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) out.push_back(LineOf(*it));
        return out;
    }

    // Does nothing on SQLite. PostgreSQL delivers the notification when the transaction commits,
    // to all sessions listening on the channel, including a feed of this same process. With its
    // default settings it refuses payloads of 8000 bytes or more, which reaches the caller as a
    // StorageError.
    void NotifyChat(const std::string& payload) override {
        if (postgresUrl_.empty()) return;
        Write([&](SqlConnection& c) {
            c.Query("SELECT pg_notify(?, ?)", {V(std::string(kChatNotifyChannel)), V(payload)});
            return 0;
        });
    }

    std::unique_ptr<ChatFeed> ListenChat(std::function<void(const std::string& payload)> onEvent) override {
        // On SQLite there is no feed, so callers must be ready for a null pointer.
        if (postgresUrl_.empty()) return nullptr;
        return OpenPostgresFeed(postgresUrl_, kChatNotifyChannel, std::move(onEvent));
    }

    // Deletes what the other methods already treat as expired and returns the number of rows
    // removed from the four tables together. The limits match those in TouchSession,
    // ConsumeAuthCode and SignInFailures, so purging changes none of their answers.
    int PurgeExpired(int64_t nowMs, const TimeLimits& limits, int64_t failureWindowMs) override {
        return Write([&](SqlConnection& c) {
            size_t n = c.Query("DELETE FROM sessions WHERE last_used < ? OR created_at < ? RETURNING 1",
                               {V(nowMs - limits.sessionIdleMs), V(nowMs - limits.sessionMaxMs)})
                           .size();
            n += c.Query("DELETE FROM auth_codes WHERE expires_at <= ? RETURNING 1", {V(nowMs)}).size();
            n += c.Query("DELETE FROM signin_failures WHERE window_start <= ? RETURNING 1",
                         {V(nowMs - failureWindowMs)})
                     .size();
            // Has to come after the sessions were deleted, so that the ladders of those sessions
            // go in the same pass. A ladder whose ticket never had a session goes too.
            n += c.Query(
                      "DELETE FROM session_ladders WHERE ticket_hash NOT IN (SELECT ticket_hash FROM "
                      "sessions) "
                      "RETURNING 1",
                      {})
                     .size();
            return int(n);
        });
    }

  private:
    ConnectionPool pool_;
    std::string postgresUrl_;  // empty on SQLite
    // Set by Abort inside the transaction body; each Run owns one connection at a time per thread.
    static thread_local bool abortRequested_;
};

// One flag per thread, shared by all SqlStorage objects. That is enough because Run calls the body
// on its own thread and reads the flag right after it.
thread_local bool SqlStorage::abortRequested_ = false;

}  // namespace

// Chooses the engine by the start of the url. A null result comes with a reason in `error`, if one
// was passed; exceptions from connecting or from creating the schema end up there as well.
std::unique_ptr<Storage> OpenStorage(const std::string& url, std::string* error) {
    try {
        if (url.rfind("sqlite:", 0) == 0) {
            // Takes what follows the seven characters of the prefix: "sqlite:data/game.db" gives
            // "data/game.db".
            std::string path = url.substr(7);
            if (path.empty()) throw StorageError("sqlite: empty path");
            // The factory keeps its own copy of the path, because the pool calls it again long
            // after this function has returned, for up to 8 connections.
            return std::make_unique<SqlStorage>([path] { return OpenSqlite(path); }, 8);
        }
        if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
            // Passing the url a second time is what turns on NotifyChat and ListenChat; the feed
            // then opens a connection outside the pool's 8.
            return std::make_unique<SqlStorage>([url] { return OpenPostgres(url); }, 8, url);
        }
        if (error) *error = "unknown database form (want sqlite:FILE or postgresql://...)";
        return nullptr;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

}  // namespace legion::server
