// SPDX-License-Identifier: MIT
#include "TableCsv.hpp"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace qeltables {

namespace fs = std::filesystem;

namespace {

// Turns a table source into typed rows and writes it back. parseTableCsv drives a Reader over RFC
// 4180 text, while parseTableTsv splits tab-separated lines itself. Both send the first
// non-comment line through parseHeader to get the column definitions. Each later field is
// converted by its column's type into a dbc::FieldValue, and at the end BLOBFILE columns are
// renamed BLOB. readTableCsv chooses the parser by file extension, and writeTableCsv and csvField
// write a CsvTable as CSV. A Field keeps whether it was quoted, which keeps an empty quoted field
// apart from NULL.
struct Field {
    std::string text;
    bool quoted = false;
};

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Reads records of fields; `line` is the line where each record starts.
class Reader {
public:
    Reader(const std::string& text, const std::string& source) : m_t(text), m_src(source) {
        // Skips a UTF-8 byte order mark so that it does not become part of the first column name.
        if (m_t.compare(0, 3, "\xEF\xBB\xBF") == 0) m_pos = 3;
    }
    bool atEnd() const { return m_pos >= m_t.size(); }
    int line() const { return m_line; }

    // The rest of the current line, unparsed (comments).
    std::string peekLine() const {
        const auto nl = m_t.find('\n', m_pos);
        return m_t.substr(m_pos, nl == std::string::npos ? std::string::npos : nl - m_pos);
    }
    void skipLine() {
        const auto nl = m_t.find('\n', m_pos);
        m_pos = nl == std::string::npos ? m_t.size() : nl + 1;
        ++m_line;
    }

