// SPDX-License-Identifier: MIT
#include "core/ProjectFile.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace projectfile;

namespace {

// Builds a QString from UTF-8 bytes, so expected texts with umlauts such as "Müller & Söhne"
// compare as the characters written in this source.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Each test gets its own QTemporaryDir, removed with the fixture, and every helper defaults to
// projekt.txt inside it, so a test can put, write and read one project file without naming it.
class ProjectFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "projekt.txt") const {
        return m_dir.filePath(QString::fromLatin1(name));
    }
    // Writes the bytes raw, without text-mode line-ending conversion; a failing ASSERT inside this
    // void helper ends only the helper, not the calling test.
    void put(const QByteArray& bytes, const char* name = "projekt.txt") const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns "<missing>" when the file cannot be opened, so a comparison with expected bytes
    // fails visibly instead of matching an empty file.
    QByteArray get(const char* name = "projekt.txt") const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll();
    }
    // Reads the default file with the given decimal separator, the point unless a test asks
    // otherwise; a failed read is only a non-fatal failure and the result's project is still
    // returned, so the test goes on to report field differences as well.
    Project readBack(QChar separator = QLatin1Char('.')) const {
        const ReadResult r = readProject(path(), separator);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.project;
    }
    QTemporaryDir m_dir;
};

// A project with a distinct value in every field.
Project sample(const QString& caseId, int groupCode) {
    // The case pointer is used without a check, so caseId must name an entry of caseTexts();
    // Bewegung and Masse then come from that entry.
    const CaseText* c = caseTextOf(caseId);
    Project p;
    p.Bewegung = c->bewegung;
    p.Masse = c->masse;
    p.DataUnit = 2;
    p.StrokeUnit = 2;
    // Row i holds i+1 followed by ".5": row 1 is "1.5", row 2 "2.5", row 3 (vD) "3.5", all with
    // the point that readBack uses by default.
    for (int i = 0; i < kInputRows; ++i)
        p.inputs[static_cast<size_t>(i)] = QString::number(i + 1) + QStringLiteral(".5");
    p.jm = 0;
    p.Temperature = QStringLiteral("-12");
    p.Gruppe = groupCode;
    // Group 2 gets kNotStopNo because, as AdjustableGroupNeedsNoEmergencyStop shows, a Gruppe=2
    // file with any other NotStop value reads back as group 0.
    p.NotStop = groupCode == 2 ? kNotStopNo : kNotStopSingleHit;
    p.Hub = QStringLiteral("40");
    p.Type = QStringLiteral("ZVZ 25-10");
    p.projectData.Firma1 = q("Müller & Söhne");
    p.projectData.Ort = QStringLiteral("Lyon");
    p.projectData.Bezug = QStringLiteral("Anfrage 7");
    p.projectData.projectLines[0] = QStringLiteral("Linie 4");
    p.projectData.projectLines[5] = QStringLiteral("Ende");
    p.projectData.noteLines[9] = QStringLiteral("Zehn");
    p.environment.Kuehl = true;
    p.environment.VA = true;
    p.environment.DruckraumEinbau = groupCode >= 5 && groupCode <= 8;
    p.environment.TalixMedium = true;
    // This flag decides which environment fields expectSameProject compares.
    p.talixBoxShown = groupCode == 3 || groupCode == 20;
    if (groupCode >= 5 && groupCode <= 8) {
        p.reactionTime = QStringLiteral("0.25");
        p.operatingMode = 2;
    }
    return p;
}

