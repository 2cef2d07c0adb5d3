// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// Tool tips of the whole program: shown after 1000 ms, hidden after 25000 ms, drawn on aqua.
// Installing twice changes nothing.
void installToolTipBehaviour();

// Lets a label wrap its text at `width` pixels and gives it exactly the height the wrapped
// text needs, so that layouts reserve room for every line (QLabel's own size hint guesses a
// narrower width); `grow`: the label may take more height than that when its layout has it.
// Call again whenever the text or the font changes.
void fitWrappedLabel(QLabel* label, int width, bool grow = false);

// Room a window needs so that the frame shows its whole title: the title's width in a bold
// variant of the program's font, plus the frame's icon and buttons.
int windowTitleRoom(const QString& title);
// Widens `window` to its title room when it is narrower.
void giveTitleRoom(QWidget* window);
// Raises the minimum height of the window's visible wrapped labels to what their lines need at
// their present width.
void giveWrappedTextsRoom(QWidget* window);
// Gives every dialog of the program its title room when it is shown or retitled, and its
// wrapped labels their height whenever it is laid out.
void installDialogRoom();

// A label that reports a click (logo links, text links).
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