    // Reads one record from m_pos and leaves m_pos after its line break. m_line also counts line
    // breaks inside quoted fields, so after a multi-line record m_line is ahead of m_recordLine,
    // which keeps the record's first line for messages.
    std::vector<Field> record() {
        std::vector<Field> fields;
        m_recordLine = m_line;
        for (;;) {
            Field f;
            if (m_pos < m_t.size() && m_t[m_pos] == '"') {
                f.quoted = true;
                ++m_pos;
                for (;;) {
                    if (m_pos >= m_t.size())
                        fail(m_recordLine, "a quoted field is not closed");
                    const char c = m_t[m_pos++];
                    if (c == '"') {
                        // A doubled quote inside a quoted field is one literal quote: the input
                        // "a""b" yields a"b.
                        if (m_pos < m_t.size() && m_t[m_pos] == '"') {
                            f.text += '"';
                            ++m_pos;
                            continue;
                        }
                        break;
                    }
                    // A CRLF inside quotes keeps only the '\n', so multi-line text is stored with
                    // LF endings; a lone '\r' is kept.
                    if (c == '\r' && m_pos < m_t.size() && m_t[m_pos] == '\n') continue;
                    if (c == '\n') ++m_line;
                    f.text += c;
                }
                // After the closing quote, only a comma, a line end or the end of the text may
                // follow, so "ab"c is refused.
                if (m_pos < m_t.size() && m_t[m_pos] != ',' && m_t[m_pos] != '\n' &&
                    m_t[m_pos] != '\r')
                    fail(m_line, "unexpected text after a closing quote");
            } else {
                // An unquoted field runs to the next comma or '\n' and keeps its spaces.
                while (m_pos < m_t.size() && m_t[m_pos] != ',' && m_t[m_pos] != '\n') {
                    if (m_t[m_pos] == '"') fail(m_line, "a quote inside an unquoted field");
                    f.text += m_t[m_pos++];
                }
                // Removes the '\r' of a CRLF ending from the record's last field; only one '\r' is
                // removed.
                if (!f.text.empty() && f.text.back() == '\r') f.text.pop_back();
            }
            fields.push_back(std::move(f));
            // A '\r' right after a quoted field is stepped over before looking for ',' or '\n'.
            if (m_pos < m_t.size() && m_t[m_pos] == '\r') ++m_pos;
            // Text that ends without a final line break still closes the record.
            if (m_pos >= m_t.size()) break;
            if (m_t[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            ++m_pos; // '\n'
            ++m_line;
            break;
        }
        return fields;
    }

    [[noreturn]] void fail(int line, const std::string& what) const {
        throw std::runtime_error(m_src + ":" + std::to_string(line) + ": " + what);
    }
    int recordLine() const { return m_recordLine; }

private:
    // Holds a reference to the caller's text, so the Reader must not outlive the string it was
    // given.
    const std::string& m_t;
    std::string m_src;
    size_t m_pos = 0;
    int m_line = 1;
    int m_recordLine = 1;
};

// Turns one field into the value of its column; `where` ("file:line") names it in messages.
// A BLOBFILE field is the path of a file relative to `baseFolder`, whose bytes are the value.
dbc::FieldValue convert(const Field& f, const dbc::ColumnDef& col, const std::string& where,
                        const fs::path& baseFolder) {
    // An unquoted empty field is NULL for every type. A quoted "" goes on to the type checks, so
    // it becomes empty text for TEXT, zero bytes for BLOB, and an error for INTEGER.
    if (f.text.empty() && !f.quoted) return std::monostate{};
    auto bad = [&](const char* what) {
        throw std::runtime_error(where + ": field \"" + col.name + "\": \"" + f.text +
                                 "\" is not " + what);
    };
    const std::string& t = col.type;
    if (t == "BLOBFILE") {
        // The trimmed text is appended to the source's folder; under std::filesystem's / rules, an
        // absolute path replaces that folder.
        const fs::path file = baseFolder / trim(f.text);
        std::ifstream in(file, std::ios::binary);
        // An empty path would name the folder itself, so it is refused along with any file that
        // cannot be opened.
        if (trim(f.text).empty() || !in) bad("a readable file");
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    }
    if (t == "TEXT" || t == "MEMO") return f.text;
    if (t == "BOOLEAN") {
        // Case and surrounding spaces are ignored, so " true " and "TRUE" both give the int64_t 1.
        const std::string v = upper(trim(f.text));
        if (v == "TRUE") return int64_t(1);
        if (v == "FALSE") return int64_t(0);
        bad("True or False");
    }
    if (t == "INTEGER") {
        const std::string v = trim(f.text);
        int64_t out = 0;
        // from_chars does not accept a leading '+', so one is skipped here: "+12" parses as 12.
        // "12x" fails because the parse must reach the end.
        const char* b = v.data() + (!v.empty() && v[0] == '+' ? 1 : 0);
        const auto res = std::from_chars(b, v.data() + v.size(), out);
        // A value outside the int64_t range gives result_out_of_range and is refused as not an
        // integer.
        if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size()) bad("an integer");
        return out;
    }
    if (t == "REAL") {
        const std::string v = trim(f.text);
        double out = 0;
        const char* b = v.data() + (!v.empty() && v[0] == '+' ? 1 : 0);
        // from_chars for double ignores the locale, so the separator is '.', and the general
        // format also accepts an exponent, as in "1e3".
        const auto res = std::from_chars(b, v.data() + v.size(), out);
        if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
            bad("a number with a decimal point");
        return out;
    }
    // BLOB, hexadecimal
    const std::string v = trim(f.text);
    // Each byte takes two hex digits, so "0AFF" gives two bytes; an odd length is refused before
    // decoding.
    if (v.size() % 2) bad("hexadecimal bytes");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < v.size(); i += 2) {
        unsigned value = 0;
        // Parsing exactly two characters accepts upper or lower case; a sign or a non-hex
        // character leaves ptr short and is refused.
        const auto res = std::from_chars(v.data() + i, v.data() + i + 2, value, 16);
        if (res.ec != std::errc() || res.ptr != v.data() + i + 2) bad("hexadecimal bytes");
        bytes.push_back(uint8_t(value));
    }
    return bytes;
}

bool knownType(const std::string& type) {
    return type == "TEXT" || type == "REAL" || type == "INTEGER" || type == "BOOLEAN" ||
           type == "MEMO" || type == "BLOB" || type == "BLOBFILE";
}

// The column definitions of a header; `where` names the header line in messages.
std::vector<dbc::ColumnDef> parseHeader(const std::vector<std::string>& fields,
                                        const std::string& where) {
    std::vector<dbc::ColumnDef> columns;
    const auto fail = [&](const std::string& what) { throw std::runtime_error(where + ": " + what); };
    for (const std::string& text : fields) {
        // The last colon separates name from type, so a name may contain colons: "a:b:TEXT" is
        // column "a:b" of type TEXT.
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) fail("column \"" + text + "\" has no type (name:TYPE)");
        // Types are upper-cased, so "text" is accepted; names keep their case, but the duplicate
        // check below ignores it.
        dbc::ColumnDef c{trim(text.substr(0, colon)), upper(trim(text.substr(colon + 1)))};
        if (c.name.empty()) fail("a column has no name");
        if (!knownType(c.type))
            fail("column \"" + c.name + "\" has the unknown type \"" + c.type +
                 "\" (TEXT, REAL, INTEGER, BOOLEAN, MEMO, BLOB, BLOBFILE)");
        for (const auto& other : columns)
            if (upper(other.name) == upper(c.name)) fail("column \"" + c.name + "\" is defined twice");
        columns.push_back(std::move(c));
    }
    return columns;
}

