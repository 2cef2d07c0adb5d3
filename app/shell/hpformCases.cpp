// SPDX-License-Identifier: MIT
// Main window: the picture area, the case groups and the hand-over of a picked case.
#include "hpform.hpp"

#include "MessageDialog.hpp"
#include "ShellSettings.hpp"
#include "Translations.hpp"
#include "calcwindow/berechnungform.hpp"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Default slot size; layoutSlots gives upright slots other sizes.
constexpr int kSlotWidth = 220;
constexpr int kSlotHeight = 120;
constexpr int kLabelGap = 20; // caption labels stand this far above their pictures

// Resizes of the picture area re-run the slot layout.
class AreaWatcher : public QObject {
public:
    // Calls the callback on each resize of the watched widget and returns false, so the widget
    // still handles the event.
    AreaWatcher(QObject* parent, std::function<void()> onResize)
        : QObject(parent), m_onResize(std::move(onResize)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            m_onResize();
        return false;
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

// ---------------------------------------------------------------- CaseSlot

CaseSlot::CaseSlot(int number, QWidget* parent) : QLabel(parent), m_number(number) {
    setObjectName(QStringLiteral("imgSlot") + QString::number(number));
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #b8c4d0; }"
                                 "QLabel:hover { border: 1px solid #19467d; }"));
    // Provisional size until layoutSlots places the slot.
    resize(kSlotWidth, kSlotHeight);
}

// The unscaled picture is kept, so every rescale starts from the full picture and not from an
// earlier scaled copy.
void CaseSlot::setPicture(const QPixmap& p) {
    m_picture = p;
    rescale();
}

