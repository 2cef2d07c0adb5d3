// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace dbc {

// Every failure of the table store: a missing folder or table, a wrong password, a tampered
// file, an invalid statement, a locked table. The message names the table or file involved.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace dbc
