// PgConnection: SqlConnection over libpqxx; `?` placeholders become $n, every value a bound parameter.
#include <atomic>
#include <chrono>
#include <pqxx/pqxx>
#include <thread>

#include "server/storage/SqlConnection.h"

namespace legion::server {
// Runs SQL on PostgreSQL and passes on its notifications. Query renumbers the placeholders, wraps
// the values in PgParam so that libpqxx can send them as text or NULL, and uses the open
// transaction if there is one. It turns driver errors into StorageError or UniqueViolation. The
// feed stands apart: it has a connection of its own, listens on it from a background thread and
// calls onEvent there.
struct PgParam {
    const SqlValue* v;
};
}  // namespace legion::server

namespace pqxx {
template <>
struct string_traits<legion::server::PgParam> {
    static constexpr const char* name() noexcept { return "PgParam"; }
    static constexpr bool has_null() noexcept { return true; }
    static bool is_null(const legion::server::PgParam& p) {
        return std::holds_alternative<std::monostate>(*p.v);
    }
    static legion::server::PgParam null() { return {nullptr}; }
    static void from_string(const char[], legion::server::PgParam&) {}
    static std::string to_string(const legion::server::PgParam& p) {
        if (auto* i = std::get_if<int64_t>(p.v)) return std::to_string(*i);
        // A NULL has to be caught by is_null first, as std::get would throw on a monostate.
        return std::get<std::string>(*p.v);
    }
};
}  // namespace pqxx

