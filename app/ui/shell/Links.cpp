// SPDX-License-Identifier: MIT
#include "Links.hpp"

#include "MessageDialog.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "core/MessageDigest_5.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

bool desktopOpen(const QString& target) {
    // A string starting with a slash is an absolute local path and becomes a file URL, e.g.
    // "/opt/cat/Berater.pdf"; any other string is parsed as a URL as it stands.
    const QUrl url = target.startsWith(u'/') ? QUrl::fromLocalFile(target) : QUrl(target);
    return QDesktopServices::openUrl(url);
}

// The opener is a function-local static, so it is set up on first use; setUrlOpener assigns
// through the reference returned here.
UrlOpener& opener() {
    static UrlOpener o = &desktopOpen;
    return o;
}

bool askDesktopForPdfViewer() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Without xdg-mime on the path the desktop cannot be asked, so the answer is true and the
    // opener's own result decides.
    if (xdgMime.isEmpty())
        return true;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                      QStringLiteral("application/pdf")});
    // Taking more than five seconds, or not exiting normally, also counts as "cannot be asked" and
    // answers true.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit)
        return true;
    // Empty output means the desktop names no program for application/pdf.
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

PdfViewerCheck& pdfViewerCheck() {
    static PdfViewerCheck c = &askDesktopForPdfViewer;
    return c;
}

} // namespace

// A null opener restores the desktop default instead of storing a null pointer that openUrlOrFile
// would call.
void setUrlOpener(UrlOpener o) { opener() = o ? o : &desktopOpen; }

bool pdfViewerInstalled() { return pdfViewerCheck()(); }

void setPdfViewerCheck(PdfViewerCheck check) {
    pdfViewerCheck() = check ? check : &askDesktopForPdfViewer;
}

bool openUrlOrFile(const QString& target) { return opener()(target); }

void openAdviserList() {
    // The busy cursor covers the hand-off to the viewer and is restored before any message box
    // appears.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const bool ok = openUrlOrFile(shellSettings().CatalogFolder + QStringLiteral("Berater.pdf"));
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QString text = TranslateKey(u"AnVertriebspartnerWenden");
        // The translated text holds a "%s" placeholder, which is replaced by nothing here.
        text.replace(QStringLiteral("%s"), QString());
        showMessage(text, MsgKind::Information, mbOK);
    }
}

void openMakerWebSite() {
    if (!openUrlOrFile(kMakerWebSite))
        showMessage(TranslateKey(u"InternetSeiteNichtAufgebaut"), MsgKind::Information, mbOK);
}

QString developerLink(const QString& countrySecondText, const QString& version,
                      const QString& firstArgument) {
    QString link = kDeveloperPortal + QStringLiteral("?lg=") + countrySecondText +
                   QStringLiteral("&vn=SA") + version;
    // The argument reaches the digest as its UTF-16 code units; a missing argument arrives here as
    // an empty string and is hashed too.
    const std::u16string arg(reinterpret_cast<const char16_t*>(firstArgument.utf16()),
                             static_cast<size_t>(firstArgument.size()));
    TMD5 md5;
    md5.Update(std::u16string_view(arg));
    // The digest's hex text is lower-cased before being compared, so the comparison does not
    // depend on the case AsString uses.
    if (QString::fromStdString(md5.AsString()).toLower() != kDeveloperArgumentDigest)
        link += QStringLiteral("&ur=") + firstArgument;
    return link;
}
