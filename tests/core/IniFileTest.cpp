// SPDX-License-Identifier: MIT
#include "core/IniFile.hpp"

#include "FullDisk.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// Each test gets its own temporary folder. get returns "<missing>" instead of failing, so a
// comparison message shows that the file was absent.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "test.ini") const {
        return m_dir.filePath(QString::fromLatin1(name));
    }
    void put(const QByteArray& bytes, const char* name = "test.ini") const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray get(const char* name = "test.ini") const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll();
    }
    QTemporaryDir m_dir;
};

// Contains a comment line, blank lines between sections, a section name with a space and a hyphen,
// and a value padded with spaces, so tests can check trimming and byte-exact rewriting.
const QByteArray kSample = "; settings of the program\n"
                           "[Einstellungen]\n"
                           "Waehrung=USD\n"
                           "InfoDruck=0\n"
                           "\n"
                           "[ZVZ 25-10]\n"
                           "Type=MY-25\n"
                           "Hinweis1=  spaced value  \n"
                           "\n"
                           "[Briefkopf]\n"
                           "Name=Alt GmbH\n";

// Section and key names match regardless of case, and values are trimmed. A missing key or section
// gives the default, "0" reads as false, and keys() lists names as written, in file order.
TEST_F(IniFileTest, ReadsWithoutRegardToLetterCaseAndKeepsDefaultsForWhatIsMissing) {
    put(kSample);
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("einstellungen"), QStringLiteral("WAEHRUNG"),
                             QStringLiteral("EUR")),
              QStringLiteral("USD"));
    EXPECT_EQ(ini.readString(QStringLiteral("zvz 25-10"), QStringLiteral("hinweis1")),
              QStringLiteral("spaced value"));
    EXPECT_EQ(ini.readString(QStringLiteral("Einstellungen"), QStringLiteral("Missing"),
                             QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(ini.readString(QStringLiteral("NoSection"), QStringLiteral("Waehrung"),
                             QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Einstellungen"), QStringLiteral("InfoDruck"), true));
    EXPECT_EQ(ini.keys(QStringLiteral("ZVZ 25-10")),
              QStringList({QStringLiteral("Type"), QStringLiteral("Hinweis1")}));
}

// With no file, exists() is false and every reader returns its default.
TEST_F(IniFileTest, MissingFileGivesEveryDefault) {
    const IniFile ini(path("absent.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("B"), 86), 86);
    EXPECT_TRUE(ini.readBool(QStringLiteral("A"), QStringLiteral("B"), true));
}

// One raw value with what each reader must return for it. name labels the generated test.
struct ValueCase {
    const char* name;
    const char* value;
    QString text;
    int integer;  // read with default 7
    bool boolean; // read with default true
};
// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }


class IniValueTest : public IniFileTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(IniValueTest, ValueKinds) {
    const ValueCase& c = GetParam();
    put(QByteArray("[S]\nk=") + c.value + "\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("dflt")),
              c.text);
    EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), 7), c.integer);
    EXPECT_EQ(ini.readBool(QStringLiteral("S"), QStringLiteral("k"), true), c.boolean);
}

// An empty value reads as empty text, not the default, yet readInteger and readBool keep their
// defaults. "12x" is refused whole, not read as 12. Surrounding quotes are stripped from the text.
// "yes" is no integer and reads as the default true.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IniValueTest,
    ::testing::Values(ValueCase{"empty_text_is_not_the_default", "", QString(), 7, true},
                      ValueCase{"zero_is_false", "0", QStringLiteral("0"), 0, false},
                      ValueCase{"any_other_number_is_true", "2", QStringLiteral("2"), 2, true},
                      ValueCase{"negative", "-12", QStringLiteral("-12"), -12, true},
                      ValueCase{"not_a_number", "12x", QStringLiteral("12x"), 7, true},
                      ValueCase{"quotes_removed", "\"a b\"", QStringLiteral("a b"), 7, true},
                      ValueCase{"yes_is_no_integer", "yes", QStringLiteral("yes"), 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the one line changes. The key takes the spelling of the call ("infodruck"), while the
// section header keeps its own. Comment and blank lines stay byte for byte.
TEST_F(IniFileTest, WriteReplacesOneKeyInPlaceAndLeavesEveryOtherLine) {
    put(kSample);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("EINSTELLUNGEN"), QStringLiteral("infodruck"),
                                QStringLiteral("1")));
    QByteArray expected = kSample;
    expected.replace("InfoDruck=0", "infodruck=1");
    EXPECT_EQ(get(), expected);
}

// A new key goes after the last key of its section, before the blank line that separates it from
// the next section, not at the end of the file.
TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSectionBeforeTheBlankLine) {
    put(kSample);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Einstellungen"), QStringLiteral("FesterKatalog"),
                                QStringLiteral("k.pdf")));
    QByteArray expected = kSample;
    expected.replace("InfoDruck=0\n", "InfoDruck=0\nFesterKatalog=k.pdf\n");
    EXPECT_EQ(get(), expected);
}