// BLOBFILE columns hold bytes read from files: the table stores them as BLOB.
void storeFileColumnsAsBlob(CsvTable& table) {
    // Runs only after every row is converted, because convert needs the BLOBFILE type to know it
    // must read files.
    for (auto& c : table.columns)
        if (c.type == "BLOBFILE") c.type = "BLOB";
}

std::string unescapeTsv(const std::string& field, const std::string& where) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A trailing lone backslash reads as '\0' and is refused as an unknown escape.
        const char c = i + 1 < field.size() ? field[++i] : '\0';
        if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'r') out += '\r';
        else if (c == '\\') out += '\\';
        else throw std::runtime_error(where + ": unknown escape \"\\" + std::string(1, c) + "\"");
    }
    return out;
}

} // namespace

CsvTable parseTableTsv(const std::string& text, const std::string& source) {
    // BLOBFILE paths are resolved against the folder that holds the source.
    const fs::path base = fs::path(source).parent_path();
    CsvTable table;
    bool header = false;
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int line = 1; pos < text.size(); ++line) {
        auto nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string l = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Lines split on '\n' and lose one trailing '\r', so CRLF and LF files read alike.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        const std::string where = source + ":" + std::to_string(line);
        // '#' marks a comment only before the header; after it, such a line is data. Lines of only
        // spaces and tabs are skipped anywhere.
        if (trim(l).empty() || (!header && trim(l)[0] == '#')) continue;
        std::vector<std::string> fields;
        for (size_t b = 0;;) {
            const auto tab = l.find('\t', b);
            // Fields are not trimmed here, so TEXT values keep their spaces.
            fields.push_back(l.substr(b, tab == std::string::npos ? std::string::npos : tab - b));
            if (tab == std::string::npos) break;
            b = tab + 1;
        }
        if (!header) {
            table.columns = parseHeader(fields, where);
            header = true;
            continue;
        }
        if (fields.size() != table.columns.size())
            throw std::runtime_error(where + ": the record has " + std::to_string(fields.size()) +
                                     " fields, the header " +
                                     std::to_string(table.columns.size()));
        std::vector<dbc::FieldValue> row;
        row.reserve(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            row.push_back(convert(Field{unescapeTsv(fields[i], where), false}, table.columns[i],
                                  where, base));
        table.rows.push_back(std::move(row));
    }
    // Reached for empty text, or text that holds only comments and blank lines.
    if (!header)
        throw std::runtime_error(source + ":1: no header line with the column definitions");
    storeFileColumnsAsBlob(table);
    return table;
}

