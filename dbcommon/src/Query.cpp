// SPDX-License-Identifier: MIT
#include "Query.hpp"

#include "SqlText.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"
#include "Values.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace dbc {

using namespace detail;

namespace {

// SQLite attaches at most this many databases to one connection.
constexpr size_t kMaxTables = 10;
constexpr int kWriteLockWaitMs = 2000;

struct StmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtCloser>;

struct Attached {
    std::string name; // table name as the file spells it
    std::string path;
    ImagePtr image;
    bool writable = false;
};


// Puts `image` into the attached schema `schema`: read-only in place, or as a private copy.
void attachImage(sqlite3* db, const std::string& schema, const TableImage& image,
                    bool readOnly) {
    if (!readOnly) {
        loadWritable(db, schema.c_str(), image.bytes, schema);
        return;
    }
    // The cached image is read in place, without a copy; SQLite never writes to it.
    auto* data = const_cast<unsigned char*>(image.bytes.data());
    const auto size = sqlite3_int64(image.bytes.size());
    if (sqlite3_deserialize(db, schema.c_str(), data, size, size, SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK)
        throw DbError("The table \"" + schema + "\" cannot be opened: " + sqlite3_errmsg(db));
    // Pages are read straight from the image instead of being copied into a page cache.
    execSql(db, "PRAGMA " + quoteName(schema) + ".mmap_size=" + std::to_string(size),
            "The table \"" + schema + "\" cannot be opened");
}

// A connection per thread and folder that keeps table images attached between statements, so
// that a repeated read pays neither attaching nor reading the schema again. Each statement
// re-checks every table it names: a changed file, a missing file or a table it may not read
// (no password) is detached or replaced before the statement runs.
struct ReadConnection {
    SqlitePtr db;
    struct Entry {
        std::string schema;
        ImagePtr image; // keeps the attached bytes alive
        uint64_t lastUse = 0;
    };
    std::map<std::string, Entry> attached; // lower-case table name
    uint64_t clock = 0;
    uint64_t lastUse = 0;
    // Statements prepared on this connection, by their text, reset and unbound between uses:
    // a calculation runs the same few texts again and again, and SQLite's parsing and planning
    // cost it more than reading the rows. Emptied whenever a table is attached or detached, so
    // a statement always runs as prepared against the tables attached now. Declared after `db`:
    // finalized before the connection closes.
    std::unordered_map<std::string, StmtPtr> statements;
};

constexpr size_t kMaxKeptStatements = 64;

// Idle read connections kept in all (besides those running a statement).
constexpr size_t kMaxIdleConnections = 8;

// The rewritten form of a statement text, kept for the process: a calculation runs the same few
// texts again and again, and lexing them costs more than SQLite's parsing; the texts the
// catalogue warm-up met on its worker thread are ready for the program's first calculation. A
// text that fails is not kept, so it fails with its message every time.
PreparedText preparedText(const std::string& sql) {
    static std::mutex mutex;
    static std::unordered_map<std::string, PreparedText> known;
    {
        std::lock_guard lock(mutex);
        if (auto it = known.find(sql); it != known.end()) return it->second;
    }
    PreparedText text = prepareSqlText(sql);
    std::lock_guard lock(mutex);
    if (known.size() >= 128) known.clear();
    known.emplace(sql, text);
    return text;
}

// The read connections of the process that no statement uses right now, by folder. A statement
// takes one for its folder and gives it back when it has run: a connection serves one thread at
// a time (it is opened without SQLite's mutexes), but any thread, so the connection the catalogue
// warm-up prepared on its worker serves the first calculation of the program's main thread.
struct ConnectionPool {
    std::mutex mutex;
    std::map<std::string, std::vector<std::unique_ptr<ReadConnection>>> idle;
    size_t idleCount = 0;
    uint64_t useCounter = 0;
};

ConnectionPool& connectionPool() {
    static ConnectionPool pool;
    return pool;
}

std::unique_ptr<ReadConnection> takeConnection(const std::string& folder) {
    {
        ConnectionPool& pool = connectionPool();
        std::lock_guard lock(pool.mutex);
        if (auto it = pool.idle.find(folder); it != pool.idle.end() && !it->second.empty()) {
            std::unique_ptr<ReadConnection> c = std::move(it->second.back());
            it->second.pop_back();
            --pool.idleCount;
            return c;
        }
    }
    auto c = std::make_unique<ReadConnection>();
    c->db = openMemoryDb();
    return c;
}

void giveBack(const std::string& folder, std::unique_ptr<ReadConnection> c) noexcept {
    std::unique_ptr<ReadConnection> dropped; // closed outside the lock
    try {
        ConnectionPool& pool = connectionPool();
        std::lock_guard lock(pool.mutex);
        c->lastUse = ++pool.useCounter;
        pool.idle[folder].push_back(std::move(c));
        if (++pool.idleCount > kMaxIdleConnections) {
            // Drop the connection used longest ago.
            std::vector<std::unique_ptr<ReadConnection>>* from = nullptr;
            size_t at = 0;
            for (auto& [name, list] : pool.idle)
                for (size_t i = 0; i < list.size(); ++i)
                    if (!from || list[i]->lastUse < (*from)[at]->lastUse) {
                        from = &list;
                        at = i;
                    }
            dropped = std::move((*from)[at]);
            from->erase(from->begin() + std::ptrdiff_t(at));
            --pool.idleCount;
        }
    } catch (...) {
        // No room to keep it: it is closed.
    }
}

// A connection taken for one statement, given back when the statement is done.
struct TakenConnection {
    std::string folder;
    std::unique_ptr<ReadConnection> connection;
    ~TakenConnection() {
        if (connection) giveBack(folder, std::move(connection));
    }
};

void detach(ReadConnection& rc, std::map<std::string, ReadConnection::Entry>::iterator it) {
    rc.statements.clear();
    execSql(rc.db.get(), "DETACH " + quoteName(it->second.schema), "A table cannot be closed");
    rc.attached.erase(it);
}

// Makes `rc` hold exactly the tables the statement reads, of those it names. When that fails
// the connection is dropped.
void attachTables(TakenConnection& taken, const std::vector<std::string>& names,
                  const std::vector<Attached>& tables) {
    ReadConnection& rc = *taken.connection;
    try {
        // Named but not to be read now: detach.
        for (const std::string& name : names) {
            const std::string low = lowerAscii(name);
            auto it = rc.attached.find(low);
            if (it == rc.attached.end()) continue;
            const bool wanted = std::any_of(tables.begin(), tables.end(), [&](const Attached& a) {
                return equalsNoCase(a.name, name) && a.image == it->second.image;
            });
            if (!wanted) detach(rc, it);
        }
        for (const Attached& a : tables) {
            const std::string low = lowerAscii(a.name);
            auto it = rc.attached.find(low);
            if (it != rc.attached.end()) {
                it->second.lastUse = ++rc.clock;
                continue;
            }
            while (rc.attached.size() >= kMaxTables) {
                // Make room: detach the table used longest ago that this statement does not read.
                auto victim = rc.attached.end();
                for (auto e = rc.attached.begin(); e != rc.attached.end(); ++e) {
                    const bool needed =
                        std::any_of(tables.begin(), tables.end(),
                                    [&](const Attached& t) { return lowerAscii(t.name) == e->first; });
                    if (!needed && (victim == rc.attached.end() ||
                                    e->second.lastUse < victim->second.lastUse))
                        victim = e;
                }
                if (victim == rc.attached.end())
                    throw DbError("The statement reads more than " + std::to_string(kMaxTables) +
                                  " tables");
                detach(rc, victim);
            }
            rc.statements.clear();
            execSql(rc.db.get(), "ATTACH ':memory:' AS " + quoteName(a.name),
                    "The table \"" + a.name + "\" cannot be opened");
            rc.attached[low] = ReadConnection::Entry{a.name, a.image, ++rc.clock};
            attachImage(rc.db.get(), a.name, *a.image, true);
        }
    } catch (...) {
        taken.connection.reset(); // a fresh one next time
        throw;
    }
}

} // namespace

struct Query::Impl {
    std::string folder;
    std::string sql;
    std::map<std::string, std::string> passwords; // lower-case table name -> password
    std::vector<std::pair<std::string, FieldValue>> params;
    bool keepResult = false;

