// SPDX-License-Identifier: MIT
#include "ProgramStart.hpp"

#include "FontSetup.hpp"
#include "MessageDialog.hpp"
#include "bridge/Units.hpp"
#include "core/ProductInfoLists.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/StartupProblems.hpp"
#include "core/Translations.hpp"

#include <QDir>
#include <QFileInfo>

#include <memory>

// m_folder is declared before m_language, so it already holds the folder when the language service
// is constructed from it.
ProgramStart::ProgramStart(QString folder) : m_folder(std::move(folder)), m_language(m_folder) {}

ProgramStart::~ProgramStart() {
    // finish waits for the library worker first, so the calculation library is let go of only
    // after no worker can still be binding it.
    finish();
    m_language.release();
    qellib().release();
}

void ProgramStart::finish() {
    waitForLibraryWorker();
    endFontSetup();
    finishReadingProductTexts();
}

void ProgramStart::readSettings() {
    // Problems met while reading stay in settingsProblems until reportSettingsProblems shows them.
    shellSettings() = readStartupSettings(m_folder, settingsFolder());
    units::BuildUnitTables();
}

void ProgramStart::startLanguageWorker() {
    // The promise is shared because the callback is copied to the worker; its future is handed to
    // m_startLanguage before the worker starts, so that readers can wait on it.
    auto startLanguage = std::make_shared<std::promise<StartLanguage>>();
    m_startLanguage.expect(startLanguage->get_future());
    startReadingProductTexts(
        m_folder,
        [startLanguage, savedCode = shellSettings().CountryCode](void* languageLibrary) {
            startLanguage->set_value(readStartLanguage(languageLibrary, savedCode));
        },
        true);
}

ProgramStart::LibraryStart ProgramStart::bindCalculationLibrary(const QString& folder) {
    LibraryStart r;
    r.bound = qellib().bind(folder, &r.error);
    // The catalogue is checked only after a successful binding; otherwise catalogueProblem stays
    // empty.
    if (r.bound)
        r.catalogueProblem = qellib().catalogueProblem();
    return r;
}

void ProgramStart::bindCalculationLibraryOnWorker(std::function<void()> bound) {
    // Once a binding is under way or its result has been taken, further calls start nothing, so
    // this worker runs at most once per ProgramStart.
    if (m_libraryTaken || m_libraryStart.valid())
        return;
    // The folder is copied into the task; the callback runs on the worker thread after the binding
    // and before the result becomes ready.
    m_libraryStart = std::async(std::launch::async, [folder = m_folder, bound = std::move(bound)] {
        LibraryStart r = bindCalculationLibrary(folder);
        if (bound)
            bound();
        return r;
    });
}

void ProgramStart::waitForLibraryWorker() {
    // This uses wait rather than get, so the result stays available for checkLibraries or
    // takeCalculationLibrary.
    if (m_libraryStart.valid())
        m_libraryStart.wait();
}

void ProgramStart::reportSettingsProblems() const {
    const ShellSettings& s = shellSettings();
    if (!s.settingsProblems.isEmpty())
        showMessage(startupSettingsMessage(s.settingsProblems), MsgKind::Warning, mbOK);
}

bool ProgramStart::sayLibraryStart(const LibraryStart& library) {
    if (!library.bound) {
        // An unbound library is let go of before the message, which puts the binding's error after
        // the standard text.
        qellib().release();
        qWarning("qelprog: %s", qPrintable(library.error));
        showMessage(libraryMissingMessage(kQellibFile) + QStringLiteral("\n\n") + library.error,
                    MsgKind::Warning, mbOK);
        return false;
    }
    // A catalogue that cannot be read would make every calculation look like "nothing fits".
    if (const QString& problem = library.catalogueProblem; !problem.isEmpty()) {
        qWarning("qelprog: %s", qPrintable(problem));
        showMessage(catalogueProblemMessage(problem), MsgKind::Warning, mbOK);
    }
    return true;
}

bool ProgramStart::checkLibraries() {
    // A binding under way is waited for; otherwise the calculation library's file is only
    // looked at, so that a missing library still ends the start at once.
    LibraryStart library;
    // binding is true only for a worker that was started and whose result has not been taken yet.
    const bool binding = m_libraryStart.valid() && !m_libraryTaken;
    if (binding) {
        library = m_libraryStart.get();
        m_libraryTaken = true;
    } else {
        // Without a worker only the file is examined; an empty problem text counts as bound.
        library.error = QellibBinding::fileProblem(m_folder);
        library.bound = library.error.isEmpty();
    }
    QString error;
    for (const QString& file : {kQellibFile, kQellangFile}) {
        // The calculation library is checked first, and the language library is bound only when
        // that passes, so error is filled by m_language only in the second round.
        const bool ok = file == kQellibFile ? library.bound : m_language.bind(&error);
        if (!ok) {
            if (file == kQellibFile)
                error = library.error;
            qWarning("qelprog: %s", qPrintable(error));
            showMessage(libraryMissingMessage(file) + QStringLiteral("\n\n") + error,
                        MsgKind::Warning, mbOK);
            qellib().release();
            return false;
        }
    }
    // Without a worker nothing was bound, so nothing more is said; with one, its result is
    // reported and can still end the start.
    return !binding || sayLibraryStart(library);
}

