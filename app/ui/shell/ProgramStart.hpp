// SPDX-License-Identifier: MIT
// The start of the program that the main window and a headless print share: the settings, the
// unit tables, the font set-up, the calculation and language libraries and the texts of the
// start country. The main window runs these steps around building its widgets; a headless print
// runs them alone and builds no widget at all. Every problem is said as the program's start says
// it (the message box, or the error output of a headless print, and the warning output), in the
// order a start without workers finds it.
#pragma once

#include "core/LibraryBinder.hpp"
#include "core/StartLanguage.hpp"

#include <QString>

#include <functional>
#include <future>

class ProgramStart {
public:
    // `folder`: the program folder, which holds the libraries.
    explicit ProgramStart(QString folder);
    // Waits for the workers and lets go of both libraries.
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // 1. The start-up settings are read into shellSettings() (problems kept for
    //    reportSettingsProblems) and the unit tables built.
    void readSettings();
    // 2. The language worker reads the country list and the start country's table, then, once
    //    resumeReadingProductTexts() or the first use of the product texts lets it, the product
    //    texts, held until shutdown.
    void startLanguageWorker();
    // Binds the calculation library on a worker and reads its catalogue's sort orders there;
    // `bound`, when given, runs on that worker afterwards. Nothing when it is bound or being
    // bound already.
    void bindCalculationLibraryOnWorker(std::function<void()> bound = {});
    // 3. Says the settings files that could not be read (the program goes on with defaults).
    void reportSettingsProblems() const;
    // 4. The calculation library (its binding when one was begun, else only its file) and the
    //    language library (bound now): says the first that cannot be bound, which ends the
    //    program (false; nothing more is read). A binding begun before is taken and what it
    //    found said (a catalogue that cannot be read).
    bool checkLibraries();
    // The calculation library's binding, taken once: waits for the binding under way, else
    // binds now, and says what it found (a library that cannot be bound, false; a catalogue
    // that cannot be read). Later calls say nothing and tell whether it is bound.
    bool takeCalculationLibrary();
    bool calculationLibraryTaken() const { return m_libraryTaken; }
    // Waits for a binding under way (before the library may be let go of).
    void waitForLibraryWorker();

    // 5. The country list: the one read at start (waiting for it), else read now. False when
    //    the language library cannot be bound (said on the warning output).
    bool readCountries();
    const CountryList& countries() const { return m_countries; }
    // The position of the country to start in: the saved one, else "UK", else the first.
    int startCountry() const;
    // Makes the country at `index` of the list the program's (an index outside the list keeps
    // the current country): its translation table (said once per country when it cannot be
    // read), the toolkit's own translations and the catalogue folder. The language library is
    // let go of afterwards.
    void applyCountry(int index);

    LanguageService& language() { return m_language; }

    // Waits until no worker uses the toolkit (the font worker) or the product texts any more;
    // call before the application object goes.
    void finish();

private:
    struct LibraryStart {
        bool bound = false;
        QString error;            // why it could not be bound
        QString catalogueProblem; // why its catalogue cannot be read (empty when it can)
    };
    static LibraryStart bindCalculationLibrary(const QString& folder);
    // Says what a binding found: false when the library cannot be bound.
    static bool sayLibraryStart(const LibraryStart& library);
    void resolveCatalogFolder();

    QString m_folder;
    LanguageService m_language;
    StartLanguageRead m_startLanguage; // the countries and table read by the language worker
    CountryList m_countries;
    QString m_languageProblemShown; // country whose unreadable table was said
    std::future<LibraryStart> m_libraryStart;
    bool m_libraryTaken = false;
};