    bool open = false;
    std::vector<std::string> columns;
    std::vector<bool> logical;
    // Column positions by name, matched without regard to case and without copying the name:
    // open addressing over a case-folded hash, each slot the column's position + 1 (0: empty).
    // A name that several columns carry finds the first of them.
    std::vector<uint32_t> columnSlots;
    // The result, row after row, in one block: texts and bytes in `arena`. A streamed result
    // holds the current row alone, its texts and bytes where SQLite holds them (`direct`).
    struct Cell {
        int type = SQLITE_NULL;
        union {
            int64_t i;
            double d;
            struct {
                size_t offset, length;
                const char* direct;
            } span;
        };
        Cell() : i(0) {}
    };
    // A streamed row's cells are read from the statement when first asked for (kUnread until
    // then): the rating reads a dozen of a candidate's columns, and asking SQLite for the others,
    // long curve texts among them, cost as much as stepping the statement.
    static constexpr int kUnread = -1;
    mutable std::vector<Cell> cells;
    std::string arena;
    size_t rowCount = 0;
    size_t current = 0;
    bool eof = true;

    // Streaming: the statement stays open on its connection and each row is read as it is
    // stepped, so a reader that stops early never pays for the rows it did not read.
    bool streaming = false;
    struct Stream {
        TakenConnection taken;
        StmtPtr stmt;
        std::string key; // the statement's text, under which the connection keeps it
        std::vector<ImagePtr> images;
        bool active = false;
    } stream;
    bool streamed = false; // the current result is a streamed one

