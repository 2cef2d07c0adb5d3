// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>

#include "core/Translations.hpp" // countryLocale

// The customer and project address block of prints and project files, with the project
// description and the notes of the offer print, one text per line.
struct ProjectData {
    QString Firma1, Firma2, Name, Abteilung, Strasse, PLZ, Ort, Telefon, Telefax, Email, Internet,
        Bezug;
    std::array<QString, 6> projectLines;  // Projekt1 .. Projekt6
    std::array<QString, 10> noteLines;    // Hinweis1 .. Hinweis10
};

// Application-wide state of the program, held from start-up to shutdown.
struct ShellSettings {
    QString CountryCode = QStringLiteral("UK"); // current country and translation table
    int CountryIndex = -1;                      // its entry in the country menu
    QString CountryTable;                       // second text of the country (developer link)
    QString currency = QStringLiteral("EUR");
    QString fixedCatalog;                       // catalogue document for catalogue pages
    bool infoPrint = true;                      // info print of the calculation window
    bool offerTable = false;                    // the customer sheet prints the offer table
    QString PictureFolder;                      // case, accessory and product pictures; ends in '/'
    QString CatalogFolder;                      // catalogue documents and "Berater.pdf"; ends in '/'
    bool ownTypesShown = true;                  // own type designations in results
    bool individualLetterhead = true;           // prints use the user's letterhead
    QString updateURL;                          // parameters of the external updater
    QString updateFile;
    bool updaterInstalled = false;              // marker file and update program both present
    int DataUnit = 1;                           // 1 metric, 2 imperial
    int StrokeUnit = 1;                         // 1 millimetres, 2 inches
    // Remembered inputs of the drive-force calculator.
    QString pistonDiameter;
    QString rodDiameter;
    QString drivePressure = QStringLiteral("6");
    QString cylinderDesignation;                // the standard cylinder chosen with them
    ProjectData project;
    int charset = 1;                            // the platform's default character set
    QString CaseId;                             // the case picked last ("6.1a")
    // Settings files that are there but could not be read (a FIFO, a device, far too large),
    // each naming its file; the program starts with the defaults of their keys.
    QStringList settingsProblems;
};

// The one instance of the running program.
ShellSettings& shellSettings();

// The country whose number format the shared texts follow on the calling thread: the
// program's country, or on a thread that holds a ScopedCountry that one's (a server answers
// each request in the number format of the request's country).
QString currentCountryCode();
// While it lives, currentCountryCode() on the calling thread is `code`. They nest.
class ScopedCountry {
public:
    explicit ScopedCountry(const QString& code);
    ~ScopedCountry();
    ScopedCountry(const ScopedCountry&) = delete;
    ScopedCountry& operator=(const ScopedCountry&) = delete;

private:
    QString m_code;
    const QString* m_previous;
};

// A catalogue text with decimal commas ("M27x1,5") in the number format of the current
// country's language ("M27x1.5" in English).
QString inLanguageNumbers(const QString& text);

// Reads the start-up settings from the two files of `settingsFolder` (`folder`, the program
// folder, when empty; steps of the start-up that touch settings): currency "EUR" and unit systems 1 first, then country, preferences, updater
// presence, own-types and letterhead switches and the picture folder. Missing files or keys give
// the defaults. The catalogue folder is resolved later, when a country is applied.
ShellSettings readStartupSettings(const QString& folder, const QString& settingsFolder = {});
