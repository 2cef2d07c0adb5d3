// SPDX-License-Identifier: MIT
// Calculation window: the result list with its owner-drawn entries, the highlight and
// eye-catcher labels, the result panel and the withdrawing of results.
#include "berechnungform.hpp"
#include "berechnungformLayout.hpp"

#include "ResultListDelegate.hpp"
#include "bridge/CalcView.hpp"
#include "bridge/ProductGroup.hpp"
#include "bridge/Units.hpp"
#include "shell/AppStyle.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace bridge;
using namespace calclayout;

namespace {


// This navy is used as the background of both the highlight box and the eye catcher.
const QString kNavy = QStringLiteral("rgb(25, 70, 125)");
const QString kValueStyle = QStringLiteral(
    "background: white; border: 1px solid #c8d0da; padding-right: 3px; font-weight: bold;");
// applyPanelLayout uses this style for rows that have no description, so no empty white box is
// drawn.
const QString kEmptyValueStyle = QStringLiteral("background: transparent; border: none;");
// The panel row of the deceleration (sta).
constexpr int kDecelerationRow = 9;

// Hints: "short|long"; the short part is the tool tip, the long part the status tip.
void setHint(QWidget* w, const QString& hint) {
    // For example, "Mass|Mass of the load" gives the tool tip "Mass" and the status tip "Mass of
    // the load". Without a bar, both tips get the whole text.
    const qsizetype bar = hint.indexOf(u'|');
    QString shortHint = bar < 0 ? hint : hint.left(bar);
    QString longHint = bar < 0 ? hint : hint.mid(bar + 1);
    // A carriage return becomes a line break in the tool tip but a space in the status tip,
    // because the status bar shows only one line.
    shortHint.replace(QChar(13), QChar(10));
    longHint.replace(QChar(13), u' ');
    w->setToolTip(shortHint.trimmed());
    w->setStatusTip(longHint.trimmed());
}

// The start picture: a large start arrow on a light disc.
QPixmap startPicture() {
    // The 120 by 120 pixmap matches the fixed size of m_hauptimage. The disc is inset by 6 pixels
    // so that the 4-pixel outline is not clipped.
    QPixmap pm(120, 120);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(25, 70, 125), 4));
    p.setBrush(QColor(238, 243, 249));
    p.drawEllipse(6, 6, 108, 108);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 70, 125));
    // The triangle has a vertical left edge at x 46 and its point at x 90, so it points right.
    const QPointF arrow[] = {{46, 32}, {46, 88}, {90, 60}};
    p.drawPolygon(arrow, 3);
    return pm;
}

} // namespace

// The four labels of a row are always shown or hidden together.
void PanelRow::setVisible(bool on) {
    description->setVisible(on);
    symbol->setVisible(on);
    value->setVisible(on);
    unit->setVisible(on);
}