    std::string_view spanText(const Cell& c) const {
        if (c.span.direct) return std::string_view(c.span.direct, c.span.length);
        return std::string_view(arena).substr(c.span.offset, c.span.length);
    }
    bool hasRecord() const { return streamed ? !eof : rowCount != 0; }

    // Reads every cell of the row `stmt` is on into the result block, texts into the arena.
    void readRow(sqlite3_stmt* stmt) {
        const int columnCount = int(columns.size());
        for (int i = 0; i < columnCount; ++i)
            cells.push_back(readCell(stmt, i, &arena));
    }

    // One cell of the row `stmt` is on: a text or bytes value is copied into `arena`, or, without
    // one, left where SQLite holds it (valid until the statement steps again).
    static Cell readCell(sqlite3_stmt* stmt, int i, std::string* arena) {
        Cell c;
        c.type = sqlite3_column_type(stmt, i);
        if (c.type == SQLITE_INTEGER) {
            c.i = sqlite3_column_int64(stmt, i);
        } else if (c.type == SQLITE_FLOAT) {
            c.d = sqlite3_column_double(stmt, i);
        } else if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
            const void* p = c.type == SQLITE_TEXT
                                ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                : sqlite3_column_blob(stmt, i);
            c.span.length = p ? size_t(sqlite3_column_bytes(stmt, i)) : 0;
            c.span.offset = 0;
            c.span.direct = nullptr;
            if (!arena) {
                c.span.direct = p ? static_cast<const char*>(p) : "";
            } else {
                c.span.offset = arena->size();
                if (p)
                    arena->append(static_cast<const char*>(p), c.span.length);
            }
        }
        return c;
    }

    // The cell at `index` of the current record; a streamed row reads it on first use.
    const Cell& cellAt(size_t index) const {
        if (!streamed)
            return cells[current * columns.size() + index];
        Cell& c = cells[index];
        if (c.type == kUnread)
            c = readCell(stream.stmt.get(), int(index), nullptr);
        return c;
    }

