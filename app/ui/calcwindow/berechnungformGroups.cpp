// SPDX-License-Identifier: MIT
// Calculation window: the product-group selector, the stroke box, the emergency stop and the
// single-hit option, and what changing each of them does to the rest of the window.
#include "berechnungform.hpp"
#include "berechnungformLayout.hpp"

#include "bridge/ProductGroup.hpp"
#include "dialogs/NotStopp.hpp"
#include "core/LibraryBinder.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace bridge;
using namespace calclayout;

namespace {

const QString kAuto = QStringLiteral("Auto");

// The built-in entries of the stroke box, replaced by the catalogue's lists at creation.
QStringList builtInStrokes() {
    // The box starts on index 0, "Auto"; the numbered entries that follow rise in value, and
    // fillStrokeBox later replaces the whole list.
    return {QStringLiteral("Auto"), QStringLiteral("5"),   QStringLiteral("6"),
            QStringLiteral("8"),    QStringLiteral("10"),  QStringLiteral("12"),
            QStringLiteral("15"),   QStringLiteral("16"),  QStringLiteral("19"),
            QStringLiteral("23"),   QStringLiteral("25"),  QStringLiteral("40"),
            QStringLiteral("50"),   QStringLiteral("75"),  QStringLiteral("100"),
            QStringLiteral("127"),  QStringLiteral("150"), QStringLiteral("165"),
            QStringLiteral("203"),  QStringLiteral("254"), QStringLiteral("305"),
            QStringLiteral("406")};
}

// Case ids are compared as strings, so "6.2" and "6.2a" are separate matches; the result only
// tells the emergency-stop chooser which kind of case the caption shows.
bool isRotaryCase(const QString& c) {
    return c == u"5" || c == u"6.2" || c == u"6.2a" || c == u"7" || c == u"8" || c == u"9";
}

} // namespace

// Each product group becomes one checkable action in the button's menu, with the group code stored
// in data(); selectorTriggered reads that code back when an entry is picked.
void Tberechform::buildGroupSelector() {
    m_atbTypen = new QToolBar(this);
    m_atbTypen->setObjectName(QStringLiteral("atbTypen"));
    m_typenButton = new QToolButton(m_atbTypen);
    m_typenButton->setObjectName(QStringLiteral("typenButton"));
    // InstantPopup makes a click open the menu at once instead of acting as a plain button.
    m_typenButton->setPopupMode(QToolButton::InstantPopup);
    m_typenButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_typenButton->setMinimumWidth(kOptionsWidth - 10);
    m_typenButton->setStyleSheet(QStringLiteral(
        "QToolButton { font-weight: bold; color: #19467d; border: 1px solid #8ea4bf;"
        " border-radius: 3px; padding: 3px 18px 3px 6px; background: #eef3f9; }"));
    m_typenMenu = new QMenu(m_typenButton);
    m_typenMenu->setObjectName(QStringLiteral("typenMenu"));
    m_typenButton->setMenu(m_typenMenu);
    m_atbTypen->addWidget(m_typenButton);

    m_alTypenGroup = new QActionGroup(this);
    m_alTypenGroup->setObjectName(QStringLiteral("alTypenGroup"));
    m_alTypenGroup->setExclusive(true);
    // Only the first three groups start visible; the other actions are created hidden, and the
    // menu lists them in the order they are made here.
    const auto action = [this](const char* name, int code, bool offered) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setData(code);
        a->setVisible(offered);
        m_typenMenu->addAction(a);
        return a;
    };
    m_actEmpfehlung = action("ActionTypenGroupEmpfehlung", kEmpfehlung, true);
    m_actSoftContact = action("ActionTypenGroupSoftContact", kSoftContact, true);
    m_actEinstellbar = action("ActionTypenGroupEinstellbar", kEinstellbar, true);
    m_actTalix = action("ActionTypenGroupTalix", kTalix, false);
    m_actKorvanter = action("ActionTypenGroupKorvanter", kKorvanter, false);
    // The clamping umbrella carries kNVBremsen as data, but selectorTriggered handles this action
    // by identity and never by that code.
    m_actKlemmelemente = action("ActionTypenGroupKlemmelemente", kNVBremsen, false);
    for (QAction* a : {m_actEmpfehlung, m_actSoftContact, m_actEinstellbar, m_actTalix,
                       m_actKorvanter, m_actKlemmelemente})
        m_alTypenGroup->addAction(a);
    // The four clamping sub-actions; executing one executes the clamping group.
    m_actNVBremsen = action("ActionTypenGroupNVBremsen", kNVBremsen, false);
    m_actNVPositionieren = action("ActionTypenGroupNVPositionieren", kNVPositionieren, false);
    m_actFVBremsen = action("ActionTypenGroupFVBremsen", kFVBremsen, false);
    m_actFVPositionieren = action("ActionTypenGroupFVPositionieren", kFVPositionieren, false);
    // The four sub-actions sit in a separate exclusive group, so one clamping type stays checked
    // while the umbrella action stands for all four in the main group.
    auto* sub = new QActionGroup(this);
    for (QAction* a : {m_actNVBremsen, m_actNVPositionieren, m_actFVBremsen, m_actFVPositionieren})
        sub->addAction(a);
    // Quon joins the main group after the sub-actions, so it is listed after them and is still
    // exclusive with the other groups.
    m_actQuon = action("ActionTypenGroupQuon", kQuon, false);
    m_alTypenGroup->addAction(m_actQuon);
    m_actEmpfehlung->setChecked(true);
    // QMenu::triggered fires for every action in the menu, the four clamping sub-actions included,
    // and passes the action that was chosen.
    connect(m_typenMenu, &QMenu::triggered, this, &Tberechform::selectorTriggered);
}

