// SPDX-License-Identifier: MIT
#include "MessageDialog.hpp"

#include "AppStyle.hpp"

#include "Links.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <array>

namespace {

// There is one responder for the whole program; while it is an empty std::function, real boxes are
// shown.
MessageResponder& responder() {
    static MessageResponder r;
    return r;
}

struct ButtonInfo {
    MsgButton button;
    QMessageBox::StandardButton standard;
    QStyle::StandardPixmap glyph;
    const char* name;
};

// The order matters: runBox walks this table with an index k that also picks labels[k] and
// hints[k], so both arrays follow OK, Yes, No, Cancel.
constexpr ButtonInfo kButtons[] = {
    {mbOK, QMessageBox::Ok, QStyle::SP_DialogOkButton, "btnOK"},
    {mbYes, QMessageBox::Yes, QStyle::SP_DialogYesButton, "btnYes"},
    {mbNo, QMessageBox::No, QStyle::SP_DialogNoButton, "btnNo"},
    {mbCancel, QMessageBox::Cancel, QStyle::SP_DialogCancelButton, "btnCancel"},
};

} // namespace

void setMessageResponder(MessageResponder r) { responder() = std::move(r); }


namespace {

MsgButton runBox(const QString& text, MsgKind kind, MsgButtons buttons,
                 const std::array<QString, 4>& labels, const std::array<QString, 4>& hints) {
    // A set responder answers in place of the box; the labels and hints never reach it.
    if (responder())
        return responder()(text, kind, buttons);

    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDialog"));
    // The program's name in the user's language; the built-in English one without a table.
    const QString name = TranslateKey(u"c_StossdaempferBerechnungsprogramm");
    // A blank or missing translation falls back to kApplicationTitle; otherwise a name N gives the
    // title "Qel N" followed by a space and kEdition.
    box.setWindowTitle(name.trimmed().isEmpty() || name == kMissingText
                           ? kApplicationTitle
                           : QStringLiteral("Qel ") + name + u' ' + kEdition);
    box.setText(text);
    switch (kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    size_t i = 0;
    for (const ButtonInfo& b : kButtons) {
        // k is taken before the skip test, so it stays aligned with kButtons even for buttons that
        // were not requested.
        const size_t k = i++;
        if (!(buttons & b.button))
            continue;
        // The standard glyph, with a caption where the question needs one to be clear.
        QPushButton* btn = box.addButton(b.standard);
        btn->setObjectName(QString::fromLatin1(b.name));
        btn->setIcon(box.style()->standardIcon(b.glyph, nullptr, btn));
        btn->setIconSize(QSize(20, 20));
        btn->setToolTip(hints[k]);
        // Without a label the caption is cleared, but the button keeps the size it had with its
        // caption, plus 4 pixels of height, so a glyph-only button does not shrink.
        if (labels[k].isEmpty()) {
            const QSize size = btn->sizeHint();
            btn->setText(QString());
            btn->setFixedSize(size.width(), size.height() + 4);
        } else {
            btn->setText(labels[k]);
            // With a label the width may grow with the text; only the height gets a minimum.
            btn->setMinimumHeight(btn->sizeHint().height() + 4);
        }
    }
    // With mbNone the box would have no button to close it, so a plain OK is added.
    if (buttons == mbNone) {
        box.addButton(QMessageBox::Ok);
    }
    // The box sizes itself when shown; a strut across its grid keeps it wide enough for the
    // whole title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(windowTitleRoom(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    // The clicked button is mapped back through its standard button; anything else falls through
    // to the closing rules below.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return mbOK;
    case QMessageBox::Yes: return mbYes;
    case QMessageBox::No: return mbNo;
    case QMessageBox::Cancel: return mbCancel;
    default: break;
    }
    // Closed through the window frame or Escape.
    if (buttons & mbCancel)
        return mbCancel;
    if (buttons & mbNo)
        return mbNo;
    return mbOK;
}

} // namespace

MsgButton ShowMessageDialog(const QString& text, MsgKind kind, MsgButtons buttons,
                            const QString& hintOK, const QString& hintYes, const QString& hintNo,
                            const QString& hintCancel, int /*charset*/) {
    // No labels are passed, so every requested button shows only its glyph, with its hint as the
    // tool tip.
    return runBox(text, kind, buttons, {}, {hintOK, hintYes, hintNo, hintCancel});
}

MsgButton askQuestion(const QString& text, const QString& yesLabel, const QString& noLabel) {
    // The labels also serve as tool tips; the OK and Cancel slots stay empty because only Yes and
    // No are requested.
    return runBox(text, MsgKind::Confirmation, mbYes | mbNo,
                  {QString(), yesLabel, noLabel, QString()},
                  {QString(), yesLabel, noLabel, QString()});
}

MsgButton showMessage(const QString& text, MsgKind kind, MsgButtons buttons) {
    // The hints are translated at each call, so a change of country shows in the next box.
    return ShowMessageDialog(text, kind, buttons, TranslateKey(u"c_OK"), TranslateKey(u"c_ja"),
                             TranslateKey(u"c_Nein"), TranslateKey(u"c_Abbrechen"),
                             shellSettings().charset);
}