    // Steps a streamed statement to its next row; at its end the statement is put back.
    void stepStream() {
        cells.clear();
        readPos = 0;
        const int rc = sqlite3_step(stream.stmt.get());
        if (rc == SQLITE_ROW) {
            Cell unread;
            unread.type = kUnread;
            cells.assign(columns.size(), unread);
            ++rowCount;
            eof = false;
            return;
        }
        eof = true;
        if (rc != SQLITE_DONE) {
            const std::string why = sqlite3_errmsg(stream.taken.connection->db.get());
            endStream();
            throw DbError("The statement failed in \"" + folder + "\": " + why + "\n" + sql);
        }
        endStream();
    }

    // Resets the streamed statement, keeps it on its connection and gives the connection back.
    void endStream() noexcept {
        if (!stream.active) return;
        stream.active = false;
        cells.clear();
        ReadConnection* rc = stream.taken.connection.get();
        if (rc && stream.stmt && sqlite3_reset(stream.stmt.get()) == SQLITE_OK &&
            sqlite3_clear_bindings(stream.stmt.get()) == SQLITE_OK) {
            try {
                if (rc->statements.size() >= kMaxKeptStatements) rc->statements.clear();
                rc->statements.emplace(stream.key, std::move(stream.stmt));
            } catch (...) {
            }
        }
        stream.stmt.reset();
        if (stream.taken.connection)
            giveBack(stream.taken.folder, std::move(stream.taken.connection));
        stream.images.clear();
    }

    std::string passwordOf(const std::string& table) const {
        auto it = passwords.find(lowerAscii(table));
        return it == passwords.end() ? std::string() : it->second;
    }

    FieldValue cellValue(size_t column) const {
        const Cell& c = cellAt(column);
        switch (c.type) {
        case SQLITE_INTEGER:
            return c.i;
        case SQLITE_FLOAT:
            return c.d;
        case SQLITE_TEXT:
            return std::string(spanText(c));
        case SQLITE_BLOB: {
            const std::string_view b = spanText(c);
            return std::vector<uint8_t>(b.begin(), b.end());
        }
        default:
            return std::monostate{};
        }
    }