void Tberechform::buildStrokeBox() {
    m_stHub = new QLabel(this);
    m_stHub->setObjectName(QStringLiteral("stHub"));
    m_hubbox = new QComboBox(this);
    m_hubbox->setObjectName(QStringLiteral("hubbox"));
    m_hubbox->setMinimumWidth(86);
    makePickOnly(m_hubbox);
    m_hubbox->addItems(builtInStrokes());
    m_hubbox->setCurrentIndex(0);
    connect(m_hubbox, &QComboBox::activated, this, &Tberechform::hubboxChange);
    m_stHubmm = new QLabel(this);
    m_stHubmm->setObjectName(QStringLiteral("stHubmm"));
}

void Tberechform::buildEmergencyStop() {
    m_cbNotStop = new QGroupBox(this);
    m_cbNotStop->setObjectName(QStringLiteral("cbNotStop"));
    m_notStopWidth = kNotStopWideWidth;
    m_cbNotStop->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(m_cbNotStop);
    v->setSpacing(0);
    m_rbNotStoppJa = new QRadioButton(m_cbNotStop);
    m_rbNotStoppJa->setObjectName(QStringLiteral("rbNotStoppJa"));
    m_rbNotStoppNein = new QRadioButton(m_cbNotStop);
    m_rbNotStoppNein->setObjectName(QStringLiteral("rbNotStoppNein"));
    m_rbNotStoppNein->setChecked(true);
    v->addWidget(m_rbNotStoppJa);
    v->addWidget(m_rbNotStoppNein);
    connect(m_rbNotStoppJa, &QRadioButton::clicked, this, &Tberechform::CBnotstopxClick);
    connect(m_rbNotStoppNein, &QRadioButton::clicked, this, &Tberechform::CBnotstopxClick);

    m_cbsinglehit = new QCheckBox(this);
    m_cbsinglehit->setObjectName(QStringLiteral("cbsinglehit"));
    m_cbsinglehit->hide();
    connect(m_cbsinglehit, &QCheckBox::clicked, this, &Tberechform::cbsinglehitClick);
}

// ---------------------------------------------------------------- product group

void Tberechform::setGroupButtonText() {
    QString text;
    // For the four clamping codes the text comes from the checked sub-action, tested in the order
    // FV positioning, NV positioning, FV braking, with NV braking as the fallback; an unknown code
    // shows the recommendation text.
    switch (m_group) {
    case kSoftContact: text = m_actSoftContact->text(); break;
    case kEinstellbar: text = m_actEinstellbar->text(); break;
    case kTalix: text = m_actTalix->text(); break;
    case kKorvanter: text = m_actKorvanter->text(); break;
    case kQuon: text = m_actQuon->text(); break;
    case kNVBremsen:
    case kNVPositionieren:
    case kFVBremsen:
    case kFVPositionieren:
        if (m_actFVPositionieren->isChecked())
            text = m_actFVPositionieren->text();
        else if (m_actNVPositionieren->isChecked())
            text = m_actNVPositionieren->text();
        else if (m_actFVBremsen->isChecked())
            text = m_actFVBremsen->text();
        else
            text = m_actNVBremsen->text();
        break;
    default: text = m_actEmpfehlung->text(); break;
    }
    m_typenButton->setText(text);
}

