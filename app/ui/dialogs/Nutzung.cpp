// SPDX-License-Identifier: MIT
#include "Nutzung.hpp"

#include "core/RtfText.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ReadFile.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Twips to the document's length unit (pixels at 96 per inch).
qreal fromTwips(int twips) { return twips / 20.0 * 96.0 / 72.0; }

// Left, and the fall-through after the switch, both give AlignLeft.
Qt::Alignment alignmentOf(RtfAlign a) {
    switch (a) {
    case RtfAlign::Centre:
        return Qt::AlignHCenter;
    case RtfAlign::Right:
        return Qt::AlignRight;
    case RtfAlign::Justify:
        return Qt::AlignJustify;
    case RtfAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Only weight, italic, underline and size are set; the font family is left to the document. Size
// is in half points: 24 gives 12 pt.
QTextCharFormat charFormatOf(const RtfCharFormat& f) {
    QTextCharFormat c;
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontPointSize(f.halfPoints / 2.0);
    return c;
}

} // namespace

// Each paragraph becomes one block. Consecutive list paragraphs of the same kind share one
// QTextList. Any non-list paragraph ends the current list.
void fillTextDocument(QTextDocument& document, const RtfDocument& rtf) {
    // After clear, the document holds one empty block, which the first paragraph reuses.
    document.clear();
    QTextCursor cursor(&document);
    QTextList* list = nullptr;
    RtfListKind listKind = RtfListKind::None;
    bool first = true;
    for (const RtfParagraph& p : rtf.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(alignmentOf(p.format.align));
        // 1440 twips is one inch, or 96 pixels, so an indent of 720 twips gives 48 pixels.
        block.setRightMargin(fromTwips(p.format.rightIndent));
        block.setTopMargin(fromTwips(p.format.spaceBefore));
        block.setBottomMargin(fromTwips(p.format.spaceAfter));
        // List items get neither left margin nor first-line indent; their indent comes from the
        // list format below.
        if (p.list == RtfListKind::None) {
            // A hanging first line that carries no marker starts at the left indent.
            block.setLeftMargin(fromTwips(p.format.leftIndent));
            block.setTextIndent(fromTwips(p.format.firstIndent));
        }
        const QTextCharFormat firstFormat =
            p.runs.isEmpty() ? QTextCharFormat() : charFormatOf(p.runs.front().format);
        // The first paragraph takes over the existing empty block, so the document gets no empty
        // leading line. Each later paragraph inserts a new block.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, firstFormat);
        // The block's character format follows the first run, so an empty paragraph and a list
        // marker match the paragraph's text.
        cursor.setBlockCharFormat(firstFormat);
        first = false;
        if (p.list == RtfListKind::None) {
            // Dropping the list here means a later list paragraph starts a new list, even one of
            // the same kind.
            list = nullptr;
        } else if (list && listKind == p.list) {
            // A paragraph of the same list kind joins the open list as its next item.
            list->add(cursor.block());
        } else {
            // The list's indent is the item's, or one step for an item written without one.
            QTextListFormat lf;
            lf.setStyle(p.list == RtfListKind::Numbered ? QTextListFormat::ListDecimal
                                                         : QTextListFormat::ListDisc);
            // The indent is rounded to the nearest 720 twips step, with at least 1. For example,
            // 1080 twips gives (1080 + 360) / 720 = 2, and 0 gives 0, raised to 1.
            lf.setIndent(std::max(1, (p.format.leftIndent + 360) / 720));
            // createList makes the current block the new list's first item.
            list = cursor.createList(lf);
            listKind = p.list;
        }
        for (const RtfRun& r : p.runs)
            cursor.insertText(r.text, charFormatOf(r.format));
    }
}

TOKBottomDlgNutzung::TOKBottomDlgNutzung(bool accepted, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OKBottomDlgNutzung"));
    setModal(true);
    resize(620, 520);
    auto* v = new QVBoxLayout(this);
    m_instruction = new QLabel(this);
    m_instruction->setObjectName(QStringLiteral("lblAnweisung"));
    m_instruction->setWordWrap(true);
    v->addWidget(m_instruction);
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("reNutzung"));
    m_text->setReadOnly(true);
    v->addWidget(m_text, 1);
    m_cbAkzeptieren = new QCheckBox(this);
    m_cbAkzeptieren->setObjectName(QStringLiteral("cbAkzeptieren"));
    // The box is set before its toggled signal is connected, so showEvent sets the first colour
    // itself.
    m_cbAkzeptieren->setChecked(accepted);
    v->addWidget(m_cbAkzeptieren);
    m_lblGewaehrleistung = new QLabel(this);
    m_lblGewaehrleistung->setObjectName(QStringLiteral("lblGewaehrleistung"));
    m_lblGewaehrleistung->setWordWrap(true);
    v->addWidget(m_lblGewaehrleistung);
    auto* buttons = new QHBoxLayout;
    m_printButton = new QPushButton(this);
    m_printButton->setObjectName(QStringLiteral("btnDruck"));
    m_printButton->setAutoDefault(false);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("OKBtn"));
    buttons->addWidget(m_printButton);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    v->addLayout(buttons);
    connect(m_cbAkzeptieren, &QCheckBox::toggled, this, &TOKBottomDlgNutzung::colourAcceptance);
    // Closing accepts the dialog whether or not the box is checked; the caller reads the choice
    // through accepted().
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_printButton, &QPushButton::clicked, this, &TOKBottomDlgNutzung::print);
}