    static uint64_t foldedHash(std::string_view name) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char ch : name) {
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch + 32);
            h = (h ^ ch) * 1099511628211ull;
        }
        return h;
    }
    static bool sameName(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
            if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
            if (x != y) return false;
        }
        return true;
    }

    void indexColumns() {
        size_t size = 8;
        while (size < columns.size() * 2) size *= 2;
        columnSlots.assign(size, 0);
        for (size_t i = 0; i < columns.size(); ++i) {
            size_t slot = size_t(foldedHash(columns[i])) & (size - 1);
            bool taken = false;
            while (columnSlots[slot] != 0) {
                if (sameName(columns[columnSlots[slot] - 1], columns[i])) {
                    taken = true; // the first column of that name keeps it
                    break;
                }
                slot = (slot + 1) & (size - 1);
            }
            if (!taken) columnSlots[slot] = uint32_t(i + 1);
        }
    }

    // The names read from the current record so far, in the order they were asked for, with
    // their positions. A caller reads the same fields in the same order from every record, so
    // the n-th read of a record is nearly always the n-th read of the record before: one
    // comparison instead of a lookup. first() and next() start the order again.
    mutable std::vector<std::pair<std::string, long>> readOrder;
    mutable size_t readPos = 0;

    // Position of `column`, or -1.
    long findColumn(std::string_view column) const {
        if (readPos < readOrder.size() && readOrder[readPos].first == column)
            return readOrder[readPos++].second;
        const long at = lookupColumn(column);
        if (readPos < readOrder.size()) readOrder[readPos] = {std::string(column), at};
        else if (readOrder.size() < 256) readOrder.emplace_back(std::string(column), at);
        else return at;
        ++readPos;
        return at;
    }

    long lookupColumn(std::string_view column) const {
        if (columnSlots.empty()) return -1;
        const size_t mask = columnSlots.size() - 1;
        for (size_t slot = size_t(foldedHash(column)) & mask; columnSlots[slot] != 0;
             slot = (slot + 1) & mask)
            if (sameName(columns[columnSlots[slot] - 1], column))
                return long(columnSlots[slot] - 1);
        return -1;
    }

    // The cell of `column` in the current record.
    const Cell& cellOf(std::string_view column, size_t* index = nullptr) const {
        if (!open) throw DbError("The query is not open");
        const long at = findColumn(column);
        if (at < 0)
            throw DbError("The field \"" + std::string(column) + "\" is not part of the result");
        if (!hasRecord()) throw DbError("The query has no current record");
        if (index) *index = size_t(at);
        return cellAt(size_t(at));
    }

    FieldValue field(std::string_view column, bool* isLogical = nullptr) const {
        size_t at = 0;
        cellOf(column, &at);
        if (isLogical) *isLogical = logical[at];
        return cellValue(at);
    }

    FieldValue fieldAt(int index) const {
        if (!open) throw DbError("The query is not open");
        if (index < 0 || size_t(index) >= columns.size())
            throw DbError("The result has no column " + std::to_string(index));
        if (!hasRecord()) throw DbError("The query has no current record");
        return cellValue(size_t(index));
    }

    // Result blocks of earlier statements, kept for reuse by the next statement of any thread:
    // fresh memory for every statement costs more than the statement itself, and the blocks the
    // catalogue warm-up grew on its worker thread serve the program's first calculation.
    struct Spare {
        std::mutex mutex;
        std::vector<Cell> cells;
        std::string arena;
    };
    static Spare& spare() {
        // Never destroyed: a query of a static object clears its result after the other
        // statics of the library are gone.
        static Spare* s = new Spare;
        return *s;
    }
    static constexpr size_t kSpareLimitBytes = 16u << 20;

    void takeSpare() {
        Spare& sp = spare();
        {
            std::lock_guard lock(sp.mutex);
            if (sp.cells.capacity() > cells.capacity()) std::swap(sp.cells, cells);
            if (sp.arena.capacity() > arena.capacity()) std::swap(sp.arena, arena);
        }
        cells.clear();
        arena.clear();
    }

    ~Impl() { clearResult(); }

    void clearResult() {
        endStream();
        streamed = false;
        columns.clear();
        logical.clear();
        columnSlots.clear();
        readOrder.clear();
        readPos = 0;
        cells.clear();
        arena.clear();
        Spare& sp = spare();
        {
            std::lock_guard lock(sp.mutex);
            if (cells.capacity() > sp.cells.capacity() &&
                cells.capacity() * sizeof(Cell) <= kSpareLimitBytes)
                std::swap(sp.cells, cells);
            if (arena.capacity() > sp.arena.capacity() && arena.capacity() <= kSpareLimitBytes)
                std::swap(sp.arena, arena);
        }
        rowCount = 0;
        current = 0;
        eof = true;
    }

    int run(bool keepRows);
};

namespace {

// The rows of read statements whose query keeps its results, by statement text and the table
// images it read. An image is immutable and replaced by a new one when its file changes or is
// opened with another password, so the same images give the same rows; the entry holds them,
// so their addresses cannot come back for other images.
template <typename Cell>
struct KeptResult {
    std::vector<ImagePtr> images;
    std::vector<std::string> columns;
    std::vector<bool> logical;
    std::vector<Cell> cells;
    std::string arena;
    size_t rowCount = 0;
};

constexpr size_t kMaxKeptResults = 32;
constexpr size_t kMaxKeptResultBytes = 64u << 10;

template <typename Cell>
struct KeptResults {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const KeptResult<Cell>>> byKey;
};

template <typename Cell>
KeptResults<Cell>& keptResults() {
    static auto* kept = new KeptResults<Cell>; // never destroyed: see Spare
    return *kept;
}

} // namespace

