// SPDX-License-Identifier: MIT
#include "TableFile.hpp"

#include "SqlText.hpp"
#include "TableStore.hpp"
#include "Values.hpp"

#include <sqlite3.h>

#include <cctype>

namespace dbc {

using namespace detail;

namespace {

constexpr int kLockWaitMs = 2000;

// Trailing slashes are dropped but a lone "/" is kept: "/data//" becomes "/data".
std::string trimFolder(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
}

// The path of an existing table; throws DbError when folder or table is missing.
std::string existingPath(const std::string& folder, const std::string& name) {
    const std::string f = trimFolder(folder);
    const std::string file = findTableFile(f, name);
    if (file.empty())
        throw DbError("The table \"" + name + "\" does not exist in the folder \"" + f + "\"");
    return f + "/" + file;
}

// The path of a table that may not exist yet; throws DbError when the folder is missing.
std::string targetPath(const std::string& folder, const std::string& name) {
    const std::string f = trimFolder(folder);
    const std::string file = findTableFile(f, name);
    // An existing file keeps its spelling; otherwise the new file is `name` plus the extension.
    return f + "/" + (file.empty() ? name + kTableExtension : file);
}

void checkTableName(const std::string& name) {
    // Rejects names that are empty, hold a slash or a NUL, or start with a dot, so a name like
    // "../x" or ".x" fails.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.' ||
        name.find('\0') != std::string::npos)
        throw DbError("\"" + name + "\" is not a valid table name");
}

// A declared column type: letters, digits, blanks and a size in parentheses.
void checkColumnType(const ColumnDef& c) {
    if (c.name.empty()) throw DbError("A column without a name cannot be created");
    // The type is spliced unquoted into CREATE TABLE, so only letters, digits, blanks,
    // parentheses, commas and underscores may appear. Example: "DECIMAL(10,2)" passes and "TEXT;"
    // fails at ';'.
    for (char ch : c.type)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != ' ' && ch != '(' &&
            ch != ')' && ch != ',' && ch != '_')
            throw DbError("The column \"" + c.name + "\" has an invalid type \"" + c.type + "\"");
}

// The name of the table inside an opened image.
std::string innerTableName(sqlite3* db, const std::string& name) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM main.sqlite_master WHERE type='table' AND name NOT "
                       "LIKE 'sqlite\\_%' ESCAPE '\\'",
                       -1, &s, nullptr);
    std::string found, only;
    int count = 0;
    // If the prepare failed, `s` is null, the loop is skipped and the name is reported missing.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        const std::string n = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        ++count;
        only = n;
        if (equalsNoCase(n, name)) found = n;
    }
    sqlite3_finalize(s);
    // This follows the same rule as Table's loader: a case-insensitive match is preferred, else
    // the only table in the file.
    if (found.empty() && count == 1) found = only;
    if (found.empty())
        throw DbError("The table \"" + name + "\" cannot be opened: the file holds no table of "
                      "that name");
    return found;
}

// Replaces the name token after `keyword` ("TABLE" or "ON") in a CREATE statement.
std::string renameIn(const std::string& createSql, const char* keyword,
                     const std::string& newName) {
    // Non-name tokens are skipped. After `keyword`, the words IF, NOT and EXISTS are passed over
    // and the next name is replaced. Example: in "CREATE INDEX ix ON Old (a)" with "on", Old is
    // renamed and ix is kept.
    std::vector<SqlToken> tokens = lexSql(createSql);
    bool seen = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        SqlToken& t = tokens[i];
        if (t.kind != SqlToken::Word && t.kind != SqlToken::QuotedName) continue;
        if (!seen) {
            seen = t.kind == SqlToken::Word && equalsNoCase(t.text, keyword);
            continue;
        }
        if (t.kind == SqlToken::Word &&
            (equalsNoCase(t.text, "if") || equalsNoCase(t.text, "not") ||
             equalsNoCase(t.text, "exists")))
            continue;
        t.text = quoteName(newName);
        std::string out;
        // The lexer keeps every character, so joining the tokens rebuilds the statement with only
        // that one token changed.
        for (const SqlToken& k : tokens) out += k.text;
        return out;
    }
    throw DbError("The structure of a table cannot be read: " + createSql);
}

// Opens the table at `path` into a private writable database.
struct Opened {
    ImagePtr image;
    SqlitePtr db;
    std::string inner;
};
Opened openWritable(const std::string& path, const std::string& name,
                    const std::string& password) {
    // Loads the file's image, copies its bytes into a fresh in-memory database, and looks up the
    // table's spelling inside it.
    Opened o;
    o.image = loadImage(path, name, password);
    o.db = openMemoryDb();
    loadWritable(o.db.get(), "main", o.image->bytes, name);
    o.inner = innerTableName(o.db.get(), name);
    return o;
}

