// SPDX-License-Identifier: MIT
#include "briefkopf.hpp"

#include "WindowFrame.hpp"
#include "bridge/Assign.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QActionGroup>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name, the maximum length and the label's translation key of a field; a null label key
// gives the field an empty label that setTexts leaves alone.
struct FieldSpec {
    const char* name;
    int limit;
    const char16_t* label;
};
// Name, Name1, Namea, Abteilung, Strasse, PLZ, Ort, Telefon, Telefax, Email, Internet.
constexpr FieldSpec kAddress[11] = {
    {"bke1", 30, u"c_Firma"},      {"bke2", 30, nullptr},         {"edName", 30, u"c_Name"},
    {"edAbteilung", 30, u"c_Abteilung"}, {"bke3", 30, u"c_Strasse"}, {"bke4", 10, u"c_plzort"},
    {"bke5", 30, nullptr},         {"bke6", 20, u"c_Telefon"},    {"bke7", 20, u"c_Telefax"},
    {"edEmail", 20, u"c_Email"},   {"edInternet", 20, u"c_Internet"}};
// The first pair belongs to c_DruckA and the second to c_DruckT. The pairs share their label keys,
// so setTexts tells them apart by that suffix.
constexpr FieldSpec kPositions[4] = {{"edRandOben", 4, u"c_AbstandOben"},
                                     {"edRandLinks", 20, u"c_AbstandLinks"},
                                     {"edRandObenT", 4, u"c_AbstandOben"},
                                     {"edRandLinksT", 20, u"c_AbstandLinks"}};

// `why`: the cause of a failed write (a full disk, a write-protected file), naming the file.
void written(bool ok, const QString& path, QStringView message, const QString& why) {
    // Success shows the message under key `message`. A failure warns with the file's path and adds
    // the cause in parentheses when one is known.
    if (ok)
        showMessage(TranslateKey(message), MsgKind::Information, mbOK);
    else
        showMessage(namedMessage(path, TranslateKey(u"ZielVerzeichnisSchreibgeschuetzt")) +
                        (why.isEmpty() ? QString() : QStringLiteral("\n\n(") + why + u')'),
                    MsgKind::Warning, mbOK);
}

// The width of a line edit that shows `characters` average characters of its font.
int fieldWidth(const QLineEdit* e, int characters) {
    // Two font heights are added for the frame and inner margins. Example: average width 7, height
    // 16, 30 characters gives 210 + 32 = 242 px.
    return e->fontMetrics().averageCharWidth() * characters + 2 * e->fontMetrics().height();
}

} // namespace

// The frame comes first, so its layout is the dialog's. setTexts finds the labels by object name
// and must run after they are built; load runs last and fills the built fields.
Tbriefkopfform::Tbriefkopfform(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tbriefkopfform"));
    auto* frame = new WindowFrame(this);
    auto* top = new QVBoxLayout(frame->content());
    QMenu* datei = frame->addMenu("mDatei");
    datei->addAction(QString(), this, [this] { save(); })
        ->setObjectName(QStringLiteral("miSpeichernUndZurueck"));
    datei->addAction(QString(), this, &QDialog::reject)
        ->setObjectName(QStringLiteral("miBeendenOhneSpeichern"));
    QMenu* dienste = frame->addMenu("mDienste");
    // An action group is exclusive by default, so only one of the two letterhead choices is
    // ticked.
    auto* group = new QActionGroup(this);
    // Choosing either entry writes the settings at once, not on saving.
    m_miIndividual = dienste->addAction(QString(), this, &Tbriefkopfform::useIndividual);
    m_miIndividual->setObjectName(QStringLiteral("miIndividualBriefkopf"));
    m_miStandard = dienste->addAction(QString(), this, &Tbriefkopfform::useStandard);
    m_miStandard->setObjectName(QStringLiteral("miStandardBriefkopf"));
    for (QAction* a : {m_miIndividual, m_miStandard}) {
        a->setCheckable(true);
        group->addAction(a);
    }

    auto* form = new QFormLayout;
    // m_address follows kAddress index by index; load's value table and addressOf rely on the same
    // order.
    for (size_t i = 0; i < m_address.size(); ++i) {
        m_address[i] = new QLineEdit(this);
        m_address[i]->setObjectName(QString::fromLatin1(kAddress[i].name));
        m_address[i]->setMaxLength(kAddress[i].limit);
        // Wide enough for as many characters as the field takes ("Großstadt" shows whole).
        m_address[i]->setMinimumWidth(fieldWidth(m_address[i], kAddress[i].limit));
    }
    const auto label = [this](const FieldSpec& f) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(f.name));
        return l;
    };
    for (size_t i = 0; i < m_address.size(); ++i) {
        // The postcode gets a fixed width of 10 characters and the town fills the rest of its row
        // under the postcode's label; index 6 is skipped below because it is already placed.
        if (i == 5) { // postcode and town on one row
            auto* row = new QHBoxLayout;
            m_address[5]->setFixedWidth(fieldWidth(m_address[5], kAddress[5].limit));
            row->addWidget(m_address[5]);
            row->addWidget(m_address[6]);
            form->addRow(label(kAddress[5]), row);
            continue;
        }
        if (i == 6)
            continue;
        // An unnamed empty label keeps the field in its row; setTexts finds only named labels.
        form->addRow(kAddress[i].label ? label(kAddress[i]) : new QLabel(this), m_address[i]);
    }
    for (size_t i = 0; i < m_positions.size(); ++i) {
        m_positions[i] = new QLineEdit(this);
        m_positions[i]->setObjectName(QString::fromLatin1(kPositions[i].name));
        m_positions[i]->setMaxLength(kPositions[i].limit);
        m_positions[i]->setFixedWidth(70);
        // Key presses in the position fields go through eventFilter.
        m_positions[i]->installEventFilter(this);
        QLabel* l = label(kPositions[i]);
        form->addRow(l, m_positions[i]);
    }
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("btnSpeichern"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnAbbrechen"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTexts();
    load();
}