// Accessories are not compared here; ChosenAccessoriesRoundTripAndOlderFilesHaveNone covers them.
void expectSameProject(const Project& a, const Project& b) {
    EXPECT_EQ(a.Bewegung, b.Bewegung);
    EXPECT_EQ(a.Masse, b.Masse);
    EXPECT_EQ(a.DataUnit, b.DataUnit);
    EXPECT_EQ(a.StrokeUnit, b.StrokeUnit);
    for (int i = 0; i < kInputRows; ++i)
        EXPECT_EQ(a.inputs[static_cast<size_t>(i)], b.inputs[static_cast<size_t>(i)]) << "row " << i + 1;
    EXPECT_EQ(a.jm, b.jm);
    EXPECT_EQ(a.Temperature, b.Temperature);
    EXPECT_EQ(a.Gruppe, b.Gruppe);
    EXPECT_EQ(a.NotStop, b.NotStop);
    EXPECT_EQ(a.Hub, b.Hub);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.projectData.Firma1, b.projectData.Firma1);
    EXPECT_EQ(a.projectData.Ort, b.projectData.Ort);
    EXPECT_EQ(a.projectData.Bezug, b.projectData.Bezug);
    EXPECT_EQ(a.projectData.projectLines, b.projectData.projectLines);
    EXPECT_EQ(a.projectData.noteLines, b.projectData.noteLines);
    // The branch follows the written project a: with the Talix box shown only TalixMedium is
    // compared, otherwise only Kuehl, VA and DruckraumEinbau.
    if (a.talixBoxShown) {
        EXPECT_EQ(a.environment.TalixMedium, b.environment.TalixMedium);
    } else {
        EXPECT_EQ(a.environment.Kuehl, b.environment.Kuehl);
        EXPECT_EQ(a.environment.VA, b.environment.VA);
        EXPECT_EQ(a.environment.DruckraumEinbau, b.environment.DruckraumEinbau);
    }
    EXPECT_EQ(a.reactionTime, b.reactionTime);
    EXPECT_EQ(a.operatingMode, b.operatingMode);
}

// The old file is removed before each write because writeProject keeps the keys of an existing
// file, so keys from the previous case and group would otherwise be carried into this one.
TEST_F(ProjectFileTest, EveryCaseRoundTripsInEveryProductGroup) {
    // The group codes 0 to 8 and 20, the same set the fuzz check accepts from groupCodeOfGruppe.
    const int groups[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 20};
    for (const CaseText& c : caseTexts()) {
        for (int g : groups) {
            SCOPED_TRACE(c.caseId.toStdString() + " group " + std::to_string(g));
            QFile::remove(path());
            const Project written = sample(c.caseId, g);
            QString error;
            ASSERT_TRUE(writeProject(path(), written, &error)) << error.toStdString();
            const Project read = readBack();
            expectSameProject(written, read);
            EXPECT_EQ(caseIdOf(read), c.caseId);
            EXPECT_EQ(groupCodeOfGruppe(read.Gruppe), g);
        }
    }
}

// The unit keys are written one below the Project value: DataUnit 2 and StrokeUnit 2 give
// EinheitDaten=1 and EinheitHub=1; mmin, mmax and vD are input rows 1, 2 and 3, and every line
// ends in a bare LF.
TEST_F(ProjectFileTest, WritesTheKeysInTheirOrderAsUtf8) {
    ASSERT_TRUE(writeProject(path(), sample(QStringLiteral("19"), 0)));
    const QString text = QString::fromUtf8(get());
    EXPECT_TRUE(text.startsWith(q("[Fall]\nBewegung=Krananwendungen\nMasse=Wagen gegen 2 Stoßdämpfer\n"
                                  "[Eingabe]\nEinheitDaten=1\nEinheitHub=1\nmmin=1.5\nmmax=2.5\nJ/m=0\n"
                                  "vD=3.5\n")))
        << text.toStdString();
    // These lines are checked only for their order; other lines may stand between them, and
    // NotStop=2 is what kNotStopSingleHit writes in group 0.
    const QStringList order = {q("[Vorgabe]"), q("Gruppe=0"), q("NotStop=2"), q("Hub=40"),
                               q("[Auswahl]"), q("Type=ZVZ 25-10"), q("[Projektdaten]"),
                               q("Firma1=Müller & Söhne"), q("Bezug=Anfrage 7"), q("Projekt1=Linie 4"),
                               q("Hinweis10=Zehn"), q("[Umgebung]"), q("Kuehl=1"), q("Schmutz=0"),
                               q("Elektrisch=0"), q("DruckraumEinbau=0"), q("VA=2")};
    // Each search starts at the previous hit; ASSERT_GE also fails when indexOf returns -1 for a
    // line that is missing.
    qsizetype at = 0;
    for (const QString& line : order) {
        const qsizetype found = text.indexOf(line, at);
        ASSERT_GE(found, at) << line.toStdString();
        at = found;
    }
    // Group 0 has no Talix box, so TalixMedium is left out, and Temp60 is read by the reader but
    // not written.
    EXPECT_FALSE(text.contains(q("TalixMedium")));
    EXPECT_FALSE(text.contains(q("Temp60")));
}

