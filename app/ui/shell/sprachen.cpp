// SPDX-License-Identifier: MIT
// Countries and languages: the country menu, applying a country, the language editor.
#include "sprachen.hpp"

#include "hpform.hpp"
#include "MessageDialog.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "access/Password.hpp"

#include "QelAbiLists.hpp"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int kEntryWidth = 200;
constexpr int kEntryHeight = 30;
const QColor kFrameColour(25, 70, 125);

} // namespace

QPixmap flagPicture(const QByteArray& bytes) {
    QPixmap p;
    p.loadFromData(bytes);
    return p;
}

// ---------------------------------------------------------------- owner-drawn entries

CountryEntry::CountryEntry(int index, const QPixmap& flag, const QString& name, QWidget* parent)
    : QWidget(parent), m_index(index), m_flag(flag), m_name(name) {
    // Each entry has a fixed 200 by 30 size whatever its name, so the menu lays out all entries
    // alike. The flag is drawn at x 6 and the name from x 60, so a name wider than 140 pixels is
    // cut off at the entry's edge.
    setFixedSize(kEntryWidth, kEntryHeight);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

// update() schedules a repaint, so the bold name and the frame appear or vanish at the next paint.
void CountryEntry::setCurrent(bool on) {
    m_current = on;
    update();
}

void CountryEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A hovered entry gets the highlight colour made 85 percent lighter, so the name stays
    // readable on it. Any other entry gets the plain base colour.
    p.fillRect(rect(), m_hover ? palette().color(QPalette::Highlight).lighter(185)
                               : palette().color(QPalette::Base));
    // A null flag, from bytes that flagPicture could not read or from a missing flag, is skipped
    // and the entry shows only its name.
    if (!m_flag.isNull())
        p.drawPixmap(6, 6, m_flag.scaled(44, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QFont f = font();
    f.setBold(m_current);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Text));
    const QFontMetrics fm(f);
    // The baseline is set at 6 plus the ascent, so the top of the text lines up with the top of
    // the flag at y 6.
    p.drawText(60, 6 + fm.ascent(), m_name);
    if (m_current) {
        p.setPen(QPen(kFrameColour, 1));
        p.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one pixel on the right and at the bottom so the 1-pixel frame
        // lies inside the widget. A 200 by 30 rectangle drawn as it is would put those edges at x
        // 200 and y 30, outside the entry.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CountryEntry::mouseReleaseEvent(QMouseEvent* e) {
    // Only a left-button release chooses the country. Other buttons do nothing.
    if (e->button() == Qt::LeftButton)
        emit chosen(m_index);
}

void CountryEntry::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void CountryEntry::leaveEvent(QEvent*) {
    m_hover = false;
    update();
}

CountryMenu::CountryMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("CountryMenu"));
}

// clear() removes the old actions together with their entries, because setDefaultWidget hands each
// entry to its action. m_entries is emptied alongside so it keeps no pointers to deleted entries.
void CountryMenu::setCountries(const QList<QPixmap>& flags, const QStringList& names) {
    clear();
    m_entries.clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* action = new QWidgetAction(this);
        action->setObjectName(QStringLiteral("miCountry") + QString::number(i + 1));
        action->setText(names[i]);
        // flags.value(i) gives a null pixmap when there are fewer flags than names, so such an
        // entry is drawn without a flag.
        auto* entry = new CountryEntry(i, flags.value(i), names[i], this);
        entry->setObjectName(QStringLiteral("miCountry") + QString::number(i + 1) +
                             QStringLiteral("Entry"));
        action->setDefaultWidget(entry);
        // A click on the entry widget closes the menu explicitly before reporting the zero-based
        // index.
        connect(entry, &CountryEntry::chosen, this, [this](int index) {
            close();
            emit countryChosen(index);
        });
        // Triggering the action itself reports the same index i, so both paths give one signal.
        connect(action, &QAction::triggered, this, [this, i] { emit countryChosen(i); });
        addAction(action);
        m_entries << entry;
    }
}

// Exactly the entry whose index matches is marked. An index outside the list, such as -1, leaves
// every entry unmarked.
void CountryMenu::setCurrent(int index) {
    for (CountryEntry* e : std::as_const(m_entries))
        e->setCurrent(e->index() == index);
}

// ---------------------------------------------------------------- main window side

void Thauptformular::buildCountryMenu() {
    // When the countries cannot be read, the menu keeps whatever entries it had before.
    if (!m_start.readCountries())
        return;
    const CountryList& countries = m_start.countries();
    QList<QPixmap> flags;
    // Flags are decoded in list order, so flag i belongs to name i when the menu is built.
    for (const QByteArray& bytes : countries.flags)
        flags << flagPicture(bytes);
    m_countryMenu->setCountries(flags, countries.names);
}

