// SPDX-License-Identifier: MIT
// Strict reading of a JSON request: every field has a type and a range, an unknown field is an
// error, and every error names the field and the reason, so a client learns what to fix.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

namespace web {

// A request that cannot be served as sent: HTTP status, reason and the field it concerns.
class RequestError : public std::runtime_error {
public:
    RequestError(int status, const std::string& reason, std::string field = {})
        : std::runtime_error(reason), m_status(status), m_field(std::move(field)) {}
    int status() const { return m_status; }
    const std::string& field() const { return m_field; }

private:
    int m_status;
    std::string m_field;
};

// Parses a request body as one JSON object; 400 (or 415 for another content type) otherwise.
QJsonObject parseJsonObject(const std::string& body, const std::string& contentType);

class Fields {
public:
    // `prefix` names nested objects in errors ("project.inputs").
    Fields(const QJsonObject& object, QString prefix = {});

    // Each returns the default when the field is absent (or null); a present field of the wrong
    // type or outside its range throws RequestError 400 naming it.
    double number(const QString& key, double def, double min, double max) const;
    int integer(const QString& key, int def, int min, int max) const;
    bool flag(const QString& key, bool def) const;
    QString text(const QString& key, const QString& def, int maxLength) const;
    // A text of at most `maxLength` characters of which every character is in `allowed`.
    QString token(const QString& key, const QString& def, int maxLength, const QString& allowed) const;
    // An array of numbers of at most `maxCount` entries.
    QList<double> numbers(const QString& key, int maxCount, double min, double max) const;
    // An array of texts.
    QStringList texts(const QString& key, int maxCount, int maxLength) const;
    std::optional<QJsonObject> object(const QString& key) const;
    bool has(const QString& key) const;
    // Throws for a field not in `known`.
    void onlyKnown(const QStringList& known) const;
    std::string name(const QString& key) const;

private:
    const QJsonObject& m_o;
    QString m_prefix;
};

} // namespace web
