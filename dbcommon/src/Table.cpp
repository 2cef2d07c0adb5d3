// SPDX-License-Identifier: MIT
#include "Table.hpp"

#include "SqlText.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"
#include "Values.hpp"

#include <sqlite3.h>

#include <map>
#include <unordered_map>

namespace dbc {

using namespace detail;

namespace {

// The wait handed to TableLock when a write has to take the table's lock itself; an exclusive open
// passes 0 instead.
constexpr int kWriteLockWaitMs = 2000;

// Finalizes the statement when the owning pointer dies, so a DbError thrown between prepare and
// the last step does not leave the statement open.
struct StmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtCloser>;

// Every failure reads "cannot be read", whether the statement reads or writes; `table` only names
// the table in the message.
StmtPtr prepare(sqlite3* db, const std::string& sql, const std::string& table) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw DbError("The table \"" + table + "\" cannot be read: " + sqlite3_errmsg(db));
    return StmtPtr(raw);
}

// The rowid is kept beside the values so that edit and delete address the same row after the
// cursor has moved or the records were reloaded.
struct Record {
    int64_t rowid = 0;
    std::vector<FieldValue> values;
};

// Browse has nothing pending; Append and Edit collect setField values in `pending` until post or
// cancel.
enum class State { Browse, Append, Edit };

} // namespace

// `name` is the table's spelling from the file name, `sqlName` the spelling inside the database,
// `path` the folder joined with the file name. The object holds the whole table as a private
// in-memory database plus a copy of its rows, and writes every change back to the file.
struct Table::Impl {
    std::string folder, name, path, password, sqlName;
    TableLock exclusiveLock;
    ImagePtr image;
    SqlitePtr db;

    std::vector<std::string> columns;
    std::vector<std::string> types;
    std::vector<bool> logical;
    std::unordered_map<std::string, size_t> columnIndex;
    std::vector<Record> records;
    size_t current = 0;
    bool eof = true, bof = true;

    State state = State::Browse;
    // Keyed by column index, so the map iterates in column order, and a second setField on the
    // same column overwrites the first.
    std::map<size_t, FieldValue> pending;

    bool isOpen() const { return db != nullptr; }
    void requireOpen() const {
        if (!isOpen()) throw DbError("The table is not open");
    }

    // The lookup ignores ASCII case, because columnIndex is keyed by lower-cased names.
    size_t columnOf(const std::string& column) const {
        requireOpen();
        auto it = columnIndex.find(lowerAscii(column));
        if (it == columnIndex.end())
            throw DbError("The table \"" + name + "\" has no field \"" + column + "\"");
        return it->second;
    }

    // While a change is pending, its value wins. In Append a column not yet set reads as null,
    // while in Edit it falls through to the current record's stored value.
    const FieldValue& field(const std::string& column) const {
        const size_t col = columnOf(column);
        if (state != State::Browse) {
            auto it = pending.find(col);
            if (it != pending.end()) return it->second;
            if (state == State::Append) {
                static const FieldValue null;
                return null;
            }
        }
        if (records.empty()) throw DbError("The table \"" + name + "\" has no current record");
        return records[current].values[col];
    }

    // Loads `img` into a fresh private database.
    void loadDatabase(const ImagePtr& img) {
        SqlitePtr fresh = openMemoryDb();
        // The new database is assigned to `db` and `image` only after a table was found, so a
        // failure here leaves the open table as it was.
        loadWritable(fresh.get(), "main", img->bytes, name);
        // The table inside is named like the file; any spelling of the name will do.
        StmtPtr s = prepare(fresh.get(),
                            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                            "'sqlite\\_%' ESCAPE '\\'",
                            name);
        std::vector<std::string> names;
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        std::string found;
        // A case-insensitive match is preferred and the last match wins; failing that, a file
        // holding exactly one table uses that table whatever its name.
        for (const auto& n : names)
            if (equalsNoCase(n, name)) found = n;
        if (found.empty() && names.size() == 1) found = names[0];
        if (found.empty())
            throw DbError("The table \"" + name + "\" cannot be opened: the file holds no table of "
                          "that name");
        sqlName = found;
        db = std::move(fresh);
        image = img;
    }