QString TOKBottomDlgNutzung::conditionsFile(const QString& countryCode) {
    return inProgramFolder(QStringLiteral("licence") + countryCode + QStringLiteral(".rtf"));
}

bool TOKBottomDlgNutzung::accepted() const { return m_cbAkzeptieren->isChecked(); }

// Texts and colour are set on every show. The conditions load only on the first show, so a failed
// load is not retried and its message comes once.
void TOKBottomDlgNutzung::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(TranslateKey(u"c_Nutzungsbedingungen"));
    m_close->setText(TranslateKey(u"c_Schliessen"));
    m_instruction->setText(TranslateKey(u"c_BedingungenLesen") + QStringLiteral("\n(") +
                           TranslateKey(u"c_NutzungAnhaken") + u')');
    m_printButton->setText(TranslateKey(u"c_Druck"));
    m_printButton->setToolTip(TranslateKey(u"c_Druck"));
    m_cbAkzeptieren->setText(TranslateKey(u"c_NutzungsbedingungenAkzeptieren"));
    m_lblGewaehrleistung->setText(TranslateKey(u"c_Gewaehrleistung"));
    colourAcceptance();
    if (!m_loaded) {
        m_loaded = true;
        loadConditions();
    }
}

void TOKBottomDlgNutzung::loadConditions() {
    // The file name is built from the country code: "DE" gives licenceDE.rtf in the program
    // folder.
    const QString path = conditionsFile(shellSettings().CountryCode);
    QByteArray rtf;
    QString error;
    bool missing = false;
    // The read is limited to kMaxRtfBytes. It fails for a missing file and also for one that is
    // present but cannot be read as a document.
    if (!readWholeFile(path, kMaxRtfBytes, &rtf, &error, &missing)) {
        // Printing is turned off because the text stays empty.
        m_printButton->setEnabled(false);
        // A file that is there but is no document (a FIFO, a device, far too large) says so.
        const QString what = missing ? u'"' + path + QStringLiteral("\": \n\n") +
                                           TranslateKey(u"DateiNichtGefunden1")
                                     : error;
        showMessage(what + QStringLiteral("\n\n") + TranslateKey(u"ProgrammAktualisieren3") +
                        QStringLiteral("\n\n"),
                    MsgKind::Information, mbOK);
        return;
    }
    fillTextDocument(*m_text->document(), parseRtf(rtf));
    // The cursor moves to the start so the view opens at the top of the conditions.
    m_text->moveCursor(QTextCursor::Start);
}

void TOKBottomDlgNutzung::colourAcceptance() {
    m_cbAkzeptieren->setStyleSheet(m_cbAkzeptieren->isChecked()
                                       ? QStringLiteral("QCheckBox { color: green; font-weight: bold; }")
                                       : QStringLiteral("QCheckBox { color: red; font-weight: bold; }"));
}

void TOKBottomDlgNutzung::print() {
    QPrinter printer;
    printer.setDocName(QStringLiteral("Conditions of Use"));
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

void TOKBottomDlgNutzung::printTo(QPrinter& printer) const {
    printer.setDocName(QStringLiteral("Conditions of Use"));
    // The margins are left, top, right and bottom in millimetres: one inch (25.4) on three sides
    // and three quarters of an inch (19.05) on the right.
    printer.setPageMargins(QMarginsF(25.4, 25.4, 19.05, 25.4), QPageLayout::Millimeter);
    m_text->document()->print(&printer);
}
