// SPDX-License-Identifier: MIT
// Random and mutated project files for the reader: whatever a file holds, reading it ends, and
// what it gives is what the calculation window can take over (units 1 or 2, J/m 0 or 1, texts
// no longer than their limits, a known group code, a case of table A or none). A file written
// from a read project reads back the same.
#pragma once

#include "core/ProjectFile.hpp"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <random>
#include <string>

namespace projectfuzz {

// A valid project file to mutate.
inline QByteArray seedFile() {
    return QByteArray(
        "[Fall]\r\nBewegung=Krananwendungen\r\nMasse=Wagen gegen Wagen 2 Sto\xc3\x9f" "d\xc3\xa4mpfer\r\n"
        "[Eingabe]\r\nEinheitDaten=0\r\nEinheitHub=1\r\nmmin=1000\r\nmmax=\r\nJ/m=1\r\nvD=1,5\r\n"
        "x=10\r\nn=1\r\nF=1000\r\nT1=800\r\nT2=0.5\r\nT3=\r\nT4=\r\nTemperature=20\r\n"
        "[Vorgabe]\r\nGruppe=2\r\nNotStop=1\r\nHub=50\r\n[Auswahl]\r\nType=ZVZ 25-10\r\n"
        "[Projektdaten]\r\nFirma1=Muster\r\nProjekt1=Kran\r\nHinweis1=Eilt\r\n"
        "[Umgebung]\r\nKuehl=1\r\nVA=2\r\nTemp60=0\r\nTalixTemp=1\r\n");
}

class Mutator {
public:
    explicit Mutator(uint64_t seed) : m_rng(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    QByteArray randomBytes() {
        QByteArray b(between(0, 400), '\0');
        for (char& c : b)
            c = static_cast<char>(between(0, 255));
        return b;
    }

    // Random lines made of the file's own vocabulary.
    QByteArray randomIni() {
        static const char* const words[] = {
            "[Fall]", "[Eingabe]", "[Vorgabe]", "[Auswahl]", "[Umgebung]", "[Projektdaten]",
            "Bewegung=", "Masse=", "Gruppe=", "NotStop=", "Hub=", "Type=", "J/m=", "vD=",
            "EinheitDaten=", "EinheitHub=", "Temperature=", "Temp60=", "TalixTemp=", "VA=",
            "Horizontal", "Rotation", "mit Antriebskraft", "99999999999999999999999", "-1",
            "1", "2", "20", "0,5", "1.5", "1e308", "nan", "\xff\xfe", "=", "[", "]", "\"",
            " ", "\t", "\r", "\n", "\n", "\n"};
        QByteArray b;
        const int n = between(0, 60);
        for (int i = 0; i < n; ++i)
            b += words[between(0, static_cast<int>(std::size(words)) - 1)];
        return b;
    }

    QByteArray mutate(QByteArray b) {
        const int edits = between(1, 8);
        for (int e = 0; e < edits; ++e) {
            const int at = b.isEmpty() ? 0 : between(0, static_cast<int>(b.size()) - 1);
            switch (between(0, 5)) {
            case 0: // flip a byte
                if (!b.isEmpty())
                    b[at] = static_cast<char>(between(0, 255));
                break;
            case 1: // delete a run
                b.remove(at, between(1, 20));
                break;
            case 2: // duplicate a run
                b.insert(at, b.mid(at, between(1, 40)));
                break;
            case 3: // a very long line
                b.insert(at, QByteArray(between(100, 20000), static_cast<char>(between(32, 126))));
                break;
            case 4: // a line break or separator
                b.insert(at, "\n=[]"[between(0, 3)]);
                break;
            default: // truncate
                b.truncate(at);
                break;
            }
        }
        return b;
    }

    QByteArray next() {
        switch (between(0, 3)) {
        case 0: return randomBytes();
        case 1: return randomIni();
        default: return mutate(seedFile());
        }
    }

private:
    std::mt19937_64 m_rng;
};

// Checks one file; returns an empty text or what was wrong. `writeBack`: the read project is
// also written and read again (each write waits for the disk, so not every run does it).
inline std::string checkOne(const QString& path, const QString& writePath, const QByteArray& bytes,
                            bool writeBack) {
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return "cannot write the test file";
        f.write(bytes);
    }
    const projectfile::ReadResult r = projectfile::readProject(path, QLatin1Char(','));
    if (!r.ok)
        return "a small file was not read: " + r.error.toStdString();
    const projectfile::Project& p = r.project;
    if (p.DataUnit != 1 && p.DataUnit != 2)
        return "data unit " + std::to_string(p.DataUnit);
    if (p.StrokeUnit != 1 && p.StrokeUnit != 2)
        return "stroke unit " + std::to_string(p.StrokeUnit);
    if (p.jm != 0 && p.jm != 1)
        return "J/m " + std::to_string(p.jm);
    for (const QString& t : p.inputs)
        if (t.size() > projectfile::kTextLimit || t.contains(u'.'))
            return "number text " + t.toStdString();
    if (p.Temperature.size() > projectfile::kTextLimit || p.Hub.size() > projectfile::kTextLimit ||
        p.Type.size() > projectfile::kTextLimit)
        return "a text beyond its limit";
    const int g = projectfile::groupCodeOfGruppe(p.Gruppe);
    if (!((g >= 0 && g <= 8) || g == 20))
        return "group " + std::to_string(g);
    const QString caseId = projectfile::caseIdOf(p);
    if (!caseId.isEmpty() && !projectfile::caseTextOf(caseId))
        return "unknown case " + caseId.toStdString();

    if (!writeBack)
        return {};
    // What was read is written and read back the same.
    QFile::remove(writePath);
    projectfile::Project w = p;
    w.Gruppe = g;
    QString error;
    if (!projectfile::writeProject(writePath, w, &error))
        return "write failed: " + error.toStdString();
    const projectfile::ReadResult back = projectfile::readProject(writePath, QLatin1Char(','));
    if (!back.ok || projectfile::caseIdOf(back.project) != caseId ||
        back.project.inputs != p.inputs || back.project.Type != p.Type.trimmed() ||
        back.project.DataUnit != p.DataUnit)
        return "the written file reads back differently";
    return {};
}

} // namespace projectfuzz
