// SPDX-License-Identifier: MIT
// The program's links to the outside: the maker's web site, the list of technical advisers and
// the developer's portal.
#pragma once

#include <QString>

inline const QString kMakerWebSite = QStringLiteral("https://www.qel-daempfer.example/");
inline const QString kDeveloperPortal = QStringLiteral("https://portal.qel-software.example/index.php");
inline const QString kDeveloperName = QStringLiteral("Qel Engineering Software");
// MD5 digest of the first command-line argument for which the developer link leaves the
// "&ur=" part out (the argument the maker's own installations start the program with).
inline const QString kDeveloperArgumentDigest = QStringLiteral("da5b15835af6220e32a77048edbe4fa1");
// Program edition shown in the title and the information window.
inline const QString kEdition = QStringLiteral("10/2021");
inline const QString kApplicationTitle =
    QStringLiteral("Qel Shock Absorber Selection Program 10/2021");

// Opens "Berater.pdf" of the catalogue folder with the default viewer; when that fails, shows
// the text of AnVertriebspartnerWenden.
void openAdviserList();
// Opens the maker's web site in the default browser; when that fails, shows the text of
// InternetSeiteNichtAufgebaut.
void openMakerWebSite();

// The developer link: portal + "?lg=" + second text of the current country + "&vn=SA" + version
// + "&ur=" + first command-line argument; the "&ur=" part is left out when the lower-case MD5 of
// the argument equals kDeveloperArgumentDigest.
QString developerLink(const QString& countrySecondText, const QString& version,
                      const QString& firstArgument);

// Opens a document or address through the desktop; tests replace it. Returns success.
using UrlOpener = bool (*)(const QString& urlOrFile);
void setUrlOpener(UrlOpener opener);

// Whether the desktop names a program for PDF files (xdg-mime); true when that cannot be asked,
// so that the opener's own answer counts. Tests replace the question.
bool pdfViewerInstalled();
using PdfViewerCheck = bool (*)();
void setPdfViewerCheck(PdfViewerCheck check);
bool openUrlOrFile(const QString& urlOrFile);
