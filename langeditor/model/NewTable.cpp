// SPDX-License-Identifier: MIT
#include "NewTable.hpp"

#include "Query.hpp"
#include "Table.hpp"
#include "TableFile.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qel::langedit {

namespace {

// A private folder beside the tables, removed with everything in it.
class StagingFolder {
public:
    // Creates a new, uniquely named folder inside `folder`; mkdtemp replaces the six X's in
    // `pattern` in place, so `pattern` holds the real path afterwards. On failure the errno text
    // goes into the DbError and no path is stored.
    explicit StagingFolder(const std::string& folder) {
        std::string pattern = folder + "/.qellang-new-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw dbc::DbError("The folder \"" + folder + "\" cannot be written: " +
                               std::strerror(errno));
        m_path = pattern;
    }
    // Removes the folder with whatever is still in it. The error_code overload never throws, which
    // matters when this destructor runs while a DbError is already propagating.
    ~StagingFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Flushes the folder's list of entries so that a newly linked name is on disk. If the folder
// cannot be opened, the step is skipped without an error.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Moves a finished table file into `folder` under its own file name; fails rather than
// replace a table that appeared there meanwhile.
void moveIntoPlace(const std::string& file, const std::string& folder, const std::string& table) {
    const std::string target = folder + "/" + fs::path(file).filename().string();
    // link() adds the new name only if no file of that name exists, whereas rename() would
    // silently replace one. EEXIST therefore means a table of that name appeared after the earlier
    // existence check.
    if (::link(file.c_str(), target.c_str()) != 0) {
        const int err = errno;
        if (err == EEXIST)
            throw dbc::DbError("The table \"" + table + "\" already exists in the folder \"" +
                               folder + "\"");
        throw dbc::DbError("The table \"" + table + "\" cannot be created: " +
                           std::strerror(err));
    }
    ::unlink(file.c_str());
    // Runs only after the staged name has been unlinked, so the file now has a single name: the
    // one in `folder`.
    syncFolder(folder);
}

// An empty string is stored as a null field, not as empty text. For example, a row whose forminfo
// is "" gets NULL in that column.
dbc::FieldValue orNull(const std::string& s) {
    return s.empty() ? dbc::FieldValue{} : dbc::FieldValue{s};
}

} // namespace

void createLanguageTable(const TableAccess& access, const std::string& initial,
                         const std::string& target) {
    const std::string source = translationTable(initial);
    const std::string table = translationTable(target);
    const std::string folder = access.newTableFolder();
    // This early check gives a clear error before any reading or writing. moveIntoPlace checks
    // again at the moment the file is published.
    if (dbc::tableExists(folder, table))
        throw dbc::DbError("The table \"" + table + "\" already exists in the folder \"" +
                           folder + "\"");

    // The columns of the source table, and its rows.
    std::vector<dbc::ColumnDef> columns;
    {
        // The scope closes the source table as soon as its column definitions are copied, before
        // LanguageTable opens it again to load the rows.
        dbc::Table t;
        t.open(access.folder, source, access.passwordOf(source));
        columns = t.columnDefs();
    }
    LanguageTable from(access, initial);
    from.load();

    std::vector<std::vector<dbc::FieldValue>> rows;
    rows.reserve(from.rows().size());
    for (const TextRow& r : from.rows()) {
        std::vector<dbc::FieldValue> values;
        for (const dbc::ColumnDef& c : columns) {
            std::string name = c.name;
            // Names are compared in lower case, so both "VariableFormer" and "VARIABLEFORMER"
            // match.
            for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            // Values follow the source's column order. Any column not named here gets a null
            // value. The text of a row that is neither a unit nor a sign row also gets a null
            // value.
            if (name == "variableformer") values.push_back(orNull(r.key));
            else if (name == "forminfo") values.push_back(orNull(r.forminfo));
            else if (name == "category") values.push_back(orNull(r.category));
            else if (name == "text" && isUnitOrSign(r)) values.push_back(orNull(r.text));
            else values.emplace_back();
        }
        rows.push_back(std::move(values));
    }

    // Created only after every row is built, so a failed read leaves nothing on disk. Its
    // destructor removes the staging folder whether the move succeeds or throws.
    const StagingFolder staging(folder);
    const std::string password = access.passwordOf(table);
    dbc::createTable(staging.path(), table, password, columns, rows);
    dbc::createIndex(staging.path(), table, password, "VARIABLEFORMER", "variableformer", true);
    dbc::createIndex(staging.path(), table, password, "FORMINFO", "forminfo");
    dbc::createIndex(staging.path(), table, password, "IX_TEXT", "text");
    // This is the only step that makes the new table visible in `folder`.
    moveIntoPlace(dbc::tableFilePath(staging.path(), table), folder, table);
}

std::vector<std::pair<std::string, std::string>> onlineRows(const std::vector<TextRow>& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const TextRow& r : rows)
        if (r.category == "online") out.emplace_back(r.key, r.text);
    return out;
}

std::string onlineTextFile(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string out = "\xEF\xBB\xBF";
    // Each pair adds a key line and then a text line. For example, {"Hello", "Hi"} appends
    // "Hello\nHi\n". A text that contains a line break spans more than one line.
    for (const auto& [key, text] : rows) out += key + "\n" + text + "\n";
    return out;
}

std::string onlineTextFileName(int initialPosition) {
    // For example, position 3 gives "Qellang3". No extension is added here.
    return "Qellang" + std::to_string(initialPosition);
}

} // namespace qel::langedit
