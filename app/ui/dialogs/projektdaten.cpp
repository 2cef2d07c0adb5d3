// SPDX-License-Identifier: MIT
#include "projektdaten.hpp"

#include "WindowFrame.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Settings.hpp"
#include "core/Translations.hpp"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Each entry pairs an edit's object name with its maximum length.
struct FieldSpec {
    const char* name;
    int limit;
};
// In the order of the edits array.
constexpr FieldSpec kFields[12] = {{"pde1", 40},   {"pde2", 40},     {"pde3", 40},
                                   {"pde4", 40},   {"pde5", 40},     {"pde6", 12},
                                   {"pde7", 40},   {"pdeFon", 40},   {"pdeFax", 40},
                                   {"pdeEmail", 40}, {"pdeInternet", 40}, {"pde8", 80}};

// The lines of a text block, at most `max`, missing ones empty.
template <size_t N> std::array<QString, N> blockLines(const QPlainTextEdit* e) {
    // Lines beyond N are dropped and missing ones stay empty strings. For example, "a\nb" with N =
    // 6 gives {"a", "b", "", "", "", ""}.
    std::array<QString, N> out;
    const QStringList lines = e->toPlainText().split(u'\n');
    for (size_t i = 0; i < N && i < static_cast<size_t>(lines.size()); ++i)
        out[i] = lines[static_cast<qsizetype>(i)];
    return out;
}

// Only trailing empty lines are removed; inner ones stay. For example, {"a", "", "b", "", ""}
// becomes "a\n\nb".
template <size_t N> QString blockText(const std::array<QString, N>& lines) {
    QStringList l(lines.begin(), lines.end());
    while (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l.join(u'\n');
}

// A text block that holds at most `max` lines.
void limitLines(QPlainTextEdit* e, int max) {
    // On each change that leaves more than max blocks, everything from the end of block max − 1 to
    // the end of the document is selected and removed, including the line break that starts the
    // next block. Pasting eight lines into a six-line block keeps the first six. The removal fires
    // textChanged again, but the count is then within the limit, so the handler returns at once.
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [e, max] {
        if (e->blockCount() <= max)
            return;
        QTextCursor c(e->document()->findBlockByNumber(max - 1));
        c.movePosition(QTextCursor::EndOfBlock);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    });
}

} // namespace

// The function-local static is shared by every Tprojektform. It is true until the first show of
// any of them in the program run.
bool& Tprojektform::firstActivationPending() {
    static bool pending = true;
    return pending;
}

// A WindowFrame holds the menus and the content. The edits, labels and actions all get object
// names, because setTexts later finds them by those names.
Tprojektform::Tprojektform(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tprojektform"));
    auto* frame = new WindowFrame(this);
    auto* top = new QVBoxLayout(frame->content());
    QMenu* datei = frame->addMenu("mDatei");
    datei->addAction(QStringLiteral("Werte übernehmen"), this, &QDialog::accept)
        ->setObjectName(QStringLiteral("miWerteUebernehmen"));
    datei->addAction(QStringLiteral("Beenden ohne Übernahme"), this, &QDialog::reject)
        ->setObjectName(QStringLiteral("miBeendenOhneUebernahme"));
    QMenu* dienste = frame->addMenu("mDienste");
    dienste->addAction(QStringLiteral("Neueingabe"), this, &Tprojektform::clearAll)
        ->setObjectName(QStringLiteral("miNeueingabe"));
    dienste->addAction(QStringLiteral("Werte speichern"), this, &Tprojektform::rememberValues)
        ->setObjectName(QStringLiteral("miWerteSpeichernNeustart"));
    dienste->addAction(QStringLiteral("Werte einlesen"), this, &Tprojektform::readRememberedValues)
        ->setObjectName(QStringLiteral("miWerteLesenNeustart"));

    auto* form = new QFormLayout;
    // kFields is indexed by i up to m_edits.size(), so the edits array and kFields must have the
    // same length.
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QString::fromLatin1(kFields[i].name));
        m_edits[i]->setMaxLength(kFields[i].limit);
    }
    // Postcode and town share one row.
    for (size_t i : {0u, 1u, 2u, 3u, 4u}) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbl_") + m_edits[i]->objectName());
        form->addRow(l, m_edits[i]);
    }
    // Postcode (edit 5, 90 px wide) and town (edit 6) share one row, labelled through lbl_pde6.
    auto* plzOrt = new QHBoxLayout;
    m_edits[5]->setFixedWidth(90);
    plzOrt->addWidget(m_edits[5]);
    plzOrt->addWidget(m_edits[6]);
    auto* lPlz = new QLabel(this);
    lPlz->setObjectName(QStringLiteral("lbl_pde6"));
    form->addRow(lPlz, plzOrt);
    for (size_t i : {7u, 8u, 9u, 10u, 11u}) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbl_") + m_edits[i]->objectName());
        form->addRow(l, m_edits[i]);
    }
    m_pdm1 = new QPlainTextEdit(this);
    m_pdm1->setObjectName(QStringLiteral("pdm1"));
    m_pdm1->setFixedHeight(110);
    // The line limits of 6 and 10 match blockLines<6> and blockLines<10> in projectData, so
    // nothing typed is lost on reading.
    limitLines(m_pdm1, 6);
    m_pdm2 = new QPlainTextEdit(this);
    m_pdm2->setObjectName(QStringLiteral("pdm2"));
    m_pdm2->setFixedHeight(170);
    limitLines(m_pdm2, 10);
    auto* lProjekt = new QLabel(this);
    lProjekt->setObjectName(QStringLiteral("lbl_pdm1"));
    auto* lHinweise = new QLabel(this);
    lHinweise->setObjectName(QStringLiteral("lbl_pdm2"));
    form->addRow(lProjekt, m_pdm1);
    form->addRow(lHinweise, m_pdm2);
    top->addLayout(form);

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("btnSpeichern"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnAbbrechen"));
    m_new = new QPushButton(this);
    m_new->setObjectName(QStringLiteral("btnNeu"));
    buttons->addWidget(m_new);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_new, &QPushButton::clicked, this, &Tprojektform::clearAll);
    m_save->setDefault(true);
    // Texts are set here and again on every show, so the labels follow the current language.
    setTexts();
    resize(560, 640);
}