// The first write to an absent file creates it with just the section and key. A section not yet in
// the file is appended after the last line, and the backslash in the value is written unchanged.
TEST_F(IniFileTest, NewSectionIsAppendedAndTheFirstWriteCreatesTheFile) {
    IniFile fresh(path("new.ini"));
    ASSERT_TRUE(fresh.writeString(QStringLiteral("Settings"), QStringLiteral("Language"),
                                  QStringLiteral("Germany")));
    EXPECT_EQ(get("new.ini"), QByteArray("[Settings]\nLanguage=Germany\n"));

    put(kSample);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Bilder"), QStringLiteral("Pfad"),
                                QStringLiteral(".\\pics")));
    EXPECT_EQ(get(), kSample + "[Bilder]\nPfad=.\\pics\n");
}

// Bytes that are not valid UTF-8 are read as CP1252, as the expected strings show. A write stores
// the whole file as UTF-8 and keeps its CRLF line ends, also on the added line.
TEST_F(IniFileTest, WindowsFileIsReadAsCp1252AndRewrittenAsUtf8WithItsLineEnds) {
    put("[Briefkopf]\r\nName=Qel Sto\xDF\x64\xE4mpfer\r\nEmail=\x80 und \x93zitat\x94\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Briefkopf"), QStringLiteral("Name")),
              QString::fromUtf8("Qel Stoßdämpfer"));
    EXPECT_EQ(ini.readString(QStringLiteral("Briefkopf"), QStringLiteral("Email")),
              QString::fromUtf8("€ und “zitat”"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Briefkopf"), QStringLiteral("Ort"),
                                QString::fromUtf8("Köln")));
    EXPECT_EQ(get(), QByteArray("[Briefkopf]\r\nName=Qel Stoßdämpfer\r\n"
                                "Email=€ und “zitat”\r\nOrt=Köln\r\n"));
}

// The valid UTF-8 lines read as UTF-8 and the other line as CP1252. After two writes the whole
// file is UTF-8, with the new keys appended in write order.
TEST_F(IniFileTest, OneWindowsLineDoesNotTurnTheUtf8LinesIntoMojibake) {
    // A letterhead typed in the program (UTF-8) and one line added by a Windows editor.
    put("[Briefkopf]\nName=Gr\xC3\xBC\xC3\x9F" "e\nOrt=K\xF6ln\nStrasse=Stra\xC3\x9F" "e 1\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Briefkopf"), QStringLiteral("Name")),
              QString::fromUtf8("Grüße"));
    EXPECT_EQ(ini.readString(QStringLiteral("Briefkopf"), QStringLiteral("Ort")),
              QString::fromUtf8("Köln"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Briefkopf"), QStringLiteral("Telefon"),
                                QStringLiteral("0221")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Briefkopf"), QStringLiteral("Telefax"),
                                QStringLiteral("0222")));
    EXPECT_EQ(get(), QByteArray("[Briefkopf]\nName=Grüße\nOrt=Köln\nStrasse=Straße 1\n"
                                "Telefon=0221\nTelefax=0222\n"));
}

// A name and a function that puts something other than an ordinary small file at the path before
// IniFile opens it.
struct HostileIni {
    const char* name;
    void (*make)(const QString& path);
};

void PrintTo(const HostileIni& h, std::ostream* os) { *os << h.name; }

// A named pipe, a symbolic link to a device that never ends, and a file grown by resize to one
// byte over IniFile::kMaxFileBytes.
const HostileIni kHostileIni[] = {
    {"fifo", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
    {"link_to_dev_zero", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }},
    {"far_too_large",
     [](const QString& p) {
         QFile f(p);
         if (f.open(QIODevice::WriteOnly))
             f.resize(qint64(IniFile::kMaxFileBytes) + 1);
     }},
};