void Tbriefkopfform::setTexts() {
    setWindowTitle(TranslateKey(u"c_briefkopfform"));
    for (const FieldSpec& f : kAddress)
        if (f.label)
            if (auto* l = findChild<QLabel*>(QStringLiteral("lbl_") + QString::fromLatin1(f.name)))
                l->setText(TranslateKey(f.label));
    // The labels at indices 0 and 1 get the c_DruckA suffix and those at 2 and 3 get c_DruckT.
    for (int i = 0; i < 4; ++i) {
        auto* l = findChild<QLabel*>(QStringLiteral("lbl_") + QString::fromLatin1(kPositions[i].name));
        l->setText(TranslateKey(kPositions[i].label) +
                   (i < 2 ? QStringLiteral(" (") + TranslateKey(u"c_DruckA") + u')'
                          : QStringLiteral(" (") + TranslateKey(u"c_DruckT") + u')'));
    }
    // Datei and Dienste are the first two menu actions because addMenu puts each new menu before
    // Info, in the order added.
    const QList<QAction*> menus = findChild<QMenuBar*>()->actions();
    menus[0]->setText(TranslateKey(u"c_Datei"));
    menus[1]->setText(TranslateKey(u"c_Dienste"));
    findChild<QAction*>(QStringLiteral("miSpeichernUndZurueck"))->setText(TranslateKey(u"c_SpeichernUndZurueck"));
    findChild<QAction*>(QStringLiteral("miBeendenOhneSpeichern"))->setText(TranslateKey(u"c_BeendenOhneUebernahme"));
    m_miIndividual->setText(TranslateKey(u"c_IndividualBriefkopfverwenden"));
    m_miStandard->setText(TranslateKey(u"c_QelStandardBriefkopfverwenden"));
    m_save->setText(TranslateKey(u"c_Speichern"));
    m_cancel->setText(TranslateKey(u"c_Abbrechen"));
}

void Tbriefkopfform::load() {
    const IniFile ini = settings::openQelberec();
    const settings::Letterhead l = settings::readLetterhead(ini, settings::kBriefkopf);
    // The pointers list the letterhead's fields in kAddress order, so field i gets value i.
    const QString* values[11] = {&l.Name, &l.Name1, &l.Namea, &l.Abteilung, &l.Strasse, &l.PLZ,
                                 &l.Ort,  &l.Telefon, &l.Telefax, &l.Email, &l.Internet};
    for (size_t i = 0; i < m_address.size(); ++i)
        m_address[i]->setText(*values[i]);
    // The window's defaults of the positions.
    const settings::SenderPosition a = settings::readOfferPosition(ini, 86, 0);
    const settings::SenderPosition t = settings::readTechnicalPosition(ini, 6, 323);
    m_positions[0]->setText(QString::number(a.top));
    m_positions[1]->setText(QString::number(a.left));
    m_positions[2]->setText(QString::number(t.top));
    m_positions[3]->setText(QString::number(t.left));
    // The mark follows the program's current setting, not the file just read.
    markLetterhead(shellSettings().individualLetterhead);
}

