// SPDX-License-Identifier: MIT
#include "Envelope.hpp"

#include "DbError.hpp"

#include <sodium.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace dbc::detail {

namespace {

// Header of a sealed file; all numbers little-endian. The whole header is the associated data
// of the encryption: changing any byte of it, the version included, fails authentication.
//
// Version 1 (64 bytes)                      Versions 2 and 3 (80 bytes)
//   0  magic "QELTABLE"        8              0  magic "QELTABLE"               8
//   8  version 1               4              8  version 2 / 3                  4
//   12 derivation 2            4              12 derivation 3 / 4               4
//   16 Argon2id passes         4              16 Argon2id passes / 0            4
//   20 Argon2id memory (KiB)   4              20 Argon2id memory (KiB) / 0      4
//   24 file salt               16             24 salt of the password key       16
//   40 nonce                   24             40 file salt                      16
//                                             56 nonce                          24
// The XChaCha20-Poly1305 ciphertext of the SQLite image (tag included) follows the header.
//
// Version 3 (written now) takes the password key from keyed BLAKE2b of the password and its
// salt, a few microseconds. The passwords of this program's tables are read from pictures
// shipped beside them, so a memory-hard derivation (Argon2id, 4 ms and 2 MiB per password and
// process in versions 1 and 2) slows down nobody who has the program and only the program's
// own start: the seal keeps a table from being read by a plain SQLite tool and refuses any
// changed byte, and that needs a key, not a slow one.
constexpr char kMagic[8] = {'Q', 'E', 'L', 'T', 'A', 'B', 'L', 'E'};
constexpr char kSqliteMagic[16] = "SQLite format 3";

constexpr uint32_t kVersion1 = 1, kVersion2 = 2, kVersion3 = 3;
constexpr uint32_t kDerivationPerFile = 2;     // version 1: Argon2id per file
constexpr uint32_t kDerivationPerPassword = 3; // version 2: Argon2id per password + BLAKE2b
constexpr uint32_t kDerivationKeyed = 4;       // version 3: BLAKE2b per password + BLAKE2b
constexpr size_t kHeader1 = 64, kHeader2 = 80;

// The only Argon2id settings accepted: the ones the store writes (version 1 wrote these too).
// A header asking for more is refused before anything is derived.
constexpr uint32_t kPasses = 1;
constexpr uint32_t kMemoryKiB = 2048;

constexpr char kFileKeyContext[] = "QELTABLE file key";
constexpr char kPasswordKeyContext[] = "QELTABLE password key 3";

void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Keys {
    std::mutex mutex;
    std::map<Key, Key> passwordKeys;  // by a digest of (settings, salt, password)
    std::map<Key, Salt> writingSalts; // salt of the password key used for new files
    std::atomic<uint64_t> slowDerivations{0};
};

Keys& keys() {
    static Keys k;
    return k;
}

void ensureSodium() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw DbError("The encryption library could not be initialised");
}

Key digest(const char* context, const uint8_t* salt, const std::string& password) {
    Key id{};
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, id.size());
    crypto_generichash_update(&st, reinterpret_cast<const uint8_t*>(context), std::strlen(context));
    if (salt) crypto_generichash_update(&st, salt, sizeof(Salt));
    crypto_generichash_update(&st, reinterpret_cast<const uint8_t*>(password.data()),
                              password.size());
    crypto_generichash_final(&st, id.data(), id.size());
    return id;
}

// The password key of a version-3 file: keyed BLAKE2b of the password under `salt`.
Key fastPasswordKey(const std::string& password, const Salt& salt) {
    return digest(kPasswordKeyContext, salt.data(), password);
}

// Argon2id of the password under `salt`, once per process. Caller holds the mutex.
Key passwordKey(Keys& k, const std::string& password, const Salt& salt) {
    const Key id = digest("argon2id 1 2048", salt.data(), password);
    if (auto it = k.passwordKeys.find(id); it != k.passwordKeys.end()) return it->second;
    Key key{};
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(),
                      kPasses, size_t(kMemoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw DbError("Out of memory while deriving a table key");
    ++k.slowDerivations;
    k.passwordKeys.emplace(id, key);
    return key;
}

Key keyOfFile(const Key& passwordKey, const Salt& fileSalt) {
    Key key{};
    crypto_generichash_state st;
    crypto_generichash_init(&st, passwordKey.data(), passwordKey.size(), key.size());
    crypto_generichash_update(&st, reinterpret_cast<const uint8_t*>(kFileKeyContext),
                              sizeof kFileKeyContext - 1);
    crypto_generichash_update(&st, fileSalt.data(), fileSalt.size());
    crypto_generichash_final(&st, key.data(), key.size());
    return key;
}

} // namespace

FileKind fileKindOf(const uint8_t* head, size_t size) {
    if (size >= sizeof kSqliteMagic && std::memcmp(head, kSqliteMagic, sizeof kSqliteMagic) == 0)
        return FileKind::Plain;
    if (size >= sizeof kMagic && std::memcmp(head, kMagic, sizeof kMagic) == 0)
        return FileKind::Sealed;
    return FileKind::Unknown;
}