int Query::Impl::run(bool keepRows) {
    open = false;
    clearResult();

    const PreparedText text = preparedText(sql);
    if (text.kind == StatementKind::Other)
        throw DbError("Only select, insert, update and delete statements can be run: " + sql);
    const bool writing = text.kind != StatementKind::Read;
    const auto tables = listTables(folder); // fails for a missing folder

    // Every table file whose name the statement holds as a word.
    std::vector<Attached> attached;
    for (const std::string& name : text.names) {
        const std::string file = findTableFile(*tables, name);
        if (file.empty()) continue;
        Attached a;
        a.name = file.substr(0, file.size() - std::string(kTableExtension).size());
        a.path = folder + "/" + file;
        a.writable = writing && equalsNoCase(a.name, text.target);
        attached.push_back(std::move(a));
    }
    if (writing && std::none_of(attached.begin(), attached.end(),
                                [](const Attached& a) { return a.writable; }))
        throw DbError("The table \"" + text.target + "\" does not exist in the folder \"" +
                      folder + "\"");
    if (attached.size() > kMaxTables)
        throw DbError("The statement reads more than " + std::to_string(kMaxTables) +
                      " tables: " + sql);

    TableLock lock;
    for (const Attached& a : attached)
        if (a.writable) lock = TableLock(a.path, a.name, kWriteLockWaitMs);

    std::vector<std::string> withoutPassword;
    for (auto it = attached.begin(); it != attached.end();) {
        const std::string password = passwordOf(it->name);
        if (password.empty() && !it->writable && fileIsEncrypted(it->path)) {
            // Maybe only a column of that name; fails below if the statement reads the table.
            withoutPassword.push_back(it->name);
            it = attached.erase(it);
            continue;
        }
        it->image = loadImage(it->path, it->name, password);
        ++it;
    }

    // Rows kept from an earlier run on the same images.
    const bool keeping = keepResult && keepRows && !writing && params.empty();
    std::string keptKey;
    if (keeping) {
        keptKey = folder + '\n' + text.sql;
        for (const Attached& a : attached)
            keptKey += '\n' + a.name + '@' +
                       std::to_string(reinterpret_cast<uintptr_t>(a.image.get()));
        std::shared_ptr<const KeptResult<Cell>> hit;
        {
            KeptResults<Cell>& kept = keptResults<Cell>();
            std::lock_guard lock(kept.mutex);
            if (auto it = kept.byKey.find(keptKey); it != kept.byKey.end()) hit = it->second;
        }
        if (hit) {
            columns = hit->columns;
            logical = hit->logical;
            indexColumns();
            cells = hit->cells;
            arena = hit->arena;
            rowCount = hit->rowCount;
            open = true;
            eof = rowCount == 0;
            return 0;
        }
    }

    // A write works on a connection of its own with a private copy of the written table; a read
    // uses this thread's connection for the folder, which keeps the images attached.
    SqlitePtr ownDb;
    sqlite3* db = nullptr;
    TakenConnection taken; // a read: its connection keeps the prepared statement
    ReadConnection* kept = nullptr;
    if (writing) {
        ownDb = openMemoryDb();
        db = ownDb.get();
        for (const Attached& a : attached) {
            execSql(db, "ATTACH ':memory:' AS " + quoteName(a.name),
                    "The table \"" + a.name + "\" cannot be opened");
            attachImage(db, a.name, *a.image, !a.writable);
        }
    } else {
        taken.folder = folder;
        taken.connection = takeConnection(folder);
        attachTables(taken, text.names, attached);
        kept = taken.connection.get();
        db = kept->db.get();
    }

    // A kept statement is taken out while it runs and put back once it is reset.
    StmtPtr stmt;
    if (kept) {
        if (auto it = kept->statements.find(text.sql); it != kept->statements.end()) {
            stmt = std::move(it->second);
            kept->statements.erase(it);
        }
    }
    sqlite3_stmt* raw = nullptr;
    if (!stmt && sqlite3_prepare_v2(db, text.sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db);
        for (const std::string& name : withoutPassword)
            if (equalsNoCase(msg, "no such table: " + name))
                throw DbError("The table \"" + name + "\" cannot be opened: no password given");
        throw DbError("The statement cannot be run in \"" + folder + "\": " + msg + "\n" + sql);
    }
    if (!stmt) stmt.reset(raw);

    const int paramCount = sqlite3_bind_parameter_count(stmt.get());
    std::vector<bool> bound(size_t(paramCount) + 1, false);
    for (const auto& [name, value] : params) {
        int index = 0;
        if (!name.empty() && (name[0] == ':' || name[0] == '@' || name[0] == '$')) {
            index = sqlite3_bind_parameter_index(stmt.get(), name.c_str());
        } else {
            for (const char* prefix : {":", "@", "$"})
                if (!index) index = sqlite3_bind_parameter_index(stmt.get(), (prefix + name).c_str());
        }
        if (index == 0) continue; // a value for another statement of the same query
        bindValue(stmt.get(), index, value);
        bound[size_t(index)] = true;
    }
    for (int i = 1; i <= paramCount; ++i)
        if (!bound[size_t(i)]) {
            const char* pname = sqlite3_bind_parameter_name(stmt.get(), i);
            throw DbError(std::string("The statement parameter \"") + (pname ? pname : "?") +
                          "\" has no value");
        }

    const int columnCount = sqlite3_column_count(stmt.get());
    if (keepRows && !streaming) takeSpare();
    for (int i = 0; i < columnCount; ++i) {
        const char* name = sqlite3_column_name(stmt.get(), i);
        columns.emplace_back(name ? name : "");
        logical.push_back(isLogicalType(sqlite3_column_decltype(stmt.get(), i)));
    }
    indexColumns();
    if (streaming && keepRows && kept) {
        // The statement, its connection and the images it reads stay with the query until the
        // last row is read or the query is closed.
        stream.key = text.sql;
        stream.stmt = std::move(stmt);
        stream.taken.folder = taken.folder;
        stream.taken.connection = std::move(taken.connection);
        for (const Attached& a : attached) stream.images.push_back(a.image);
        stream.active = true;
        streamed = true;
        open = true;
        stepStream();
        return 0;
    }
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW)
            throw DbError("The statement failed in \"" + folder + "\": " +
                          sqlite3_errmsg(db) + "\n" + sql);
        if (!keepRows) continue;
        readRow(stmt.get());
        ++rowCount;
    }
    const int changed = writing ? sqlite3_changes(db) : 0;
    if (kept && sqlite3_reset(stmt.get()) == SQLITE_OK &&
        sqlite3_clear_bindings(stmt.get()) == SQLITE_OK) {
        if (kept->statements.size() >= kMaxKeptStatements) kept->statements.clear();
        kept->statements.emplace(text.sql, std::move(stmt));
    }
    stmt.reset();

    if (writing && changed > 0) {
        for (const Attached& a : attached) {
            if (!a.writable) continue;
            writeImage(a.path, a.name, serializeSchema(db, a.name.c_str()),
                       a.image->encrypted ? passwordOf(a.name) : std::string());
        }
    }
    ownDb.reset();

    if (keeping && arena.size() + cells.size() * sizeof(Cell) <= kMaxKeptResultBytes) {
        auto result = std::make_shared<KeptResult<Cell>>();
        for (const Attached& a : attached) result->images.push_back(a.image);
        result->columns = columns;
        result->logical = logical;
        result->cells = cells;
        result->arena = arena;
        result->rowCount = rowCount;
        KeptResults<Cell>& kept = keptResults<Cell>();
        std::lock_guard lock(kept.mutex);
        if (kept.byKey.size() >= kMaxKeptResults) kept.byKey.clear();
        kept.byKey[keptKey] = std::move(result);
    }

    open = keepRows;
    eof = rowCount == 0;
    return changed;
}