// Creates the result widgets. Their visibility is then switched by resetResultList, buttonaus and
// fillResultList.
void Tberechform::buildResults() {
    m_typencaption = new QLabel(this);
    m_typencaption->setObjectName(QStringLiteral("typencaption"));
    QFont bold = m_typencaption->font();
    bold.setBold(true);
    m_typencaption->setFont(bold);
    m_imgInfoBlackGrey = new QLabel(this);
    m_imgInfoBlackGrey->setObjectName(QStringLiteral("imgInfoBlackGrey"));
    m_imgInfoBlackGrey->setFixedSize(22, 22);
    m_imgInfoBlackGrey->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20));

    m_stdtypen = new QListWidget(this);
    m_stdtypen->setObjectName(QStringLiteral("stdtypen"));
    m_stdtypen->setFixedHeight(148);
    QFont listFont = m_stdtypen->font();
    listFont.setPointSize(10);
    m_stdtypen->setFont(listFont);
    // The delegate draws each entry from the category, recommended and price roles that
    // fillResultList stores on the items.
    m_stdtypen->setItemDelegate(new ResultListDelegate(m_stdtypen));
    m_stdtypen->setUniformItemSizes(true);
    m_stdtypen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click shows the entry's values, also when it is the chosen one; moving through the list
    // with the keys shows each entry reached. A press that changed the entry has shown it
    // already, so its click does not show it twice.
    connect(m_stdtypen, &QListWidget::itemClicked, this, [this] {
        if (m_clickShown) {
            m_clickShown = false;
            return;
        }
        resultListClicked();
    });
    // A double click opens the product information of the entry its first click chose.
    connect(m_stdtypen, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_actTypenInfo->isEnabled())
            openTypeInfo();
    });
    connect(m_stdtypen, &QListWidget::currentRowChanged, this, [this](int row) {
        // The handler ignores a cleared list (row -1), a change back to the chosen row, and
        // changes made while the list has no focus. Code that sets the current row itself handles
        // the chosen row on its own.
        if (row < 0 || row + 1 == m_chosenRow || !m_stdtypen->hasFocus())
            return;
        // The flag is set only when a mouse button is down. A change made with the keys leaves it
        // false, because no click follows it.
        m_clickShown = QApplication::mouseButtons() != Qt::NoButton;
        resultListClicked();
    });

    m_highlightBox = new QFrame(this);
    m_highlightBox->setObjectName(QStringLiteral("pnlHighlight"));
    m_highlightBox->setMinimumHeight(38);
    m_highlightBox->setStyleSheet(QStringLiteral("#pnlHighlight { background: %1; }").arg(kNavy));
    auto* hl = new QVBoxLayout(m_highlightBox);
    hl->setContentsMargins(8, 2, 8, 2);
    m_lblHighlight = new QLabel(m_highlightBox);
    m_lblHighlight->setObjectName(QStringLiteral("lblHighlight"));
    m_lblHighlight->setWordWrap(true);
    m_lblHighlight->setStyleSheet(QStringLiteral("color: aqua; font-weight: bold;"));
    hl->addWidget(m_lblHighlight);

    m_Steigenetypen = new QLabel(this);
    m_Steigenetypen->setObjectName(QStringLiteral("Steigenetypen"));
    m_Steigenetypen->setStyleSheet(QStringLiteral("color: #19467d; font-weight: bold;"));

    // The result panel: twelve rows of description, symbol, value and unit.
    m_ergebnispanel = new QFrame(this);
    m_ergebnispanel->setObjectName(QStringLiteral("ergebnispanel"));
    m_ergebnispanel->setFrameShape(QFrame::StyledPanel);
    m_ergebnispanel->setStyleSheet(
        QStringLiteral("#ergebnispanel { background: #f4f6f9; border: 1px solid #c8d0da; }"));
    auto* panelGrid = new QGridLayout(m_ergebnispanel);
    panelGrid->setContentsMargins(8, 4, 4, 6);
    panelGrid->setHorizontalSpacing(4);
    panelGrid->setVerticalSpacing(2);
    m_stErgebnisse = new QLabel(m_ergebnispanel);
    m_stErgebnisse->setObjectName(QStringLiteral("stErgebnisse"));
    m_stErgebnisse->setFont(bold);
    m_stmmax = new QLabel(m_ergebnispanel);
    m_stmmax->setObjectName(QStringLiteral("stmmax"));
    m_stmmax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stmmax->setFont(bold);
    m_stmmax->hide();
    panelGrid->addWidget(m_stErgebnisse, 0, 0, 1, 2);
    panelGrid->addWidget(m_stmmax, 0, 2);
    // The object names for each panel row: description, symbol, value and unit. Row 9 ("sta") is
    // the deceleration.
    static const char* const kNames[bridge::kPanelRows][4] = {
        {"StaticText31", "StaticText43", "Stw1", "StaticText55"},
        {"StaticText32", "StaticText44", "stw2", "StaticText56"},
        {"StaticText33", "StaticText45", "stw3", "StaticText57"},
        {"StaticText34", "StaticText46", "Stw3prozent", "StaticText58"},
        {"StaticText35", "StaticText47", "stw4", "StaticText59"},
        {"StaticText36", "StaticText48", "stw4prozent", "StaticText60"},
        {"StaticText37", "StaticText49", "stme", "StaticText61"},
        {"StaticText38", "StaticText50", "stq", "StaticText62"},
        {"StaticText42", "StaticText51", "stt", "StaticText63"},
        {"StaticText41", "StaticText52", "sta", "StaticText64"},
        {"StaticText40", "StaticText53", "stvd", "StaticText65"},
        {"stAufprall", "StaticText54", "stalpha", "StaticText66"},
    };
    // Description, symbol, value and unit; the value column keeps its width.
    for (int i = 0; i < bridge::kPanelRows; ++i) {
        PanelRow& r = m_panel[static_cast<size_t>(i)];
        const auto make = [this](const char* name) {
            auto* l = new QLabel(m_ergebnispanel);
            l->setObjectName(QString::fromLatin1(name));
            return l;
        };
        r.description = make(kNames[i][0]);
        r.symbol = make(kNames[i][1]);
        r.value = make(kNames[i][2]);
        r.unit = make(kNames[i][3]);
        r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.value->setAutoFillBackground(true);
        r.value->setStyleSheet(kValueStyle);
        // The payload's deceleration has a line of its own under the shown deceleration.
        const int gridRow = i < kDecelerationRow + 1 ? i + 1 : i + 2;
        panelGrid->addWidget(r.description, gridRow, 0);
        panelGrid->addWidget(r.symbol, gridRow, 1);
        panelGrid->addWidget(r.value, gridRow, 2);
        panelGrid->addWidget(r.unit, gridRow, 3);
    }
    m_lblPayload = new QLabel(m_ergebnispanel);
    m_lblPayload->setObjectName(QStringLiteral("lblPayload"));
    m_lblPayload->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblPayload->setStyleSheet(QStringLiteral("color: #19467d;"));
    m_lblPayload->hide();
    // The payload line spans all four columns in grid row 11, directly under the deceleration.
    panelGrid->addWidget(m_lblPayload, kDecelerationRow + 2, 0, 1, 4);
    // The margins of the recommended and the chosen row.
    m_lblSizing = new QLabel(m_ergebnispanel);
    m_lblSizing->setObjectName(QStringLiteral("lblSizing"));
    m_lblSizing->setWordWrap(true);
    m_lblSizing->setStyleSheet(QStringLiteral("color: #19467d;"));
    m_lblSizing->hide();
    // With twelve panel rows the sizing line sits in grid row 14, and the stretch row 15 below it
    // keeps the content at the top.
    panelGrid->addWidget(m_lblSizing, bridge::kPanelRows + 2, 0, 1, 4);
    panelGrid->setColumnMinimumWidth(2, 84);
    panelGrid->setColumnMinimumWidth(3, 52);
    panelGrid->setColumnStretch(0, 1);
    panelGrid->setRowStretch(bridge::kPanelRows + 3, 1);

    // The eye catcher: the notes of the chosen row.
    m_lblEyeCatcher = new QLabel(this);
    m_lblEyeCatcher->setObjectName(QStringLiteral("lblEyeCatcher"));
    m_lblEyeCatcher->setWordWrap(true);
    m_lblEyeCatcher->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblEyeCatcher->setMargin(4);
    m_lblEyeCatcher->setStyleSheet(QStringLiteral("QLabel { color: aqua; background: %1; }").arg(kNavy));

    // The start label, its frame and the start picture stand where the results appear.
    m_Shape1 = new QFrame(this);
    m_Shape1->setObjectName(QStringLiteral("Shape1"));
    m_Shape1->setStyleSheet(
        QStringLiteral("#Shape1 { border: 2px dashed #8ea4bf; border-radius: 6px; }"));
    auto* start = new QVBoxLayout(m_Shape1);
    m_hauptimage = new QLabel(m_Shape1);
    m_hauptimage->setObjectName(QStringLiteral("hauptimage"));
    m_hauptimage->setFixedSize(120, 120);
    m_hauptimage->setPixmap(startPicture());
    m_hauptimage->setCursor(Qt::PointingHandCursor);
    // Clicks on the start picture and the start label reach this window through its eventFilter.
    m_hauptimage->installEventFilter(this);
    m_stStart = new QLabel(m_Shape1);
    m_stStart->setObjectName(QStringLiteral("stStart"));
    start->addStretch(1);
    start->addWidget(m_hauptimage, 0, Qt::AlignHCenter);
    start->addWidget(m_stStart, 0, Qt::AlignHCenter);
    start->addStretch(1);
    m_stStart->setAlignment(Qt::AlignCenter);
    QFont big = m_stStart->font();
    // The start caption is drawn 1.4 times the normal size and in bold.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_stStart->setFont(big);
    m_stStart->setStyleSheet(QStringLiteral("color: #19467d;"));
    m_stStart->setCursor(Qt::PointingHandCursor);
    m_stStart->installEventFilter(this);
}

