// SPDX-License-Identifier: MIT
// The list of tables that the build makes (data/tables.tsv): one line per table,
//   name <TAB> source CSV (below data/) <TAB> output folder (below the program folder)
//        <TAB> password picture name, or "-" for a plain table [<TAB> indexes]
// The first line that is not a comment is the header; '#' starts a comment line. Indexes are
// separated by ';', each "NAME(column list)", with "unique " in front for a unique index.
#pragma once

#include <string>
#include <vector>

namespace qeltables {

struct IndexDef {
    std::string name;
    std::string expression;
    bool unique = false;
};

struct ManifestEntry {
    std::string name, source, folder, picture;
    std::vector<IndexDef> indexes;
};

// Throws std::runtime_error ("file:line: ...") on a malformed line or a table listed twice.
std::vector<ManifestEntry> parseManifest(const std::string& text, const std::string& source);
std::vector<ManifestEntry> readManifest(const std::string& path);

} // namespace qeltables