Query::Query() : m(std::make_unique<Impl>()) {}
Query::~Query() = default;

void Query::setKeepResult(bool keep) { m->keepResult = keep; }
void Query::setStreaming(bool streaming) {
    if (m->open) close();
    m->streaming = streaming;
}

void Query::setFolder(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    m->folder = f;
}
const std::string& Query::folder() const { return m->folder; }

void Query::clearSql() { m->sql.clear(); }
void Query::addSql(const std::string& text) {
    if (!m->sql.empty()) m->sql += '\n';
    m->sql += text;
}
void Query::setSql(const std::string& text) {
    clearSql();
    addSql(text);
}
const std::string& Query::sql() const { return m->sql; }

void Query::setPassword(const std::string& table, const std::string& password) {
    m->passwords[lowerAscii(table)] = password;
}
void Query::clearPasswords() { m->passwords.clear(); }

void Query::setParam(const std::string& name, const FieldValue& value) {
    for (auto& p : m->params)
        if (p.first == name) {
            p.second = value;
            return;
        }
    m->params.emplace_back(name, value);
}
void Query::clearParams() { m->params.clear(); }

void Query::open() {
    try {
        m->run(true);
    } catch (...) {
        close();
        throw;
    }
}

int Query::execute() {
    try {
        const int n = m->run(false);
        close();
        return n;
    } catch (...) {
        close();
        throw;
    }
}