// Every point and comma becomes the given separator, so "1.000,5" read with a comma gives
// "1,000,5"; texts longer than twenty characters keep their first twenty; letters stay for the
// window to reject.
TEST_F(ProjectFileTest, NumberTextsTakeTheSeparatorOfThisMachineAndAreCut) {
    struct Case {
        const char* name;
        QByteArray stored;
        QChar separator;
        QString expected;
    };
    const Case cases[] = {
        {"comma to point", "1,5", QLatin1Char('.'), q("1.5")},
        {"point to comma", "1.5", QLatin1Char(','), q("1,5")},
        {"point stays", "0.75", QLatin1Char('.'), q("0.75")},
        {"both kinds", "1.000,5", QLatin1Char(','), q("1,000,5")},
        {"cut to twenty", "123456789012345678901234", QLatin1Char('.'), q("12345678901234567890")},
        {"letters kept for the window's check", "12abc", QLatin1Char('.'), q("12abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("[Fall]\nBewegung=Horizontal\nMasse=ohne Antriebskraft\n[Eingabe]\nvD=" + c.stored +
            "\nTemperature=" + c.stored + "\n");
        const Project p = readBack(c.separator);
        // vD is the third input row, index 2; Temperature gets the same separator and length
        // treatment.
        EXPECT_EQ(p.inputs[2], c.expected);
        EXPECT_EQ(p.Temperature, c.expected);
    }
}

// Gruppe=2 with NotStop "0" or "2" falls back to group 0 with Hub "Auto"; only NotStop "1" keeps
// group 2 and Hub "50".
TEST_F(ProjectFileTest, AdjustableGroupNeedsNoEmergencyStop) {
    struct Case {
        const char* notStop;
        int group;
        const char* stroke;
    };
    const Case cases[] = {{"0", 0, "Auto"}, {"2", 0, "Auto"}, {"1", 2, "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notStop);
        put(QByteArray("[Vorgabe]\nGruppe=2\nHub=50\nNotStop=") + c.notStop + "\n");
        const Project p = readBack();
        EXPECT_EQ(groupCodeOfGruppe(p.Gruppe), c.group);
        EXPECT_EQ(p.Hub, q(c.stroke));
    }
}

// Temp60=1 gives 66 even with Temperature=20 and TalixTemp=1 in the file, so Temp60 wins;
// TalixTemp alone gives 100; nothing gives the default 20.
TEST_F(ProjectFileTest, TemperatureOverridesOfOtherFiles) {
    put("[Eingabe]\nTemperature=20\n[Umgebung]\nTemp60=1\nTalixTemp=1\n");
    Project p = readBack();
    EXPECT_EQ(p.Temperature, q("66"));
    EXPECT_EQ(p.operatingMode, 2); // for the clamping group Temp60 means oiled
    put("[Eingabe]\nTemperature=20\n[Umgebung]\nTalixTemp=1\n");
    EXPECT_EQ(readBack().Temperature, q("100"));
    put("[Eingabe]\n");
    EXPECT_EQ(readBack().Temperature, q("20"));
    // A project in imperial units means the same 20, 66 and 100 °C, shown in °F.
    put("[Eingabe]\nEinheitDaten=1\n");
    // With EinheitDaten=1 the defaults appear in °F: 20 °C is 68, 66 °C is 150.8 shown as 151, 100
    // °C is 212; an explicit Temperature=50 is taken as it stands, without conversion.
    EXPECT_EQ(readBack().Temperature, q("68"));
    put("[Eingabe]\nEinheitDaten=1\n[Umgebung]\nTemp60=1\n");
    EXPECT_EQ(readBack().Temperature, q("151"));
    put("[Eingabe]\nEinheitDaten=1\n[Umgebung]\nTalixTemp=1\n");
    EXPECT_EQ(readBack().Temperature, q("212"));
    put("[Eingabe]\nEinheitDaten=1\nTemperature=50\n");
    EXPECT_EQ(readBack().Temperature, q("50"));
}

// accessories is optional: a written list comes back as written, an empty list comes back present
// but empty, and a file without the keys gives no value at all.
TEST_F(ProjectFileTest, ChosenAccessoriesRoundTripAndOlderFilesHaveNone) {
    Project p = sample(QStringLiteral("1"), 0);
    p.accessories = QStringList{q("Ausführung NC"), q("RZ33")};
    ASSERT_TRUE(writeProject(path(), p));
    EXPECT_EQ(readBack().accessories, p.accessories);
    // A choice of none is kept as none.
    p.accessories = QStringList{};
    ASSERT_TRUE(writeProject(path(), p));
    // Asserts that the value exists before the next line dereferences it; each readBack reads the
    // file anew.
    ASSERT_TRUE(readBack().accessories);
    EXPECT_TRUE(readBack().accessories->isEmpty());
    // A file without the keys keeps the proposed accessories; a count beyond any row's
    // accessories is held to it.
    put("[Fall]\nBewegung=Horizontal\n");
    EXPECT_FALSE(readBack().accessories);
    put("[Zubehoer]\nAnzahl=99999\nArtikel1=A\nArtikel30=Z\n");
    // Only "A" comes back, so neither the 99999 count nor the Artikel30 entry adds a row.
    EXPECT_EQ(readBack().accessories, QStringList{q("A")});
}

// Every one of these files reads successfully and yields the defaults: no case, both units 1, J/m
// 1, group 0, Hub "Auto", Temperature "20". An unknown Bewegung or Masse alone leaves the case
// empty, and EinheitDaten=7, EinheitHub=-3, J/m=9 and Gruppe=99 each fall back.
TEST_F(ProjectFileTest, DefaultsAndForeignFiles) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The binary case passes its length, 10, because the literal starts with a NUL byte and a
    // QByteArray built from a plain char pointer would stop there.
    const Case cases[] = {
        {"empty", ""},
        {"binary", QByteArray("\x00\xff\xfe[\x01=\x02\n\x9d\x81", 10)},
        {"other ini", "[Settings]\nLanguage=UK\n"},
        {"unknown Bewegung", "[Fall]\nBewegung=Diagonal\nMasse=ohne Antriebskraft\n"},
        {"unknown Masse", "[Fall]\nBewegung=Horizontal\nMasse=fliegend\n"},
        {"out of range", "[Eingabe]\nEinheitDaten=7\nEinheitHub=-3\nJ/m=9\n[Vorgabe]\nGruppe=99\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        const Project p = readBack();
        EXPECT_TRUE(caseIdOf(p).isEmpty());
        EXPECT_EQ(p.DataUnit, 1);
        EXPECT_EQ(p.StrokeUnit, 1);
        EXPECT_EQ(p.jm, 1);
        EXPECT_EQ(groupCodeOfGruppe(p.Gruppe), 0);
        EXPECT_EQ(p.Hub, q("Auto"));
        EXPECT_EQ(p.Temperature, q("20"));
    }
}

// The bytes are CRLF lines in a single-byte code page, not UTF-8, and still give case 19 and the
// expected company name; the literal is split after \xDF because a following "d" would otherwise
// extend the hex escape.
TEST_F(ProjectFileTest, WindowsFilesInTheirCodePage) {
    put("[Fall]\r\nBewegung=Krananwendungen\r\nMasse=Wagen gegen 2 Sto\xDF" "d\xE4mpfer\r\n"
        "[Projektdaten]\r\nFirma1=K\xF6ln GmbH\r\n");
    const Project p = readBack();
    EXPECT_EQ(caseIdOf(p), q("19"));
    EXPECT_EQ(p.projectData.Firma1, q("Köln GmbH"));
}

// A missing file, a folder path and a file one byte over kMaxFileSize each fail; the oversized one
// also carries an error text.
TEST_F(ProjectFileTest, UnreadableFilesSaySo) {
    EXPECT_FALSE(readProject(path("missing.txt"), u'.').ok);
    EXPECT_FALSE(readProject(m_dir.path(), u'.').ok);
    put(QByteArray(kMaxFileSize + 1, 'x'), "huge.txt");
    const ReadResult huge = readProject(path("huge.txt"), u'.');
    EXPECT_FALSE(huge.ok);
    EXPECT_FALSE(huge.error.isEmpty());
}

// Saving over a file keeps its leading comment line, unknown keys in known sections (Kommentar),
// whole unknown sections ([Eigenes]) and Kuehl=1, while Bewegung is replaced in place and
// TalixMedium is added because the Talix box is shown.
TEST_F(ProjectFileTest, SavingOverAFileKeepsItsOtherKeys) {
    put("; from the old program\n[Fall]\nBewegung=Vertikal\nKommentar=alt\n[Umgebung]\nKuehl=1\n"
        "Temp60=0\n[Eigenes]\nX=1\n");
    Project p = sample(QStringLiteral("1"), 3);
    p.talixBoxShown = true;
    p.environment.TalixMedium = false;
    ASSERT_TRUE(writeProject(path(), p));
    const QString text = QString::fromUtf8(get());
    EXPECT_TRUE(text.contains(q("Kuehl=1\n")));
    EXPECT_TRUE(text.contains(q("TalixMedium=0\n")));
    EXPECT_TRUE(text.contains(q("Kommentar=alt\n")));
    EXPECT_TRUE(text.contains(q("[Eigenes]\nX=1\n")));
    EXPECT_TRUE(text.startsWith(q("; from the old program\n[Fall]\nBewegung=Horizontal\n")));
    EXPECT_TRUE(readBack().environment.Kuehl);
}

// LF and CRLF inside a text each become one space, "A\nB\r\nC" giving "A B C"; the case still
// reads as 2, so the break did not split the file into stray lines.
TEST_F(ProjectFileTest, LineBreaksInTextsStayOnOneLine) {
    Project p = sample(QStringLiteral("2"), 0);
    p.projectData.Firma1 = QStringLiteral("A\nB\r\nC");
    ASSERT_TRUE(writeProject(path(), p));
    const Project read = readBack();
    EXPECT_EQ(read.projectData.Firma1, q("A B C"));
    EXPECT_EQ(caseIdOf(read), q("2"));
}

// A regular file named plain is used as a folder: the write fails with an error and plain keeps
// its content "x".
TEST_F(ProjectFileTest, AWriteIntoNoFolderFails) {
    put("x", "plain");
    QString error;
    EXPECT_FALSE(writeProject(path("plain") + QStringLiteral("/p.txt"), sample(QStringLiteral("1"), 0), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(get("plain"), QByteArray("x"));
}

// Skipped for the super-user; a read-only file (0444) makes the write fail with an error and
// leaves its bytes unchanged, and a writable mode is restored afterwards.
TEST_F(ProjectFileTest, AFailedWriteLeavesTheFileAsItWas) {
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the super-user";
    const QByteArray old = "[Fall]\nBewegung=Horizontal\nMasse=mit Antriebskraft\n";
    put(old);
    ASSERT_EQ(chmod(path().toLocal8Bit().constData(), 0444), 0);
    QString error;
    EXPECT_FALSE(writeProject(path(), sample(QStringLiteral("21"), 0), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(get(), old);
    chmod(path().toLocal8Bit().constData(), 0644);

    // A write-protected folder: neither the file nor a temporary file appears.
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0555), 0);
    error.clear();
    EXPECT_FALSE(writeProject(folder + QStringLiteral("/p.txt"), sample(QStringLiteral("21"), 0), &error));
    EXPECT_FALSE(error.isEmpty());
    // Hidden entries are listed as well, so a leftover hidden temporary file would also fail this
    // check.
    EXPECT_TRUE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    chmod(folder.toLocal8Bit().constData(), 0755);
}

// 0 to 8 and 20 map to themselves, while 9, -1 and 21 all fall back to group 0.
TEST(ProjectGroups, GruppeValuesSelectTheirGroups) {
    const std::pair<int, int> table[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6},
                                         {7, 7}, {8, 8}, {20, 20}, {9, 0}, {-1, 0}, {21, 0}};
    for (auto [gruppe, group] : table)
        EXPECT_EQ(groupCodeOfGruppe(gruppe), group) << gruppe;
}

} // namespace