void Tberechform::selectorTriggered(QAction* action) {
    // Disabled entries are ignored; CBnotstopxClick disables the adjustable group while the
    // emergency stop is on.
    if (!action || !action->isEnabled())
        return;
    const int code = action->data().toInt();
    // Picking the umbrella returns to the last checked clamping type, for example kFVBremsen if
    // that sub-action is checked, and falls back to kNVBremsen when none is checked.
    if (action == m_actKlemmelemente) {
        typengroupxChange(m_actNVPositionieren->isChecked()   ? kNVPositionieren
                          : m_actFVBremsen->isChecked()       ? kFVBremsen
                          : m_actFVPositionieren->isChecked() ? kFVPositionieren
                                                              : kNVBremsen,
                          true);
        return;
    }
    typengroupxChange(code, true);
}

void Tberechform::typengroupxChange(int code, bool fromSelector) {
    // fromSelector is true only for a user pick; the emergency-stop click and the Talix fallback
    // call in with false, which skips the chooser and the calculation at the end.
    m_group = code;
    const bool clamping = isClampingGroup(code);
    if (clamping) {
        m_actKlemmelemente->setChecked(true);
        QAction* sub = code == kNVPositionieren ? m_actNVPositionieren
                       : code == kFVBremsen     ? m_actFVBremsen
                       : code == kFVPositionieren ? m_actFVPositionieren
                                                  : m_actNVBremsen;
        sub->setChecked(true);
    } else {
        // The umbrella is skipped because its data holds the clamping code kNVBremsen.
        for (QAction* a : m_alTypenGroup->actions())
            if (a->data().toInt() == code && a != m_actKlemmelemente)
                a->setChecked(true);
        for (QAction* a : {m_actNVBremsen, m_actNVPositionieren, m_actFVBremsen, m_actFVPositionieren}) {
            // An Exclusive group refuses to uncheck its checked action, so each group is made
            // optional for a moment; leaving the clamping group therefore clears all four, and a
            // later umbrella pick starts again from kNVBremsen.
            a->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            a->setChecked(false);
            a->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
    }

    // 1-2: the sort-order hint of the list caption, the selector button.
    setSortOrderHint();
    setGroupButtonText();

    // 3-4: row 5, the stroke label and list.
    setRow5Description();
    // Quon asks for a thickness instead of a stroke.
    m_stHub->setText(code == kQuon ? TranslateKey(u"c_Dicke") : TranslateKey(u"c_Hub"));
    // The box is filled before it is hidden, because for clamping codes fillStrokeBox fills the
    // clamping-force box and reduces the stroke box to "Auto".
    fillStrokeBox();
    m_stHub->setVisible(!clamping);
    m_hubbox->setVisible(!clamping);
    m_stHubmm->setVisible(!clamping);

    const bool ja = emergencyStop();
    if (isAbsorberGroup(code)) {
        m_cxEdelstahl->setVisible(code != kKorvanter);
        // The single-hit option exists only for the recommendation with emergency stop on; the
        // narrow stop box makes room for the checkbox.
        const bool single = ja && code == kEmpfehlung;
        setNotStopWidth(single ? kNotStopNarrowWidth : kNotStopWideWidth);
        m_cbsinglehit->setVisible(single);
        m_rows[2].ste->setEnabled(true);
        showAbsorberPicture();
        m_gbUmgebung->show();
        m_gbUmgebungtalix->hide();
        m_gbUmgebungKlemmelemente->hide();
        keepStrokeInList();
        zuweisen(false);
    } else if (code == kTalix) {
        setNotStopWidth(kNotStopWideWidth);
        m_cbsinglehit->hide();
        m_rows[2].ste->setEnabled(true);
        // When the user declines Talix, the chooser has already moved m_group back, so the group
        // is applied again without the selector, a clean input is calculated, and the row-4 steps
        // below are skipped.
        if (fromSelector) {
            if (!chooseTalixForEmergencyStop()) {
                // The chooser moved the choice back to the shock absorbers.
                typengroupxChange(m_group, false);
                if (CheckMessages().isEmpty())
                    berechbtnClick(CalcStart::Silent);
                return;
            }
            showTalixPicture();
            m_gbUmgebung->hide();
            m_gbUmgebungtalix->show();
            m_gbUmgebungKlemmelemente->hide();
            keepStrokeInList();
            zuweisen(false);
        } else {
            // Without the selector, the button text decides whether the absorber or the Talix
            // environment options are shown.
            const bool empfehlungShown = m_typenButton->text() == m_actEmpfehlung->text();
            m_gbUmgebung->setVisible(empfehlungShown);
            m_gbUmgebungtalix->setVisible(!empfehlungShown);
            m_gbUmgebungKlemmelemente->hide();
        }
    } else {
        // Quon and the clamping group.
        setNotStopWidth(kNotStopWideWidth);
        m_cbsinglehit->hide();
        m_gbUmgebung->hide();
        // Quon uses the Talix environment box; the clamping group shows its own inputs.
        m_gbUmgebungtalix->setVisible(code == kQuon);
        m_gbUmgebungKlemmelemente->setVisible(clamping);
        keepStrokeInList();
        zuweisen(false);
    }

    // 7: in every group row 4 and the per-hour rows follow the emergency stop.
    setRow4Description();
    AusblendenBeiNotStopp(!ja);
    // Only a selector pick calculates here; the emergency-stop handler runs its own calculation
    // after calling in with false. Any remaining complaints clear the result list either way.
    if (fromSelector && CheckMessages().isEmpty())
        berechbtnClick(CalcStart::Silent);
    if (!CheckMessages().isEmpty())
        resetResultList();
}

void Tberechform::setSortOrderHint() {
    // The tooltip is the title of the enabled sort menu plus the checked order, or just the title
    // when no order is checked.
    const auto checkedText = [](QActionGroup* g) {
        QAction* a = g ? g->checkedAction() : nullptr;
        return a ? a->text() : QString();
    };
    if (m_group == kTalix) {
        m_miOption1->setEnabled(false);
        m_miOption2->setEnabled(true);
        m_typencaption->setToolTip(m_miOption2->title() + u' ' + checkedText(m_sortOrdersTalix));
    } else if (isClampingGroup(m_group) || m_group == kQuon) {
        m_miOption1->setEnabled(false);
        m_miOption2->setEnabled(false);
        m_typencaption->setToolTip(QString());
    } else {
        m_miOption1->setEnabled(true);
        m_miOption2->setEnabled(false);
        m_typencaption->setToolTip(m_miOption1->title() + u' ' + checkedText(m_sortOrders));
    }
}

void Tberechform::setRow4Description() {
    // While the single hit is shown and checked, row 4 keeps the description it already has.
    if (m_cbsinglehit->isVisible() && m_cbsinglehit->isChecked())
        return;
    m_rows[3].st->setText(bridge::row4Description(emergencyStop(), m_group));
}

void Tberechform::setRow5Description() { m_rows[4].st->setText(bridge::row5Description(m_group)); }

// ---------------------------------------------------------------- stroke

void Tberechform::fillStrokeBox() {
    // The current text is kept so it survives the refill; a group with no list kind ends with
    // "Auto" alone.
    QComboBox* box = isClampingGroup(m_group) ? m_cbKlemmkraft : m_hubbox;
    const QString shown = box->currentText();
    const std::optional<int> kind = strokeListKind(m_group, emergencyStop());
    QStringList entries;
    if (kind) {
        entries = m_strokeLists.list(*kind, m_strokeUnit);
        // Without a bound library, an empty catalogue list leaves the box untouched.
        if (entries.isEmpty() && !m_libraryBound)
            return; // without the library the box keeps its built-in entries
    }
    if (entries.isEmpty())
        entries << kAuto; // the emptied box leaves "Auto" as the stroke
    // Signals are blocked so that clearing and refilling send nothing from the box to the window.
    box->blockSignals(true);
    box->clear();
    box->addItems(entries);
    // setEditText can show a text that is not in the new list; keepStrokeInList adjusts it
    // afterwards.
    box->setEditText(shown.isEmpty() ? kAuto : shown);
    box->blockSignals(false);
    if (box == m_cbKlemmkraft) {
        m_hubbox->blockSignals(true);
        m_hubbox->clear();
        m_hubbox->addItem(kAuto);
        m_hubbox->blockSignals(false);
    }
}

void Tberechform::keepStrokeInList() {
    QComboBox* box = isClampingGroup(m_group) ? m_cbKlemmkraft : m_hubbox;
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    // KeepStrokeInList chooses the text to keep from the current entries; the box is rewritten
    // only when that text differs.
    const QString kept = KeepStrokeInList(m_group, box->currentText(), entries);
    if (kept != box->currentText())
        box->setEditText(kept);
}

void Tberechform::hubboxChange() {
    // This handler serves both the stroke box and the clamping-force box.
    zuweisen(false);
    if (CheckMessages().isEmpty())
        berechbtnClick(CalcStart::Silent);
    else
        resetResultList();
}

// ---------------------------------------------------------------- emergency stop

bool Tberechform::chooseTalixForEmergencyStop() {
    // A restored project answers from its stored type; otherwise the user is asked.
    bool talix = m_restoreTalix;
    // The dialog's Accepted result means Talix.
    if (!m_projectRestore) {
        TfrmNotStopp chooser(emergencyStop(), isRotaryCase(caseFromCaption()), this);
        talix = chooser.exec() == QDialog::Accepted;
    }
    if (talix) {
        m_group = kTalix;
        m_actTalix->setChecked(true);
        m_rows[4].st->setText(row5Description(kTalix));
        showTalixPicture();
        return true;
    }
    // Declining Talix narrows the stop box and shows the single-hit option, and row 5 is described
    // for the recommendation even when a Korvanter, clamping or restored group is kept.
    setNotStopWidth(kNotStopNarrowWidth);
    m_cbsinglehit->show();
    if (m_group != kKorvanter && !isClampingGroup(m_group) && !m_projectRestore) {
        m_group = kEmpfehlung;
        m_actEmpfehlung->setChecked(true);
    }
    m_typenButton->setEnabled(true);
    m_rows[4].st->setText(row5Description(kEmpfehlung));
    showAbsorberPicture();
    return false;
}

void Tberechform::CBnotstopxClick() {
    const bool ja = emergencyStop();
    // While the emergency stop is on, the adjustable group is disabled, and selectorTriggered
    // ignores it.
    m_actEinstellbar->setEnabled(!ja);
    setRow5Description();
    // The Talix chooser runs for both answers, yes and no, in every group except clamping and
    // Quon.
    if (!isClampingGroup(m_group) && m_group != kQuon)
        chooseTalixForEmergencyStop();
    // Row 4 is reset to 1 and locked while the emergency stop is on.
    m_rows[3].ste->setText(QStringLiteral("1"));
    m_rows[3].ste->setEnabled(!ja);
    typengroupxChange(m_group, false);
    keepStrokeInList();
    zuweisen(false);
    // The calculation is skipped while a takeover is in progress.
    if (m_berechbtn->isEnabled() && CheckMessages().isEmpty() && !m_takingOver)
        berechbtnClick(CalcStart::Silent);
}

void Tberechform::cbsinglehitClick() {
    setRow4Description(); // kept while the single hit is visible and checked
    if (m_berechbtn->isEnabled())
        calculateIfClean();
}

void Tberechform::calculateIfClean() {
    zuweisen(false);
    if (CheckMessages().isEmpty())
        berechbtnClick(CalcStart::Silent);
    else
        resetResultList();
}

// ---------------------------------------------------------------- case picture variants

void Tberechform::showTalixPicture() {
    // base drops the last four characters; for "abc.png" that is "abc". A base already ending in
    // 'T' or a bmp file is left alone.
    const QString base = m_pictureFile.left(m_pictureFile.size() - 4);
    if (base.endsWith(u'T') || m_pictureFile.endsWith(u"bmp"))
        return;
    const QString variant = TalixVariant(base);
    // The picture is updated and placed only when TalixVariant returns a different name and the
    // update succeeds.
    if (variant != base && Update_Case_Picture(variant))
        placeUprightPicture(m_caseId);
}

void Tberechform::showAbsorberPicture() {
    // The reverse of showTalixPicture: base "x7T" becomes "x7". A base that already ends in a
    // digit, is empty, is a bmp or starts with "fall" is left alone.
    const QString base = m_pictureFile.left(m_pictureFile.size() - 4);
    if (base.isEmpty() || base.back().isDigit() || m_pictureFile.endsWith(u"bmp") ||
        m_pictureFile.startsWith(u"fall", Qt::CaseInsensitive))
        return;
    if (Update_Case_Picture(base.left(base.size() - 1)))
        placeUprightPicture(m_caseId);
}
