// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// Tool tips of the whole program: shown after 1000 ms, hidden after 25000 ms, drawn on aqua.
// Installing twice changes nothing.
void installToolTipBehaviour();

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
