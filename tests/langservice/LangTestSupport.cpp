// SPDX-License-Identifier: MIT
#include "LangTestSupport.hpp"

#include "PicturePassword.hpp"
#include "TableFile.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace langtest {

namespace {

// Appends v low byte first, which is the little-endian order that the BMP headers use for their
// 16-bit fields.
void put16(std::vector<uint8_t>& d, uint16_t v) {
    d.push_back(uint8_t(v));
    d.push_back(uint8_t(v >> 8));
}
// Appends v as four little-endian bytes, lowest first; 54 becomes the bytes 0x36, 0, 0, 0.
void put32(std::vector<uint8_t>& d, uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(uint8_t(v >> (8 * i)));
}

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Reads two hex digits per byte. An odd last digit is ignored, an empty string gives no bytes, and
// a pair that is not hex makes std::stoi throw.
std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Maps the probe's state word to a slot; any word other than "untouched" or "null" counts as
// filled. The caller adds entries or bytes afterwards.
Slot slotOf(const std::string& state) {
    Slot s;
    if (state == "untouched") s.state = Slot::Untouched;
    else if (state == "null") s.state = Slot::Null;
    else s.state = Slot::Filled;
    return s;
}

// Runs one statement. On failure it frees SQLite's message and throws it together with the
// statement, so the caller can close the database first.
void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(sql + ": " + msg);
    }
}

} // namespace

// A missing or unreadable file gives an empty vector, not an error.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folders are created first, and an existing file is truncated, so the result holds
// exactly data.
void writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// Builds an uncompressed 24-bit BMP. A 14-byte file header plus a 40-byte info header puts the
// pixels at offset 54, and the file size is 54 + 48 * 128 = 6198 bytes.
std::vector<uint8_t> passwordPicture(const std::vector<int>& rows) {
    const int w = 16, h = 128;
    const size_t stride = size_t(w) * 3; // 48, a multiple of 4
    std::vector<uint8_t> d = {'B', 'M'};
    put32(d, uint32_t(54 + stride * h));
    put32(d, 0);
    put32(d, 54);
    put32(d, 40);
    put32(d, uint32_t(w));
    // A positive height means rows are stored bottom-up, so the first pixel row written is image
    // row 127.
    put32(d, uint32_t(h)); // bottom-up
    put16(d, 1);
    put16(d, 24);
    put32(d, 0);
    put32(d, uint32_t(stride * h));
    put32(d, 2835);
    put32(d, 2835);
    put32(d, 0);
    put32(d, 0);
    // row counts stored rows and y the image row. With rows[0] = 30, column 0 is white for y 0..29
    // and black for y 30..127. Columns 12..15, and any x past rows.size(), stay white.
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        for (int x = 0; x < w; ++x) {
            const bool black = x < int(rows.size()) && rows[size_t(x)] >= 0 && y >= rows[size_t(x)];
            // Each pixel is three equal bytes: 0 for black, 255 for white.
            d.insert(d.end(), 3, black ? 0 : 255);
        }
    }
    return d;
}

// The key goes into variableformer. An empty forminfo or category is stored as NULL, and textutf
// is NULL in every row.
void createLanguageTable(const std::string& folder, const std::string& name,
                         const std::string& password, const std::vector<TextRow>& rows) {
    std::vector<std::vector<dbc::FieldValue>> values;
    for (const TextRow& r : rows) {
        const auto orNull = [](const std::string& s) {
            return s.empty() ? dbc::FieldValue{} : dbc::FieldValue{s};
        };
        values.push_back({r.key, r.text, orNull(r.forminfo), orNull(r.category), dbc::FieldValue{}});
    }
    dbc::createTable(folder, name, password,
                     {{"variableformer", "TEXT"},
                      {"text", "TEXT"},
                      {"forminfo", "TEXT"},
                      {"category", "TEXT"},
                      {"textutf", "TEXT"}},
                     values);
    // The three indexes are built after the rows are in the table.
    dbc::createIndex(folder, name, password, "VARIABLEFORMER", "variableformer", true);
    dbc::createIndex(folder, name, password, "IX_TEXT", "text");
    dbc::createIndex(folder, name, password, "FORMINFO", "forminfo");
}