std::string readSealHeader(const uint8_t* head, size_t headSize, uint64_t fileSize,
                           SealInfo& info) {
    if (headSize < 24 || fileKindOf(head, headSize) != FileKind::Sealed) return "damaged file";
    const uint32_t version = getU32(head + 8);
    const uint32_t derivation = getU32(head + 12);
    if (version == kVersion1 && derivation == kDerivationPerFile) {
        info.headerSize = kHeader1;
    } else if (version == kVersion2 && derivation == kDerivationPerPassword) {
        info.headerSize = kHeader2;
    } else if (version == kVersion3 && derivation == kDerivationKeyed) {
        info.headerSize = kHeader2;
    } else {
        return "unknown file format version";
    }
    const bool argon = version != kVersion3;
    if (getU32(head + 16) != (argon ? kPasses : 0) || getU32(head + 20) != (argon ? kMemoryKiB : 0))
        return "key-derivation settings this program does not write";
    if (headSize < info.headerSize ||
        fileSize < info.headerSize + crypto_aead_xchacha20poly1305_ietf_ABYTES + sizeof kSqliteMagic)
        return "damaged file";
    info.version = version;
    std::memcpy(info.passwordSalt.data(), head + 24, info.passwordSalt.size());
    if (version != kVersion1)
        std::memcpy(info.fileSalt.data(), head + 40, info.fileSalt.size());
    return {};
}

Key fileKey(const SealInfo& info, const std::string& password) {
    ensureSodium();
    if (info.version == kVersion3)
        return keyOfFile(fastPasswordKey(password, info.passwordSalt), info.fileSalt);
    Keys& k = keys();
    std::lock_guard lock(k.mutex);
    const Key pk = passwordKey(k, password, info.passwordSalt);
    return info.version == kVersion1 ? pk : keyOfFile(pk, info.fileSalt);
}

bool openSealedInPlace(const SealInfo& info, const Key& key, const uint8_t* header,
                       std::vector<uint8_t>& body) {
    const size_t h = info.headerSize;
    if (body.size() < crypto_aead_xchacha20poly1305_ietf_ABYTES) {
        body.clear();
        return false;
    }
    unsigned long long plainLen = 0;
    const uint8_t* nonce = header + h - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    // The plain text takes the place of the cipher text (libsodium decrypts in place).
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(body.data(), &plainLen, nullptr, body.data(),
                                                   body.size(), header, h, nonce,
                                                   key.data()) != 0) {
        sodium_memzero(body.data(), body.size());
        body.clear();
        return false;
    }
    body.resize(size_t(plainLen)); // shrinks in place: no copy
    return plainLen >= sizeof kSqliteMagic &&
           std::memcmp(body.data(), kSqliteMagic, sizeof kSqliteMagic) == 0;
}

void notePasswordSalt(const SealInfo& info, const std::string& password) {
    if (info.version != kVersion3) return;
    Keys& k = keys();
    std::lock_guard lock(k.mutex);
    k.writingSalts.try_emplace(digest("writing salt", nullptr, password), info.passwordSalt);
}

std::vector<uint8_t> seal(const std::vector<uint8_t>& plain, const std::string& password,
                          SealInfo& info, Key& key) {
    ensureSodium();
    info = SealInfo{};
    info.version = kVersion3;
    info.headerSize = kHeader2;
    Keys& k = keys();
    {
        std::lock_guard lock(k.mutex);
        const Key id = digest("writing salt", nullptr, password);
        auto it = k.writingSalts.find(id);
        if (it == k.writingSalts.end()) {
            Salt fresh{};
            randombytes_buf(fresh.data(), fresh.size());
            it = k.writingSalts.emplace(id, fresh).first;
        }
        info.passwordSalt = it->second;
        randombytes_buf(info.fileSalt.data(), info.fileSalt.size());
        key = keyOfFile(fastPasswordKey(password, info.passwordSalt), info.fileSalt);
    }
    std::vector<uint8_t> out(kHeader2 + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    uint8_t* h = out.data();
    std::memcpy(h, kMagic, sizeof kMagic);
    putU32(h + 8, kVersion3);
    putU32(h + 12, kDerivationKeyed);
    putU32(h + 16, 0);
    putU32(h + 20, 0);
    std::memcpy(h + 24, info.passwordSalt.data(), info.passwordSalt.size());
    std::memcpy(h + 40, info.fileSalt.data(), info.fileSalt.size());
    uint8_t* nonce = h + 56;
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long cipherLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(h + kHeader2, &cipherLen, plain.data(),
                                               plain.size(), h, kHeader2, nullptr, nonce,
                                               key.data());
    return out;
}

void forgetKeys() {
    Keys& k = keys();
    std::lock_guard lock(k.mutex);
    for (auto& [id, key] : k.passwordKeys) sodium_memzero(key.data(), key.size());
    k.passwordKeys.clear();
    k.writingSalts.clear();
}

uint64_t slowDerivationCount() { return keys().slowDerivations.load(); }

} // namespace dbc::detail