namespace {
// Sets the text of the window's child of that kind and object name, where there is one.
template <typename Child>
void setChildText(QObject* window, const QString& name, const QString& text) {
    // findChild searches all descendants. When no child has that kind and name, nothing happens.
    if (auto* child = window->findChild<Child*>(name))
        child->setText(text);
}
} // namespace

void Tprojektform::setTexts() {
    setWindowTitle(TranslateKey(u"c_Projektdaten"));
    const auto label = [this](const char* field, const QString& text) {
        setChildText<QLabel>(this, QStringLiteral("lbl_") + QString::fromLatin1(field), text);
    };
    label("pde1", TranslateKey(u"c_Firma"));
    label("pde3", TranslateKey(u"c_Name"));
    label("pde4", TranslateKey(u"c_Abteilung"));
    label("pde5", TranslateKey(u"c_Strasse"));
    label("pde6", TranslateKey(u"c_plzort"));
    label("pdeFon", TranslateKey(u"c_Telefon"));
    label("pdeFax", TranslateKey(u"c_Telefax"));
    label("pdeEmail", TranslateKey(u"c_Email"));
    label("pdeInternet", TranslateKey(u"c_Internet"));
    label("pde8", TranslateKey(u"c_Bezug"));
    label("pdm1", TranslateKey(u"c_Projekt"));
    label("pdm2", TranslateKey(u"c_Hinweise") + u' ' + TranslateKey(u"c_DruckA"));
    m_edits[11]->setToolTip(TranslateKey(u"h_Bezug"));
    m_pdm1->setToolTip(TranslateKey(u"h_Projekt"));
    m_pdm2->setToolTip(TranslateKey(u"h_Hinweise"));
    m_save->setText(TranslateKey(u"c_Speichern"));
    m_cancel->setText(TranslateKey(u"c_Abbrechen"));
    m_new->setText(TranslateKey(u"c_Neu"));
    // findChild must find the menu bar, or the call dereferences null. Index 0 is Datei and 1 is
    // Dienste, in the order frame->addMenu added them.
    const QList<QAction*> menus = findChild<QMenuBar*>()->actions();
    menus[0]->setText(TranslateKey(u"c_Datei"));
    menus[1]->setText(TranslateKey(u"c_Dienste"));
    const auto item = [this](const char* name, const QString& text) {
        setChildText<QAction>(this, QString::fromLatin1(name), text);
    };
    item("miWerteUebernehmen", TranslateKey(u"c_WerteUebernehmen"));
    item("miBeendenOhneUebernahme", TranslateKey(u"c_BeendenOhneUebernahme"));
    item("miNeueingabe", TranslateKey(u"c_Neueingabe"));
    item("miWerteSpeichernNeustart", TranslateKey(u"c_WerteSpeichernNeustart"));
    item("miWerteLesenNeustart", TranslateKey(u"c_WerteLesenNeustart"));
}

// The remembered values load only on the first show in the program run, and only when the settings
// file's remember switch is on. Later shows keep whatever the fields hold.
void Tprojektform::showEvent(QShowEvent* event) {
    setTexts();
    if (firstActivationPending()) {
        firstActivationPending() = false;
        if (settings::readRememberProject(settings::openQelberec()))
            readRememberedValues();
    }
    QDialog::showEvent(event);
}

