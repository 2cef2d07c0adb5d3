// SPDX-License-Identifier: MIT
// The program's one message box.
#pragma once

#include "core/Translations.hpp" // namedMessage

#include <QString>

#include <functional>

enum class MsgKind { Warning, Error, Information, Confirmation };

enum MsgButton : int { mbNone = 0, mbOK = 1, mbYes = 2, mbNo = 4, mbCancel = 8 };
using MsgButtons = int;

// Shows `text` as a message of `kind` with the requested buttons, modally, and returns the
// button that closed it. Each button shows only the standard glyph of OK, Yes, No or Cancel
// and has the given hint as its tool tip; callers pass the translated texts of c_OK, c_ja,
// c_Nein and c_Abbrechen. `charset` is the character set of the current country (the box keeps
// the platform's default font).
MsgButton ShowMessageDialog(const QString& text, MsgKind kind, MsgButtons buttons,
                            const QString& hintOK, const QString& hintYes, const QString& hintNo,
                            const QString& hintCancel, int charset);

// ShowMessageDialog with the translated button hints and the current character set.
MsgButton showMessage(const QString& text, MsgKind kind, MsgButtons buttons);

// A question whose two buttons say what they do ("Leave the notes out", "Print the notes");
// answers mbYes for the first, mbNo for the second or a close.
MsgButton askQuestion(const QString& text, const QString& yesLabel, const QString& noLabel);

// Tests answer message boxes without showing them: while a responder is set, ShowMessageDialog
// passes text, kind and buttons to it and returns its answer.
using MessageResponder = std::function<MsgButton(const QString&, MsgKind, MsgButtons)>;
void setMessageResponder(MessageResponder responder);
