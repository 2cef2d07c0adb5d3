// SPDX-License-Identifier: MIT
// qeltables: turns the readable table sources of data/ into table files, and shows table files.
//
//   qeltables build <manifest.tsv> <data folder> <picture folder> <program folder>
//   qeltables dump <folder> <table> [picture]
//   qeltables sql <folder> "<statement>" [table:picture ...]
//
// A picture is the name of a password picture (looked up as the program does: aliases.ini,
// then security/<name>.bmp beside this tool) or the path of a .bmp file.
#include "Manifest.hpp"
#include "TableCsv.hpp"

#include "PicturePassword.hpp"
#include "Query.hpp"
#include "Table.hpp"
#include "TableFile.hpp"

#include <filesystem>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Prints the three command forms to standard error and returns 2, the exit status main gives for
// any argument list that fits no command.
int usage() {
    std::cerr << "usage:\n"
                 "  qeltables build <manifest.tsv> <data folder> <picture folder> <program folder>\n"
                 "  qeltables dump <folder> <table> [picture]\n"
                 "  qeltables sql <folder> \"<statement>\" [table:picture ...]\n";
    return 2;
}

// Turns a picture argument into a password. Empty or "-" gives no password. An argument holding
// '/' or ending in ".bmp" after at least one character is read as a file path; anything else is
// looked up by name. A picture that yields an empty password throws rather than leaving the table
// unencrypted.
std::string passwordOf(const std::string& picture) {
    if (picture.empty() || picture == "-") return {};
    const bool isPath = picture.find('/') != std::string::npos ||
                        (picture.size() > 4 && picture.compare(picture.size() - 4, 4, ".bmp") == 0);
    const std::string password =
        isPath ? dbc::PicturePassword(picture) : dbc::picturePasswordByName(picture);
    if (password.empty())
        throw std::runtime_error("the picture \"" + picture + "\" yields no password");
    return password;
}

// For each manifest entry, loads its CSV source from the data folder and writes it as a table into
// its folder under the program folder.
int build(const std::string& manifestPath, const std::string& dataDir,
          const std::string& pictureDir, const std::string& programDir) {
    const auto entries = qeltables::readManifest(manifestPath);
    for (const auto& e : entries) {
        const auto table = qeltables::readTableCsv((fs::path(dataDir) / e.source).string());
        // "-" means no encryption. Any other name gets ".bmp" appended to a path under the picture
        // folder, so passwordOf treats it as a file path.
        const std::string password =
            e.picture == "-" ? std::string()
                             : passwordOf((fs::path(pictureDir) / (e.picture + ".bmp")).string());
        const fs::path folder = fs::path(programDir) / e.folder;
        fs::create_directories(folder);
        // The table is created first, then its indexes with the same password.
        dbc::createTable(folder.string(), e.name, password, table.columns, table.rows);
        for (const auto& index : e.indexes)
            dbc::createIndex(folder.string(), e.name, password, index.name, index.expression,
                             index.unique);
        std::cout << e.name << ": " << table.rows.size() << " rows -> " << e.folder
                  << (password.empty() ? "" : " (encrypted)") << "\n";
    }
    return 0;
}

// Writes one table as CSV to standard output, with its column definitions as the header.
int dump(const std::string& folder, const std::string& name, const std::string& picture) {
    dbc::Table t;
    t.open(folder, name, passwordOf(picture));
    qeltables::CsvTable out;
    out.columns = t.columnDefs();
    // Upper-casing the types lets "real" and "Real" match below.
    for (auto& c : out.columns)
        for (char& ch : c.type) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    for (t.first(); !t.eof(); t.next()) {
        std::vector<dbc::FieldValue> row;
        // NULL is tested first whatever the type. BOOLEAN is read as an integer, and any type not
        // named here is read as text.
        for (const auto& c : out.columns) {
            if (t.isNull(c.name)) row.emplace_back(std::monostate{});
            else if (c.type == "BLOB") row.emplace_back(t.bytes(c.name));
            else if (c.type == "INTEGER" || c.type == "BOOLEAN") row.emplace_back(t.integer(c.name));
            else if (c.type == "REAL") row.emplace_back(t.number(c.name));
            else row.emplace_back(t.text(c.name));
        }
        out.rows.push_back(std::move(row));
    }
    qeltables::writeTableCsv(std::cout, out);
    return 0;
}

int sql(const std::string& folder, const std::string& statement,
        const std::vector<std::string>& tablePictures) {
    dbc::Query q;
    q.setFolder(folder);
    q.setSql(statement);
    for (const std::string& tp : tablePictures) {
        // Splits at the first colon, so "orders:keys/a.bmp" gives table "orders" and picture
        // "keys/a.bmp".
        const auto colon = tp.find(':');
        if (colon == std::string::npos)
            throw std::runtime_error("\"" + tp + "\" is not of the form table:picture");
        q.setPassword(tp.substr(0, colon), passwordOf(tp.substr(colon + 1)));
    }
    // The first word, after leading whitespace and lower-cased, decides whether rows are read. Any
    // other statement is executed and only its changed-row count is printed.
    std::istringstream first(statement);
    std::string word;
    first >> word;
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (word != "select" && word != "with" && word != "values") {
        std::cout << q.execute() << " rows changed\n";
        return 0;
    }
    q.open();
    const std::vector<std::string> columns = q.columnNames();
    for (size_t i = 0; i < columns.size(); ++i)
        std::cout << (i ? "," : "") << qeltables::csvField(columns[i]);
    std::cout << "\n";
    for (q.first(); !q.eof(); q.next()) {
        for (size_t i = 0; i < columns.size(); ++i)
            std::cout << (i ? "," : "")
                      << qeltables::csvField(q.textAt(int(i)), q.isNullAt(int(i)));
        std::cout << "\n";
    }
    // The count goes to standard error so standard output holds only CSV.
    std::cerr << q.recordCount() << " rows\n";
    return 0;
}

} // namespace

// Any exception thrown by a command ends with status 1.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "build") return build(args[1], args[2], args[3], args[4]);
        if ((args.size() == 3 || args.size() == 4) && args[0] == "dump")
            return dump(args[1], args[2], args.size() == 4 ? args[3] : std::string());
        if (args.size() >= 3 && args[0] == "sql")
            return sql(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    } catch (const std::exception& e) {
        std::cerr << "qeltables: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
