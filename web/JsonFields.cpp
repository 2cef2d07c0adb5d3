// SPDX-License-Identifier: MIT
#include "JsonFields.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace web {

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

// Twelve significant digits print limits such as 0.1 or 1e6 ("1000000") without rounding noise.
std::string numberText(double v) { return QString::number(v, 'g', 12).toStdString(); }

} // namespace

// Only the media type before any ';' is checked, so "application/json; charset=utf-8" and a
// missing Content-Type both pass; any other type is 415. Invalid JSON or a top-level array is 400.
QJsonObject parseJsonObject(const std::string& body, const std::string& contentType) {
    const std::string type = contentType.substr(0, contentType.find(';'));
    if (!type.empty() && type != "application/json")
        throw RequestError(415, "the request body must be application/json, not " + type);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError)
        throw RequestError(400, "the body is no valid JSON: " + utf8(error.errorString()) +
                                    " at offset " + std::to_string(error.offset));
    if (!doc.isObject())
        throw RequestError(400, "the body must be a JSON object");
    return doc.object();
}

// `prefix` qualifies field names in errors, for objects nested inside a request.
Fields::Fields(const QJsonObject& object, QString prefix) : m_o(object), m_prefix(std::move(prefix)) {}

// With prefix "rooms[2]", the key "area" is reported as "rooms[2].area".
std::string Fields::name(const QString& key) const {
    return utf8(m_prefix.isEmpty() ? key : m_prefix + u'.' + key);
}

bool Fields::has(const QString& key) const {
    const auto it = m_o.find(key);
    // A field present as JSON null counts as absent, so every getter returns its default for it.
    return it != m_o.end() && !it->isNull();
}

double Fields::number(const QString& key, double def, double min, double max) const {
    if (!has(key))
        return def;
    const QJsonValue v = m_o.value(key);
    if (!v.isDouble())
        throw RequestError(400, "must be a number", name(key));
    const double d = v.toDouble();
    // Both bounds are inclusive.
    if (!std::isfinite(d) || d < min || d > max)
        throw RequestError(400, "must lie between " + numberText(min) + " and " + numberText(max),
                           name(key));
    return d;
}

int Fields::integer(const QString& key, int def, int min, int max) const {
    if (!has(key))
        return def;
    const QJsonValue v = m_o.value(key);
    // A number with a fraction is refused: 3.0 passes, and 2.5 gives "must be a whole number".
    if (!v.isDouble() || std::trunc(v.toDouble()) != v.toDouble())
        throw RequestError(400, "must be a whole number", name(key));
    const double d = v.toDouble();
    // The range is checked on the double before the cast, so the cast only sees values within
    // [min, max].
    if (d < min || d > max)
        throw RequestError(400, "must lie between " + std::to_string(min) + " and " +
                                    std::to_string(max), name(key));
    return static_cast<int>(d);
}

bool Fields::flag(const QString& key, bool def) const {
    if (!has(key))
        return def;
    const QJsonValue v = m_o.value(key);
    if (!v.isBool())
        throw RequestError(400, "must be true or false", name(key));
    return v.toBool();
}

QString Fields::text(const QString& key, const QString& def, int maxLength) const {
    if (!has(key))
        return def;
    const QJsonValue v = m_o.value(key);
    if (!v.isString())
        throw RequestError(400, "must be a text", name(key));
    const QString s = v.toString();
    // Length is counted in QString units, that is UTF-16 code units.
    if (s.size() > maxLength)
        throw RequestError(400, "is longer than " + std::to_string(maxLength) + " characters",
                           name(key));
    return s;
}

QString Fields::token(const QString& key, const QString& def, int maxLength,
                      const QString& allowed) const {
    // When the key is absent, the default also goes through the character check.
    const QString s = text(key, def, maxLength);
    for (QChar c : s)
        if (!allowed.contains(c))
            throw RequestError(400, "may hold only the characters \"" + utf8(allowed) + "\"",
                               name(key));
    return s;
}

QList<double> Fields::numbers(const QString& key, int maxCount, double min, double max) const {
    QList<double> out;
    if (!has(key))
        return out;
    const QJsonValue v = m_o.value(key);
    if (!v.isArray())
        throw RequestError(400, "must be an array of numbers", name(key));
    const QJsonArray a = v.toArray();
    // The count is checked before any element. Then the first bad element is reported with its
    // index, e.g. "values[3]".
    if (a.size() > maxCount)
        throw RequestError(400, "holds more than " + std::to_string(maxCount) + " numbers",
                           name(key));
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString index = key + u'[' + QString::number(i) + u']';
        if (!a[i].isDouble())
            throw RequestError(400, "must be a number", name(index));
        const double d = a[i].toDouble();
        if (!std::isfinite(d) || d < min || d > max)
            throw RequestError(400, "must lie between " + numberText(min) + " and " +
                                        numberText(max), name(index));
        out << d;
    }
    return out;
}

QStringList Fields::texts(const QString& key, int maxCount, int maxLength) const {
    QStringList out;
    if (!has(key))
        return out;
    const QJsonValue v = m_o.value(key);
    if (!v.isArray())
        throw RequestError(400, "must be an array of texts", name(key));
    const QJsonArray a = v.toArray();
    if (a.size() > maxCount)
        throw RequestError(400, "holds more than " + std::to_string(maxCount) + " texts", name(key));
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString index = key + u'[' + QString::number(i) + u']';
        if (!a[i].isString())
            throw RequestError(400, "must be a text", name(index));
        // The same limit as text(), applied to each element.
        if (a[i].toString().size() > maxLength)
            throw RequestError(400, "is longer than " + std::to_string(maxLength) + " characters",
                               name(index));
        out << a[i].toString();
    }
    return out;
}

std::optional<QJsonObject> Fields::object(const QString& key) const {
    if (!has(key))
        return std::nullopt;
    const QJsonValue v = m_o.value(key);
    // Absent or null gives nullopt; a value of any other kind is 400.
    if (!v.isObject())
        throw RequestError(400, "must be an object", name(key));
    return v.toObject();
}

void Fields::onlyKnown(const QStringList& known) const {
    // The first unknown key in the object's key order is reported, cut to 64 characters.
    for (auto it = m_o.begin(); it != m_o.end(); ++it)
        if (!known.contains(it.key()))
            throw RequestError(400, "is no field of this request", name(it.key().left(64)));
}

} // namespace web
