// SPDX-License-Identifier: MIT
// Calculation window: the case caption, the case picture and the set-up for a picked case.
#include "berechnungform.hpp"
#include "berechnungformLayout.hpp"

#include "bridge/Units.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr int kBoxWidth = 400;
constexpr int kBoxHeight = 200;
// The picture box starts at the left edge of the input panel; pictures are centred on x = 212
// of the window.
constexpr int kPictureCentreX = 212 - calclayout::kInputLeft;
// Upright pictures stand this far right of the landscape place.
constexpr int kUprightShift = 140;

} // namespace

void Tberechform::buildCaseArea() {
    m_einsatzfall = new QLabel(this);
    m_einsatzfall->setObjectName(QStringLiteral("einsatzfall"));
    QFont f = m_einsatzfall->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    m_einsatzfall->setFont(f);
    m_einsatzfall->setStyleSheet(QStringLiteral("color: #19467d;"));
    m_einsatzfall->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The picture box below the caption: the picture stands in it where the case wants it.
    m_caseArea = new QWidget(this);
    m_caseArea->setObjectName(QStringLiteral("pnlFall"));
    m_caseArea->setFixedSize(calclayout::kInputWidth, kBoxHeight);
    m_fallimage = new QLabel(m_caseArea);
    m_fallimage->setObjectName(QStringLiteral("fallimage"));
    m_fallimage->setScaledContents(true);
    m_fallimage->setGeometry(kPictureCentreX - kBoxWidth / 2, 0, kBoxWidth, kBoxHeight);
}

QSize Tberechform::fittedPictureSize(const QSize& p) {
    if (p.width() <= 0 || p.height() <= 0)
        return {kBoxWidth, kBoxHeight};
    const double w = p.width();
    const double h = p.height();
    if (w / kBoxWidth >= h / kBoxHeight)
        return {kBoxWidth, static_cast<int>(std::lround(h / w * kBoxWidth))};
    return {static_cast<int>(std::lround(w / h * kBoxHeight)), kBoxHeight};
}

bool Tberechform::Update_Case_Picture(const QString& name) {
    const QString file = name + QStringLiteral(".jpg");
    const QPixmap picture(m_pictureFolder + file);
    if (picture.isNull())
        return false;
    m_pictureFile = file;
    const QSize size = fittedPictureSize(picture.size());
    m_fallimage->setPixmap(picture);
    m_fallimage->setGeometry(static_cast<int>(std::lround(kPictureCentreX - size.width() / 2.0)),
                             0, size.width(), size.height());
    m_caseArea->setFixedHeight(kBoxHeight);
    return true;
}

void Tberechform::resetCaseParts() {
    m_rows[2].st->setToolTip(QString());
    m_rgjv->hide();
    m_fallimage->setGeometry(kPictureCentreX - kBoxWidth / 2, 0, kBoxWidth, kBoxHeight);
    m_caseArea->setFixedHeight(kBoxHeight);
    m_einsatzfall->clear();
    m_rows[1].stf->show();
    m_rows[1].ste->show();
    m_rows[1].std_->show();
}

void Tberechform::placeUprightPicture(const QString& caseId) {
    // Upright pictures are narrowed and moved right; they stand below the case caption like the
    // landscape ones, and the picture box takes their height.
    QSize size;
    if (caseId == u"2.1" || caseId == u"2.2")
        size = QSize(120, 200);
    else if (caseId == u"6.2a")
        size = QSize(125, 220);
    else
        return;
    m_fallimage->setGeometry(kPictureCentreX - kBoxWidth / 2 + kUprightShift, 0, size.width(),
                             size.height());
    m_caseArea->setFixedHeight(size.height());
}

bool Tberechform::setupForCase(const CaseSetup& setup) {
    resetCaseParts();
    m_kept = {};
    m_keptTemperature = {};

    m_caseId = setup.caseInfo.id;
    m_pictureFolder = setup.pictureFolder;
    // The rows are labelled in metric units and millimetres first; the unit systems of the
    // program are switched to at the end.
    m_dataUnit = units::kMetric;
    m_miTechnicalData->setChecked(false);
    m_einsatzfall->setText(setup.caption);

    applyRows();
    const QString base = setup.caseInfo.picture.left(setup.caseInfo.picture.size() - 4);
    const bool loaded = Update_Case_Picture(base);
    placeUprightPicture(m_caseId);

    m_jm = setup.jm;
    if (caseHasInertiaChoice(m_caseId)) {
        m_rgjv->show();
        m_rgjvInertia->setChecked(m_jm == 0);
        m_rgjvMass->setChecked(m_jm != 0);
        m_momentOfInertia = m_rgjvInertia->isChecked();
    } else {
        m_momentOfInertia = false;
    }

    m_caseCaption = setup.caption;

    clearEnvironmentOptions();
    resetResultList();
    m_berechbtn->setEnabled(true);
    m_stGradC->setText(units::UnitText(units::TextCategory::Temperature, m_dataUnit));
    m_udTemperature->setRange(-50, 150);

    applyInertiaChoiceUnits();

    if (setup.dataUnit == units::kImperial)
        setTechnicalDataUnits(true);
    setInchStrokes(setup.strokeUnit == 2);
    fitToContent();
    return loaded;
}

QString Tberechform::caseFromCaption() const {
    // The case is known by its caption: the caption label of the main window that shows the
    // same text names it. The picked case is asked first, so that two captions of the same
    // text (an incomplete translation table) still name the picked one.
    if (const CaseInfo* picked = findCase(m_caseId))
        if (TranslateKey(captionKey(picked->label)) == m_caseCaption)
            return picked->id;
    for (const CaseInfo& c : catalogueCases())
        if (TranslateKey(captionKey(c.label)) == m_caseCaption)
            return c.id;
    return {};
}