CsvTable parseTableCsv(const std::string& text, const std::string& source) {
    Reader r(text, source);
    // Comments and blank lines before the header.
    while (!r.atEnd()) {
        const std::string l = trim(r.peekLine());
        // A blank CRLF line trims to "\r", because trim removes only spaces and tabs, so that case
        // is checked to treat it as blank.
        if (!l.empty() && l[0] != '#' && l != "\r") break;
        r.skipLine();
    }
    if (r.atEnd()) r.fail(r.line(), "no header line with the column definitions");
    CsvTable table;
    {
        std::vector<std::string> names;
        for (const Field& f : r.record()) names.push_back(f.text);
        // recordLine is the first line of the header, even if a quoted name spanned several lines.
        table.columns = parseHeader(names, source + ":" + std::to_string(r.recordLine()));
    }
    while (!r.atEnd()) {
        std::vector<Field> fields = r.record();
        // A blank line reads as one unquoted empty field and is skipped, so a one-column table
        // cannot hold a NULL row written as an empty line.
        if (fields.size() == 1 && fields[0].text.empty() && !fields[0].quoted) continue; // blank
        if (fields.size() != table.columns.size())
            r.fail(r.recordLine(), "the record has " + std::to_string(fields.size()) +
                                       " fields, the header " +
                                       std::to_string(table.columns.size()));
        std::vector<dbc::FieldValue> row;
        row.reserve(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            row.push_back(convert(fields[i], table.columns[i],
                                  source + ":" + std::to_string(r.recordLine()),
                                  fs::path(source).parent_path()));
        table.rows.push_back(std::move(row));
    }
    storeFileColumnsAsBlob(table);
    return table;
}

CsvTable readTableCsv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the exact ".tsv" extension selects TSV; any other name, ".TSV" included, is read as
    // CSV.
    if (fs::path(path).extension() == ".tsv") return parseTableTsv(text, path);
    return parseTableCsv(text, path);
}

std::string csvField(const std::string& text, bool null) {
    if (null) return {};
    // Empty text is quoted so it reads back as empty text and not as NULL; text with separators,
    // quotes, line breaks or spaces at either end is quoted too.
    const bool quote = text.empty() || text.find_first_of(",\"\r\n") != std::string::npos ||
                       text.front() == ' ' || text.back() == ' ';
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void writeTableCsv(std::ostream& out, const CsvTable& table) {
    for (size_t i = 0; i < table.columns.size(); ++i)
        out << (i ? "," : "") << csvField(table.columns[i].name + ":" + table.columns[i].type);
    out << "\n";
    static const char* hex = "0123456789ABCDEF";
    for (const auto& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out << ",";
            const dbc::FieldValue& v = row[i];
            const std::string& type = table.columns[i].type;
            // NULL writes nothing between the commas, which reads back as NULL.
            if (std::holds_alternative<std::monostate>(v)) continue;
            if (auto n = std::get_if<int64_t>(&v)) {
                // BOOLEAN values are stored as int64_t, so the column type decides the output: any
                // nonzero value prints True.
                out << (type == "BOOLEAN" ? (*n ? "True" : "False") : std::to_string(*n));
            } else if (auto d = std::get_if<double>(&v)) {
                char buf[64];
                // to_chars without a precision gives the shortest text that reads back as the same
                // double.
                const auto r = std::to_chars(buf, buf + sizeof buf, *d);
                out << std::string(buf, r.ptr);
            } else if (auto s = std::get_if<std::string>(&v)) {
                out << csvField(*s);
            } else {
                const auto& b = std::get<std::vector<uint8_t>>(v);
                std::string h;
                for (uint8_t c : b) h += hex[c >> 4], h += hex[c & 15];
                // An empty blob is written as "", because an unquoted empty field would read back
                // as NULL; the quoted empty field decodes to zero bytes.
                out << (h.empty() ? "\"\"" : h);
            }
        }
        out << "\n";
    }
}

} // namespace qeltables
