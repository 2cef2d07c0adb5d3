// SPDX-License-Identifier: MIT
// Draws the documents of the catalogue folders from the catalogue sources: one data sheet per
// catalogue page name, the accessory documents the result notes name and the list of technical
// advisers, in the language of each country folder.
//
//   qel_documents <data folder> <texts.tsv> <program folder> [pictures folder]
//   qel_documents --check <data folder> <program folder>
//   qel_documents --check-text <data folder> <texts.tsv> <program folder>
//   qel_documents --tables <data folder> <texts.tsv> <country> <document>
// --tables prints the tables of one document (a page name, an accessory document or
// "Berater") as the country's folder shows them: "# caption", then the header and each row,
// cells separated by tabs (line breaks of a heading as blanks).
// The check fails when a page name, an accessory document or the adviser list of a country
// folder has no PDF file; the text check when a text a document prints is not found whole in
// the text of its PDF (pdftotext).
#include "DocumentData.hpp"
#include "DocumentPainter.hpp"
#include "PdfText.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

using namespace qeldocs;

namespace {

const char* const kAccessoryDocuments[] = {"sp", "bvl", "ao", "psas", "pb"};

QString folderOf(const QString& program, const Country& c) {
    return program + QStringLiteral("/catalog") + QString::fromStdString(c.name);
}

int check(const std::string& dataDir, const QString& program) {
    std::vector<std::string> names = pageNames(dataDir);
    for (const char* d : kAccessoryDocuments)
        names.emplace_back(d);
    names.emplace_back("Berater");
    int missing = 0;
    for (const Country& c : countries())
        for (const std::string& n : names) {
            const QString file = folderOf(program, c) + u'/' + QString::fromStdString(n) +
                                 QStringLiteral(".pdf");
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly) || f.read(5) != "%PDF-") {
                std::fprintf(stderr, "missing document: %s\n", qPrintable(file));
                ++missing;
            }
        }
    std::printf("%zu documents in %zu folders checked, %d missing\n", names.size(),
                countries().size(), missing);
    return missing == 0 ? 0 : 1;
}

// Every document of every country folder with the texts it must show.
template <typename Visit> void eachDocument(const Catalogue& cat, const QString& program,
                                            const QString& pictures, Visit visit) {
    for (const Country& c : countries()) {
        const QString folder = folderOf(program, c);
        DocumentPainter painter(cat, c, pictures);
        for (const CataloguePage& page : cat.pages)
            visit(painter, folder + u'/' + QString::fromStdString(page.name) + QStringLiteral(".pdf"),
                  painter.dataSheet(page));
        for (const AccessoryDocument& d : cat.accessoryDocuments)
            visit(painter, folder + u'/' + QString::fromStdString(d.name) + QStringLiteral(".pdf"),
                  painter.accessoryDocument(d));
        visit(painter, folder + QStringLiteral("/Berater.pdf"), painter.advisers());
    }
}

int printTables(const Catalogue& cat, const std::string& countryName, const std::string& name) {
    int found = 0;
    for (const Country& c : countries()) {
        if (c.name != countryName)
            continue;
        eachDocument(cat, QStringLiteral("/"), QString(),
                     [&](const DocumentPainter&, const QString& file, const Document& doc) {
                         if (QFileInfo(file).completeBaseName().toStdString() != name ||
                             !file.contains(QString::fromStdString("/catalog" + c.name + "/")))
                             return;
                         ++found;
                         for (const DocTable& t : doc.tables) {
                             std::printf("# %s\n", t.caption.toUtf8().constData());
                             std::vector<QStringList> lines{t.header};
                             lines.insert(lines.end(), t.rows.begin(), t.rows.end());
                             for (const QStringList& l : lines)
                                 std::printf("%s\n", l.join(u'\t').replace(u'\n', u' ').toUtf8().constData());
                         }
                     });
    }
    if (found == 0)
        std::fprintf(stderr, "no document %s in %s\n", name.c_str(), countryName.c_str());
    return found > 0 ? 0 : 1;
}

int checkText(const Catalogue& cat, const QString& program) {
    int documents = 0, faults = 0;
    eachDocument(cat, program, QString(), [&](const DocumentPainter&, const QString& file,
                                              const Document& doc) {
        ++documents;
        for (const QString& s : pdftext::missing(file, documentTexts(doc))) {
            std::fprintf(stderr, "%s: not found whole: %s\n", qPrintable(file), qPrintable(s));
            ++faults;
        }
    });
    std::printf("%d documents checked, %d texts not found whole\n", documents, faults);
    return faults == 0 && documents > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    try {
        if (argc == 4 && std::string(argv[1]) == "--check")
            return check(argv[2], QString::fromLocal8Bit(argv[3]));
        if (argc == 6 && std::string(argv[1]) == "--tables")
            return printTables(readCatalogue(argv[2], argv[3]), argv[4], argv[5]);
        if (argc == 5 && std::string(argv[1]) == "--check-text")
            return checkText(readCatalogue(argv[2], argv[3]), QString::fromLocal8Bit(argv[4]));
        if (argc < 4) {
            std::fprintf(stderr, "usage: qel_documents DATA TEXTS PROGRAM [PICTURES]\n"
                                 "       qel_documents --check DATA PROGRAM\n"
                                 "       qel_documents --check-text DATA TEXTS PROGRAM\n");
            return 2;
        }
        const Catalogue cat = readCatalogue(argv[1], argv[2]);
        const QString program = QString::fromLocal8Bit(argv[3]);
        const QString pictures = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
        int written = 0;
        for (const Country& c : countries()) {
            const QString folder = folderOf(program, c);
            if (!QDir().mkpath(folder)) {
                std::fprintf(stderr, "%s: cannot be created\n", qPrintable(folder));
                return 1;
            }
        }
        eachDocument(cat, program, pictures, [&](const DocumentPainter& painter,
                                                 const QString& file, const Document& doc) {
            painter.write(file, doc);
            ++written;
        });
        std::printf("%d documents written\n", written);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qel_documents: %s\n", e.what());
        return 1;
    }
}
