// PgConnection: SqlConnection over libpqxx; `?` placeholders become $n, every value a bound parameter.
#include <pqxx/pqxx>

#include "server/storage/SqlConnection.h"

namespace legion::server {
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
        return std::get<std::string>(*p.v);
    }
};
}  // namespace pqxx

namespace legion::server {

namespace {

// A fixed key for the advisory lock that serialises schema creation between server processes.
constexpr int64_t kSchemaLockKey = 0x6c6567696f6e;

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
                pqxx::nontransaction nt(conn_);
                r = nt.exec_params(text, pqxx::prepare::make_dynamic_params(ps));
            }
            return Rows(r);
        } catch (const pqxx::unique_violation& e) {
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
            tx_.reset();
            throw StorageError(std::string("postgresql commit: ") + e.what());
        }
    }
    void Rollback() override {
        try {
            if (tx_) tx_->abort();
        } catch (...) {
        }
        tx_.reset();
    }

    void CreateSchema(const std::vector<std::string>& statements) override {
        Begin();
        try {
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
    std::unique_ptr<pqxx::work> tx_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
    return std::make_unique<PgConnection>(url);
}

}  // namespace legion::server