void CaseSlot::rescale() {
    if (m_picture.isNull()) {
        clear();
        return;
    }
    // Fits inside the label less 2 pixels each way, the 1-pixel border on each side; for a 220×120
    // slot, within 218×118 with the aspect ratio kept.
    setPixmap(m_picture.scaled(size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CaseSlot::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    rescale();
}

void CaseSlot::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(m_number);
    QLabel::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------- picture area

void Thauptformular::buildPictureArea() {
    m_pictureArea = new QWidget(this);
    m_pictureArea->setObjectName(QStringLiteral("pnlBilder"));
    m_pictureArea->setAutoFillBackground(true);
    QPalette pal = m_pictureArea->palette();
    pal.setColor(QPalette::Window, QColor(0xee, 0xf2, 0xf6));
    m_pictureArea->setPalette(pal);
    setCentralWidget(m_pictureArea);

    // Slot numbers run from 1 and are stored at index number − 1. All slots stay hidden until a
    // group loads its pictures.
    for (int i = 0; i < kPictureSlots; ++i) {
        auto* slot = new CaseSlot(i + 1, m_pictureArea);
        slot->hide();
        connect(slot, &CaseSlot::clicked, this, &Thauptformular::pickSlot);
        m_slots[static_cast<size_t>(i)] = slot;
    }
    // One caption label per catalogue case, keyed by the case's label name; it starts with the
    // German caption until setCaseTexts translates it.
    for (const CaseInfo& c : catalogueCases()) {
        auto* label = new QLabel(c.germanCaption, m_pictureArea);
        label->setObjectName(c.label);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: #19467d;"));
        label->hide();
        m_captionLabels.insert(c.label, label);
    }
    m_pictureArea->installEventFilter(new AreaWatcher(this, [this] {
        layoutSlots();
        placeCaptionLabels();
    }));
}

void Thauptformular::layoutSlots() {
    const int w = m_pictureArea->width();
    const int h = m_pictureArea->height();
    const int left = 20;
    // Three columns: 20 pixels from the left, centred, and 20 from the right. Three rows: 30 from
    // the top, centred, and 30 from the bottom. For an 800×600 area the x values are 20, 290 and
    // 560, and the y values are 30, 240 and 450.
    const int centre = (w - kSlotWidth) / 2;
    const int right = w - 20 - kSlotWidth;
    const int top = 30;
    const int middle = (h - kSlotHeight) / 2;
    const int bottom = h - 30 - kSlotHeight;
    const QPoint grid[kPictureSlots] = {{left, top},    {centre, top},    {right, top},
                                        {left, middle}, {centre, middle}, {right, middle},
                                        {left, bottom}, {centre, bottom}, {right, bottom}};
    // Each slot is first reset to the plain grid cell, so no upright geometry from the previous
    // group is left behind.
    for (int i = 0; i < kPictureSlots; ++i) {
        CaseSlot* s = m_slots[static_cast<size_t>(i)];
        s->setUpright(false);
        s->setGeometry(QRect(grid[i], QSize(kSlotWidth, kSlotHeight)));
    }
    const auto slot = [this](int n) { return m_slots[static_cast<size_t>(n - 1)]; };
    if (m_group == CaseGroup::Vertikal) {
        // Slots 1 and 2 upright, centred in their cells; slot 4 40 pixels below slot 2.
        for (int n : {1, 2}) {
            slot(n)->setUpright(true);
            // 120 wide at x + 50 centres the upright picture in the 220-wide cell.
            slot(n)->setGeometry(grid[n - 1].x() + 50, top, 120, 220);
        }
        // QRect::bottom() is top + height − 1, so + 1 gives the first free row. Slot 2 spans 30 to
        // 249, so slot 4 lands at y 290.
        slot(4)->move(left, slot(2)->geometry().bottom() + 1 + 40);
    } else if (m_group == CaseGroup::Rotation) {
        // Slot 5 in the right column; slot 6 upright in the centre below the top row.
        slot(5)->move(right, middle);
        slot(6)->setUpright(true);
        // Centred on the middle row, but never above the top row's pictures plus two label gaps.
        // For a height of 600: 240 + 60 − 110 = 190, and 30 + 120 + 40 = 190, so y is 190.
        const int y = std::max(middle + kSlotHeight / 2 - 110, top + kSlotHeight + 2 * kLabelGap);
        slot(6)->setGeometry((w - 125) / 2, y, 125, 220);
    }
}

// Every caption is hidden first; only the current group's captions are shown, each kLabelGap above
// its picture.
void Thauptformular::placeCaptionLabels() {
    for (QLabel* l : std::as_const(m_captionLabels))
        l->hide();
    for (const CaseInfo& c : casesOfGroup(m_group)) {
        QLabel* label = m_captionLabels.value(c.label);
        const QRect pic = m_slots[static_cast<size_t>(c.slot - 1)]->geometry();
        label->adjustSize();
        int x = pic.left();
        switch (m_group) {
        case CaseGroup::SchiefeEbene:
        case CaseGroup::Rotation: x = pic.center().x() - label->width() / 2; break;
        // For upright slots 1 and 2 the caption starts at the left edge of their grid cell, 50
        // pixels left of the picture.
        case CaseGroup::Vertikal: x = (c.slot == 1 || c.slot == 2) ? pic.left() - 50 : pic.left(); break;
        default: break;
        }
        // The x value is clamped to at least 2, so a centred caption wider than its picture stays
        // inside the area.
        label->move(std::max(2, x), pic.top() - kLabelGap);
        label->show();
    }
}

// Slots of the group are shown even when their picture fails; such a slot stays blank. Only the
// first failing path is written to failedFile.
bool Thauptformular::loadGroupPictures(CaseGroup g, QString* failedFile) {
    for (CaseSlot* s : m_slots) {
        s->hide();
        s->setPicture(QPixmap());
    }
    bool allLoaded = true;
    for (const CaseInfo& c : casesOfGroup(g)) {
        QPixmap p(shellSettings().PictureFolder + c.picture);
        if (p.isNull() && allLoaded) {
            allLoaded = false;
            *failedFile = shellSettings().PictureFolder + c.picture;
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
    layoutSlots();
    placeCaptionLabels();
    // Once the window is terminating, later failures show no message.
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
    // A failure in any other group only reports the first missing file; the window stays open.
    showMessage(namedMessage(failed, TranslateKey(u"BilderNichtDa1")), MsgKind::Error, mbOK);
}

QString Thauptformular::captionText(const QString& label) const {
    const QLabel* l = m_captionLabels.value(label);
    return l ? l->text() : QString();
}

// A case without a menu action gets only its caption translated. Captions are re-placed afterwards
// because their widths change with the text.
void Thauptformular::setCaseTexts() {
    for (const CaseInfo& c : catalogueCases()) {
        QLabel* label = m_captionLabels.value(c.label);
        label->setText(TranslateKey(captionKey(c.label)));
        if (QAction* a = m_caseActions.value(c.id))
            a->setText(c.menuPrefix + label->text());
    }
    placeCaptionLabels();
}

// ---------------------------------------------------------------- picking a case

void Thauptformular::pickCase(const QString& caseId) {
    // An unknown case id is ignored.
    const CaseInfo* c = findCase(caseId);
    if (!c)
        return;
    selectGroup(c->group);
    if (m_terminate)
        return;
    pickSlot(c->slot);
}

// A slot number that has no case in the current group is ignored.
void Thauptformular::pickSlot(int slot) {
    const CaseInfo* c = caseAt(m_group, slot);
    if (!c)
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
    // A loaded project is used only when both the flag and the project are set. Its jm goes into
    // the setup before setupForCase, and the rest is taken over after it.
    const bool restoring = m_projectLoaded && m_loadedProject;
    if (restoring)
        setup.jm = m_loadedProject->jm;
    const bool pictureLoaded = m_calcWindow->setupForCase(setup);
    if (restoring)
        m_calcWindow->takeOverProject(*m_loadedProject);
    // The busy cursor is restored before any message or the modal window appears.
    QApplication::restoreOverrideCursor();

    if (!pictureLoaded) {
        showMessage(namedMessage(s.PictureFolder + c->picture, TranslateKey(u"BilderNichtDa1")),
                    MsgKind::Error, mbOK);
    } else {
        runModal(*m_calcWindow);
    }
    // Whether or not the window ran, the loaded project and the calculation window are discarded,
    // so each pick builds a new window and a loaded project applies to one pick only.
    m_projectLoaded = false;
    m_loadedProject.reset();
    m_calcWindow.reset();
    ensureActivation(200);
}
