// SPDX-License-Identifier: MIT
#include "IntegrierLogo.hpp"

#include "WindowFrame.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Settings.hpp"
#include "core/Translations.hpp"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// kNames and kLabels are parallel arrays. Index i names the same field in both, in the order of
// m_fields and of LetterheadPicture (file, left, top, width, height). setTexts finds each label as
// "lbl_" plus the field name.
constexpr const char* kNames[5] = {"edDatei", "edLinks", "edOben", "edBreite", "edHoehe"};
constexpr const char16_t* kLabels[5] = {u"c_GraphikDatei", u"c_AbstandLinks", u"c_AbstandOben",
                                        u"c_BreiteGraphik", u"c_HoeheGraphik"};

} // namespace

// The fields are filled from the settings before their textChanged signals are connected. Loading
// the stored values therefore leaves "Übernehmen" disabled.
TfrmIntegrierLogo::TfrmIntegrierLogo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmIntegrierLogo"));
    auto* frame = new WindowFrame(this);
    auto* top = new QVBoxLayout(frame->content());
    QMenu* datei = frame->addMenu("mDatei");
    // The actions start without text; setTexts fills them in.
    m_miChoose = datei->addAction(QString(), this, &TfrmIntegrierLogo::chooseFile);
    m_miChoose->setObjectName(QStringLiteral("miGraphikFestlegen"));
    m_miTakeOver = datei->addAction(QString(), this, &TfrmIntegrierLogo::takeOver);
    m_miTakeOver->setObjectName(QStringLiteral("miWerteUebernehmen"));
    datei->addAction(QString(), this, &QDialog::reject)
        ->setObjectName(QStringLiteral("miBeendenOhneUebernahme"));

    auto* form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(kNames[i]));
        // The file field holds up to 120 characters, matching the truncation in chooseFile; the
        // four number fields hold 5 each.
        e->setMaxLength(i == 0 ? 120 : 5);
        if (i > 0)
            e->setFixedWidth(80);
        m_fields[static_cast<size_t>(i)] = e;
        auto* l = new QLabel(this);
        // setTexts looks each label up by this name, so the name must stay in step with kNames.
        l->setObjectName(QStringLiteral("lbl_") + e->objectName());
        if (i == 0) {
            // A click on the file label opens the picture dialog.
            m_fileLabel = l;
            l->setCursor(Qt::PointingHandCursor);
            l->setStyleSheet(QStringLiteral("color: #19467d; text-decoration: underline;"));
            // eventFilter turns a mouse release on this label into chooseFile.
            l->installEventFilter(this);
        }
        form->addRow(l, e);
    }
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_takeOver = new QPushButton(this);
    m_takeOver->setObjectName(QStringLiteral("btnUebernehmen"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnAbbrechen"));
    buttons->addWidget(m_takeOver);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);
    connect(m_takeOver, &QPushButton::clicked, this, &TfrmIntegrierLogo::takeOver);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // setTexts needs the menu bar, the actions and all five labels, so it must run after they are
    // built.
    setTexts();

    const settings::LetterheadPicture p =
        settings::readLetterheadPicture(settings::openQelberec());
    const QString values[5] = {p.file, p.left, p.top, p.width, p.height};
    for (int i = 0; i < 5; ++i)
        m_fields[static_cast<size_t>(i)]->setText(values[i]);
    // Both stay disabled until the user changes a field. A file picked in chooseFile counts as a
    // change, because it sets the field's text.
    m_takeOver->setEnabled(false);
    m_miTakeOver->setEnabled(false);
    for (QLineEdit* e : m_fields)
        connect(e, &QLineEdit::textChanged, this, [this] {
            m_takeOver->setEnabled(true);
            m_miTakeOver->setEnabled(true);
        });
    resize(520, 240);
}

void TfrmIntegrierLogo::setTexts() {
    setWindowTitle(TranslateKey(u"c_frmIntegrierLogo"));
    for (int i = 0; i < 5; ++i)
        findChild<QLabel*>(QStringLiteral("lbl_") + QString::fromLatin1(kNames[i]))
            ->setText(TranslateKey(kLabels[i]));
    // This relies on "Datei" being the first menu of the first menu bar among the dialog's
    // children.
    findChild<QMenuBar*>()->actions()[0]->setText(TranslateKey(u"c_Datei"));
    m_miChoose->setText(TranslateKey(u"c_GraphikFestlegen"));
    m_miTakeOver->setText(TranslateKey(u"c_WerteUebernehmen"));
    findChild<QAction*>(QStringLiteral("miBeendenOhneUebernahme"))
        ->setText(TranslateKey(u"c_BeendenOhneUebernahme"));
    m_takeOver->setText(TranslateKey(u"c_Uebernehmen"));
    m_cancel->setText(TranslateKey(u"c_Abbrechen"));
}

bool TfrmIntegrierLogo::takeOverEnabled() const { return m_takeOver->isEnabled(); }

void TfrmIntegrierLogo::chooseFile() {
    // The pictures the prints can draw.
    const QString file = QFileDialog::getOpenFileName(
        this, TranslateKey(u"c_GraphikFestlegen"), settings::fileDialogFolder(settings::openSettingsIni()),
        QStringLiteral("Alle Dateien (*.jpg *.jpeg *.png *.bmp *.ico);;"
                       "JPEG Bilddatei (*.jpg *.jpeg);;PNG (*.png);;Bitmaps (*.bmp);;"
                       "Symbole (*.ico)"));
    // A cancelled file dialog returns an empty name, which leaves the field as it was.
    if (!file.isEmpty())
        m_fields[0]->setText(file.left(120));
}

// The five texts are written as they stand, without any number check. The window is accepted after
// the message whether or not the write succeeded.
void TfrmIntegrierLogo::takeOver() {
    IniFile ini = settings::openQelberec();
    const settings::LetterheadPicture p{m_fields[0]->text(), m_fields[1]->text(),
                                        m_fields[2]->text(), m_fields[3]->text(),
                                        m_fields[4]->text()};
    // On failure the message is the file path with the read-only text. When the ini reports a
    // write error, it is appended after a blank line in parentheses.
    if (settings::writeLetterheadPicture(ini, p))
        showMessage(TranslateKey(u"BriefkopfBildGespeichert"), MsgKind::Information, mbOK);
    else
        showMessage(namedMessage(ini.path(), TranslateKey(u"ZielVerzeichnisSchreibgeschuetzt")) +
                        (ini.writeError().isEmpty() ? QString()
                                                    : QStringLiteral("\n\n(") + ini.writeError() + u')'),
                    MsgKind::Warning, mbOK);
    accept();
}

bool TfrmIntegrierLogo::eventFilter(QObject* watched, QEvent* event) {
    // Only the release opens the dialog; the press passes on. Returning true keeps the label from
    // handling the release itself.
    if (watched == m_fileLabel && event->type() == QEvent::MouseButtonRelease) {
        chooseFile();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
