// SPDX-License-Identifier: MIT
#include "Api.hpp"

#include "JsonFields.hpp"
#include "Service.hpp"

#include <QFile>
#include <QJsonDocument>
#include <QUrl>

namespace web {

namespace {

// Builds a QString from a UTF-16 literal such as u"status".
QString s(const char16_t* t) { return QString::fromUtf16(t); }

// Serialises compactly and ends the body with a newline; status 200 and application/json come from
// Response's defaults.
Response json(const QJsonObject& o) {
    Response r;
    r.body = QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    r.body += '\n';
    return r;
}

// route() uses this table only to tell an unknown path (404) from a known path asked with the
// wrong method (405).
struct Route {
    const char* path;
    const char* method; // "GET" (HEAD too) or "POST"
};

// Every path the server knows, with its method: a known path asked with another method is 405.
constexpr Route kRoutes[] = {
    {"/api/health", "GET"},          {"/api/countries", "GET"},
    {"/api/texts", "GET"},           {"/api/cases", "GET"},
    {"/api/calculate", "POST"},      {"/api/project/calculate", "POST"},
    {"/api/project/file", "POST"},   {"/api/project/read", "POST"},
    {"/api/report", "POST"},         {"/api/calculate/csv", "POST"},
    {"/api/project/csv", "POST"},
};

// HEAD is accepted wherever GET is; the server drops the body of a HEAD answer later.
bool methodFits(const std::string& asked, const char* allowed) {
    return asked == allowed || (asked == "HEAD" && std::string(allowed) == "GET");
}

// An absent parameter and an empty one both come back as an empty string.
std::string query(const Request& r, const std::string& key) {
    const auto it = r.query.find(key);
    return it == r.query.end() ? std::string() : it->second;
}

// Maps "units" to 1 for metric or 2 for imperial. Missing or empty keeps `def`, and any other text
// is a 400 naming the field "units".
int dataUnitOf(const std::string& text, int def) {
    if (text.empty())
        return def;
    if (text == "metric")
        return 1;
    if (text == "imperial")
        return 2;
    throw RequestError(400, "must be \"metric\" or \"imperial\"", "units");
}

// "attachment" with the name in ASCII (other characters as '_') and, for the others, in UTF-8.
std::string attachment(const QString& name) {
    std::string ascii;
    // Quote and backslash are replaced too, because they would end or escape the quoted filename.
    for (QChar c : name)
        ascii += c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\'
                     ? static_cast<char>(c.unicode())
                     : '_';
    // For "Bericht Ü.pdf" the plain name is "Bericht _.pdf", and filename* carries
    // "Bericht%20%C3%9C.pdf" with the real characters.
    return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" +
           QString::fromLatin1(QUrl::toPercentEncoding(name)).toStdString();
}

} // namespace

// Loads every page file into memory once, so requests never touch the disk. At the first file that
// cannot be opened, it writes the reason to *error (which must not be null) and returns with m_ok
// still false. Files read before that stay in m_files.
Api::Api(Service& service, const QString& pageFolder, QString* error) : m_service(service) {
    struct File {
        const char* path;
        const char* name;
        const char* type;
    };
    // "/" and "/index.html" serve the same file, as do both openapi.json paths.
    const File files[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/index.html", "index.html", "text/html; charset=utf-8"},
        {"/app.js", "app.js", "text/javascript; charset=utf-8"},
        {"/style.css", "style.css", "text/css; charset=utf-8"},
        {"/openapi.json", "openapi.json", "application/json"},
        {"/api/openapi.json", "openapi.json", "application/json"},
        {"/favicon.svg", "favicon.svg", "image/svg+xml"},
    };
    for (const File& f : files) {
        QFile file(pageFolder + u'/' + QString::fromLatin1(f.name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.fileName() + s(u": ") + file.errorString();
            return;
        }
        m_files[f.path] = {f.type, file.readAll().toStdString()};
    }
    m_ok = true;
}

// Only RequestError becomes its own status here. Any other exception leaves handle, and the server
// answers it with 500.
Response Api::handle(const Request& r) {
    try {
        return route(r);
    } catch (const RequestError& e) {
        return jsonError(e.status(), e.what(), e.field());
    }
}

// The order of the checks is static files, then the picture and flag prefixes, then the route
// table; the first match answers.
Response Api::route(const Request& r) {
    const std::string& path = r.path;
    const bool get = r.method == "GET" || r.method == "HEAD";

    if (const auto it = m_files.find(path); it != m_files.end()) {
        if (!get)
            return [] {
                Response e = jsonError(405, "this address only answers GET");
                e.headers.emplace_back("Allow", "GET, HEAD");
                return e;
            }();
        Response res;
        res.contentType = it->second.contentType;
        res.body = it->second.body;
        res.cacheable = true;
        return res;
    }
    // Pictures and flags by name; the name is looked up, never used as a path.
    for (const char* prefix : {"/api/pictures/", "/api/flags/"}) {
        const std::string p(prefix);
        // rfind at position 0 only tests whether the path starts with the prefix.
        if (path.rfind(p, 0) != 0)
            continue;
        if (!get) {
            Response e = jsonError(405, "this address only answers GET");
            e.headers.emplace_back("Allow", "GET, HEAD");
            return e;
        }
        std::string name;
        // '+' stays '+' here, as in a path; a bad escape such as "%G1" gives 400.
        if (!percentDecode(path.substr(p.size()), &name, false))
            return jsonError(400, "malformed picture name");
        Response res;
        res.cacheable = true;
        if (p == "/api/flags/") {
            const QByteArray png = m_service.flag(QString::fromStdString(name));
            // An empty result means the service knows no flag of that name.
            if (png.isEmpty())
                return jsonError(404, "no flag of that name");
            res.contentType = "image/png";
            res.body = png.toStdString();
        } else {
            // picture() also fills in the answer's content type.
            const QByteArray bytes = m_service.picture(name, &res.contentType);
            if (bytes.isEmpty())
                return jsonError(404, "no picture of that name");
            res.body = bytes.toStdString();
        }
        return res;
    }

    const Route* route = nullptr;
    // The paths in kRoutes are distinct, so at most one entry matches.
    for (const Route& candidate : kRoutes)
        if (path == candidate.path)
            route = &candidate;
    if (!route)
        return jsonError(404, "no such address: " + path.substr(0, 200));
    if (!methodFits(r.method, route->method)) {
        Response e = jsonError(405, std::string("this address only answers ") + route->method);
        e.headers.emplace_back("Allow", std::string(route->method) == "GET" ? "GET, HEAD" : "POST");
        return e;
    }

    // An absent country parameter is passed on as an empty QString.
    const QString country = QString::fromStdString(query(r, "country"));
    if (path == "/api/health")
        return json({{s(u"status"), s(u"ok")}});
    if (path == "/api/countries")
        return json(m_service.countriesJson());
    if (path == "/api/texts") {
        const std::string keys = query(r, "keys");
        QStringList list;
        // Empty parts are skipped, so "a,,b" gives the two keys "a" and "b".
        if (!keys.empty())
            list = QString::fromStdString(keys).split(u',', Qt::SkipEmptyParts);
        if (list.size() > 2000)
            throw RequestError(400, "asks for more than 2000 keys", "keys");
        return json(m_service.textsJson(m_service.country(country), list));
    }
    if (path == "/api/cases") {
        const Country& c = m_service.country(country);
        // Units left out fall back to the chosen country's own data unit.
        return json(m_service.casesJson(c, dataUnitOf(query(r, "units"), c.dataUnit)));
    }
    if (path == "/api/calculate")
        return json(m_service.calculate(parseJsonObject(r.body, r.contentType)));
    if (path == "/api/project/calculate")
        return json(m_service.calculateProject(parseJsonObject(r.body, r.contentType)));
    if (path == "/api/calculate/csv" || path == "/api/project/csv") {
        const QJsonObject o = parseJsonObject(r.body, r.contentType);
        Response res;
        res.contentType = "text/csv; charset=utf-8";
        res.body = path == "/api/project/csv" ? m_service.projectCsv(o) : m_service.calculateCsv(o);
        // Content-Disposition makes browsers save the answer as a file.
        res.headers.emplace_back("Content-Disposition", attachment(QStringLiteral("results.csv")));
        return res;
    }
    if (path == "/api/project/file") {
        Response res;
        res.contentType = "text/plain; charset=utf-8";
        res.body = m_service.projectFile(parseJsonObject(r.body, r.contentType)).toStdString();
        res.headers.emplace_back("Content-Disposition", attachment(QStringLiteral("project.txt")));
        return res;
    }
    if (path == "/api/project/read") {
        const QJsonObject o = parseJsonObject(r.body, r.contentType);
        const Fields f(o);
        // Any field other than "country" and "file" is refused with 400.
        f.onlyKnown({s(u"country"), s(u"file")});
        if (!f.has(s(u"file")))
            throw RequestError(400, "is required", "file");
        // The file may hold up to 1 << 20 = 1048576 characters, and the country up to 16.
        const QString text = f.text(s(u"file"), {}, 1 << 20);
        return json(m_service.readProjectFile(text.toStdString(), f.text(s(u"country"), {}, 16)));
    }
    if (path == "/api/report") {
        QString fileName;
        const QByteArray pdf = m_service.report(parseJsonObject(r.body, r.contentType), &fileName);
        Response res;
        res.contentType = "application/pdf";
        res.body = pdf.toStdString();
        res.headers.emplace_back("Content-Disposition", attachment(fileName));
        return res;
    }
    // Reached only if kRoutes lists a path that no branch above handles.
    return jsonError(404, "no such address");
}

} // namespace web
