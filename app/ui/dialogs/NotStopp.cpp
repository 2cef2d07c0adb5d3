// SPDX-License-Identifier: MIT
#include "NotStopp.hpp"

#include "shell/MessageDialog.hpp"
#include "core/Translations.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This colour is used for the caption text drawn on both pictures; the bullets and headings set
// the same RGB in their style sheets.
const QColor kNavy(25, 70, 125);

// Word wrap lets long translated texts break within their column instead of widening the dialog.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// A property line: a bullet and its text; returns the text label.
QLabel* line(QWidget* parent, QVBoxLayout* column, const char* name, const QString& text,
             bool bulletShown) {
    // Each line is a row: a bullet aligned to the top, so it sits at the first line of wrapped
    // text, and the label taking all remaining width.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* bullet = new QLabel(QStringLiteral("\u25aa"), parent);
    bullet->setObjectName(QString::fromLatin1(name) + QStringLiteral("Bullet"));
    bullet->setAlignment(Qt::AlignTop);
    bullet->setStyleSheet(QStringLiteral("color: rgb(25, 70, 125);"));
    // An empty text hides both bullet and label, so the row takes no space. The label is still
    // created and keeps its object name. With bulletShown false the bullet is also hidden.
    bullet->setVisible(bulletShown && !text.isEmpty());
    QLabel* l = makeLabel(parent, name, text);
    l->setVisible(!text.isEmpty());
    row->addWidget(bullet);
    row->addWidget(l, 1);
    column->addLayout(row);
    return l;
}

// The margin leaves room around the text inside the coloured background that showEvent gives the
// headings.
QLabel* heading(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = makeLabel(parent, name, text);
    l->setMargin(4);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Both pictures are drawn in code on a white 240 by 120 pixmap. The shape is in the upper part,
// and the caption sits in the band from y 90 to 114.
QPixmap TfrmNotStopp::absorberPicture() {
    QPixmap pm(240, 120);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Threaded body with a lock nut, the piston rod and the stop cap.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    // The vertical gradient spans y 40 to 80, just beyond the body's 42 to 78, and shades it light
    // in the middle and darker at the edges.
    QLinearGradient body(0, 40, 0, 80);
    body.setColorAt(0, QColor(200, 205, 212));
    body.setColorAt(0.5, QColor(245, 246, 248));
    body.setColorAt(1, QColor(150, 156, 165));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(20, 42, 130, 36), 4, 4);
    // The slanted thread lines run from x 28 to 142 in steps of 6, which makes 20 lines, each
    // leaning 3 pixels from top to bottom.
    for (int x = 28; x < 146; x += 6)
        p.drawLine(QPointF(x, 43), QPointF(x + 3, 77));
    p.setBrush(QColor(120, 126, 135));
    // The nut is drawn after the threads and is taller than the body (36 to 84 against 42 to 78),
    // so it covers them and stands out above and below.
    p.drawRect(QRectF(100, 36, 18, 48));
    p.setBrush(QColor(225, 228, 232));
    // The rod starts at the body's right end (x 150). The cap drawn next, from x 204, covers the
    // rod's last two pixels.
    p.drawRect(QRectF(150, 54, 56, 12));
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(204, 46, 18, 28), 4, 4);
    p.setPen(kNavy);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 90, 240, 24), Qt::AlignCenter, QStringLiteral("ZVZ"));
    return pm;
}

QPixmap TfrmNotStopp::talixPicture() {
    QPixmap pm(240, 120);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A ribbed elastomer profile on a mounting plate.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(180, 185, 192));
    // A plate from x 30 to 210 lies under the profile, whose arches stand on its top edge at y 78.
    p.drawRect(QRectF(30, 78, 180, 8));
    QPainterPath profile;
    profile.moveTo(40, 78);
    // There are 8 arches, each 20 wide, from x 40 to 200. Each arch rises to control points at y
    // 30 and returns to the base at y 78. closeSubpath then joins the last point back to the start
    // along the base.
    for (int i = 0; i < 8; ++i) {
        const double x = 40 + i * 20;
        profile.cubicTo(x + 2, 30, x + 18, 30, x + 20, 78);
    }
    profile.closeSubpath();
    QLinearGradient g(0, 30, 0, 78);
    g.setColorAt(0, QColor(250, 190, 60));
    g.setColorAt(1, QColor(210, 130, 20));
    p.setBrush(g);
    p.drawPath(profile);
    p.setPen(kNavy);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 90, 240, 24), Qt::AlignCenter, QStringLiteral("TALIX"));
    return pm;
}

