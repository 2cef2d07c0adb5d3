// SPDX-License-Identifier: MIT
// The sealed envelope of an encrypted table file: its header, the keys and the authenticated
// encryption of the SQLite image inside.
//
// Files of version 3 (written now) derive the password key with keyed BLAKE2b of the password
// and its salt, and each file's key from that password key and the file's own salt with keyed
// BLAKE2b: microseconds, no memory. Files of version 2 (the password key by Argon2id, once per
// password and process) and version 1 (a key per file by Argon2id) still open. Only the
// derivation settings that the store wrote are accepted, before any derivation runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dbc::detail {

using Key = std::array<uint8_t, 32>;
using Salt = std::array<uint8_t, 16>;

// The longest header of any version; reading this much of a file is enough to check it.
inline constexpr size_t kSealHeaderMax = 80;

enum class FileKind { Plain, Sealed, Unknown };
// What the first bytes of a file (at least 16 when the file has them) say it is.
FileKind fileKindOf(const uint8_t* head, size_t size);

// What the header of a sealed file says.
struct SealInfo {
    uint32_t version = 0;
    Salt passwordSalt{}; // version 1: the file's salt; else the salt of the password key
    Salt fileSalt{};     // versions 2 and 3
    size_t headerSize = 0;
};

// Checks the header of a sealed file of `fileSize` bytes (`head` holds its first bytes, at
// most kSealHeaderMax). Returns the reason it cannot be opened, or an empty text.
std::string readSealHeader(const uint8_t* head, size_t headSize, uint64_t fileSize,
                           SealInfo& info);

// The key of a file with header `info` under `password` (the slow part is cached per process).
// Throws DbError when memory runs out.
Key fileKey(const SealInfo& info, const std::string& password);

// Decrypts a file in place: `header` holds its first info.headerSize bytes, `body` the rest,
// which becomes the plain image. False (and `body` emptied) for a wrong key or a damaged file.
bool openSealedInPlace(const SealInfo& info, const Key& key, const uint8_t* header,
                       std::vector<uint8_t>& body);

// Seals `plain` under `password` in the current version: with the password key this process
// already uses for the password (from a file it opened or wrote), else a new one; every file
// gets a salt of its own. Fills the header `info` and the file's `key`.
std::vector<uint8_t> seal(const std::vector<uint8_t>& plain, const std::string& password,
                          SealInfo& info, Key& key);

// Remembers that `password` opened a file whose password key has `info`'s salt, so that files
// written later with the same password share that password key.
void notePasswordSalt(const SealInfo& info, const std::string& password);

// Forgets every derived key (tests).
void forgetKeys();
// How many slow derivations this process ran (tests and benchmarks).
uint64_t slowDerivationCount();

} // namespace dbc::detail
