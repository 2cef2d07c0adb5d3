// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace dbc {

// Every failure of the table store: a missing folder or table, a wrong password, a tampered
// file, an invalid statement, a locked table. The message names the table or file involved.
// Each one raised is also kept as the thread's last store error (see lastError()).
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& what);
    explicit DbError(const char* what);
};

// The message of the last DbError raised on this thread since clearLastError(), or an empty
// text. Callers that turn store failures into empty results use it to say why afterwards
// ("The table \"Recommend\" cannot be opened: wrong password or damaged file").
std::string lastError();
void clearLastError();

} // namespace dbc
