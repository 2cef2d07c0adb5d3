// SPDX-License-Identifier: MIT
// A project as JSON: the fields of the program's project file under names a client reads, both
// ways. The page keeps its inputs in this form; the file itself is written and read only by the
// program's own project writer and reader.
#pragma once

#include "JsonFields.hpp"

#include "core/ProjectFile.hpp"

#include <QJsonObject>

namespace web {

// The project of a JSON object. Throws RequestError 400 naming the field at fault; `prefix`
// names the object in those messages ("project").
projectfile::Project projectFromJson(const QJsonObject& o, const QString& prefix = QStringLiteral("project"));
QJsonObject projectToJson(const projectfile::Project& p);

// The project of a request that carries either "project" (the JSON form) or "file" (a project
// file's text, read by the program's reader).
projectfile::Project projectOfRequest(const Fields& f);

} // namespace web
