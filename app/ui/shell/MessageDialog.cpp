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

namespace {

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

constexpr ButtonInfo kButtons[] = {
    {mbOK, QMessageBox::Ok, QStyle::SP_DialogOkButton, "btnOK"},
    {mbYes, QMessageBox::Yes, QStyle::SP_DialogYesButton, "btnYes"},
    {mbNo, QMessageBox::No, QStyle::SP_DialogNoButton, "btnNo"},
    {mbCancel, QMessageBox::Cancel, QStyle::SP_DialogCancelButton, "btnCancel"},
};

} // namespace

void setMessageResponder(MessageResponder r) { responder() = std::move(r); }

QString namedMessage(const QString& name, const QString& text) {
    return QStringLiteral("\"%1\": ").arg(name) + text;
}

MsgButton ShowMessageDialog(const QString& text, MsgKind kind, MsgButtons buttons,
                            const QString& hintOK, const QString& hintYes, const QString& hintNo,
                            const QString& hintCancel, int /*charset*/) {
    if (responder())
        return responder()(text, kind, buttons);

    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDialog"));
    box.setWindowTitle(kApplicationTitle);
    box.setText(text);
    switch (kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    const QString hints[] = {hintOK, hintYes, hintNo, hintCancel};
    int i = 0;
    for (const ButtonInfo& b : kButtons) {
        const QString& hint = hints[i++];
        if (!(buttons & b.button))
            continue;
        QPushButton* btn = box.addButton(b.standard);
        btn->setObjectName(QString::fromLatin1(b.name));
        const QSize size = btn->sizeHint();
        btn->setText(QString());
        btn->setIcon(box.style()->standardIcon(b.glyph, nullptr, btn));
        btn->setIconSize(QSize(20, 20));
        btn->setToolTip(hint);
        btn->setFixedSize(size.width(), size.height() + 4);
    }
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

MsgButton showMessage(const QString& text, MsgKind kind, MsgButtons buttons) {
    return ShowMessageDialog(text, kind, buttons, TranslateKey(u"c_OK"), TranslateKey(u"c_ja"),
                             TranslateKey(u"c_Nein"), TranslateKey(u"c_Abbrechen"),
                             shellSettings().charset);
}
