// SPDX-License-Identifier: MIT
#pragma once

#include "DbError.hpp"
#include "Table.hpp"

#include <string>
#include <vector>

namespace dbc {

// The extension of a table file: folder/<name>.qdt.
inline constexpr const char* kTableExtension = ".qdt";

// Path of table `name` in `folder`; the name is matched to an existing file without regard to
// case, so that statements may spell it as they like.
std::string tableFilePath(const std::string& folder, const std::string& name);

// Whether table `name` exists in `folder` (a missing folder holds no tables).
bool tableExists(const std::string& folder, const std::string& name);

// The statements of one operation (a calculation, an accessory list): while an object of this
// class lives on a thread, each file and folder the store looks at (tables, alias file, password
// pictures) is checked once on that thread, and the operation sees them as they were when it
// began. Writes of the store itself are seen at once. Objects may nest.
class StatementBatch {
public:
    StatementBatch();
    ~StatementBatch();
    StatementBatch(const StatementBatch&) = delete;
    StatementBatch& operator=(const StatementBatch&) = delete;
};

// Reads table `name` of `folder` into the process cache (key derived, file decrypted), so that
// the statements that follow find it ready; safe on any thread. Throws DbError as a statement
// on the table would.
void preloadTable(const std::string& folder, const std::string& name, const std::string& password);

// Creates (or replaces) a table file holding one table with the given columns and rows.
// An empty password writes a plain SQLite file. The write is atomic.
void createTable(const std::string& folder, const std::string& name, const std::string& password,
                 const std::vector<ColumnDef>& columns,
                 const std::vector<std::vector<FieldValue>>& rows);

// Maintenance of table files. Each takes the table's lock itself: do not call them on a table that
// this program holds open exclusively through Table. Encrypting an encrypted table or decrypting
// a plain one changes nothing; these two take a plain table whatever password is given. The
// others, like every read, refuse a plain file when a password is given: a table with a
// password is sealed, and a plain file in its place is not that table.
void encryptTable(const std::string& folder, const std::string& name, const std::string& password);
void decryptTable(const std::string& folder, const std::string& name, const std::string& password);
// Creates table `target` with the columns and indexes of `source`, without rows.
void copyStructure(const std::string& folder, const std::string& source,
                   const std::string& sourcePassword, const std::string& target,
                   const std::string& targetPassword);
// Creates (or replaces) index `indexName` on the column list `expression` (e.g. "variableformer").
void createIndex(const std::string& folder, const std::string& name, const std::string& password,
                 const std::string& indexName, const std::string& expression,
                 bool unique = false);
// Rebuilds every index of the table (the "collation mismatch" repair).
void repairIndexes(const std::string& folder, const std::string& name, const std::string& password);
bool isEncrypted(const std::string& folder, const std::string& name);

} // namespace dbc
