// SPDX-License-Identifier: MIT
// Draws the documents of the catalogue folders from the catalogue sources: one data sheet per
// catalogue page name, the accessory documents the result notes name and the list of technical
// advisers, in the language of each country folder.
//
//   qel_documents <data folder> <texts.tsv> <program folder> [pictures folder]
//   qel_documents --check <data folder> <program folder>
// The check fails when a page name, an accessory document or the adviser list of a country
// folder has no PDF file.
#include "DocumentData.hpp"
#include "DocumentPainter.hpp"

#include <QDir>
#include <QFile>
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

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    try {
        if (argc == 4 && std::string(argv[1]) == "--check")
            return check(argv[2], QString::fromLocal8Bit(argv[3]));
        if (argc < 4) {
            std::fprintf(stderr, "usage: qel_documents DATA TEXTS PROGRAM [PICTURES]\n"
                                 "       qel_documents --check DATA PROGRAM\n");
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
            DocumentPainter painter(cat, c, pictures);
            for (const CataloguePage& page : cat.pages)
                written += painter.dataSheet(page, folder + u'/' + QString::fromStdString(page.name) +
                                                       QStringLiteral(".pdf"));
            for (const AccessoryDocument& d : cat.accessoryDocuments)
                written += painter.accessoryDocument(
                    d, folder + u'/' + QString::fromStdString(d.name) + QStringLiteral(".pdf"));
            written += painter.advisers(folder + QStringLiteral("/Berater.pdf"));
        }
        std::printf("%d documents written\n", written);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qel_documents: %s\n", e.what());
        return 1;
    }
}
