// SPDX-License-Identifier: MIT
// What qelweb answers, without HTTP: the calculation library of this process, the countries
// with their texts, and every request turned into the program's own rules.
//
// Concurrency: the calculation library keeps one calculation's rows (and the limit and accessory
// answers that refer to them) per loaded instance, so every call sequence that belongs to one
// calculation runs under this process's engine lock, from Qelapplication to the last limit of
// its rows. Everything else (reading the request, texts, formatting, the PDF) runs outside it
// on the request's own thread, with the request's language set for that thread alone. More
// throughput comes from more processes, each with its own instance (qelweb --workers).
#pragma once

#include "bridge/Accessories.hpp"
#include "bridge/EngineCall.hpp"
#include "bridge/NoFit.hpp"
#include "bridge/ProjectArguments.hpp"
#include "core/LibraryBinder.hpp"
#include "core/ProductInfoLists.hpp"
#include "core/Translations.hpp"

#include "Sizing.hpp"
#include "LimitsCall.hpp"
#include "StopCall.hpp"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace web {

struct Country {
    QString code;   // "UK": the translation table
    QString name;   // the language's own name
    QString table;
    QByteArray flagPng;
    int dataUnit = 1; // the unit system a user of this country starts with
    QLocale locale;   // how the country writes numbers (the prints' locale)
    QChar separator = QLatin1Char('.'); // its decimal separator
    std::unique_ptr<TranslationTable> texts;
};

// The limits of one result row as the library gives them (SI units).
using EngineLimits = qelresults::RowLimits;

class Service {
public:
    // Binds the libraries of `programFolder`, reads every country with its texts, the product
    // texts and the file names of the pictures. False with the reason when something is missing.
    bool start(const QString& programFolder, QString* error);

    const std::vector<Country>& countries() const { return m_countries; }
    // The country of that code; RequestError 400 naming `field` for an unknown one. An empty
    // code gives the first country ("UK" when present).
    const Country& country(const QString& code, const std::string& field = "country") const;

    // GET /api/countries, /api/texts, /api/cases.
    QJsonObject countriesJson() const;
    QJsonObject textsJson(const Country& c, const QStringList& keys) const;
    QJsonObject casesJson(const Country& c, int dataUnit) const;

    // POST /api/calculate: the arguments of `qelcalc calc`, the answer in its JSON form.
    QJsonObject calculate(const QJsonObject& request);
    // POST /api/calculate/csv: the same arguments, the result list as `qelcalc calc --csv`.
    std::string calculateCsv(const QJsonObject& request);
    // POST /api/project/calculate: a project (fields or file text) calculated by the calculation
    // window's rules; the rows as its result list, panel, limits window and accessories show
    // them, in the request's language.
    QJsonObject calculateProject(const QJsonObject& request);
    // POST /api/project/csv: the project's result list as CSV (as `qelcalc calc --csv`).
    std::string projectCsv(const QJsonObject& request);
    // POST /api/project/file: the project file text of a project (the program's writer).
    QByteArray projectFile(const QJsonObject& request);
    // POST /api/project/read: a project file text read by the program's reader.
    QJsonObject readProjectFile(const std::string& text, const QString& countryCode);
    // POST /api/report: the PDF of one of the three sheets for a project's chosen row.
    QByteArray report(const QJsonObject& request, QString* fileName);

    // A picture of the program's picture folder by its name (no path: the name is looked up in
    // the list read at start); empty when there is none.
    QByteArray picture(const std::string& name, std::string* contentType) const;
    QByteArray flag(const QString& code) const;

    QString programFolder() const { return m_folder; }

private:
    // A project's calculation as the window runs it, with the limits, accessories, stops and
    // sizing guidance of every row asked in the same turn on the engine.
    struct ProjectRun {
        bridge::ProjectCalculation calc;
        bridge::RawAnswer raw;
        bridge::NoFitFigures noFit;
        QString failure;
        std::vector<EngineLimits> limits;
        bridge::AccessoryAnswer accessories;
        std::vector<qelresults::StopAnswer> stops;
        qelresults::Guidance guidance;
    };
    // The arguments of /api/calculate, and what the library answers to them.
    struct CalcRequest {
        bridge::EngineArguments args;
        bool limits = false, accessories = false, curves = false;
        int edition = 1;
        const Country* country = nullptr;
    };
    struct CalcRun {
        bridge::RawAnswer raw;
        QString failure;
        bridge::NoFitFigures noFit;
        QString noFitSentence; // qelcalc's, with what would fit
        bridge::AccessoryAnswer accessories;
        std::vector<qelresults::StopAnswer> stops;
        qelresults::Guidance guidance;
        std::vector<EngineLimits> limits;
    };
    CalcRequest calcRequest(const QJsonObject& request) const;
    CalcRun runCalc(const CalcRequest& c);
    ProjectRun runProject(const projectfile::Project& p);
    QJsonObject projectResultJson(const projectfile::Project& p, const ProjectRun& run,
                                  const Country& language) const;

    QString m_folder;
    QString m_pictureFolder; // ends in '/'
    QString m_currency;
    QellibBinding m_lib;
    std::mutex m_engine;      // one calculation sequence at a time on the library instance
    std::mutex m_reports;     // the renderer's picture cache is shared
    std::vector<Country> m_countries;
    ProductInfoLists m_products;
    std::map<std::string, QString> m_pictures; // name -> file
};

} // namespace web