// The pointer array follows kFields' order, so index i writes into the edit of that name. The
// blocks go through blockText, which drops their trailing empty lines.
void Tprojektform::setProjectData(const ProjectData& p) {
    const QString* values[12] = {&p.Firma1, &p.Firma2, &p.Name,  &p.Abteilung,
                                 &p.Strasse, &p.PLZ,   &p.Ort,   &p.Telefon,
                                 &p.Telefax, &p.Email, &p.Internet, &p.Bezug};
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(*values[i]);
    m_pdm1->setPlainText(blockText(p.projectLines));
    m_pdm2->setPlainText(blockText(p.noteLines));
}

// This reverses setProjectData. The blocks are padded or cut to 6 and 10 lines.
ProjectData Tprojektform::projectData() const {
    ProjectData p;
    QString* values[12] = {&p.Firma1, &p.Firma2, &p.Name,  &p.Abteilung,
                           &p.Strasse, &p.PLZ,   &p.Ort,   &p.Telefon,
                           &p.Telefax, &p.Email, &p.Internet, &p.Bezug};
    for (size_t i = 0; i < m_edits.size(); ++i)
        *values[i] = m_edits[i]->text();
    p.projectLines = blockLines<6>(m_pdm1);
    p.noteLines = blockLines<10>(m_pdm2);
    return p;
}

void Tprojektform::clearAll() {
    for (QLineEdit* e : m_edits)
        e->clear();
    m_pdm1->clear();
    m_pdm2->clear();
}

// When the settings file exists but is not writable, only switching remembering off is attempted,
// and no values are saved. Otherwise the switch is written on first, and the values are written
// only if that succeeds, because && short-circuits. In both branches the dialog is then accepted,
// even after a failed write.
void Tprojektform::rememberValues() {
    IniFile ini = settings::openQelberec();
    bool written;
    if (QFileInfo::exists(ini.path()) && !QFileInfo(ini.path()).isWritable()) {
        // A read-only settings file keeps nothing but the switch, if even that.
        written = settings::writeRememberProject(ini, false);
        if (!written)
            showMessage(namedMessage(ini.path(), TranslateKey(u"ZielVerzeichnisSchreibgeschuetzt")),
                        MsgKind::Warning, mbOK);
    } else {
        const ProjectData p = projectData();
        settings::RememberedProject r;
        // The address takes the eleven fields up to Internet; Bezug has a field of its own.
        r.address = {p.Firma1, p.Firma2, p.Name, p.Abteilung, p.Strasse, p.PLZ, p.Ort,
                     p.Telefon, p.Telefax, p.Email, p.Internet};
        r.Bezug = p.Bezug;
        r.projekt = p.projectLines;
        // The loop runs to r.hinweis.size(), so noteLines must hold at least that many entries.
        for (size_t i = 0; i < r.hinweis.size(); ++i)
            r.hinweis[i] = p.noteLines[i];
        written = settings::writeRememberProject(ini, true) &&
                  settings::writeRememberedProject(ini, r);
        if (written)
            showMessage(TranslateKey(u"c_Abgespeichert"), MsgKind::Information, mbOK);
        else
            showMessage(namedMessage(ini.path(), TranslateKey(u"ZielVerzeichnisSchreibgeschuetzt")),
                        MsgKind::Warning, mbOK);
    }
    // Saving closes the window the same way "Werte übernehmen" does.
    accept();
}

// The letterhead names map as Name to Firma1, Name1 to Firma2 and Namea to Name. The rest map one
// to one.
void Tprojektform::readRememberedValues() {
    const settings::RememberedProject r =
        settings::readRememberedProject(settings::openQelberec());
    ProjectData p;
    const settings::Letterhead& a = r.address;
    p.Firma1 = a.Name;
    p.Firma2 = a.Name1;
    p.Name = a.Namea;
    p.Abteilung = a.Abteilung;
    p.Strasse = a.Strasse;
    p.PLZ = a.PLZ;
    p.Ort = a.Ort;
    p.Telefon = a.Telefon;
    p.Telefax = a.Telefax;
    p.Email = a.Email;
    p.Internet = a.Internet;
    p.Bezug = r.Bezug;
    p.projectLines = r.projekt;
    for (size_t i = 0; i < r.hinweis.size(); ++i)
        p.noteLines[i] = r.hinweis[i];
    // setProjectData fills every edit. The two text blocks it writes are replaced just below.
    setProjectData(p);
    // One line per key, the cursor at the start of both blocks.
    QStringList projekt(r.projekt.begin(), r.projekt.end());
    QStringList hinweis(r.hinweis.begin(), r.hinweis.end());
    // Unlike blockText, these joins keep trailing empty lines, so each block gets exactly one line
    // per remembered key.
    m_pdm1->setPlainText(projekt.join(u'\n'));
    m_pdm2->setPlainText(hinweis.join(u'\n'));
    m_pdm1->moveCursor(QTextCursor::Start);
    m_pdm2->moveCursor(QTextCursor::Start);
}