    void loadRecords() {
        columns.clear();
        types.clear();
        logical.clear();
        columnIndex.clear();
        records.clear();
        // table_info gives the name in column 1 and the declared type in column 2; a missing type
        // becomes "".
        StmtPtr info = prepare(db.get(), "PRAGMA table_info(" + quoteName(sqlName) + ")", name);
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
            types.emplace_back(type ? type : "");
            logical.push_back(
                isLogicalType(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2))));
            // emplace keeps the first column when two names differ only in case.
            columnIndex.emplace(lowerAscii(columns.back()), columns.size() - 1);
        }
        // Column 0 is the rowid, so field i is read from result column i + 1.
        StmtPtr rows = prepare(db.get(), "SELECT rowid, * FROM " + quoteName(sqlName) +
                                             " ORDER BY rowid", name);
        for (;;) {
            const int rc = sqlite3_step(rows.get());
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW)
                throw DbError("The table \"" + name + "\" cannot be read: " +
                              sqlite3_errmsg(db.get()));
            Record r;
            r.rowid = sqlite3_column_int64(rows.get(), 0);
            for (size_t i = 0; i < columns.size(); ++i)
                r.values.push_back(columnValue(rows.get(), int(i) + 1));
            records.push_back(std::move(r));
        }
    }

    // Puts the cursor on the record with `rowid`, or on the nearest one.
    void moveTo(int64_t rowid) {
        bof = false;
        eof = records.empty();
        current = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            current = i;
            if (records[i].rowid >= rowid) break;
        }
    }

    // Runs the pending change on the private database; returns the rowid of the record.
    int64_t applyPending(int64_t editedRowid) {
        std::vector<size_t> cols;
        for (const auto& [col, value] : pending) cols.push_back(col);
        std::string sql;
        if (state == State::Append) {
            if (cols.empty()) {
                sql = "INSERT INTO " + quoteName(sqlName) + " DEFAULT VALUES";
            } else {
                std::string names, marks;
                for (size_t col : cols) {
                    if (!names.empty()) names += ", ", marks += ", ";
                    names += quoteName(columns[col]);
                    marks += "?";
                }
                sql = "INSERT INTO " + quoteName(sqlName) + " (" + names + ") VALUES (" + marks +
                      ")";
            }
        } else {
            if (cols.empty()) return editedRowid;
            std::string sets;
            for (size_t col : cols) {
                if (!sets.empty()) sets += ", ";
                sets += quoteName(columns[col]) + " = ?";
            }
            sql = "UPDATE " + quoteName(sqlName) + " SET " + sets + " WHERE rowid = ?";
        }
        StmtPtr s = prepare(db.get(), sql, name);
        int index = 1;
        for (size_t col : cols) bindValue(s.get(), index++, pending.at(col));
        // The rowid is bound after the SET values, matching the last ? of the WHERE clause.
        if (state == State::Edit) sqlite3_bind_int64(s.get(), index, editedRowid);
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            throw DbError("The record cannot be stored in the table \"" + name + "\": " +
                          sqlite3_errmsg(db.get()));
        if (state == State::Append) return sqlite3_last_insert_rowid(db.get());
        // The change count is 0 when the reloaded file no longer has the edited rowid.
        if (sqlite3_changes(db.get()) == 0)
            throw DbError("The record of the table \"" + name +
                          "\" was deleted by another program");
        return editedRowid;
    }

    // Writes the private database to the file, under the table's lock. `change` alters the
    // database first and returns the rowid to stand on afterwards.
    template <typename Change>
    void writeBack(Change change) {
        // A lock taken here is released when `local` leaves scope; an exclusive open already holds
        // the lock.
        TableLock local;
        if (!exclusiveLock.held()) local = TableLock(path, name, kWriteLockWaitMs);
        FileIdentity id;
        if (!statFile(path, id))
            throw DbError("The table \"" + name + "\" does not exist any more (" + path + ")");
        // If the identity differs from the one loaded, another program wrote the file in between.
        if (!(id == image->identity)) {
            // Another program wrote the table: apply the change to what it wrote.
            loadDatabase(loadImage(path, name, password));
        }
        // `before` is the image just read or reloaded, which matches the file at this moment.
        const ImagePtr before = image;
        try {
            const int64_t rowid = change();
            // The file keeps its encryption state: the password is applied only if the loaded
            // image was encrypted.
            image = writeImage(path, name, serializeSchema(db.get(), "main"),
                               before->encrypted ? password : std::string());
            loadRecords();
            moveTo(rowid);
        } catch (...) {
            // Back to what the file holds, so that memory and file agree.
            loadDatabase(before);
            loadRecords();
            // The reloaded record list may be shorter, so the cursor is clamped to the last
            // record.
            if (!records.empty()) current = std::min(current, records.size() - 1);
            throw;
        }
    }
};

Table::Table() : m(std::make_unique<Impl>()) {}
Table::~Table() = default;

// close() runs first, and `m` is replaced only after loading succeeds, so a failed open leaves the
// object closed.
void Table::open(const std::string& folder, const std::string& name, const std::string& password,
                 bool exclusive) {
    close();
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    const std::string file = detail::findTableFile(f, name);
    if (file.empty())
        throw DbError("The table \"" + name + "\" does not exist in the folder \"" + f + "\"");
    auto impl = std::make_unique<Impl>();
    impl->folder = f;
    // Stripping the extension from the file that was found yields the name as spelled on disk.
    impl->name = file.substr(0, file.size() - std::string(kTableExtension).size());
    impl->path = f + "/" + file;
    impl->password = password;
    // This lock is kept by the Impl until close or the next open replaces it.
    if (exclusive) impl->exclusiveLock = TableLock(impl->path, impl->name, 0);
    impl->loadDatabase(loadImage(impl->path, impl->name, password));
    impl->loadRecords();
    m = std::move(impl);
    first();
}

