// SPDX-License-Identifier: MIT
// Main window: the picture area, the case groups and the hand-over of a picked case.
#include "hpform.hpp"

#include "AppStyle.hpp"
#include "GroupPictures.hpp"
#include "MessageDialog.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "calcwindow/berechnungform.hpp"
#include "dialogs/projektdaten.hpp"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSlotWidth = 220; // a landscape slot; captions wrap at its width
const QColor kCaptionColour(0x19, 0x46, 0x7d);
// Grid positions of the picture cells: rows and columns 0, 2 and 4; the odd ones stretch and
// keep the cells apart.
constexpr int kCellColumn[3] = {0, 2, 4};

// Where a group shows its slot (row, column of the three-by-three grid).
QPoint cellOf(CaseGroup g, int slot) {
    if (g == CaseGroup::Rotation && slot == 5)
        return {2, 1}; // middle row, right column
    if (g == CaseGroup::Rotation && slot == 6)
        return {1, 1}; // middle row, centre
    return {(slot - 1) % 3, (slot - 1) / 3};
}

} // namespace

// ---------------------------------------------------------------- CaseSlot

CaseSlot::CaseSlot(int number, QWidget* parent) : QLabel(parent), m_number(number) {
    setObjectName(QStringLiteral("imgSlot") + QString::number(number));
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFrameShape(QFrame::NoFrame);
    // A white field in a thin frame that darkens under the mouse (drawn in paintEvent).
    setContentsMargins(1, 1, 1, 1);
    setAttribute(Qt::WA_Hover);
    setFixedSize(caseSlotSize(CaseGroup::Horizontal, 1));
}

void CaseSlot::setPicture(const QPixmap& p) {
    m_picture = p;
    rescale();
}

void CaseSlot::rescale() {
    if (m_picture.isNull()) {
        clear();
        return;
    }
    // A picture made for this slot's size is shown as it is (scaled() returns it unchanged).
    setPixmap(m_picture.scaled(pictureRoom(size()), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CaseSlot::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    rescale();
}

void CaseSlot::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(underMouse() ? kCaptionColour : QColor(0xb8, 0xc4, 0xd0));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QLabel::paintEvent(e);
}

void CaseSlot::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(m_number);
    QLabel::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------- picture area

// The picture area is a grid of three columns and three rows of cells; a cell holds its
// caption above its picture. Captions wrap at the width of a landscape picture, so that a
// long caption takes a second line instead of running into its neighbour or off the window.
void Thauptformular::buildPictureArea() {
    m_pictureArea = new QWidget(this);
    m_pictureArea->setObjectName(QStringLiteral("pnlBilder"));
    m_pictureArea->setAutoFillBackground(true);
    QPalette pal = m_pictureArea->palette();
    pal.setColor(QPalette::Window, QColor(0xee, 0xf2, 0xf6));
    m_pictureArea->setPalette(pal);
    setCentralWidget(m_pictureArea);

    m_slotGrid = new QGridLayout(m_pictureArea);
    m_slotGrid->setContentsMargins(20, 10, 20, 30);
    m_slotGrid->setSpacing(0);
    for (int i : {1, 3}) {
        m_slotGrid->setColumnStretch(i, 1);
        m_slotGrid->setColumnMinimumWidth(i, 16);
        m_slotGrid->setRowStretch(i, 1);
        m_slotGrid->setRowMinimumHeight(i, 10);
    }
    for (int i = 0; i < kPictureSlots; ++i) {
        auto* cell = new QWidget(m_pictureArea);
        cell->setObjectName(QStringLiteral("pnlSlot") + QString::number(i + 1));
        cell->setFixedWidth(kSlotWidth);
        auto* box = new QVBoxLayout(cell);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
        auto* slot = new CaseSlot(i + 1, cell);
        box->addWidget(slot, 0, Qt::AlignHCenter);
        box->addStretch(1);
        cell->hide();
        connect(slot, &CaseSlot::clicked, this, &Thauptformular::pickSlot);
        m_slots[static_cast<size_t>(i)] = slot;
        m_cells[static_cast<size_t>(i)] = cell;
    }
    for (const CaseInfo& c : catalogueCases()) {
        auto* label = new QLabel(c.germanCaption, m_pictureArea);
        label->setObjectName(c.label);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, kCaptionColour);
        label->setPalette(pal);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->hide();
        m_captionLabels.insert(c.label, label);
    }
}

void Thauptformular::arrangeGroup() {
    for (QWidget* cell : m_cells) {
        m_slotGrid->removeWidget(cell);
        cell->hide();
    }
    for (QLabel* l : std::as_const(m_captionLabels)) {
        if (l->parentWidget()->layout())
            l->parentWidget()->layout()->removeWidget(l);
        l->hide();
    }
    sizeSlots(m_group);
    const bool centred = m_group == CaseGroup::SchiefeEbene || m_group == CaseGroup::Rotation;
    std::array<int, 3> captionHeight{}; // per row: the pictures of a row stand level
    for (const CaseInfo& c : casesOfGroup(m_group)) {
        QLabel* label = m_captionLabels.value(c.label);
        fitWrappedLabel(label, kSlotWidth);
        int& row = captionHeight[static_cast<size_t>(cellOf(m_group, c.slot).y())];
        row = std::max(row, label->height());
    }
    for (const CaseInfo& c : casesOfGroup(m_group)) {
        QWidget* cell = m_cells[static_cast<size_t>(c.slot - 1)];
        QLabel* label = m_captionLabels.value(c.label);
        label->setParent(cell);
        label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignBottom);
        const QPoint at = cellOf(m_group, c.slot);
        label->setFixedHeight(captionHeight[static_cast<size_t>(at.y())]);
        static_cast<QVBoxLayout*>(cell->layout())->insertWidget(0, label);
        label->show();
        m_slotGrid->addWidget(cell, 2 * at.y(), kCellColumn[at.x()]);
        cell->show();
    }
    fitWindowToContent();
}

