// SPDX-License-Identifier: MIT
// A look at a shared library before it is bound. The dynamic loader maps a library's segments
// straight from the file: a truncated or foreign file then ends the program with a bus error
// inside dlopen, with no message. The check makes such a file an ordinary "cannot be loaded".
#pragma once

#include <string>

namespace qel::platform {

// Empty when `path` is a regular ELF file of this machine's kind (64-bit, this byte order and
// machine, a shared object or executable) whose program headers and segments lie inside the
// file; otherwise why not ("the file is truncated", "not an ELF file", ...).
std::string elfLoadProblem(const std::string& path);

} // namespace qel::platform