TfrmNotStopp::TfrmNotStopp(bool emergencyStop, bool rotationCase, QWidget* parent)
    : QDialog(parent), m_rotationCase(rotationCase) {
    setObjectName(QStringLiteral("frmNotStopp"));
    setModal(true);
    // ja selects the texts. With the emergency stop they are the emergency-stop texts. Otherwise
    // the dialog uses the selection texts, joined from two keys with " - " where needed.
    const bool ja = emergencyStop;
    setWindowTitle(ja ? TranslateKey(u"c_frmNotStopp")
                      : TranslateKey(u"c_Auswahl") + QStringLiteral(" - ") +
                            TranslateKey(u"c_lblStruktur"));

    auto* outer = new QVBoxLayout(this);
    m_lblWahl = heading(this, "lblWahl",
                        ja ? TranslateKey(u"c_lblWahl")
                           : TranslateKey(u"c_lblWahlDauer") + QStringLiteral(" - ") +
                                 TranslateKey(u"c_EinschraenkungTALIX"));
    outer->addWidget(m_lblWahl);

    auto* panels = new QHBoxLayout;
    outer->addLayout(panels, 1);

    // Left: the hydraulic safety shock absorbers.
    auto* pZVZ = new QWidget(this);
    pZVZ->setObjectName(QStringLiteral("pZVZ"));
    auto* left = new QVBoxLayout(pZVZ);
    m_lblHydraulisch = heading(pZVZ, "lblHydraulisch",
                               ja ? TranslateKey(u"c_lblHydraulisch")
                                  : TranslateKey(u"c_IndustrieStossdaempfer"));
    left->addWidget(m_lblHydraulisch);
    m_imgzvz = new QLabel(pZVZ);
    m_imgzvz->setObjectName(QStringLiteral("imgzvz"));
    // Both pictures are clickable through eventFilter, which is what makes the choice.
    m_imgzvz->setPixmap(absorberPicture());
    m_imgzvz->setCursor(Qt::PointingHandCursor);
    m_imgzvz->setFrameShape(QFrame::Box);
    m_imgzvz->installEventFilter(this);
    left->addWidget(m_imgzvz, 0, Qt::AlignHCenter);
    line(pZVZ, left, "lblzvz2", TranslateKey(u"c_lblzvz2"), true);
    // Without the emergency stop, this row gets an empty text and bulletShown false, so it
    // disappears completely.
    line(pZVZ, left, "lblzvz3", ja ? TranslateKey(u"c_lblzvz3") : QString(), ja);
    // Without the emergency stop, several rows show other keys; this row shows c_lblzvz11, which
    // the ja layout shows in its last row instead.
    line(pZVZ, left, "lblzvz4", ja ? TranslateKey(u"c_lblzvz4") : TranslateKey(u"c_lblzvz11"), true);
    line(pZVZ, left, "lblzvz5", ja ? TranslateKey(u"c_lblzvz5") : TranslateKey(u"c_lblzvz4"), true);
    // The label's own style sheet sets the colour of this one line.
    line(pZVZ, left, "lblzvz6", TranslateKey(u"c_lblzvz6"), true)->setStyleSheet(QStringLiteral("color: black;"));
    line(pZVZ, left, "lblzvz7", ja ? TranslateKey(u"c_lblzvz7") : TranslateKey(u"c_lblzvz3"), true);
    line(pZVZ, left, "lblZVZ8", ja ? TranslateKey(u"c_lblzvz8") : QString(), ja);
    line(pZVZ, left, "lblzvz9", TranslateKey(u"c_lblzvz9"), true);
    line(pZVZ, left, "lblzvz10", TranslateKey(u"c_lblzvz10"), true);
    line(pZVZ, left, "lblZvz11", ja ? TranslateKey(u"c_lblzvz11") : QString(), ja);
    left->addStretch(1);
    panels->addWidget(pZVZ, 1);

    // Right: the Talix profile dampers.
    auto* pTalix = new QWidget(this);
    pTalix->setObjectName(QStringLiteral("pTalix"));
    auto* right = new QVBoxLayout(pTalix);
    m_lblStruktur = heading(pTalix, "lblStruktur", TranslateKey(u"c_lblStruktur"));
    right->addWidget(m_lblStruktur);
    m_imgtalix = new QLabel(pTalix);
    m_imgtalix->setObjectName(QStringLiteral("imgtalix"));
    m_imgtalix->setPixmap(talixPicture());
    m_imgtalix->setCursor(Qt::PointingHandCursor);
    m_imgtalix->setFrameShape(QFrame::Box);
    m_imgtalix->installEventFilter(this);
    right->addWidget(m_imgtalix, 0, Qt::AlignHCenter);
    line(pTalix, right, "lbltalix2", ja ? TranslateKey(u"c_lblTalixES") : TranslateKey(u"c_lblTalix2"), true);
    line(pTalix, right, "lbltalix3", TranslateKey(u"c_lblTalix3"), true);
    line(pTalix, right, "lbltalix4", TranslateKey(u"c_lblTalix4"), true);
    line(pTalix, right, "lbltalix5", TranslateKey(u"c_lblTalix5"), true);
    line(pTalix, right, "lbltalix6", TranslateKey(u"c_lblTalix6"), true);
    line(pTalix, right, "lbltalix7", TranslateKey(u"c_lblTalix7"), true);
    line(pTalix, right, "lblTalix8", ja ? TranslateKey(u"c_HoheKE") : QString(), ja);
    line(pTalix, right, "lblTalix9", TranslateKey(u"c_lblTalix9"), true);
    line(pTalix, right, "lblTalix10", TranslateKey(u"c_lblTalix10"), true);
    line(pTalix, right, "lblTalix11", TranslateKey(u"c_lblTalix11"), true);
    // The help button only shows or hides the drive panel (see the connect below).
    auto* help = new QPushButton(TranslateKey(u"c_btnTalix"), pTalix);
    help->setObjectName(QStringLiteral("bbtnTalix"));
    help->setAutoDefault(false);
    right->addWidget(help);
    m_pEinsatzTalix = new QWidget(pTalix);
    m_pEinsatzTalix->setObjectName(QStringLiteral("pEinsatzTalix"));
    auto* driveGrid = new QGridLayout(m_pEinsatzTalix);
    // The drive kinds are a list to read, not commands.
    const QString drives[][2] = {
        {QStringLiteral("bbtntalix1"), TranslateKey(u"c_btnTalix1")},
        {QStringLiteral("bbtntalix2"), TranslateKey(u"c_btnTalix2")},
        {QStringLiteral("bbtntalix3"), TranslateKey(u"c_btnTalix3")},
        {QStringLiteral("bbtntalix4"), TranslateKey(u"c_btnTalix4")},
        {QStringLiteral("bbtnTalix5"), TranslateKey(u"c_btnTalix5")},
        {QStringLiteral("bbtnTalix6"), TranslateKey(u"c_btnTalix6")},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(drives[i][1], m_pEinsatzTalix);
        b->setObjectName(drives[i][0]);
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        // i / 2 gives the row and i % 2 the column, so the six buttons form 3 rows of 2. For
        // example, i = 3 goes to row 1, column 1.
        driveGrid->addWidget(b, i / 2, i % 2);
    }
    // The panel starts hidden; each click on the help button flips its visibility.
    m_pEinsatzTalix->hide();
    right->addWidget(m_pEinsatzTalix);
    right->addStretch(1);
    connect(help, &QPushButton::clicked, this,
            [this] { m_pEinsatzTalix->setVisible(!m_pEinsatzTalix->isVisible()); });
    panels->addWidget(pTalix, 1);

    QLabel* red = makeLabel(this, "lblKontaktRotTALIX", TranslateKey(u"c_KontaktRotTALIX"));
    red->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    outer->addWidget(red);

    // The tooltips exist only for the emergency-stop case.
    if (ja) {
        m_imgzvz->setToolTip(TranslateKey(u"c_lblInfo"));
        m_imgtalix->setToolTip(TranslateKey(u"c_lblInfo"));
    }
    setMinimumWidth(640);
}

void TfrmNotStopp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each time the dialog is shown, the three headings get white text on the filled background,
    // after the base class has handled the show.
    for (QLabel* l : {m_lblWahl, m_lblHydraulisch, m_lblStruktur}) {
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgb(25, 70, 125); }"));
    }
}

bool TfrmNotStopp::eventFilter(QObject* watched, QEvent* event) {
    // Only the release of a click counts. Returning true swallows it so the picture label does
    // nothing more with it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_imgzvz) {
            // Choosing the shock absorbers rejects the dialog, which gives the same result as
            // closing it without a choice.
            reject();
            return true;
        }
        if (watched == m_imgtalix) {
            talixClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmNotStopp::talixClicked() {
    // In a rotation case the Talix choice is refused: the user is told why, and the dialog is
    // rejected, so the caller gets the shock-absorber result.
    if (m_rotationCase) {
        showMessage(TranslateKey(u"c_TalixRotation"), MsgKind::Information, mbOK);
        reject();
        return;
    }
    accept();
}
