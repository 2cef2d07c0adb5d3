// SPDX-License-Identifier: MIT
// Scratch program folders for libQellang: the probe program copied in, password pictures,
// an alias file and language tables; running the probe and reading back what it printed.
#pragma once

#include "Table.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace langtest {

// What one slot held after the call.
struct Slot {
    enum State { Untouched, Null, Filled };
    State state = Untouched;
    std::vector<std::string> entries; // lists: the texts
    std::vector<uint8_t> bytes;       // flag streams: the picture bytes
};

struct ProbeResult {
    int rc = -1;
    std::vector<Slot> lists;
    std::vector<Slot> flags;
};

// A BMP of 16 x 128 pixels whose column x (0..11) has its first black pixel at row rows[x]
// (a negative row: no black pixel in that column).
std::vector<uint8_t> passwordPicture(const std::vector<int>& rows);

// Rows of a translation table: key, text, forminfo (empty: NULL), category.
struct TextRow {
    std::string key, text, forminfo, category;
};

// A translation table as the language service reads it, with its three indexes.
void createLanguageTable(const std::string& folder, const std::string& name,
                         const std::string& password, const std::vector<TextRow>& rows);

// Points index `indexName` of the (encrypted) table at an empty index tree, as an index that
// lost its entries: the table's rows stay readable, lookups through the index find nothing.
void damageIndex(const std::string& folder, const std::string& name, const std::string& password,
                 const std::string& indexName);

class ScratchProgram {
public:
    // With `withPictures` the folder gets password pictures of its own in security/.
    explicit ScratchProgram(bool withPictures = true);
    ~ScratchProgram();
    ScratchProgram(const ScratchProgram&) = delete;
    ScratchProgram& operator=(const ScratchProgram&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& relative) const { return m_path + "/" + relative; }
    // Creates `relative` (and its parents) below the program folder; returns its path.
    std::string folder(const std::string& relative) const;

    // The passwords of the two pictures written into security/.
    const std::string& europePassword() const { return m_europe; }
    const std::string& langPassword() const { return m_lang; }
    const std::string& passwordOf(const std::string& picture) const;

    // Makes `relative` a symbolic link to `target` (an existing file or folder).
    void link(const std::string& relative, const std::string& target) const;

    // Writes aliases.ini with these lines below [Aliases].
    void setAliases(const std::string& lines) const;

    // Runs the probe with the arguments after the library path.
    ProbeResult run(const std::vector<std::string>& args) const;

private:
    std::string m_path;
    std::string m_europe, m_lang;
};

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& data);

} // namespace langtest