// ---------------------------------------------------------------- withdrawing and showing

void Tberechform::resetResultList() {
    // The panel is hidden before buttonaus is called, so that buttonaus finds it hidden and brings
    // the start area back.
    m_stdtypen->hide();
    m_Steigenetypen->hide();
    m_ergebnispanel->hide();
    m_highlightBox->hide();
    m_imgInfoBlackGrey->hide();
    m_lblEyeCatcher->hide();
    buttonaus();
}

// Turns off every command that needs results. The start area is shown only while the result panel
// is hidden.
void Tberechform::buttonaus() {
    m_actTypenInfo->setEnabled(false);
    setPrintEnabled(false);
    setCurvesEnabled(false);
    m_actZubehoer->setEnabled(false);
    for (QToolButton* b : m_limitButtons)
        b->hide();
    // An empty QPalette resets m_cbNotStop to the default colours.
    m_cbNotStop->setPalette(QPalette());
    if (!m_ergebnispanel->isVisibleTo(this)) {
        m_stStart->show();
        m_Shape1->show();
        m_hauptimage->show();
    }
}

// For example, with nein false in a group that is neither Talix, Quon nor clamping, panel rows 4
// and 5 are both hidden. With nein false in a Talix group, row 4 is shown and row 5 stays hidden.
void Tberechform::AusblendenBeiNotStopp(bool nein) {
    m_rows[3].std_->setText(bridge::row4Unit(!nein));
    m_panel[5].setVisible(nein && !isTalixOrQuon(m_group));
    m_panel[4].setVisible(nein || isTalixOrQuon(m_group) || isClampingGroup(m_group));
}