void writeBack(const Opened& o, const std::string& path, const std::string& name,
               const std::string& password) {
    // The image is written back encrypted only if it was loaded encrypted.
    writeImage(path, name, serializeSchema(o.db.get(), "main"),
               o.image->encrypted ? password : std::string());
}

std::string stemOf(const std::string& path) {
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is used.
    const std::string file = path.substr(path.rfind('/') + 1);
    return file.substr(0, file.size() - std::string(kTableExtension).size());
}

} // namespace

// These two only ask; a missing folder is an answer, not a failure worth reporting.
std::string tableFilePath(const std::string& folder, const std::string& name) {
    // The prior error is saved and restored so that a failed lookup leaves no error behind; the
    // fallback path is built without touching the folder.
    const std::string before = lastError();
    try {
        return targetPath(folder, name);
    } catch (const DbError&) {
        setLastError(before);
        return trimFolder(folder) + "/" + name + kTableExtension;
    }
}

bool tableExists(const std::string& folder, const std::string& name) {
    const std::string before = lastError();
    try {
        return !findTableFile(trimFolder(folder), name).empty();
    } catch (const DbError&) {
        setLastError(before);
        return false;
    }
}

void preloadTable(const std::string& folder, const std::string& name, const std::string& password) {
    const std::string path = existingPath(folder, name);
    // The returned image is discarded; a missing file or a failing load surfaces here as DbError.
    loadImage(path, stemOf(path), password);
}

void createTable(const std::string& folder, const std::string& name, const std::string& password,
                 const std::vector<ColumnDef>& columns,
                 const std::vector<std::vector<FieldValue>>& rows) {
    checkTableName(name);
    if (columns.empty()) throw DbError("The table \"" + name + "\" needs at least one column");
    const std::string path = targetPath(folder, name);
    // The lock is held from before the build until the file is written.
    TableLock lock(path, name, kLockWaitMs);

    SqlitePtr db = openMemoryDb();
    std::string create = "CREATE TABLE " + quoteName(name) + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
        checkColumnType(columns[i]);
        if (i) create += ", ";
        create += quoteName(columns[i].name) + " " + columns[i].type;
    }
    create += ")";
    execSql(db.get(), create, "The table \"" + name + "\" cannot be created");

    std::string insert = "INSERT INTO " + quoteName(name) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) insert += i ? ", ?" : "?";
    insert += ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), insert.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw DbError("The table \"" + name + "\" cannot be created: " + sqlite3_errmsg(db.get()));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    execSql(db.get(), "BEGIN", "The table \"" + name + "\" cannot be created");
    for (size_t r = 0; r < rows.size(); ++r) {
        // A short or long row throws inside the open transaction; the in-memory database is
        // dropped and the file is never written.
        if (rows[r].size() != columns.size())
            throw DbError("Row " + std::to_string(r + 1) + " of the table \"" + name + "\" has " +
                          std::to_string(rows[r].size()) + " values for " +
                          std::to_string(columns.size()) + " columns");
        // Resetting lets the same statement be reused for the next row; the new bindings replace
        // the old ones.
        sqlite3_reset(stmt.get());
        for (size_t c = 0; c < columns.size(); ++c) bindValue(stmt.get(), int(c) + 1, rows[r][c]);
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            throw DbError("Row " + std::to_string(r + 1) + " of the table \"" + name +
                          "\" cannot be stored: " + sqlite3_errmsg(db.get()));
    }
    // The insert statement is finalized before COMMIT and VACUUM, because VACUUM does not run
    // inside a transaction or while a statement is active.
    stmt.reset();
    execSql(db.get(), "COMMIT", "The table \"" + name + "\" cannot be created");
    execSql(db.get(), "VACUUM", "The table \"" + name + "\" cannot be created");
    writeImage(path, name, serializeSchema(db.get(), "main"), password);
}

void encryptTable(const std::string& folder, const std::string& name, const std::string& password) {
    // Encrypting requires a non-empty password; an already encrypted file is left as it is.
    if (password.empty()) throw DbError("The table \"" + name + "\" needs a password to be encrypted");
    const std::string path = existingPath(folder, name);
    const std::string stem = stemOf(path);
    TableLock lock(path, stem, kLockWaitMs);
    // PlainFile::Accepted lets an unencrypted file load here.
    const ImagePtr image = loadImage(path, stem, password, PlainFile::Accepted);
    if (image->encrypted) return;
    writeImage(path, stem, image->bytes, password);
}

