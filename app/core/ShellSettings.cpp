// SPDX-License-Identifier: MIT
#include "ShellSettings.hpp"

#include "ProgramFolder.hpp"
#include "Settings.hpp"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// A function-local static, so the one instance is built on the first call, with thread-safe
// initialisation, and lives until the program ends; every caller gets and changes the same object.
ShellSettings& shellSettings() {
    static ShellSettings s;
    return s;
}

ShellSettings readStartupSettings(const QString& folder, const QString& settingsFolder) {
    // An empty `settingsFolder` means both files are read from `folder`. The QDir at 227 stays on
    // `folder`, so the updater files and the default picture folder are always looked for in the
    // program folder.
    const QString settingsDir = settingsFolder.isEmpty() ? folder : settingsFolder;
    ShellSettings s;
    s.currency = settings::kDefaultCurrency;
    s.DataUnit = 1;
    s.StrokeUnit = 1;

    {
        // The files are opened inside this block so both are let go at its end. QELBEREC.INI is
        // opened again below.
        const IniFile qelberec = settings::openQelberec(settingsDir);
        const IniFile settingsIni = settings::openSettingsIni(settingsDir);
        // The country is read first because the unit defaults follow it: with no DataUnit key and
        // country "USA", the units come out as 2 and 2.
        s.CountryCode = settings::readCountryCode(settingsIni);
        const settings::UnitSystems units = settings::readUnitSystems(settingsIni, s.CountryCode);
        s.DataUnit = units.dataUnit;
        s.StrokeUnit = units.strokeUnit;
        const settings::Preferences p = settings::readPreferences(qelberec);
        s.fixedCatalog = p.fixedCatalog;
        s.infoPrint = p.infoPrint;
        s.offerTable = p.offerTable;
        s.currency = p.currency;
        // Each file that reports an error adds its text to settingsProblems, which
        // startupSettingsMessage shows one per line.
        for (const IniFile* file : {&qelberec, &settingsIni})
            if (!file->error().isEmpty())
                s.settingsProblems << file->error();
    }

    s.project = ProjectData{};
    s.pistonDiameter.clear();
    s.rodDiameter.clear();
    s.drivePressure = QStringLiteral("6");

    const IniFile qelberec = settings::openQelberec(settingsDir);
    const QDir dir(folder);
    const settings::Preferences p = settings::readPreferences(qelberec);
    s.updateURL = p.updateURL;
    s.updateFile = p.updateFile;
    // The updater counts as installed only when both the marker file and the file named
    // kDefaultUpdateFile are in `folder`.
    s.updaterInstalled = QFileInfo::exists(dir.filePath(settings::kUpdateMarkerFile)) &&
                         QFileInfo::exists(dir.filePath(settings::kDefaultUpdateFile));
    // An absent Holen key, or any value other than exactly "no", turns both switches on.
    s.ownTypesShown = settings::onUnlessNo(qelberec, settings::kEigeneTypen, settings::kHolen);
    s.individualLetterhead = settings::onUnlessNo(qelberec, settings::kBriefkopf, settings::kHolen);
    s.PictureFolder =
        ResolveFolderSetting(qelberec.readString(settings::kBilder, settings::kPfad, QString()),
                             dir.filePath(QStringLiteral("pictures")), folder);
    return s;
}

namespace {
// Null when no ScopedCountry is alive on this thread. Otherwise it points at the m_code of the
// innermost one.
thread_local const QString* t_threadCountry = nullptr;
} // namespace

QString currentCountryCode() { return t_threadCountry ? *t_threadCountry : shellSettings().CountryCode; }

// The previous pointer is kept so the destructor can restore it. Nested ScopedCountry objects must
// therefore end in reverse order, as stack scopes do.
ScopedCountry::ScopedCountry(const QString& code) : m_code(code), m_previous(t_threadCountry) {
    t_threadCountry = &m_code;
}

ScopedCountry::~ScopedCountry() { t_threadCountry = m_previous; }

// With the decimal point of the current country, each comma between two digits becomes that point:
// "M27x1,5" turns into "M27x1.5". Matches do not overlap, so "1,5,6" becomes "1.5,6".
QString inLanguageNumbers(const QString& text) {
    const QString point = countryLocale(currentCountryCode()).decimalPoint();
    if (point == u",")
        return text;
    static const QRegularExpression decimalComma(QStringLiteral("(\\d),(\\d)"));
    QString t = text;
    return t.replace(decimalComma, QStringLiteral("\\1") + point + QStringLiteral("\\2"));
}