// List entry i gets the category of result row i + 1, because result rows count from 1. A special
// type gets only its category, with no sizing marker, price or hint.
void Tberechform::fillResultList() {
    m_stdtypen->clear();
    const ResultListFill fill = bridge::fillResultList(m_results, m_group);
    const QString currency = shellSettings().currency;
    for (int i = 0; i < fill.entries.size(); ++i) {
        auto* item = new QListWidgetItem(fill.entries[i], m_stdtypen);
        item->setData(ResultListDelegate::CategoryRole, m_results.row(i + 1).category);
        if (fill.specialType)
            continue;
        // The sizing guidance: the recommended entry's marker and reason, every entry's total
        // price (with what it includes in its hint).
        const int row = i + 1;
        item->setData(ResultListDelegate::RecommendedRole, bridge::isRecommended(m_sizing, row));
        item->setData(ResultListDelegate::PriceRole,
                      bridge::totalPriceText(m_sizing, row, currency, decimalSeparator()));
        QStringList hint;
        if (const QString reason = bridge::recommendationHint(m_sizing, row, decimalSeparator());
            !reason.isEmpty())
            hint << reason;
        if (const QString price = bridge::totalPriceHint(m_sizing, row, currency, decimalSeparator());
            !price.isEmpty())
            hint << price;
        // The hint joins the reason and the price on separate lines. When both are empty, no tool
        // tip is set.
        if (!hint.isEmpty())
            item->setToolTip(hint.join(u'\n'));
    }
    m_imgInfoBlackGrey->setVisible(fill.showInfoPicture);
    // Selects the first entry and sets m_chosenRow to 1 directly. Then it swaps the start area for
    // the results.
    m_stdtypen->setCurrentRow(0);
    m_chosenRow = 1;
    m_stdtypen->show();
    m_ergebnispanel->show();
    m_highlightBox->show();
    m_lblEyeCatcher->show();
    m_stStart->hide();
    m_Shape1->hide();
    m_hauptimage->hide();
}