void decryptTable(const std::string& folder, const std::string& name, const std::string& password) {
    const std::string path = existingPath(folder, name);
    const std::string stem = stemOf(path);
    TableLock lock(path, stem, kLockWaitMs);
    const ImagePtr image = loadImage(path, stem, password, PlainFile::Accepted);
    if (!image->encrypted) return;
    // An empty password writes the same bytes back without encryption.
    writeImage(path, stem, image->bytes, std::string());
}

void copyStructure(const std::string& folder, const std::string& source,
                   const std::string& sourcePassword, const std::string& target,
                   const std::string& targetPassword) {
    checkTableName(target);
    const std::string srcPath = existingPath(folder, source);
    // The source must exist and the target must not; only the schema is copied, never the rows.
    if (tableExists(folder, target))
        throw DbError("The table \"" + target + "\" already exists in the folder \"" +
                      trimFolder(folder) + "\"");
    const std::string srcName = stemOf(srcPath);
    const Opened src = openWritable(srcPath, srcName, sourcePassword);

    std::vector<std::pair<std::string, std::string>> schema; // type, sql
    sqlite3_stmt* raw = nullptr;
    // `type = 'index'` orders tables (0) before indexes (1), so CREATE TABLE runs before its
    // indexes. `sql IS NOT NULL` leaves out indexes SQLite creates on its own, which have no
    // statement text.
    sqlite3_prepare_v2(src.db.get(),
                       "SELECT type, sql FROM main.sqlite_master WHERE tbl_name = ?1 AND sql IS "
                       "NOT NULL ORDER BY type = 'index', rowid",
                       -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    sqlite3_bind_text(raw, 1, src.inner.c_str(), -1, SQLITE_TRANSIENT);
    while (raw && sqlite3_step(raw) == SQLITE_ROW)
        schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)));
    stmt.reset();

    const std::string path = targetPath(folder, target);
    // The source is read without a lock; only the target path is locked while it is written.
    TableLock lock(path, target, kLockWaitMs);
    SqlitePtr db = openMemoryDb();
    // Entries of any type other than table or index are skipped.
    for (const auto& [type, sql] : schema) {
        if (type == "table")
            execSql(db.get(), renameIn(sql, "table", target),
                    "The structure of \"" + source + "\" cannot be copied");
        else if (type == "index")
            execSql(db.get(), renameIn(sql, "on", target),
                    "The structure of \"" + source + "\" cannot be copied");
    }
    writeImage(path, target, serializeSchema(db.get(), "main"), targetPassword);
}

void createIndex(const std::string& folder, const std::string& name, const std::string& password,
                 const std::string& indexName, const std::string& expression, bool unique) {
    if (indexName.empty()) throw DbError("An index needs a name");
    // The expression is spliced raw into CREATE INDEX, so semicolons, comments and parameters are
    // refused. lexSql also throws on an unterminated string or name.
    for (const SqlToken& t : lexSql(expression))
        if ((t.kind == SqlToken::Symbol && t.text == ";") || t.kind == SqlToken::Comment ||
            t.kind == SqlToken::Parameter)
            throw DbError("\"" + expression + "\" is not a valid index expression");
    const std::string path = existingPath(folder, name);
    const std::string stem = stemOf(path);
    TableLock lock(path, stem, kLockWaitMs);
    const Opened o = openWritable(path, stem, password);
    const std::string what = "The index \"" + indexName + "\" of the table \"" + stem +
                             "\" cannot be created";
    // Dropping first makes a repeated call replace an index of the same name.
    execSql(o.db.get(), "DROP INDEX IF EXISTS main." + quoteName(indexName), what);
    execSql(o.db.get(),
            std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX main." +
                quoteName(indexName) + " ON " + quoteName(o.inner) + " (" + expression + ")",
            what);
    writeBack(o, path, stem, password);
}

void repairIndexes(const std::string& folder, const std::string& name, const std::string& password) {
    const std::string path = existingPath(folder, name);
    const std::string stem = stemOf(path);
    TableLock lock(path, stem, kLockWaitMs);
    const Opened o = openWritable(path, stem, password);
    // REINDEX rebuilds every index of the inner table from its rows before the image is written
    // back.
    execSql(o.db.get(), "REINDEX " + quoteName(o.inner),
            "The indexes of the table \"" + stem + "\" cannot be rebuilt");
    writeBack(o, path, stem, password);
}

bool isEncrypted(const std::string& folder, const std::string& name) {
    return fileIsEncrypted(existingPath(folder, name));
}

} // namespace dbc