// Ticking one action of the exclusive group unticks the other. setChecked does not emit triggered,
// so marking writes nothing.
void Tbriefkopfform::markLetterhead(bool individual) {
    (individual ? m_miIndividual : m_miStandard)->setChecked(true);
}

namespace {

// The braces fill Letterhead in its member order, which must match the fields' order in kAddress.
settings::Letterhead addressOf(const std::array<QLineEdit*, 11>& e) {
    return {e[0]->text(), e[1]->text(), e[2]->text(), e[3]->text(), e[4]->text(), e[5]->text(),
            e[6]->text(), e[7]->text(), e[8]->text(), e[9]->text(), e[10]->text()};
}

} // namespace

void Tbriefkopfform::save() {
    IniFile ini = settings::openQelberec();
    // toInt gives 0 for empty or non-numeric text, so an empty position field is saved as 0.
    const auto num = [this](int i) { return m_positions[static_cast<size_t>(i)]->text().toInt(); };
    // The && stops at the first failed write, so later values are not written and a single message
    // covers the failure.
    const bool ok = settings::writeLetterhead(ini, settings::kBriefkopf, addressOf(m_address)) &&
                    settings::writeOfferPosition(ini, {num(0), num(1)}) &&
                    settings::writeTechnicalPosition(ini, {num(2), num(3)});
    written(ok, ini.path(), u"BriefkopfGespeichert", ini.writeError());
    // A saved letterhead the prints do not use yet: the user says whether they should.
    if (ok && !shellSettings().individualLetterhead &&
        showMessage(TranslateKey(u"c_BriefkopfJetztVerwenden"), MsgKind::Confirmation,
                    mbYes | mbNo) == mbYes) {
        // The program's setting changes only when the flag was written.
        const bool used = settings::writeYesNo(ini, settings::kBriefkopf, settings::kHolen, true);
        if (used)
            shellSettings().individualLetterhead = true;
        written(used, ini.path(), u"IndividualBriefkopfwirdverwendet", ini.writeError());
    }
    // The dialog closes after saving even when a write failed; the warning has already been shown.
    accept();
}

void Tbriefkopfform::useIndividual() {
    IniFile ini = settings::openQelberec();
    // The fields as shown are written before the flag, so the letterhead put to use is what the
    // user sees.
    const bool ok = settings::writeLetterhead(ini, settings::kBriefkopf, addressOf(m_address)) &&
                    settings::writeYesNo(ini, settings::kBriefkopf, settings::kHolen, true);
    if (ok) {
        shellSettings().individualLetterhead = true;
        markLetterhead(true);
    } else {
        // The group has already ticked the clicked entry, so after a failed write the mark goes
        // back to the program's setting.
        markLetterhead(shellSettings().individualLetterhead);
    }
    written(ok, ini.path(), u"IndividualBriefkopfwirdverwendet", ini.writeError());
}

void Tbriefkopfform::useStandard() {
    IniFile ini = settings::openQelberec();
    // Only the flag is written; the stored address stays as it is.
    const bool ok = settings::writeYesNo(ini, settings::kBriefkopf, settings::kHolen, false);
    if (ok) {
        shellSettings().individualLetterhead = false;
        markLetterhead(false);
    } else {
        markLetterhead(shellSettings().individualLetterhead);
    }
    written(ok, ini.path(), u"Standardbriefkopfwirdverwendet", ini.writeError());
}

bool Tbriefkopfform::eventFilter(QObject* watched, QEvent* event) {
    // The position fields take digits and Backspace; any other key (Enter too) beeps.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys with no text, such as the arrow keys, pass unfiltered. A key that DigitKeyFilter
        // turns into a null character is swallowed with a beep.
        if (!key->text().isEmpty() && bridge::DigitKeyFilter(key->text().front()).isNull()) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
