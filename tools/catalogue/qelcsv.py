# SPDX-License-Identifier: MIT
"""Reading and writing the table source files under data/.

A table source is an RFC 4180 CSV file in UTF-8:
  - lines starting with '#' before the header are comments;
  - the header holds one `name:TYPE` per column, TYPE one of TEXT, REAL, INTEGER, BOOLEAN, MEMO;
  - an unquoted empty field is NULL, a quoted empty field ("") is the empty text;
  - BOOLEAN values are True or False.

Python's csv module cannot tell "" from an empty field, so the reader here is our own.
"""

import math

TYPES = ("TEXT", "REAL", "INTEGER", "BOOLEAN", "MEMO")


class TableSource:
    """One parsed table source: comment lines, columns [(name, type)] and rows of typed values."""

    def __init__(self, comments, columns, rows):
        self.comments = comments
        self.columns = columns
        self.rows = rows

    def column_names(self):
        return [name for name, _ in self.columns]

    def dicts(self):
        names = self.column_names()
        return [dict(zip(names, row)) for row in self.rows]


class SourceError(ValueError):
    pass


# ---------------------------------------------------------------------------------------------
# Writing


def format_real(value):
    if isinstance(value, bool):
        raise SourceError("a logical value in a REAL column")
    value = float(value)
    if not math.isfinite(value):
        raise SourceError("a REAL value that is not finite")
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    return format(value, ".12g")


def format_field(value, col_type):
    """The CSV text of one value (already quoted where needed)."""
    if value is None:
        return ""
    if col_type == "BOOLEAN":
        if not isinstance(value, bool):
            raise SourceError("BOOLEAN column needs True or False, got %r" % (value,))
        return "True" if value else "False"
    if col_type == "INTEGER":
        if isinstance(value, bool) or int(value) != value:
            raise SourceError("INTEGER column got %r" % (value,))
        return str(int(value))
    if col_type == "REAL":
        return format_real(value)
    text = str(value)
    if text == "" or any(c in text for c in ',"\r\n') or text != text.strip():
        return '"' + text.replace('"', '""') + '"'
    return text


def write_table(path, comments, columns, rows):
    """Writes a table source. `rows` are dicts keyed by column name (missing keys are NULL)."""
    for name, col_type in columns:
        if col_type not in TYPES:
            raise SourceError("column %s has unknown type %s" % (name, col_type))
    lines = []
    for comment in comments:
        for part in comment.split("\n"):
            lines.append(("# " + part).rstrip())
    lines.append(",".join("%s:%s" % (name, col_type) for name, col_type in columns))
    known = {name for name, _ in columns}
    for row in rows:
        unknown = set(row) - known
        if unknown:
            raise SourceError("%s: row has columns not in the header: %s" % (path, sorted(unknown)))
        lines.append(",".join(format_field(row.get(name), col_type) for name, col_type in columns))
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------------------------------------
# Reading


def _split_records(text, path):
    """Yields (line number, [(field text, quoted)]) for each record of the CSV body."""
    i = 0
    n = len(text)
    line = 1
    while i < n:
        start_line = line
        fields = []
        while True:
            if i < n and text[i] == '"':
                i += 1
                buf = []
                while True:
                    if i >= n:
                        raise SourceError("%s:%d: quoted field is not closed" % (path, start_line))
                    c = text[i]
                    if c == '"':
                        if i + 1 < n and text[i + 1] == '"':
                            buf.append('"')
                            i += 2
                            continue
                        i += 1
                        break
                    if c == "\n":
                        line += 1
                    buf.append(c)
                    i += 1
                fields.append(("".join(buf), True))
                if i < n and text[i] not in ",\r\n":
                    raise SourceError("%s:%d: text after a closing quote" % (path, start_line))
            else:
                j = i
                while j < n and text[j] not in ",\r\n":
                    if text[j] == '"':
                        raise SourceError("%s:%d: quote inside an unquoted field" % (path, start_line))
                    j += 1
                fields.append((text[i:j], False))
                i = j
            if i < n and text[i] == ",":
                i += 1
                continue
            # end of record
            if i < n and text[i] == "\r":
                i += 1
            if i < n and text[i] == "\n":
                i += 1
            line += 1
            break
        yield start_line, fields