// Copies the labels of m_layout into the panel. A symbol is written only where writeSymbol allows
// it.
void Tberechform::applyPanelLayout() {
    for (int i = 0; i < bridge::kPanelRows; ++i) {
        const PanelRowLabels& l = m_layout.rows[static_cast<size_t>(i)];
        PanelRow& r = m_panel[static_cast<size_t>(i)];
        r.description->setText(l.description);
        if (l.writeSymbol)
            r.symbol->setText(l.symbol);
        r.unit->setText(l.unit);
        // Row 11's visibility is left to ShowChosenRow, which sets it from angleRowVisible.
        if (i != 11) // the impact-angle row follows the chosen row's case
            r.setVisible(l.visible);
        // A row without a description shows no value box.
        r.value->setStyleSheet(l.description.isEmpty() ? kEmptyValueStyle : kValueStyle);
    }
}

// Enables the result commands, places the limit buttons and rebuilds m_layout. The final check
// hides every limit button for the Talix, Quon and clamping groups, even if they were shown
// earlier in this method.
void Tberechform::buttonan() {
    m_actTypenInfo->setEnabled(true);
    setPrintEnabled(true);
    setCurvesEnabled(true);
    // The list counts as a special type when its first entry equals the translated "sondertype"
    // text.
    const bool special =
        m_stdtypen->count() > 0 && m_stdtypen->item(0)->text() == TranslateKey(u"sondertype");
    const QString c = caseFromCaption();
    const bool crane = c == u"19" || c == u"20" || c == u"21" || c == u"22";
    if (!bridge::accessoriesOffered(special, m_group)) {
        m_actZubehoer->setEnabled(false);
    } else {
        m_actZubehoer->setEnabled(true);
        // Limit buttons wherever the library gives a limit: mass and speed (the wagon cases 20
        // and 21 from their reduced mass), cycles per hour, the drive force or torque.
        const bool wagons = c == u"20" || c == u"21";
        // For example, case 19 hides the mass and speed limit buttons, while case 20 shows them.
        m_limitButtons[0]->setVisible(!crane || wagons);
        m_limitButtons[1]->setVisible(!crane || wagons);
        // The cycles-per-hour limit button is shown only without an emergency stop.
        m_limitButtons[2]->setVisible(!emergencyStop());
        const QString force = TranslateKey(u"fall2st6");
        const QString torque = TranslateKey(u"fall5st6");
        // The drive force or torque limit button is moved into column 4 of the input panel's grid,
        // at row 5 or row 6, depending on which row carries the force or torque label.
        auto* grid = static_cast<QGridLayout*>(m_inputPanel->layout());
        if (!crane && m_rows[5].ste->isVisibleTo(this) &&
            (m_rows[5].st->text() == force || m_rows[5].st->text() == torque)) {
            grid->addWidget(m_limitButtons[3], 5, 4);
            m_limitButtons[3]->show();
        } else if (!crane && m_rows[6].ste->isVisibleTo(this) && m_rows[6].st->text() == force) {
            grid->addWidget(m_limitButtons[3], 6, 4);
            m_limitButtons[3]->show();
        }
    }
    // ShowChosenRow reads this layout through the layout pointer of chosenRowInput.
    m_layout = panelLayout(m_group, c, m_dataUnit, emergencyStop());
    applyPanelLayout();
    if (isTalixOrQuon(m_group) || isClampingGroup(m_group))
        for (QToolButton* b : m_limitButtons)
            b->hide();
}