// Works on the decrypted SQLite file. It builds an index tree that can never hold an entry, hands
// that tree to indexName through the writable schema, drops the helper's schema row and encrypts
// the table again. If a statement throws, the database is closed and the table stays decrypted.
void damageIndex(const std::string& folder, const std::string& name, const std::string& password,
                 const std::string& indexName) {
    dbc::decryptTable(folder, name, password);
    sqlite3* db = nullptr;
    const std::string path = dbc::tableFilePath(folder, name);
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    try {
        // WHERE 0 makes a partial index that no row ever enters, so its tree stays empty.
        exec(db, "CREATE INDEX qel_empty ON \"" + name + "\" (variableformer) WHERE 0");
        exec(db, "PRAGMA writable_schema = ON");
        // From here on indexName reads the empty tree, while the table rows keep their own pages.
        exec(db, "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE "
                 "name = 'qel_empty') WHERE name = '" + indexName + "'");
        // Removing the helper's schema row leaves the empty tree owned by indexName alone.
        exec(db, "DELETE FROM sqlite_master WHERE name = 'qel_empty'");
        exec(db, "PRAGMA writable_schema = OFF");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // The file is closed before encryptTable rewrites it.
    sqlite3_close(db);
    dbc::encryptTable(folder, name, password);
}

// mkdtemp fills in the XXXXXX of pattern in place and creates the folder. The probe is copied in
// so that it runs from inside the scratch folder.
ScratchProgram::ScratchProgram(bool withPictures) {
    std::string pattern = (fs::temp_directory_path() / "qellang-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    m_path = pattern;
    fs::copy_file(QEL_PROBE_PATH, file("qellang_probe"));
    if (!withPictures) return;
    // The two pictures differ in every column, so they give two different passwords. Without
    // pictures m_europe and m_lang stay empty.
    writeFile(file("security/imgEurope.bmp"),
              passwordPicture({30, 41, 52, 63, 74, 85, 96, 107, 18, 29, 40, 51}));
    writeFile(file("security/imgLang.bmp"),
              passwordPicture({100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5, 1}));
    m_europe = dbc::PicturePassword(file("security/imgEurope.bmp"));
    m_lang = dbc::PicturePassword(file("security/imgLang.bmp"));
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
ScratchProgram::~ScratchProgram() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string ScratchProgram::folder(const std::string& relative) const {
    fs::create_directories(file(relative));
    return file(relative);
}

// Any name other than "imgEurope" yields the imgLang password.
const std::string& ScratchProgram::passwordOf(const std::string& picture) const {
    return picture == "imgEurope" ? m_europe : m_lang;
}

// create_symlink throws if relative already exists.
void ScratchProgram::link(const std::string& relative, const std::string& target) const {
    fs::create_symlink(target, file(relative));
}

// Replaces any aliases.ini that was written before.
void ScratchProgram::setAliases(const std::string& lines) const {
    const std::string text = "[Aliases]\n" + lines + "\n";
    writeFile(file("aliases.ini"), std::vector<uint8_t>(text.begin(), text.end()));
}

// The probe gets the library path as its first argument, followed by args. Its standard output
// comes through a pipe and is parsed into rc, lists and flags.
ProbeResult ScratchProgram::run(const std::vector<std::string>& args) const {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    const std::string probe = file("qellang_probe");
    std::vector<std::string> all = {probe, QEL_LIBRARY_PATH};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        // In the child, stdout goes to the pipe's write end. Both original ends are then closed,
        // so the parent alone holds the read end.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(probe.c_str(), argv.data());
        // Reached only if execv failed; _exit leaves without running the exit handlers of the
        // copied test process.
        _exit(127);
    }
    // The parent must close its write end, or read would never return 0 after the child exits.
    close(out[1]);
    std::string text;
    char buf[65536];
    // All output is read before waitpid, so a child that writes more than the pipe holds cannot
    // block forever.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash or a nonzero exit throws with whatever output was read.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the probe failed: " + text);

    ProbeResult r;
    std::istringstream lines(text);
    std::string line;
    bool inList = false; // entry lines belong to the last list
    while (std::getline(lines, line)) {
        // Lines that start with two spaces are entries. Before the first list and after a flag
        // line they are dropped.
        if (line.rfind("  ", 0) == 0) {
            if (inList) r.lists.back().entries.push_back(unescape(line.substr(2)));
            continue;
        }
        // Other lines are "rc N", "list i state" or "flag i state hex". The index word is not
        // used: slots are kept in the order their lines appear.
        std::istringstream words(line);
        std::string kind, index, state, hex;
        words >> kind >> index >> state >> hex;
        if (kind == "rc") {
            r.rc = std::stoi(index);
        } else if (kind == "list") {
            r.lists.push_back(slotOf(state));
            inList = true;
        } else if (kind == "flag") {
            r.flags.push_back(slotOf(state));
            r.flags.back().bytes = fromHex(hex);
            inList = false;
        }
    }
    return r;
}

} // namespace langtest
