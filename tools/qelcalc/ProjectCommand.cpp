// SPDX-License-Identifier: MIT
// The project module of qelcalc (libQelcalcProject.so): reads a project file with the program's
// project reader, builds the stored calculation as the calculation window does after opening
// it, and gives the rows the window's result list shows, with their values in SI units.
#include "ProjectCommand.hpp"

#include "bridge/EngineCall.hpp"
#include "bridge/ProjectArguments.hpp"
#include "bridge/Results.hpp"
#include "core/LibraryBinder.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ProjectFile.hpp"
#include "core/Settings.hpp"
#include "core/Translations.hpp"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <cstring>

namespace qelcalc {

namespace {

struct Column {
    const char* key;
    double bridge::ResultRow::*value;
};
constexpr Column kColumns[] = {
    {"W1", &bridge::ResultRow::W1},
    {"W2", &bridge::ResultRow::W2},
    {"W3", &bridge::ResultRow::W3},
    {"util", &bridge::ResultRow::util},
    {"W4", &bridge::ResultRow::W4},
    {"util_hour", &bridge::ResultRow::utilHour},
    {"vD", &bridge::ResultRow::impactSpeed},
    {"me", &bridge::ResultRow::effectiveMass},
    {"support_force", &bridge::ResultRow::supportForce},
    {"decel_time", &bridge::ResultRow::decelTime},
    {"decel", &bridge::ResultRow::deceleration},
    {"angle", &bridge::ResultRow::angle},
    {"stroke", &bridge::ResultRow::stroke},
    {"price", &bridge::ResultRow::price},
};

// The English texts of the window's complaints, from the translation table of the program
// folder; without them every complaint would read as the missing-text mark. When the table
// cannot be read the complaints name their keys.
void loadComplaintTexts() {
    LanguageService service(programFolder());
    QStringList keys, texts;
    QString error;
    if (service.bind(&error) && service.language(QStringLiteral("UK"), &keys, &texts) == 0 &&
        !keys.isEmpty()) {
        currentTranslations().assign(keys, texts);
    } else {
        if (error.isEmpty())
            error = service.lastFailure();
        std::fprintf(stderr, "qelcalc: the texts of the complaints cannot be read (%s); their "
                             "keys are shown\n",
                     error.toLocal8Bit().constData());
        const QStringList own = {QStringLiteral("warnungm"), QStringLiteral("warnungm2"),
                                 QStringLiteral("warnungv"), QStringLiteral("warnungx"),
                                 QStringLiteral("warnungn"), QStringLiteral("warnungh"),
                                 QStringLiteral("warnungr"), QStringLiteral("warnungl"),
                                 QStringLiteral("warnungb")};
        currentTranslations().assign(own, own);
    }
    service.release();
}

} // namespace

namespace {

ProjectOutput calculateProject(const qelload::QellibApi& api, const ProjectOptions& o) {
    ProjectOutput result;
    const auto message = [&](const QString& text) {
        result.err += "qelcalc: \"" + o.file + "\": " + text.toLocal8Bit().toStdString() + "\n";
        result.status = 1;
        return result;
    };
    const auto printLine = [&](const QString& s) {
        result.out += (s + u'\n').toLocal8Bit().toStdString();
    };
    const QString path = QString::fromLocal8Bit(o.file.c_str());
    // Numbers are read and shown with "." whatever the machine's locale.
    const QChar separator = QLatin1Char('.');
    const projectfile::ReadResult read = projectfile::readProject(path, separator);
    if (!read.ok)
        return message(read.error);
    const projectfile::Project& p = read.project;
    if (projectfile::caseIdOf(p).isEmpty())
        return message(QStringLiteral("no project file (it names no case: Bewegung \"%1\", "
                                      "Masse \"%2\")")
                           .arg(p.Bewegung, p.Masse));
    // The settings file of the program folder, or of the user when the program is installed.
    const QString currency = settings::readPreferences(settings::openQelberec()).currency;
    bridge::ProjectCalculation c = bridge::projectCalculation(p, currency, separator);
    if (!c.inputs.checkMessages().isEmpty()) {
        // The complaints in words, as the window shows them.
        loadComplaintTexts();
        c = bridge::projectCalculation(p, currency, separator);
        QString complaints = c.inputs.checkMessages();
        complaints.replace(QChar(13), QChar(10));
        return message(QStringLiteral("the inputs are not complete:\n") + complaints.trimmed());
    }

    api.Qeloldnew(0);
    bridge::ResultTable table;
    const bridge::EngineAnswer answer = bridge::runCalculation(api, c.arguments, p.DataUnit, table);
    const bridge::ResultListFill fill = bridge::fillResultList(table, c.groupCode);
    const int typeIndex = static_cast<int>(fill.entries.indexOf(p.Type));
    if (answer.failed()) {
        // A failure is no answer: no rows, no offer, and a status that says so (4 for a
        // failure of the library, 1 for an input no calculation takes).
        if (o.json) {
            QJsonObject doc;
            doc[QStringLiteral("file")] = path;
            doc[QStringLiteral("case")] = c.caseId;
            doc[QStringLiteral("error")] = answer.error;
            doc[QStringLiteral("failure")] = answer.failure;
            doc[QStringLiteral("rows")] = QJsonArray();
            result.out = QJsonDocument(doc).toJson(QJsonDocument::Indented).toStdString();
        }
        result.err += "qelcalc: \"" + o.file + "\": the calculation failed: " +
                      answer.failure.toLocal8Bit().toStdString() + "\n";
        result.status = answer.error != 0 ? 4 : 1;
        return result;
    }

    if (o.json) {
        QJsonObject doc;
        doc[QStringLiteral("file")] = path;
        doc[QStringLiteral("case")] = c.caseId;
        doc[QStringLiteral("category")] = c.groupCode;
        doc[QStringLiteral("environment")] = c.arguments.environment;
        doc[QStringLiteral("error")] = answer.error;
        doc[QStringLiteral("type")] = p.Type;
        doc[QStringLiteral("type_found")] = typeIndex >= 0;
        QJsonArray rows;
        for (int i = 0; i < fill.entries.size(); ++i) {
            const bridge::ResultRow& r = table.row(i + 1);
            QJsonObject row;
            row[QStringLiteral("article")] = fill.entries[i];
            for (const Column& col : kColumns)
                row[QString::fromLatin1(col.key)] = r.*col.value;
            row[QStringLiteral("category")] = r.category;
            rows.append(row);
        }
        doc[QStringLiteral("rows")] = rows;
        result.out = QJsonDocument(doc).toJson(QJsonDocument::Indented).toStdString();
        return result;
    }

    // One substitution pass: a "%1" in the file name or the environment stays as it is.
    printLine(QStringLiteral("project %1: case %2, category %3, environment %4: error code %5, "
                             "%6 row(s)")
                  .arg(path, c.caseId, QString::number(c.groupCode), c.arguments.environment,
                       QString::number(answer.error), QString::number(fill.entries.size())));
    QString header = QStringLiteral("%1").arg(QStringLiteral("article"), -20);
    for (const Column& col : kColumns)
        header += QStringLiteral(" %1").arg(QString::fromLatin1(col.key), 13);
    printLine(header);
    for (int i = 0; i < fill.entries.size(); ++i) {
        const bridge::ResultRow& r = table.row(i + 1);
        const QString mark = i == typeIndex ? QStringLiteral("*") : QString();
        QString line = QStringLiteral("%1").arg(fill.entries[i] + mark, -20);
        for (const Column& col : kColumns)
            line += QStringLiteral(" %1").arg(QString::number(r.*col.value, 'g', 7), 13);
        printLine(line);
    }
    if (!p.Type.isEmpty())
        printLine(typeIndex >= 0 ? QStringLiteral("stored type %1: row %2 (*)").arg(p.Type, QString::number(typeIndex + 1))
                                 : QStringLiteral("stored type %1: not in the list").arg(p.Type));
    return result;
}

} // namespace

} // namespace qelcalc

namespace {

char* copyOut(const std::string& s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p)
        std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
QelcalcProject(const qelload::QellibApi* api, const char* file, int json, char** out, char** err) {
    if (out)
        *out = nullptr;
    if (err)
        *err = nullptr;
    qelcalc::ProjectOutput r;
    try {
        if (!api || !file)
            throw std::invalid_argument("no library or no file given");
        r = qelcalc::calculateProject(*api, qelcalc::ProjectOptions{file, json != 0});
    } catch (const std::exception& e) {
        r = {1, {}, std::string("qelcalc: ") + e.what() + "\n"};
    } catch (...) {
        r = {1, {}, "qelcalc: an unexpected fault ended the project command\n"};
    }
    if (out)
        *out = copyOut(r.out);
    if (err)
        *err = copyOut(r.err);
    return r.status;
}