// ---------------------------------------------------------------- chosen row

void Tberechform::resultListClicked() {
    // The list's 0-based current row becomes the 1-based m_chosenRow.
    const int row = m_stdtypen->currentRow();
    if (row < 0)
        return;
    m_chosenRow = row + 1;
    ShowChosenRow();
}

// Needs m_chosenRow to be between 1 and the entry count, because item(m_chosenRow - 1) is read
// directly. ShowChosenRow checks this before calling.
ChosenRowInput Tberechform::chosenRowInput() const {
    ChosenRowInput in;
    in.table = &m_results;
    in.chosenRow = m_chosenRow;
    in.chosenEntry = m_stdtypen->item(m_chosenRow - 1)->text();
    in.groupCode = m_group;
    in.caseId = caseFromCaption();
    in.dataUnit = m_dataUnit;
    QComboBox* strokeBox = isClampingGroup(m_group) ? m_cbKlemmkraft : m_hubbox;
    // fixedStroke is true whenever the stroke or force box shows anything other than its first
    // entry.
    in.fixedStroke = strokeBox->currentText() != strokeBox->itemText(0);
    in.emergencyStop = emergencyStop();
    in.singleHitChecked = m_cbsinglehit->isChecked();
    in.twoMassMode = m_assign.twoMassMode();
    in.mmaxSymbol = m_rows[1].stf->text();
    in.layout = &m_layout;
    in.products = &productInfoLists();
    in.ownTypesShown = shellSettings().ownTypesShown;
    in.settingsFile = settings::qelberecPath();
    in.separator = decimalSeparator();
    return in;
}

// Values are optional: only the fields the display sets are written, and the rest keep their
// previous text. Returns without change when m_chosenRow is outside the list.
void Tberechform::ShowChosenRow() {
    if (m_chosenRow < 1 || m_stdtypen->count() < m_chosenRow)
        return;
    const ChosenRowInput in = chosenRowInput();
    const ChosenRowDisplay d = showChosenRow(m_results, in);
    m_chosenArticleIndex = d.chosenArticleIndex;

    for (int i = 0; i < bridge::kPanelRows; ++i)
        if (d.values[static_cast<size_t>(i)])
            m_panel[static_cast<size_t>(i)].value->setText(*d.values[static_cast<size_t>(i)]);
    if (d.decelTimeUnit)
        m_panel[8].unit->setText(*d.decelTimeUnit);
    if (d.angleRowVisible)
        m_panel[11].setVisible(*d.angleRowVisible);
    if (d.mmaxVisible) {
        m_stmmax->setVisible(*d.mmaxVisible);
        if (*d.mmaxVisible)
            m_stmmax->setText(d.mmaxText);
    }
    setHint(m_stdtypen, d.listHint);
    m_lblHighlight->setText(d.highlightText);
    setHint(m_lblHighlight, d.highlightHint);
    m_Steigenetypen->setVisible(d.ownTypeVisible);
    m_Steigenetypen->setText(d.ownTypeText);
    setHint(m_Steigenetypen, d.ownTypeHint);
    m_lblEyeCatcher->setText(d.eyeCatcherText);
    setHint(m_lblEyeCatcher, d.eyeCatcherHint);
    // The note and highlight frames stand out only when they have something to say.
    m_lblEyeCatcher->setVisible(!d.eyeCatcherText.trimmed().isEmpty());
    // A dead end names the limit of the group the load lies beyond; without a chosen stroke
    // there are no values to show, so the reason takes the place of the panel.
    const QString noFit = in.chosenEntry == TranslateKey(u"sondertype")
                              ? bridge::noFitText(m_noFit, m_dataUnit, decimalSeparator())
                              : QString();
    if (!noFit.isEmpty()) {
        m_lblEyeCatcher->setText(bridge::eyeCatcherText(d.eyeCatcherText, noFit));
        m_lblEyeCatcher->show();
        m_ergebnispanel->setVisible(in.fixedStroke);
    }
    updateNoteLinks();
    m_highlightBox->setVisible(!d.highlightText.trimmed().isEmpty());
    showSizing();
    m_panel[11].description->setStyleSheet(
        d.angleRowYellow ? QStringLiteral("background: yellow;") : QString());
    // The utilisation warning comes last, after every label has been updated.
    if (!d.utilisationWarning.isEmpty())
        showMessage(d.utilisationWarning, MsgKind::Warning, mbOK);
}

