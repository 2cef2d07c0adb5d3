// SPDX-License-Identifier: MIT
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The temporary folder serves as the program folder; put and get take bare file names inside it,
// and get returns "<missing>" for a file that cannot be opened.
class SettingsTest : public ::testing::Test {
protected:
    void put(const char* name, const QByteArray& bytes) const {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray get(const char* name) const {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString folder() const { return m_dir.path(); }
    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, UnreadableSettingsFilesAreNamedAndTheProgramStartsWithDefaults) {
    // A FIFO would block the start for ever, a link to /dev/zero would fill the memory.
    const QString settingsIni = m_dir.filePath(QStringLiteral("Settings.ini"));
    // Settings.ini is a FIFO and QELBEREC.INI a link to /dev/zero; both must be named in exactly
    // two problems while the defaults UK and EUR are used.
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(settingsIni).constData(), 0600));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), m_dir.filePath(QStringLiteral("QELBEREC.INI"))));
    const ShellSettings s = readStartupSettings(folder());
    EXPECT_EQ(s.CountryCode, QStringLiteral("UK"));
    EXPECT_EQ(s.currency, QStringLiteral("EUR"));
    ASSERT_EQ(s.settingsProblems.size(), 2);
    EXPECT_TRUE(s.settingsProblems.join(u' ').contains(QStringLiteral("Settings.ini")));
    EXPECT_TRUE(s.settingsProblems.join(u' ').contains(QStringLiteral("QELBEREC.INI")));
    // A folder that does not exist gives no problems, so a missing settings file is not reported.
    EXPECT_TRUE(readStartupSettings(QDir(folder()).filePath(QStringLiteral("none")))
                    .settingsProblems.isEmpty());
}

