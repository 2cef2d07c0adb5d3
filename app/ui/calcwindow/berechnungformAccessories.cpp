// SPDX-License-Identifier: MIT
// Calculation window: the accessory lists of the results and the accessories window, the
// product information of the chosen type ("Typen-Info") and the accessory documents the notes
// name.
#include "berechnungform.hpp"

#include "bridge/CalcView.hpp"
#include "bridge/Documents.hpp"
#include "dialogs/Accessories.hpp"
#include "shell/InformationWindow.hpp"
#include "core/LibraryBinder.hpp"
#include "shell/Links.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProductInfoLists.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

// Installing this window as event filter on the two note labels routes their mouse and cursor
// events through this window's eventFilter before the labels see them.
void Tberechform::connectAccessories() {
    connect(m_actZubehoer, &QAction::triggered, this, &Tberechform::openAccessories);
    connect(m_actTypenInfo, &QAction::triggered, this, &Tberechform::openTypeInfo);
    for (QLabel* note : {m_lblEyeCatcher, m_lblHighlight})
        note->installEventFilter(this);
}

// Sets the flag first, so that chosenAccessories and openAccessories skip this preparation on
// later calls. The lists are built from the texts of the result list, the settings currency and
// the chosen article index, and the last argument is true only while the data unit is 2. The
// accessories window is then rebuilt from those lists.
void Tberechform::setQelaccessories() {
    m_accessoryListPrepared = true;
    QStringList entries;
    for (int i = 0; i < m_stdtypen->count(); ++i)
        entries << m_stdtypen->item(i)->text();
    bridge::prepareAccessoryLists(qellib().api(), shellSettings().currency, entries,
                                  m_chosenArticleIndex, m_dataUnit == 2);
    TfrmAccessories::instance(this).rebuild();
}

// Chosen rows count from 1 and the accessory lists from 0, so row 3 reads list 2. A row below 1
// means nothing is chosen and gives an empty list.
std::vector<bridge::ChosenAccessory> Tberechform::chosenAccessories() {
    if (m_chosenRow < 1)
        return {};
    if (!m_accessoryListPrepared)
        setQelaccessories();
    return bridge::accessoryLists().chosenAccessories(m_chosenRow - 1);
}

void Tberechform::openAccessories() {
    if (m_chosenRow < 1)
        return;
    if (!m_accessoryListPrepared)
        setQelaccessories();
    // The grid gets the 0-based index and the list text of that row, while the picture comes from
    // the 1-based result row.
    TfrmAccessories& w = TfrmAccessories::instance(this);
    const int index = m_chosenRow - 1;
    w.showGrid(index, m_stdtypen->item(index)->text(), m_results.row(m_chosenRow).picture);
    w.exec();
}

// Returns true only when a file was opened, either the given one or one the user picks. The
// missing-viewer check comes first, so an existing PDF that cannot be shown is reported as such
// and the not-found question is not asked.
bool Tberechform::openDocument(const QString& file) {
    // A document that is there but no program to show it: say so, rather than "not found".
    if (QFileInfo(file).isFile() && file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) &&
        !pdfViewerInstalled()) {
        showMessage(namedMessage(file, TranslateKey(u"c_KeinPdfProgramm")), MsgKind::Warning, mbOK);
        return false;
    }
    // The busy cursor covers only the open attempt and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const bool ok = QFileInfo(file).isFile() && openUrlOrFile(file);
    QApplication::restoreOverrideCursor();
    if (ok)
        return true;
    // The quoted "%s" is replaced by the path, for example "C:/docs/a.pdf" gives
    // "\"C:/docs/a.pdf\": " before the three translated lines.
    QString text = QStringLiteral("\"%s\": ") + TranslateKey(u"DateiNichtGefunden1") +
                   QStringLiteral("\n\n") + TranslateKey(u"DateiNichtGefunden2") +
                   QStringLiteral("\n\n") + TranslateKey(u"DateiNichtGefunden3");
    text.replace(QStringLiteral("%s"), file);
    if (showMessage(text, MsgKind::Warning, mbYes | mbNo) != mbYes)
        return false;
    const QString picked = QFileDialog::getOpenFileName(
        this, QString(), shellSettings().CatalogFolder, QStringLiteral("PDF (*.pdf);;* (*)"));
    // A cancelled file dialog returns an empty name and gives false.
    return !picked.isEmpty() && openUrlOrFile(picked);
}

void Tberechform::openTypeInfo() {
    const ProductInfoLists& lists = productInfoLists();
    const QStringList& pages = lists[ProductInfoLists::lbProductsCatalog];
    // An article index outside the catalogue page list yields an empty page, which is passed on to
    // productDocument.
    const QString page = m_chosenArticleIndex >= 0 && m_chosenArticleIndex < pages.size()
                             ? pages[m_chosenArticleIndex]
                             : QString();
    const ShellSettings& s = shellSettings();
    const QString file = bridge::productDocument(s.CatalogFolder, s.fixedCatalog, page);
    if (!file.isEmpty()) {
        openDocument(file);
        return;
    }
    // The warning names the type of the chosen row, or an empty name when no row in the list is
    // chosen.
    const QString chosen =
        m_chosenRow >= 1 && m_chosenRow <= m_stdtypen->count() ? m_stdtypen->item(m_chosenRow - 1)->text()
                                                              : QString();
    QString text = QStringLiteral("\"%s\": ") + TranslateKey(u"KeineInfodatei");
    text.replace(QStringLiteral("%s"), chosen);
    showMessage(text, MsgKind::Warning, mbOK);
}

// A single note can both show the information window and open a document. The name is joined to
// the catalogue folder with no separator added, so the name "X" opens CatalogFolder + "X.pdf".
void Tberechform::noteClicked() {
    const bridge::NoteDocument d = bridge::noteDocument(
        m_lblEyeCatcher->text(), [](const char16_t* key) { return TranslateKey(key); });
    if (d.informationWindow)
        showInformationWindow(this);
    if (!d.name.isEmpty())
        openDocument(shellSettings().CatalogFolder + d.name + QStringLiteral(".pdf"));
}

// Uses the same lookup as noteClicked, so both labels show the pointing hand exactly when a click
// on the notes would do something.
void Tberechform::updateNoteLinks() {
    const bridge::NoteDocument d = bridge::noteDocument(
        m_lblEyeCatcher->text(), [](const char16_t* key) { return TranslateKey(key); });
    const Qt::CursorShape shape =
        d.informationWindow || !d.name.isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor;
    m_lblEyeCatcher->setCursor(shape);
    m_lblHighlight->setCursor(shape);
}