bool ProgramStart::takeCalculationLibrary() {
    // Later calls say nothing again and answer from the library's current state.
    if (m_libraryTaken)
        return qellib().isBound();
    m_libraryTaken = true;
    // When no worker was started, the binding happens here, on the calling thread.
    return sayLibraryStart(m_libraryStart.valid() ? m_libraryStart.get()
                                                  : bindCalculationLibrary(m_folder));
}

bool ProgramStart::readCountries() {
    int rc = 0;
    // The list read by the language worker is preferred; otherwise the language library is bound
    // here when needed and asked directly.
    if (auto read = m_startLanguage.takeCountries()) {
        rc = read->first;
        m_countries = std::move(read->second);
    } else {
        if (!m_language.isBound()) {
            QString error;
            if (!m_language.bind(&error)) {
                qWarning("qelprog: %s", qPrintable(error));
                return false;
            }
        }
        rc = m_language.countries(&m_countries);
    }
    // A non-zero code still lets the start go on with whatever was read; only the warning output
    // records it.
    if (rc != 0)
        qWarning("qelprog: the country list could not be read completely (code %d)", rc);
    return true;
}

int ProgramStart::startCountry() const {
    return startCountryIndex(m_countries.codes, shellSettings().CountryCode);
}

void ProgramStart::applyCountry(int index) {
    ShellSettings& s = shellSettings();
    // An index outside the list, e.g. -1, leaves the current country's settings untouched.
    if (index >= 0 && index < m_countries.size()) {
        s.CountryIndex = index;
        s.CountryCode = m_countries.codes[index];
        // value() gives an empty table name when the tables list is shorter than the codes list.
        s.CountryTable = m_countries.tables.value(index);
    }
    // Fonts keep the platform's default character set (s.charset).

    QString error;
    // A table the worker read for this code is used first; otherwise the library, bound now if
    // needed, reads it.
    std::optional<LanguageTable> table = m_startLanguage.takeTable(s.CountryCode);
    if (table || m_language.isBound() || m_language.bind(&error)) {
        if (!table) {
            table.emplace();
            table->rc = m_language.language(s.CountryCode, &table->keys, &table->texts);
            if (table->rc != 0)
                table->failure = m_language.lastFailure();
        }
        const int rc = table->rc;
        // A read that failed but still delivered keys replaces the translations; a failed read
        // with no keys keeps the previous ones.
        if (rc == 0 || !table->keys.isEmpty()) {
            // A table already built by the worker is moved in whole; otherwise one is assigned
            // from the key and text lists.
            if (table->built)
                currentTranslations() = std::move(*table->built);
            else
                currentTranslations().assign(table->keys, table->texts);
        }
        if (rc != 0) {
            const QString& problem = table->failure;
            qWarning("qelprog: translation table _%s could not be read (code %d): %s",
                     qPrintable(s.CountryCode), rc, qPrintable(problem));
            // Once per country: the message closing re-activates the main window, which
            // applies the country again.
            if (m_languageProblemShown != s.CountryCode) {
                m_languageProblemShown = s.CountryCode;
                showMessage(languageProblemMessage(s.CountryCode, problem), MsgKind::Warning,
                            mbOK);
            }
        }
    } else {
        qWarning("qelprog: %s", qPrintable(error));
    }

    // These steps run even when no table could be read, so the toolkit texts and the catalogue
    // folder follow s.CountryCode.
    installToolkitTranslations(s.CountryCode);
    resolveCatalogFolder();
    // The language library is let go of after every change of country; a later read binds it
    // again.
    m_language.release();
}

void ProgramStart::resolveCatalogFolder() {
    ShellSettings& s = shellSettings();
    const QDir dir(m_folder);
    const IniFile ini = settings::openQelberec();
    const QString value = ini.readString(settings::kKatalog, settings::kPfad, QString());
    // A catalogue path in the settings file takes precedence over the folder search.
    if (!value.isEmpty()) {
        s.CatalogFolder = ResolveFolderSetting(value, QString(), m_folder);
        return;
    }
    // The search order is "catalog" plus the country code, then catalogUK, then catalogGermany;
    // e.g. code "DE" tries catalogDE first. When none is a folder, the last candidate's path stays
    // set.
    for (const QString& name : {QStringLiteral("catalog") + s.CountryCode,
                                QStringLiteral("catalogUK"), QStringLiteral("catalogGermany")}) {
        s.CatalogFolder = dir.filePath(name) + u'/';
        if (QFileInfo(dir.filePath(name)).isDir())
            return;
    }
}