void Thauptformular::fitWindowToContent() {
    // The window keeps its normal size unless its texts need more: a large font, a long
    // translation of a group name.
    // A slot that has just changed its size has told its cell only by a posted event: the
    // cells' layouts forget their sizes now, or an upright picture would be measured as a
    // landscape one and cut off.
    for (QWidget* cell : m_cells)
        cell->layout()->invalidate();
    m_slotGrid->invalidate();
    layout()->invalidate();
    QSize need = layout()->totalMinimumSize(); // with the menu bar
    need.setWidth(std::max({need.width(), m_groupBar->sizeHint().width(),
                            menuBar()->sizeHint().width()}));
    setFixedSize(need.expandedTo(QSize(kWindowWidth, kWindowHeight)));
}

void Thauptformular::sizeSlots(CaseGroup g) {
    for (CaseSlot* s : m_slots) {
        const QSize size = caseSlotSize(g, s->number());
        s->setUpright(size.height() > size.width());
        s->setFixedSize(size);
    }
}

bool Thauptformular::loadGroupPictures(CaseGroup g, QString* failedFile) {
    for (CaseSlot* s : m_slots) {
        s->hide();
        s->setPicture(QPixmap());
    }
    // The slots take their size first, so that each picture is made once at the size shown.
    sizeSlots(g);
    const QString& folder = shellSettings().PictureFolder;
    std::vector<QImage> images;
    if (auto prepared = m_firstPictures.take(g, folder))
        images = std::move(*prepared);
    else
        images = decodeGroupPictures(g, folder);
    bool allLoaded = true;
    size_t i = 0;
    for (const CaseInfo& c : casesOfGroup(g)) {
        const QPixmap p = QPixmap::fromImage(images[i++]);
        if (p.isNull() && allLoaded) {
            allLoaded = false;
            *failedFile = folder + c.picture;
        }
        CaseSlot* slot = m_slots[static_cast<size_t>(c.slot - 1)];
        slot->setPicture(p);
        slot->setToolTip(TranslateKey(u"h_DurchKlickBerechnungStarten"));
        slot->show();
    }
    return allLoaded;
}

void Thauptformular::selectGroup(CaseGroup g) {
    m_group = g;
    m_groupAction[static_cast<size_t>(g)]->setChecked(true);
    QString failed;
    const bool ok = loadGroupPictures(g, &failed);
    arrangeGroup();
    if (ok || m_terminate)
        return;
    if (g == CaseGroup::Horizontal) {
        // The group shown at every activation must be complete: without it the program ends.
        QString text = namedMessage(shellSettings().PictureFolder, TranslateKey(u"BilderNichtDa1")) +
                       QStringLiteral("\n\n") + TranslateKey(u"BilderNichtDa2");
        showMessage(text, MsgKind::Warning, mbOK);
        m_terminate = true;
        // Closing a terminating window asks nothing; the program ends with its last window.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    showMessage(namedMessage(failed, TranslateKey(u"BilderNichtDa1")), MsgKind::Error, mbOK);
}

QString Thauptformular::captionText(const QString& label) const {
    const QLabel* l = m_captionLabels.value(label);
    return l ? l->text() : QString();
}

void Thauptformular::setCaseTexts() {
    for (const CaseInfo& c : catalogueCases()) {
        QLabel* label = m_captionLabels.value(c.label);
        label->setText(TranslateKey(captionKey(c.label)));
        if (QAction* a = m_caseActions.value(c.id))
            a->setText(c.menuPrefix + label->text());
    }
    arrangeGroup();
}

// ---------------------------------------------------------------- picking a case

void Thauptformular::pickCase(const QString& caseId) {
    const CaseInfo* c = findCase(caseId);
    if (!c)
        return;
    selectGroup(c->group);
    if (m_terminate)
        return;
    pickSlot(c->slot);
}

void Thauptformular::pickSlot(int slot) {
    const CaseInfo* c = caseAt(m_group, slot);
    if (!c)
        return;
    // The calculation window calculates from its start: the library is bound by then.
    if (!ensureCalculationLibrary())
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!m_calcWindow)
        m_calcWindow = std::make_unique<Tberechform>(this);
    m_calcWindow->setPrintPreviewMarker(QStringLiteral("nein"));

    ShellSettings& s = shellSettings();
    s.CaseId = c->id;
    CaseSetup setup;
    setup.caseInfo = *c;
    setup.caption = captionText(c->label);
    setup.pictureFolder = s.PictureFolder;
    setup.dataUnit = s.DataUnit;
    setup.strokeUnit = s.StrokeUnit;
    const bool restoring = m_projectLoaded && m_loadedProject;
    if (restoring)
        setup.jm = m_loadedProject->jm;
    const bool pictureLoaded = m_calcWindow->setupForCase(setup);
    if (restoring)
        m_calcWindow->takeOverProject(*m_loadedProject);
    QApplication::restoreOverrideCursor();

    if (!pictureLoaded) {
        showMessage(namedMessage(s.PictureFolder + c->picture, TranslateKey(u"BilderNichtDa1")),
                    MsgKind::Error, mbOK);
    } else {
        runModal(*m_calcWindow);
    }
    m_projectLoaded = false;
    m_loadedProject.reset();
    m_calcWindow.reset();
    if (restoring && m_dataBeforeProject) {
        shellSettings().project = m_dataBeforeProject->project;
        Tprojektform::firstActivationPending() = m_dataBeforeProject->firstActivationPending;
    }
    m_dataBeforeProject.reset();
    ensureActivation(200);
}