void Query::close() {
    m->open = false;
    m->clearResult();
}

bool Query::isOpen() const { return m->open; }
int Query::recordCount() const { return m->open ? int(m->rowCount) : 0; }

void Query::first() {
    if (m->streamed) {
        if (m->rowCount > 1 || (m->eof && m->rowCount > 0))
            throw DbError("A streamed query cannot go back to its first record");
        return;
    }
    m->readPos = 0;
    m->current = 0;
    m->eof = m->rowCount == 0;
}

void Query::next() {
    if (m->streamed) {
        if (m->stream.active) m->stepStream();
        return;
    }
    m->readPos = 0;
    if (m->current + 1 < m->rowCount) ++m->current;
    else m->eof = true;
}

bool Query::eof() const { return !m->open || m->eof; }

std::vector<std::string> Query::columnNames() const { return m->columns; }

bool Query::isNullAt(int index) const {
    return std::holds_alternative<std::monostate>(m->fieldAt(index));
}

std::string Query::textAt(int index) const {
    const FieldValue v = m->fieldAt(index);
    return valueText(v, m->logical[size_t(index)]);
}

bool Query::hasField(std::string_view column) const {
    return m->findColumn(column) >= 0;
}
bool Query::isNull(std::string_view column) const {
    return m->cellOf(column).type == SQLITE_NULL;
}
std::string Query::text(std::string_view column) const {
    size_t at = 0;
    const Impl::Cell& c = m->cellOf(column, &at);
    if (c.type == SQLITE_TEXT) // the common case, without a copy in between
        return std::string(m->spanText(c));
    return valueText(m->cellValue(at), m->logical[at]);
}
std::string_view Query::textView(std::string_view column, std::string& scratch) const {
    size_t at = 0;
    const Impl::Cell& c = m->cellOf(column, &at);
    if (c.type == SQLITE_TEXT) return m->spanText(c);
    scratch = valueText(m->cellValue(at), m->logical[at]);
    return scratch;
}
std::u16string Query::unicodeText(std::string_view column) const {
    return utf8ToUtf16(text(column));
}
double Query::number(std::string_view column) const {
    const Impl::Cell& c = m->cellOf(column);
    if (c.type == SQLITE_FLOAT) return c.d;
    if (c.type == SQLITE_INTEGER) return double(c.i);
    if (c.type == SQLITE_NULL) return 0;
    return valueNumber(m->field(column), column);
}
int64_t Query::integer(std::string_view column) const {
    return valueInteger(m->field(column), column);
}
bool Query::logical(std::string_view column) const {
    return valueLogical(m->field(column), column);
}
std::string Query::memo(std::string_view column) const {
    return text(column);
}
std::vector<uint8_t> Query::bytes(std::string_view column) const {
    return valueBytes(m->field(column));
}

} // namespace dbc
