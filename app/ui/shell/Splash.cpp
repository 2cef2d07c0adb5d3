// SPDX-License-Identifier: MIT
#include "Splash.hpp"

#include "AppStyle.hpp"
#include "core/LibraryBinder.hpp"
#include "Links.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QSettings>
#include <QVBoxLayout>

#ifndef QEL_VERSION
// A build without QEL_VERSION shows "0" as the program version.
#define QEL_VERSION "0"
#endif

namespace {

// The hover colour of the homepage label; the credit label turns blue instead.
const QString kHoverStyle = QStringLiteral("color: rgb(25, 70, 125);");

QString programVersion() { return QStringLiteral(QEL_VERSION); }

} // namespace

QString libraryFileVersion(const QString& path) {
    const QFileInfo info(path);
    // The version comes from the name of the file the path finally resolves to, e.g. a link
    // "libqel.so" to "libqel.so.3.2" gives "3.2"; a plain file, or a target without the name plus
    // a dot as its prefix, gives an empty string.
    const QString target = QFileInfo(info.canonicalFilePath()).fileName();
    const QString prefix = info.fileName() + u'.';
    if (!target.startsWith(prefix))
        return {};
    return target.mid(prefix.size());
}

QDateTime newestModification(const QStringList& paths) {
    QDateTime newest;
    for (const QString& p : paths) {
        const QFileInfo info(p);
        // Missing files are skipped; when none exists, the result stays an invalid QDateTime.
        if (info.exists() && (!newest.isValid() || info.lastModified() > newest))
            newest = info.lastModified();
    }
    return newest;
}

QString installedUpdaterVersion() {
    // Reads "Version" from the updater's settings store under fixed organisation and application
    // names; an absent value gives an empty string.
    const QSettings reg(QStringLiteral("Qel Stossdaempfer GmbH"),
                        QStringLiteral("Qel Shock Absorbers Selection Program"));
    return reg.value(QStringLiteral("Version")).toString();
}

TSplashForm::TSplashForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SplashForm"));
    setModal(true);
    setMinimumWidth(640);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(24, 18, 24, 18);

    auto* top = new QHBoxLayout;
    auto* headings = new QVBoxLayout;
    QFont big = font();
    big.setPointSize(14);
    // Each call appends a large-font label to the headings column, so the three titles stack in
    // the order they are created.
    const auto heading = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(big);
        headings->addWidget(l);
        return l;
    };
    m_heading1 = heading("lblHeading1");
    m_edition = heading("lblEdition");
    m_heading2 = heading("lblHeading2");
    top->addLayout(headings, 1);
    m_logo = new ClickableLabel(this);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setCursor(Qt::PointingHandCursor);
    QPixmap logo(inProgramFolder(QStringLiteral("pictures/qel_logo.png")));
    // Without the picture the logo label stays empty but still opens the web site when clicked.
    if (!logo.isNull())
        m_logo->setPixmap(logo.scaledToHeight(40, Qt::SmoothTransformation));
    connect(m_logo, &ClickableLabel::clicked, this, [] { openMakerWebSite(); });
    top->addWidget(m_logo, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addSpacing(10);

    const auto line = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        layout->addWidget(l);
        return l;
    };
    m_dll = line("lblDll");
    m_application = line("lblApplication");
    m_update = line("lblUpdate");
    layout->addSpacing(10);
    m_contact = line("lblKontakt");
    m_phone = line("lblTelefon");
    m_homepage = new ClickableLabel(this);
    m_homepage->setObjectName(QStringLiteral("lblHomepage"));
    m_homepage->setCursor(Qt::PointingHandCursor);
    // The form filters the enter and leave events of its two link labels to show a hover colour.
    m_homepage->installEventFilter(this);
    connect(m_homepage, &ClickableLabel::clicked, this, [] { openMakerWebSite(); });
    layout->addWidget(m_homepage);
    layout->addSpacing(10);
    m_credit = new ClickableLabel(this);
    m_credit->setObjectName(QStringLiteral("lblCredit"));
    m_credit->setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    m_credit->setFont(underlined);
    m_credit->installEventFilter(this);
    connect(m_credit, &ClickableLabel::clicked, this, [] {
        // The link is built at click time from the current country's table text and the first
        // command-line argument; value(1) gives an empty string when there is none.
        openUrlOrFile(developerLink(shellSettings().CountryTable, programVersion(),
                                    QCoreApplication::arguments().value(1)));
    });
    layout->addWidget(m_credit);
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* e) {
    // Only the two link labels are restyled, and every event still passes on to QDialog's filter,
    // so none is consumed here.
    if (watched == m_homepage || watched == m_credit) {
        auto* l = static_cast<QLabel*>(watched);
        if (e->type() == QEvent::Enter)
            l->setStyleSheet(watched == m_credit ? QStringLiteral("color: blue;") : kHoverStyle);
        else if (e->type() == QEvent::Leave)
            l->setStyleSheet(QString());
    }
    return QDialog::eventFilter(watched, e);
}

void TSplashForm::showEvent(QShowEvent* e) {
    // The texts are refreshed each time the form is shown, so a country chosen since the last
    // opening appears at once.
    refreshTexts();
    QDialog::showEvent(e);
}

void TSplashForm::refreshTexts() {
    const QString folder = programFolder();
    const QDir dir(folder);
    setWindowTitle(TranslateKey(u"c_Info"));
    m_heading1->setText(TranslateKey(u"c_IndustrieStossdaempfer"));
    m_edition->setText(kEdition);
    m_heading2->setText(TranslateKey(u"c_StossdaempferBerechnungsprogramm"));
    m_dll->setText(TranslateKey(u"c_InfoBibliothek") + u' ' +
                   libraryFileVersion(dir.filePath(kQellibFile)));
    m_application->setText(TranslateKey(u"c_InfoProgramm") + u' ' + programVersion());

    // The date shown is the newest modification time of the program, the calculation library and
    // the language database.
    const QDateTime updated = newestModification(
        {QCoreApplication::applicationFilePath(), dir.filePath(kQellibFile),
         dir.filePath(kQellangdbFile)});
    QString update = TranslateKey(u"c_InfoStand") + u' ';
    // When none of those files exists, the line shows only its label.
    if (updated.isValid())
        update += countryLocale(shellSettings().CountryCode)
                      .toString(updated.date(), QLocale::ShortFormat);
    // The updater's version is added only when the settings say one is installed and it reports a
    // non-empty version.
    if (shellSettings().updaterInstalled) {
        const QString version = installedUpdaterVersion();
        if (!version.isEmpty())
            update += QStringLiteral("    ") + TranslateKey(u"c_Version") + u' ' + version;
    }
    m_update->setText(update);

    m_contact->setText(TranslateKey(u"c_Kontakt"));
    m_phone->setText(TranslateKey(u"c_Telefon") + QStringLiteral(": ") + TranslateKey(u"phonenumber") +
                     QStringLiteral("  ") + TranslateKey(u"c_Telefax") + QStringLiteral(": ") +
                     TranslateKey(u"faxnumber"));
    m_homepage->setText(TranslateKey(u"Homepage"));
    m_logo->setToolTip(TranslateKey(u"h_VerbindungWebPage"));
    m_credit->setText(TranslateKey(u"c_InfoEntwicklung") + u' ' + kDeveloperName);
}