namespace legion::server {

namespace {

// A fixed key for the advisory lock that serialises schema creation between server processes.
constexpr int64_t kSchemaLockKey = 0x6c6567696f6e;

// Numbers the marks from left to right: "a = ? AND b = ?" becomes "a = $1 AND b = $2". Quotes are
// not parsed, so the SQL must not hold a `?` inside a literal.
std::string Placeholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (char c : sql) {
        if (c == '?') {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

class PgConnection final : public SqlConnection {
  public:
    explicit PgConnection(const std::string& url) try : conn_(url) {
    } catch (const std::exception& e) {
        throw StorageError(std::string("postgresql: cannot connect: ") + e.what());
    }
    ~PgConnection() override { Rollback(); }

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        try {
            std::vector<PgParam> ps;
            ps.reserve(params.size());
            for (const auto& p : params) ps.push_back({&p});
            std::string text = Placeholders(sql);
            pqxx::result r;
            if (tx_) {
                r = tx_->exec_params(text, pqxx::prepare::make_dynamic_params(ps));
            } else {
                // Without an open transaction the statement commits by itself.
                pqxx::nontransaction nt(conn_);
                r = nt.exec_params(text, pqxx::prepare::make_dynamic_params(ps));
            }
            return Rows(r);
        } catch (const pqxx::unique_violation& e) {
            // This handler has to precede the general one, since a unique violation is a
            // std::exception too.
            throw UniqueViolation(e.what());
        } catch (const StorageError&) {
            throw;
        } catch (const std::exception& e) {
            throw StorageError(std::string("postgresql: ") + e.what());
        }
    }

    void BeginWrite() override { Begin(); }
    void BeginRead() override { Begin(); }
    void Commit() override {
        try {
            if (tx_) tx_->commit();
            tx_.reset();
        } catch (const std::exception& e) {
            // The transaction object goes even when the commit fails, so that a later Rollback
            // finds nothing to abort.
            tx_.reset();
            throw StorageError(std::string("postgresql commit: ") + e.what());
        }
    }
    void Rollback() override {
        try {
            // abort can throw on a lost connection; it is swallowed because Rollback runs in the
            // destructor and in catch blocks.
            if (tx_) tx_->abort();
        } catch (...) {
        }
        tx_.reset();
    }

    void CreateSchema(const std::vector<std::string>& statements) override {
        Begin();
        try {
            // The lock lasts until the transaction ends. A second process waits here and then
            // finds the tables in place, where two concurrent CREATE TABLE IF NOT EXISTS could
            // collide.
            Query("SELECT pg_advisory_xact_lock(?)", {SqlValue(kSchemaLockKey)});
            for (const auto& s : statements) Query(s, {});
            Commit();
        } catch (...) {
            Rollback();
            throw;
        }
    }

  private:
    void Begin() {
        try {
            // tx_ must be empty by now: the new transaction is built before the assignment
            // destroys an old one, and libpqxx allows one at a time on a connection.
            tx_ = std::make_unique<pqxx::work>(conn_);
        } catch (const std::exception& e) {
            throw StorageError(std::string("postgresql begin: ") + e.what());
        }
    }

    static std::vector<SqlRow> Rows(const pqxx::result& r) {
        std::vector<SqlRow> rows;
        rows.reserve(r.size());
        for (const auto& pr : r) {
            SqlRow row;
            for (const auto& f : pr) {
                if (f.is_null()) {
                    row.cols.emplace_back(std::monostate{});
                } else {
                    // int8, int4, int2: integers; everything else as text.
                    pqxx::oid t = f.type();
                    if (t == 20 || t == 23 || t == 21) {
                        row.cols.emplace_back(f.as<int64_t>());
                    } else {
                        row.cols.emplace_back(std::string(f.c_str(), f.size()));
                    }
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    pqxx::connection conn_;
    // Declared after conn_ so that it is destroyed before the connection it refers to.
    std::unique_ptr<pqxx::work> tx_;
};

class Receiver final : public pqxx::notification_receiver {
  public:
    Receiver(pqxx::connection_base& c, const std::string& channel,
             const std::function<void(const std::string&)>& onEvent)
        : pqxx::notification_receiver(c, channel), onEvent_(onEvent) {}
    void operator()(const std::string& payload, int) override { onEvent_(payload); }

  private:
    // A reference to the feed's own onEvent_, so the receiver must not outlive the feed.
    const std::function<void(const std::string&)>& onEvent_;
};

// One thread that waits for notifications in short slices, so that destruction ends it promptly.
class PgFeed final : public ChatFeed {
  public:
    PgFeed(std::string url, std::string channel, std::function<void(const std::string&)> onEvent)
        : url_(std::move(url)), channel_(std::move(channel)), onEvent_(std::move(onEvent)) {
        // The first LISTEN is in place before the constructor returns: nothing sent after it is missed.
        try {
            Open();
        } catch (const std::exception&) {
            // A failed first attempt is not an error: with conn_ empty, Run tries again on the
            // thread.
            conn_.reset();
        }
        // From here on conn_ and receiver_ belong to the thread alone, which is why they need no
        // lock.
        thread_ = std::thread([this] { Run(); });
    }
    ~PgFeed() override {
        stop_ = true;
        thread_.join();
    }

  private:
    void Open() {
        // The receiver goes first, because its destructor unregisters it from the connection.
        receiver_.reset();
        conn_ = std::make_unique<pqxx::connection>(url_);
        receiver_ = std::make_unique<Receiver>(*conn_, channel_, onEvent_);
    }
    void Run() {
        while (!stop_) {
            try {
                if (!conn_) Open();
                // The wait is 0 seconds and 200000 microseconds, so stop_ is looked at about five
                // times a second.
                conn_->await_notification(0, 200000);
            } catch (const std::exception&) {
                receiver_.reset();
                conn_.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        receiver_.reset();
        conn_.reset();
    }

    std::string url_, channel_;
    std::function<void(const std::string&)> onEvent_;
    std::unique_ptr<pqxx::connection> conn_;
    std::unique_ptr<Receiver> receiver_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
    return std::make_unique<PgConnection>(url);
}

std::unique_ptr<ChatFeed> OpenPostgresFeed(const std::string& url, const std::string& channel,
                                           std::function<void(const std::string&)> onEvent) {
    return std::make_unique<PgFeed>(url, channel, std::move(onEvent));
}

}  // namespace legion::server
