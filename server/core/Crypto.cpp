// Crypto: libsodium wrappers.
#include "server/core/Crypto.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace legion::server {

namespace {

// Each entry point here that uses libsodium calls this first, because the library must be
// initialised before use.
void InitSodium() {
    // A function-local static runs sodium_init once, even when several threads arrive together. It
    // returns 1 when the library was already initialised, so only a negative value is a failure.
    // That failure is remembered, and every later call throws too.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium failed to initialise");
}

std::string Hex(const unsigned char* data, size_t n) {
    // sodium_bin2hex also writes a terminating NUL, so 32 bytes need a buffer of 65. pop_back then
    // removes the NUL and leaves 64 digits.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, n);
    out.pop_back();
    return out;
}

// Releases a hash slot on every road out of Hash and Verify.
struct SlotGuard {
    std::counting_semaphore<64>& s;
    ~SlotGuard() { s.release(); }
};

}  // namespace

std::string RandomHex(size_t bytes) {
    InitSodium();
    std::vector<unsigned char> buf(bytes);
    randombytes_buf(buf.data(), buf.size());
    return Hex(buf.data(), buf.size());
}

std::string TokenDigest(const std::string& token) {
    InitSodium();
    unsigned char out[crypto_generichash_BYTES];
    // The null key of length 0 makes this a plain hash, so the same token gives the same digest in
    // every process.
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(out, sizeof out);
}

namespace {
// Decodes exactly 64 hex digits into the caller's 32-byte array, in either letter case. With no
// ignore set and no end pointer, sodium_hex2bin fails at the first character that isn't a hex
// digit.
bool KeyOf(const std::string& keyHex, unsigned char (&key)[crypto_auth_hmacsha256_KEYBYTES]) {
    size_t len = 0;
    return keyHex.size() == 2 * sizeof key &&
           sodium_hex2bin(key, sizeof key, keyHex.data(), keyHex.size(), nullptr, &len, nullptr) == 0 &&
           len == sizeof key;
}
}  // namespace

std::string HmacSha256Hex(const std::string& keyHex, const std::string& message) {
    InitSodium();
    unsigned char key[crypto_auth_hmacsha256_KEYBYTES];
    if (!KeyOf(keyHex, key)) return {};
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(), key);
    // sodium_memzero is used because the compiler may drop an ordinary memset on a buffer that is
    // not read again.
    sodium_memzero(key, sizeof key);
    return Hex(mac, sizeof mac);
}

bool HmacSha256Matches(const std::string& keyHex, const std::string& message, const std::string& macHex) {
    InitSodium();
    unsigned char key[crypto_auth_hmacsha256_KEYBYTES];
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    size_t len = 0;
    if (!KeyOf(keyHex, key)) return false;
    // The && chain stops at the first failure, so the HMAC is computed only once macHex has filled
    // all of mac. The result is kept in ok so that the key is wiped before returning, on a match
    // or a mismatch.
    bool ok = macHex.size() == 2 * sizeof mac &&
              sodium_hex2bin(mac, sizeof mac, macHex.data(), macHex.size(), nullptr, &len, nullptr) == 0 &&
              len == sizeof mac &&
              crypto_auth_hmacsha256_verify(mac, reinterpret_cast<const unsigned char*>(message.data()),
                                            message.size(), key) == 0;
    sodium_memzero(key, sizeof key);
    return ok;
}

// The slot count must lie between 1 and the semaphore's maximum of 64: 0 becomes 1, since
// otherwise no hash could ever start, and 200 becomes 64.
PasswordHasher::PasswordHasher(Cost cost, int maxConcurrent)
    : ops_(cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN),
      mem_(cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN),
      slots_(std::clamp(maxConcurrent, 1, 64)) {
    InitSodium();
}

std::optional<std::string> PasswordHasher::Hash(const std::string& password, std::chrono::milliseconds wait) {
    if (!slots_.try_acquire_for(wait)) return std::nullopt;
    // The guard is created only after a slot was acquired. Created earlier, it would release a
    // slot this call never held when the wait times out.
    SlotGuard guard{slots_};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), ops_, mem_) != 0) return std::nullopt;
    return std::string(out);
}

std::optional<bool> PasswordHasher::Verify(const std::string& hash, const std::string& password,
                                           std::chrono::milliseconds wait) {
    if (!slots_.try_acquire_for(wait)) return std::nullopt;
    SlotGuard guard{slots_};
    // The cost limits and the salt come from the hash string, not from ops_ and mem_, so hashes
    // made at another cost still verify. A malformed hash gives false, just as a wrong password
    // does.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace legion::server