// chosen is null outside rows 1 to kResultRows, and g is null for a special type. Either one
// leaves the payload line empty.
void Tberechform::showSizing() {
    const bool special = m_stdtypen->count() > 0 &&
                         m_stdtypen->item(0)->text() == TranslateKey(u"sondertype");
    const bridge::ResultRow* chosen =
        m_chosenRow >= 1 && m_chosenRow <= bridge::kResultRows ? &m_results.row(m_chosenRow)
                                                                : nullptr;
    const qelresults::RowGuidance* g = special ? nullptr : bridge::sizingRow(m_sizing, m_chosenRow);
    // The payload's deceleration stands under the shown one where it differs from it (a drive
    // force or the weight pushes on) and the deceleration row is shown.
    QString payload;
    if (g && chosen && m_panel[kDecelerationRow].value->isVisibleTo(m_ergebnispanel) &&
        !m_panel[kDecelerationRow].description->text().isEmpty()) {
        const QString figure =
            bridge::payloadDecelerationText(g->decelPayload, m_dataUnit, decimalSeparator());
        // For example, a payload deceleration of 2.40 against a shown 2.43 differs by 0.03, so no
        // line is shown. Against 2.50 the difference is 0.10, so the line is shown.
        if (!figure.isEmpty() && std::fabs(g->decelPayload - chosen->deceleration) >= 0.05)
            payload = TranslateKey(u"c_NutzlastVerz").arg(figure);
    }
    m_lblPayload->setText(payload);
    // g is used only when the payload text is not empty, and that text can only be set when g is
    // not null.
    m_lblPayload->setToolTip(payload.isEmpty() ? QString()
                                               : TranslateKey(u"c_NutzlastVerzLang")
                                                     .arg(bridge::payloadDecelerationText(
                                                         g->decelPayload, m_dataUnit,
                                                         decimalSeparator())));
    m_lblPayload->setVisible(!payload.isEmpty());
    QStringList designations;
    for (int i = 0; i < m_stdtypen->count(); ++i)
        designations << m_stdtypen->item(i)->text();
    // A special type has no margins, so the sizing label is hidden for it.
    const QString margins = special ? QString()
                                    : bridge::marginsLine(m_sizing, m_chosenRow, designations,
                                                          caseFromCaption(), decimalSeparator());
    m_lblSizing->setText(margins);
    // Fitted at once: its fixed height would keep the panel from asking for a new layout.
    fitWrappedLabel(m_lblSizing, m_lblSizing->minimumWidth() > 0 ? m_lblSizing->minimumWidth()
                                                                : kResultsWidth - 16);
    m_lblSizing->setVisible(!margins.isEmpty());
}