void Thauptformular::applyCountry(int index) {
    m_start.applyCountry(index);
    const ShellSettings& s = shellSettings();
    const CountryList& countries = m_start.countries();
    // The index is range-checked before the flag list is read. An index of -1 or one past the end
    // leaves the button icon as it was, while setCurrent below still clears every mark.
    if (s.CountryIndex >= 0 && s.CountryIndex < countries.size())
        m_flagButton->setIcon(flagPicture(countries.flags[s.CountryIndex]));
    m_countryMenu->setCurrent(s.CountryIndex);
    // This runs after m_start.applyCountry, so every text is read after the country has been
    // applied.
    setMainWindowTexts();

    IniFile settingsIni = settings::openSettingsIni();
    (void)settings::writeCountryCode(settingsIni, s.CountryCode); // a read-only file is ignored
}

void Thauptformular::setMainWindowTexts() {
    setCaseTexts();
    for (const GroupInfo& g : caseGroups()) {
        // The action table is indexed by the numeric value of the group.
        QAction* a = m_groupAction[static_cast<size_t>(g.group)];
        a->setText(TranslateKey(g.captionKey));
        a->setToolTip(TranslateKey(g.hintKey));
    }
    setWindowTitle(TranslateKey(u"c_StossdaempferBerechnungsprogramm") + u' ');
    m_logo->setToolTip(TranslateKey(u"h_VerbindungWebPage"));
    m_menuDatei->setTitle(TranslateKey(u"c_Datei"));
    m_menuFall->setTitle(TranslateKey(u"c_Fall"));
    m_menuDienste->setTitle(TranslateKey(u"c_Dienste"));
    m_menuInfo->setTitle(TranslateKey(u"c_Info"));
    m_miProjektOeffnen->setText(TranslateKey(u"c_ProjektOeffnen"));
    m_miBeenden->setText(TranslateKey(u"c_Beenden"));
    m_miSprachen->setText(TranslateKey(u"c_Sprachen"));
    m_miInfoUeber->setText(TranslateKey(u"c_InfoUeber"));
    m_miInhalt->setText(TranslateKey(u"c_Inhalt"));
    m_miSuche->setText(TranslateKey(u"c_SucheUeberSchluesselwort"));
    m_miTechnischeBerater->setText(TranslateKey(u"c_TechnischeBerater"));
    m_flagButton->setToolTip(TranslateKey(u"c_Sprachen"));
    const QString pictureHint = TranslateKey(u"h_DurchKlickBerechnungStarten");
    for (CaseSlot* slot : m_slots)
        slot->setToolTip(pictureHint);
    fitWindowToContent(); // the group names may need more room
}

void Thauptformular::openLanguageEditor() {
    TPasswordDlg gate(this);
    // If the password dialog is not accepted, only ensureActivation(200) runs. The editor is not
    // loaded and the texts are not applied again.
    if (runModal(gate) != QDialog::Accepted) {
        ensureActivation(200);
        return;
    }

    BoundLibrary editor;
    QString error;
    // The editor library is loaded from the program folder. If loading fails, its error text is
    // only logged.
    if (editor.load(QDir(m_folder).filePath(kQellangdbFile), &error)) {
        QStringList missing;
        // The entry point is looked up by name and typed from the declaration of QeleditLanguage.
        auto edit = editor.resolve<decltype(&::QeleditLanguage)>("QeleditLanguage", &missing);
        if (edit) {
            // streamOf encodes a picture as PNG into a new byte stream. A null picture gives an
            // empty stream. The caller must release each stream it gets.
            const auto streamOf = [](const QPixmap& p) {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                if (!p.isNull())
                    p.save(&buffer, "PNG");
                QelByteStream* s = qel::abi::newByteStream();
                s->vtbl->assign(s, reinterpret_cast<const uint8_t*>(bytes.constData()),
                                static_cast<size_t>(bytes.size()));
                return s;
            };
            QelByteStream* icon = streamOf(windowIcon().pixmap(64, 64));
            QelByteStream* logo = streamOf(m_logoPicture);
            uint8_t flag = 0;
            const QString mode = QStringLiteral("standard");
            const QString country = shellSettings().CountryCode;
            // The QStrings stay alive until the call returns, so their UTF-16 buffers can be
            // passed directly.
            edit(reinterpret_cast<const char16_t*>(mode.utf16()),
                 reinterpret_cast<const char16_t*>(country.utf16()), icon, logo, &flag);
            // Both streams are released before editor.release() unloads the library.
            icon->vtbl->release(icon);
            logo->vtbl->release(logo);
        } else {
            qWarning("qelprog: %s lacks QeleditLanguage", qPrintable(kQellangdbFile));
        }
        editor.release();
    } else {
        qWarning("qelprog: %s", qPrintable(error));
    }
    // Edited texts take effect at once.
    applyCountry(shellSettings().CountryIndex);
}