void Table::close() { m = std::make_unique<Impl>(); }
bool Table::isOpen() const { return m->isOpen(); }

std::vector<std::string> Table::columns() const {
    m->requireOpen();
    return m->columns;
}
std::vector<ColumnDef> Table::columnDefs() const {
    m->requireOpen();
    std::vector<ColumnDef> out;
    for (size_t i = 0; i < m->columns.size(); ++i) out.push_back({m->columns[i], m->types[i]});
    return out;
}

int Table::recordCount() const { return int(m->records.size()); }

// Every move posts first, so navigation commits pending changes; when post throws, the cursor
// stays put.
void Table::first() {
    m->requireOpen();
    post();
    m->current = 0;
    m->bof = true;
    m->eof = m->records.empty();
}

void Table::next() {
    m->requireOpen();
    post();
    // At the last record, next sets eof and keeps `current` unchanged; prior likewise sets bof at
    // the first record.
    if (m->current + 1 < m->records.size()) {
        ++m->current;
        m->bof = false;
    } else {
        m->eof = true;
    }
}

void Table::prior() {
    m->requireOpen();
    post();
    if (m->current > 0 && !m->records.empty()) {
        --m->current;
        m->eof = false;
    } else {
        m->bof = true;
    }
}

void Table::last() {
    m->requireOpen();
    post();
    m->current = m->records.empty() ? 0 : m->records.size() - 1;
    m->eof = true;
    m->bof = m->records.empty();
}

// A closed table reports both eof and bof.
bool Table::eof() const { return !m->isOpen() || m->eof; }
bool Table::bof() const { return !m->isOpen() || m->bof; }

bool Table::hasField(const std::string& column) const {
    // No open check: a closed table has an empty index and so answers false.
    return m->columnIndex.count(lowerAscii(column)) != 0;
}
bool Table::isNull(const std::string& column) const {
    return std::holds_alternative<std::monostate>(m->field(column));
}
std::string Table::text(const std::string& column) const {
    // The column's logical flag selects how valueText renders the value.
    return valueText(m->field(column), m->logical[m->columnOf(column)]);
}
std::u16string Table::unicodeText(const std::string& column) const {
    return utf8ToUtf16(text(column));
}
std::string Table::memo(const std::string& column) const { return text(column); }
double Table::number(const std::string& column) const {
    return valueNumber(m->field(column), column);
}
int64_t Table::integer(const std::string& column) const {
    return valueInteger(m->field(column), column);
}
bool Table::logical(const std::string& column) const {
    return valueLogical(m->field(column), column);
}
std::vector<uint8_t> Table::bytes(const std::string& column) const {
    return valueBytes(m->field(column));
}

void Table::append() {
    m->requireOpen();
    // Calling append discards any unposted edit or append.
    cancel();
    m->state = State::Append;
}

void Table::edit() {
    m->requireOpen();
    // A second edit while editing or appending keeps the pending values.
    if (m->state != State::Browse) return;
    if (m->records.empty()) throw DbError("The table \"" + m->name + "\" has no record to edit");
    m->state = State::Edit;
}

void Table::setField(const std::string& column, const FieldValue& value) {
    // The column is checked first, so an unknown column is reported before a wrong state.
    const size_t col = m->columnOf(column);
    if (m->state == State::Browse)
        throw DbError("The table \"" + m->name + "\" is not being edited or appended to");
    m->pending[col] = value;
}

void Table::post() {
    m->requireOpen();
    if (m->state == State::Browse) return;
    // An append has no existing row, so 0 is passed and never used.
    const int64_t rowid = m->state == State::Edit ? m->records[m->current].rowid : 0;
    m->writeBack([&] { return m->applyPending(rowid); });
    // These reset only after a successful write; if the write throws, the state and values stay so
    // the caller can retry or cancel.
    m->state = State::Browse;
    m->pending.clear();
}

// No open check, so cancel also works on a closed table.
void Table::cancel() {
    m->state = State::Browse;
    m->pending.clear();
}

void Table::deleteRecord() {
    m->requireOpen();
    cancel();
    if (m->records.empty()) throw DbError("The table \"" + m->name + "\" has no record to delete");
    const int64_t rowid = m->records[m->current].rowid;
    m->writeBack([&] {
        StmtPtr s = prepare(m->db.get(), "DELETE FROM " + quoteName(m->sqlName) + " WHERE rowid = ?",
                            m->name);
        sqlite3_bind_int64(s.get(), 1, rowid);
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            throw DbError("The record cannot be deleted from the table \"" + m->name + "\": " +
                          sqlite3_errmsg(m->db.get()));
        // Returning the deleted rowid puts the cursor on the next higher record, or on the last
        // one.
        return rowid;
    });
}

} // namespace dbc