// With no files, the picture folder is the program folder plus "/pictures/", the drive pressure
// "6", both units 1, and the reader creates no file.
TEST_F(SettingsTest, EmptyProgramFolderStartsWithEveryDefault) {
    const ShellSettings s = readStartupSettings(folder());
    EXPECT_EQ(s.CountryCode, QStringLiteral("UK"));
    EXPECT_EQ(s.currency, QStringLiteral("EUR"));
    EXPECT_EQ(s.PictureFolder, folder() + QStringLiteral("/pictures/"));
    EXPECT_TRUE(s.ownTypesShown);
    EXPECT_TRUE(s.individualLetterhead);
    EXPECT_TRUE(s.infoPrint);
    EXPECT_FALSE(s.updaterInstalled);
    EXPECT_EQ(s.DataUnit, 1);
    EXPECT_EQ(s.StrokeUnit, 1);
    EXPECT_EQ(s.drivePressure, QStringLiteral("6"));
    EXPECT_TRUE(s.fixedCatalog.isEmpty());
    // Reading created nothing.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

// File, section and key names match in any letter case (Qelberec.ini, settings.INI,
// [einstellungen], waehrung); Pfad=.\bilder is resolved against the program folder with a trailing
// slash, and Briefkopf's Holen=no switches the individual letterhead off.
TEST_F(SettingsTest, StartupReadsTheFilesUnderAnyLetterCaseOfTheirNames) {
    put("Qelberec.ini", "[einstellungen]\nwaehrung=GBP\nInfoDruck=0\nFesterKatalog=k.pdf\n"
                        "[Bilder]\nPfad=.\\bilder\n[EigeneTypen]\nHolen=No\n[Briefkopf]\nHolen=no\n");
    put("settings.INI", "[Settings]\nLanguage=Germany\n");
    const ShellSettings s = readStartupSettings(folder());
    EXPECT_EQ(s.currency, QStringLiteral("GBP"));
    EXPECT_FALSE(s.infoPrint);
    EXPECT_EQ(s.fixedCatalog, QStringLiteral("k.pdf"));
    EXPECT_EQ(s.CountryCode, QStringLiteral("Germany"));
    EXPECT_EQ(s.PictureFolder, folder() + QStringLiteral("/bilder/"));
    EXPECT_TRUE(s.ownTypesShown) << "only the exact text \"no\" switches own types off";
    EXPECT_FALSE(s.individualLetterhead);
}

// An empty Pfad counts as no value, so the default pictures folder is used.
TEST_F(SettingsTest, EmptyPictureFolderValueSelectsTheDefaultFolder) {
    put("QELBEREC.INI", "[Bilder]\nPfad=\n");
    EXPECT_EQ(readStartupSettings(folder()).PictureFolder, folder() + QStringLiteral("/pictures/"));
}

// The program updateProg alone is not enough; once updateProg.ini exists, even empty, the updater
// counts as installed with the default URL and updateProg as its file.
TEST_F(SettingsTest, UpdaterNeedsBothTheMarkerFileAndTheProgram) {
    put("updateProg", "#!/bin/sh\n");
    EXPECT_FALSE(readStartupSettings(folder()).updaterInstalled);
    put("updateProg.ini", "");
    const ShellSettings s = readStartupSettings(folder());
    EXPECT_TRUE(s.updaterInstalled);
    EXPECT_EQ(s.updateURL, settings::kDefaultUpdateURL);
    EXPECT_EQ(s.updateFile, QStringLiteral("updateProg"));
}

// Only the Briefkopf section is rewritten: the own-type section before it and Einstellungen after
// it, blank lines included, stay byte for byte, and a fresh open confirms the new Ort on disk.
TEST_F(SettingsTest, WritingTheLetterheadLeavesOwnTypesAndOtherSectionsUnchanged) {
    const QByteArray before = "[ZVZ 25-10]\nType=OWN-1\nHinweis1=note\n\n"
                              "[Briefkopf]\nName=Old\nHolen=yes\n\n[Einstellungen]\nWaehrung=EUR\n";
    put("QELBEREC.INI", before);
    IniFile ini = settings::openQelberec(folder());
    settings::Letterhead l;
    l.Name = QStringLiteral("New Ltd");
    l.Ort = QStringLiteral("Leeds");
    ASSERT_TRUE(settings::writeLetterhead(ini, settings::kBriefkopf, l));
    const QByteArray after = get("QELBEREC.INI");
    EXPECT_TRUE(after.startsWith("[ZVZ 25-10]\nType=OWN-1\nHinweis1=note\n\n[Briefkopf]\nName=New Ltd\n"));
    EXPECT_TRUE(after.endsWith("\n\n[Einstellungen]\nWaehrung=EUR\n"));
    const IniFile check = settings::openQelberec(folder());
    EXPECT_EQ(settings::readLetterhead(check, settings::kBriefkopf).Ort, QStringLiteral("Leeds"));
    EXPECT_EQ(settings::readOwnType(check, QStringLiteral("ZVZ 25-10")).type, QStringLiteral("OWN-1"));
}

// A 50-character note is stored as its first 40 characters.
TEST_F(SettingsTest, OwnTypeNotesAreCutToFortyCharacters) {
    IniFile ini = settings::openQelberec(folder());
    settings::OwnType t;
    t.type = QStringLiteral("X");
    t.notes[0] = QString(50, u'a');
    ASSERT_TRUE(settings::writeOwnType(ini, QStringLiteral("T1"), t));
    EXPECT_EQ(settings::readOwnType(settings::openQelberec(folder()), QStringLiteral("T1")).notes[0],
              QString(40, u'a'));
}

// No key reads false, and so does Holen=Yes with a capital letter; only the value
// writeRememberProject(true) writes reads true.
TEST_F(SettingsTest, RememberedProjectLoadsOnlyOnAnExactYes) {
    IniFile ini = settings::openQelberec(folder());
    EXPECT_FALSE(settings::readRememberProject(ini));
    ASSERT_TRUE(ini.writeString(settings::kProjektdaten, settings::kHolen, QStringLiteral("Yes")));
    EXPECT_FALSE(settings::readRememberProject(ini));
    ASSERT_TRUE(settings::writeRememberProject(ini, true));
    EXPECT_TRUE(settings::readRememberProject(ini));
}

// Without Settings.ini the country is UK; writing creates the file with exactly one section and
// key.
TEST_F(SettingsTest, CountryCodeRoundTripsThroughSettingsIni) {
    IniFile s = settings::openSettingsIni(folder());
    EXPECT_EQ(settings::readCountryCode(s), QStringLiteral("UK"));
    ASSERT_TRUE(settings::writeCountryCode(s, QStringLiteral("USA")));
    EXPECT_EQ(get("Settings.ini"), QByteArray("[Settings]\nLanguage=USA\n"));
}

// German and French tags map by language whatever the region; English maps to USA only for the
// exact en-US and to UK for en_GB, and other languages, "C", "en-US-POSIX" and an empty tag all
// give UK.
TEST(Settings, TheFirstStartTakesTheCountryOfTheDesktopLanguage) {
    for (const auto& [tag, country] :
         {std::pair{"de-DE", "Germany"}, {"de_AT", "Germany"}, {"fr", "France"}, {"fr-CA", "France"},
          {"en-US", "USA"}, {"en_GB", "UK"}, {"it-IT", "UK"}, {"C", "UK"}, {"en-US-POSIX", "UK"},
          {"", "UK"}})
        EXPECT_EQ(settings::countryOfLanguage(QString::fromLatin1(tag)), QString::fromLatin1(country))
            << tag;
}

// The first folder must exist and differ from the program folder; a remembered file leaves its
// folder, and once that folder is deleted the first answer returns.
TEST_F(SettingsTest, FileDialogsStartInTheLastFolderOrTheDocuments) {
    IniFile ini = settings::openSettingsIni(folder());
    // Nothing remembered: the documents folder (or the home folder), never the program folder.
    const QString first = settings::fileDialogFolder(ini);
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_NE(QDir(first).canonicalPath(), QDir(programFolder()).canonicalPath());
    QDir(folder()).mkdir(QStringLiteral("projects"));
    const QString file = m_dir.filePath(QStringLiteral("projects/p.txt"));
    ASSERT_TRUE(settings::rememberFileDialogFolder(ini, file));
    EXPECT_EQ(settings::fileDialogFolder(ini), m_dir.filePath(QStringLiteral("projects")));
    // A folder that is gone no longer counts.
    QDir(m_dir.filePath(QStringLiteral("projects"))).removeRecursively();
    EXPECT_EQ(settings::fileDialogFolder(ini), first);
}

// The country sets both unit systems (USA 2 and 2, others 1 and 1) unless a valid DataUnit or
// StrokeUnit key is set; 7 and "x" are ignored and the country's systems apply.
TEST_F(SettingsTest, UnitSystemsFollowTheCountryUntilTheUserChooses) {
    struct Case {
        const char* name;
        QByteArray settingsIni;
        int dataUnit;
        int strokeUnit;
    };
    const Case cases[] = {
        {"UK starts metric", "[Settings]\nLanguage=UK\n", 1, 1},
        {"USA starts imperial", "[Settings]\nLanguage=USA\n", 2, 2},
        {"the user's choice wins", "[Settings]\nLanguage=USA\nDataUnit=1\nStrokeUnit=2\n", 1, 2},
        {"a value of no system counts as none",
         "[Settings]\nLanguage=Germany\nDataUnit=7\nStrokeUnit=x\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("Settings.ini", c.settingsIni);
        const ShellSettings s = readStartupSettings(folder());
        EXPECT_EQ(s.DataUnit, c.dataUnit);
        EXPECT_EQ(s.StrokeUnit, c.strokeUnit);
    }
    IniFile ini = settings::openSettingsIni(folder());
    // The keys are added below Language=Germany, which remains from the last case's file.
    ASSERT_TRUE(settings::writeUnitSystems(ini, 2, 1));
    EXPECT_EQ(get("Settings.ini"),
              QByteArray("[Settings]\nLanguage=Germany\nDataUnit=2\nStrokeUnit=1\n"));
}

// The standard letterhead section of the shipped file has no name or telephone, and the password
// digest read from it is 32 characters long.
TEST_F(SettingsTest, ShippedDefaultSettingsFileCarriesADigestAndNoSecondMakersAddress) {
    const IniFile ini(QStringLiteral(QEL_SOURCE_DIR "/data/program/QELBEREC.INI"));
    ASSERT_TRUE(ini.exists());
    // The maker's letterhead lives in the translation texts, in every language, with the
    // contact data of the information window; the settings file carries no copy of it.
    const settings::Letterhead l = settings::readLetterhead(ini, settings::kBriefkopfstandard);
    EXPECT_TRUE(l.Name.isEmpty());
    EXPECT_TRUE(l.Telefon.isEmpty());
    EXPECT_EQ(settings::readPasswordDigest(ini).size(), 32);
}

// One case of ResolveFolderSetting: the stored value and the expected result, in which "<base>" is
// replaced by the program folder before comparing.
struct FolderCase {
    const char* name;
    const char* value;
    const char* expected; // "<base>" stands for the program folder
};
// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }


class ResolveFolderTest : public ::testing::TestWithParam<FolderCase> {};

// The default folder gains a trailing slash; relative values, with or without a ".\" or "./"
// prefix, are joined to the base; backslashes become slashes; drive-letter, network and Unix
// absolute paths stay absolute; every result ends in one slash.
TEST_P(ResolveFolderTest, Resolves) {
    const FolderCase& c = GetParam();
    const QString base = QStringLiteral("/opt/qel");
    QString expected = QString::fromUtf8(c.expected);
    expected.replace(QStringLiteral("<base>"), base);
    EXPECT_EQ(ResolveFolderSetting(QString::fromUtf8(c.value), QStringLiteral("/opt/qel/pictures"),
                                   base),
              expected);
}

// The generator names each test after its case, so the names must stay made of letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Rules, ResolveFolderTest,
    ::testing::Values(
        FolderCase{"empty_selects_default", "", "/opt/qel/pictures/"},
        FolderCase{"dot_backslash_prefix", ".\\bilder\\neu", "<base>/bilder/neu/"},
        FolderCase{"dot_slash_prefix", "./bilder/", "<base>/bilder/"},
        FolderCase{"plain_relative", "bilder", "<base>/bilder/"},
        FolderCase{"drive_letter_gains_separator", "D:\\Qel\\Bilder", "D:/Qel/Bilder/"},
        FolderCase{"network_path_kept", "\\\\server\\share\\", "//server/share/"},
        FolderCase{"absolute_unix_path", "/srv/pictures", "/srv/pictures/"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
