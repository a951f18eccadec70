// Crypto: random tokens, token digests, receipt signatures and password hashes (libsodium), with a bound on
// hashes at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <semaphore>
#include <string>

namespace legion::server {

// Lower-case hex of `bytes` random bytes from the system's generator.
std::string RandomHex(size_t bytes);
// Lower-case hex BLAKE2b-256 of a token: what the database keeps in place of tickets and codes.
std::string TokenDigest(const std::string& token);

// Lower-case hex HMAC-SHA256 of `message` under a key given as 64 hex digits (empty for a bad key).
std::string HmacSha256Hex(const std::string& keyHex, const std::string& message);
// Whether `macHex` is that HMAC; compared in constant time.
bool HmacSha256Matches(const std::string& keyHex, const std::string& message, const std::string& macHex);

// Argon2id password hashes in libsodium's self-describing string form.
class PasswordHasher {
  public:
    enum class Cost {
        Interactive,  // libsodium's interactive limits (64 MiB): the default for players
        Minimal,      // the smallest limits: tests and benchmarks only
    };
    PasswordHasher(Cost cost, int maxConcurrent);

    // Empty when no hash slot frees up within `wait` (the server answers Busy) or memory ran out.
    std::optional<std::string> Hash(const std::string& password, std::chrono::milliseconds wait);
    // Nullopt when no slot frees up in time; else whether the password matches.
    std::optional<bool> Verify(const std::string& hash, const std::string& password,
                               std::chrono::milliseconds wait);

  private:
    unsigned long long ops_;
    size_t mem_;
    std::counting_semaphore<64> slots_;
};

}  // namespace legion::server
