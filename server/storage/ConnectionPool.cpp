// ConnectionPool and SqlRow accessors.
#include "server/storage/SqlConnection.h"

namespace legion::server {

// Converts column values as they are read and hands out a bounded number of database connections.
// Acquire reuses an idle connection or opens one, and the lease's destructor gives it back through
// Return. mutex_ guards idle_ and open_ together; open_ counts leased and idle connections alike.
int64_t SqlRow::Int(size_t i) const {
    const SqlValue& v = cols.at(i);
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* s = std::get_if<std::string>(&v)) {
        try {
            return std::stoll(*s);
        } catch (const std::exception&) {
            throw StorageError("column " + std::to_string(i) + " is not a number");
        }
    }
    return 0;
}

std::string SqlRow::Text(size_t i) const {
    const SqlValue& v = cols.at(i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    return {};
}

std::optional<std::string> SqlRow::OptText(size_t i) const {
    if (IsNull(i)) return std::nullopt;
    return Text(i);
}

ConnectionPool::ConnectionPool(Factory factory, size_t maxConnections)
    : factory_(std::move(factory)), max_(maxConnections ? maxConnections : 1) {}

ConnectionPool::Lease::~Lease() {
    // A moved-from lease has a null conn_ and returns nothing, so one connection goes back once.
    if (pool_ && conn_) pool_->Return(std::move(conn_), discard_);
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
        auto conn = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(conn));
    }
    ++open_;
    // The slot is already counted, so connecting can be slow without holding up Return, and others
    // still cannot exceed max_.
    lock.unlock();
    try {
        return Lease(*this, factory_());
    } catch (...) {
        std::lock_guard relock(mutex_);
        --open_;
        cv_.notify_one();
        throw;
    }
}

void ConnectionPool::Return(std::unique_ptr<SqlConnection> conn, bool discard) {
    std::lock_guard lock(mutex_);
    if (discard) {
        --open_;
        conn.reset();
    } else {
        idle_.push_back(std::move(conn));
    }
    cv_.notify_one();
}

}  // namespace legion::server