class HostileIniFiles : public IniFileTest, public testing::WithParamInterface<HostileIni> {};

// Each is treated as missing: exists() is false, error() names the path, reads give defaults, and
// writeString fails. The link stays a link and the size is unchanged.
TEST_P(HostileIniFiles, ReadAsMissingWithAMessageAndAreNeverOverwritten) {
    GetParam().make(path());
    const QFileInfo before(path());
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    EXPECT_TRUE(ini.error().contains(path())) << ini.error().toStdString();
    EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Language"),
                             QStringLiteral("UK")),
              QStringLiteral("UK"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("Settings"), QStringLiteral("Language"),
                                 QStringLiteral("Germany")));
    const QFileInfo after(path());
    EXPECT_EQ(before.isSymLink(), after.isSymLink());
    EXPECT_EQ(before.size(), after.size());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileIniFiles, testing::ValuesIn(kHostileIni),
                         [](const auto& info) { return std::string(info.param.name); });

// A leading UTF-8 byte order mark is not taken into the first section name, since section "A" is
// found, and the text reads as UTF-8.
TEST_F(IniFileTest, Utf8FileWithByteOrderMarkIsReadAsUtf8) {
    put("\xEF\xBB\xBF[A]\nk=Gr\xC3\xBC\xC3\x9F\x65\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k")), QString::fromUtf8("Grüße"));
}

// Both objects are built before either writes. The later write, by first, must keep the key second
// already saved, so a write cannot simply store what was loaded at construction.
TEST_F(IniFileTest, WriteKeepsWhatAnotherWriterWroteMeanwhile) {
    put(kSample);
    IniFile first(path());
    IniFile second(path());
    ASSERT_TRUE(second.writeString(QStringLiteral("Briefkopf"), QStringLiteral("Ort"),
                                   QStringLiteral("Bonn")));
    ASSERT_TRUE(first.writeString(QStringLiteral("Briefkopf"), QStringLiteral("PLZ"),
                                  QStringLiteral("53111")));
    const IniFile check(path());
    EXPECT_EQ(check.readString(QStringLiteral("Briefkopf"), QStringLiteral("Ort")),
              QStringLiteral("Bonn"));
    EXPECT_EQ(check.readString(QStringLiteral("Briefkopf"), QStringLiteral("PLZ")),
              QStringLiteral("53111"));
}

// "[a]" equals "[A]" regardless of case. Reads and writes use the first section and its first k.
// The write replaces only that line, and both duplicates stay.
TEST_F(IniFileTest, FirstOfDuplicateSectionsAndKeysCounts) {
    put("[A]\nk=1\nk=2\n[a]\nk=3\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("K"), 0), 1);
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("A"), QStringLiteral("k"), 9));
    EXPECT_EQ(get(), QByteArray("[A]\nk=9\nk=2\n[a]\nk=3\n"));
}

// The folders do not exist, so the write fails and no file appears.
TEST_F(IniFileTest, WriteIntoAnUnwritableFolderFailsAndReportsIt) {
    IniFile ini(m_dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("no/such/folder/x.ini"))));
}

// A settings file of the size the program keeps (728 bytes), for the full-disk tests.
QByteArray settingsOf728Bytes() {
    // Lines are added until the text reaches at least 728 bytes, then cut to 727 and ended with a
    // newline. An overshoot to 760 bytes, for instance, becomes 727 + 1 = 728.
    QByteArray text = "[Einstellungen]\nWaehrung=EUR\nInfoDruck=1\n[Briefkopf]\n";
    for (int i = 0; text.size() < 728; ++i)
        text += "Zeile" + QByteArray::number(i) + "=Lindenallee 42, D-70565 Stuttgart\n";
    text.truncate(727);
    text += '\n';
    return text;
}

