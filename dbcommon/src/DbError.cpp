// SPDX-License-Identifier: MIT
#include "DbError.hpp"

namespace dbc {

namespace {
// Each thread keeps its own text, so a failure on one thread never shows as another thread's last
// error.
thread_local std::string t_lastError;
}

// The constructor records the message, so even a DbError built but never thrown becomes the last
// error.
DbError::DbError(const std::string& what) : std::runtime_error(what) { t_lastError = what; }
DbError::DbError(const char* what) : std::runtime_error(what) { t_lastError = what; }

std::string lastError() { return t_lastError; }
void clearLastError() { t_lastError.clear(); }

namespace detail {
// Sets the last error without building an exception.
void setLastError(const std::string& text) { t_lastError = text; }
} // namespace detail

} // namespace dbc