def parse_value(text, quoted, col_type, where):
    if not quoted and text == "":
        return None
    if col_type in ("TEXT", "MEMO"):
        return text
    if col_type == "BOOLEAN":
        if text == "True":
            return True
        if text == "False":
            return False
        raise SourceError("%s: BOOLEAN value must be True or False, got %r" % (where, text))
    if col_type == "INTEGER":
        try:
            return int(text)
        except ValueError:
            raise SourceError("%s: not an INTEGER: %r" % (where, text)) from None
    try:
        value = float(text)
    except ValueError:
        raise SourceError("%s: not a REAL: %r" % (where, text)) from None
    if not math.isfinite(value):
        raise SourceError("%s: REAL value is not finite: %r" % (where, text))
    return value


def read_table(path):
    with open(path, "r", encoding="utf-8", newline="") as f:
        text = f.read()
    if text.startswith("\ufeff"):
        text = text[1:]
    comments = []
    pos = 0
    line_no = 1
    while text.startswith("#", pos):
        end = text.find("\n", pos)
        if end < 0:
            end = len(text)
        comments.append(text[pos + 1:end].rstrip("\r").strip())
        pos = end + 1
        line_no += 1
    body = text[pos:]
    records = list(_split_records(body, path))
    if not records:
        raise SourceError("%s: no header line" % path)
    header_line, header = records[0]
    columns = []
    for field, _ in header:
        name, sep, col_type = field.partition(":")
        if not sep or not name or col_type not in TYPES:
            raise SourceError("%s:%d: bad column definition %r" % (path, header_line + line_no - 1, field))
        if name.lower() in (c.lower() for c, _ in columns):
            raise SourceError("%s: column %s defined twice" % (path, name))
        columns.append((name, col_type))
    rows = []
    for rec_line, fields in records[1:]:
        where = "%s:%d" % (path, rec_line + line_no - 1)
        if len(fields) != len(columns):
            raise SourceError("%s: %d fields, header has %d" % (where, len(fields), len(columns)))
        rows.append([parse_value(t, q, ct, where) for (t, q), (_, ct) in zip(fields, columns)])
    return TableSource(comments, columns, rows)


MANIFEST_HEADER = ["name", "source", "folder", "picture", "indexes"]


def read_manifest(path):
    """data/tables.tsv: [(name, source, folder, picture, indexes)] in file order.

    Blank lines and lines starting with '#' are skipped; the first other line is the header
    (name, source, folder, picture and optionally indexes); indexes may be empty."""
    entries = []
    header = None
    with open(path, "r", encoding="utf-8") as f:
        lines = [l.rstrip("\r\n") for l in f]
    for no, line in enumerate(lines, start=1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = line.split("\t")
        if header is None:
            if parts not in (MANIFEST_HEADER[:4], MANIFEST_HEADER):
                raise SourceError("%s:%d: header must be name, source, folder, picture[, indexes]"
                                  " (tab separated)" % (path, no))
            header = parts
            continue
        if len(parts) not in (4, 5):
            raise SourceError("%s:%d: expected 4 or 5 tab-separated fields" % (path, no))
        entries.append(tuple(parts) + (("",) if len(parts) == 4 else ()))
    if header is None:
        raise SourceError("%s: no header line" % path)
    return entries


def parse_indexes(spec):
    """[(unique, name, columns text)] of an indexes field: NAME(cols);unique NAME2(cols)."""
    out = []
    for part in spec.split(";"):
        part = part.strip()
        if not part:
            continue
        unique = part.lower().startswith("unique ")
        if unique:
            part = part[7:].strip()
        open_at = part.find("(")
        if open_at <= 0 or not part.endswith(")"):
            raise SourceError("index %r is not of the form NAME(columns)" % part)
        out.append((unique, part[:open_at].strip(), part[open_at + 1:-1].strip()))
    return out