// Every write on a full disk fails, says so naming the file, and leaves the old file whole:
// a settings value, and a whole project saved through the staged writing.
void putOldFiles(const QString& folder) {
    // Both files get the same 728 bytes. A failed ASSERT here returns only from this helper, not
    // from the calling test.
    const QByteArray old = settingsOf728Bytes();
    for (const char* name : {"/QELBEREC.INI", "/projekt.txt"}) {
        QFile f(folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
}

// Checks both write paths: writeString writes at once and reports through writeError(), while
// setString stages values in memory and save() reports through its out-parameter. Each must fail,
// name its file and leave the old 728 bytes.
void expectFullDiskKeepsTheFile(const QString& folder) {
    const QString settings = folder + QStringLiteral("/QELBEREC.INI");
    const QString project = folder + QStringLiteral("/projekt.txt");
    const QByteArray old = settingsOf728Bytes();
    const auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };

    IniFile ini(settings);
    // The long value makes the rewritten file larger than the old one, so it needs space.
    EXPECT_FALSE(ini.writeString(QStringLiteral("Briefkopf"), QStringLiteral("Ort"),
                                 QStringLiteral("Stuttgart-Vaihingen, a value that needs room")));
    EXPECT_TRUE(ini.writeError().contains(QStringLiteral("QELBEREC.INI"))) << ini.writeError().toStdString();
    EXPECT_EQ(contents(settings), old);

    IniFile staged(project);
    // Forty lines of about 50 bytes add roughly 2 KB to the 728-byte file, more than either the
    // full disk or the 512-byte limit allows.
    for (int i = 0; i < 40; ++i)
        staged.setString(QStringLiteral("Projektdaten"), QStringLiteral("Projekt%1").arg(i),
                         QStringLiteral("a project line that needs room on the disk"));
    QString error;
    EXPECT_FALSE(staged.save(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("projekt.txt"))) << error.toStdString();
    EXPECT_EQ(contents(project), old);
    // No temporary file is left behind.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
}

// A 64 KiB tmpfs is mounted at the folder. Where that is refused, the test skips. The old files
// are written before fill() takes the remaining space.
TEST_F(IniFileTest, AFullFileSystemLeavesTheFileWholeAndTheWriteFails) {
    const QString at = m_dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(at));
    qeltest::SmallTmpfs disk(QFile::encodeName(at).toStdString(), 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why() << " (the size-limit test below injects the same failure)";
    putOldFiles(at);
    ASSERT_TRUE(disk.fill());
    expectFullDiskKeepsTheFile(at);
}

TEST_F(IniFileTest, AWriteThatFailsPartWayLeavesTheFileWhole) {
    // Writes beyond 512 bytes fail part-way, as on a disk that fills up during the write.
    putOldFiles(m_dir.path());
    // The old files are written before the limit is set, since at 728 bytes they already exceed
    // it.
    qeltest::FileSizeLimit limit(512);
    ASSERT_TRUE(limit.active());
    expectFullDiskKeepsTheFile(m_dir.path());
}

// One hundred rounds of two threads, each writing its own key into the same file at nearly the
// same moment. No write may fail, all 200 keys must be present, and the older values must stay.
TEST_F(IniFileTest, TwoWritersAtTheSameMomentKeepEachOthersKeys) {
    put(kSample);
    constexpr int kPairs = 100;
    std::atomic<int> failures{0};
    for (int pair = 0; pair < kPairs; ++pair) {
        std::atomic<int> ready{0};
        // The busy wait on ready holds both threads until both IniFile objects exist, so their
        // writes start as close together as possible.
        const auto writer = [&](const char* key) {
            IniFile ini(path());
            ++ready;
            while (ready.load() < 2) {
            }
            if (!ini.writeString(QStringLiteral("Paare"),
                                 QString::fromLatin1(key) + QString::number(pair),
                                 QStringLiteral("x")))
                ++failures;
        };
        std::thread a(writer, "links");
        std::thread b(writer, "rechts");
        a.join();
        b.join();
    }
    EXPECT_EQ(failures.load(), 0);
    const IniFile result(path());
    int lost = 0;
    for (int pair = 0; pair < kPairs; ++pair)
        for (const char* key : {"links", "rechts"})
            if (!result.valueExists(QStringLiteral("Paare"), QString::fromLatin1(key) + QString::number(pair)))
                ++lost;
    EXPECT_EQ(lost, 0) << "keys lost of " << 2 * kPairs;
    // Every other line stays.
    EXPECT_EQ(result.readString(QStringLiteral("Einstellungen"), QStringLiteral("Waehrung")),
              QStringLiteral("USD"));
}

} // namespace
