// SPDX-License-Identifier: MIT
// TfrmConfig, the window of the language editor: the initial language on the left, the target
// language on the right, row by row by key. The window maps widgets to the plain classes of
// langeditor/model, which hold the tables and every rule of writing them.
#pragma once

#include "EditorTables.hpp"
#include "LanguageTable.hpp"
#include "LanguageTableModel.hpp"

#include <QDialog>
#include <QPixmap>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    // `mode` "standard" selects standard mode, anything else intern mode.
    TfrmConfig(const QString& mode, const QString& startCountry, const QPixmap& logo,
               QWidget* parent = nullptr);
    ~TfrmConfig() override;

    bool isStandardMode() const { return m_standard; }
    // Closing through the window frame or Escape writes a changed text first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (Qellangconfigure.cpp)
    void buildWindow(const QPixmap& logo);
    QGridLayout* buildSide(QWidget* box, const QString& title, QComboBox** countries,
                           const QString& countriesName, QLabel** flag, const QString& flagName,
                           QLineEdit** search, const QString& searchName);
    QWidget* buildInitialSide();
    QWidget* buildTargetSide();
    QWidget* buildEditingControls();
    void buildMenus();
    QTableView* makeGrid(const QString& name, LanguageTableModel* model, LanguageSortProxy* proxy);

    // Tables and the two sides (QellangconfigureTables.cpp)
    void activate();
    void initialChanged();
    void targetChanged();
    void showTargetCountry();
    void offerEditOrNew();
    void showEditingControls(bool on);
    void editTarget();
    bool openTarget(bool forEditing);
    void closeTarget();
    bool loadTable(std::unique_ptr<qel::langedit::LanguageTable>& table,
                   const std::string& country);
    void showColumns(QTableView* grid, bool all);
    void relocate(const QString& key);
    void rowChanged(QTableView* grid, LanguageSortProxy* proxy);
    void setOrder(SortOrder order);
    void basisTitleClicked(int column);
    std::string initialCountry() const;
    std::string targetCountry() const;
    const qel::langedit::Country* countryOf(const std::string& code) const;
    void applyCharset(const std::vector<QWidget*>& widgets, const std::string& charset);

    // Writing (QellangconfigureEditing.cpp)
    void newTargetTable();
    bool postText();
    void cancelText();
    void moveTarget(int step);
    void showTargetText();
    void postGridRow(const QString& oldKey, const qel::langedit::TextRow& row);
    void insertGermanRow();
    void deleteGermanRow();
    bool germanRowsCarried() const;
    std::vector<std::string> countriesWithTables() const;
    void afterWrite(const QString& key);
    void postCountry();
    void cancelCountry();
    void showError(const QString& text);

    // Menus (QellangconfigureMenus.cpp)
    void writeOnlineTextFile();
    void runUpdateCheck();
    void toggleAlphabetical();
    void showAbout();

    bool m_standard = true;
    std::string m_startCountry;
    qel::langedit::TableAccess m_access;
    std::vector<qel::langedit::Country> m_countries;
    std::unique_ptr<qel::langedit::LanguageTable> m_initial;
    std::unique_ptr<qel::langedit::LanguageTable> m_target;
    bool m_editing = false;   // the target table is open for editing
    bool m_aligning = false;  // suppresses the handlers that keep the grids aligned
    bool m_textDirty = false; // the target text field holds an unposted change
    QString m_editKey;        // key of the row the target text field shows
    QString m_currentKey;     // key of the current row, kept while tables are switched
    SortOrder m_order = SortOrder::ByKey;

    LanguageTableModel* m_basisModel = nullptr;
    LanguageTableModel* m_editModel = nullptr;
    LanguageSortProxy* m_basisProxy = nullptr;
    LanguageSortProxy* m_editProxy = nullptr;

    QComboBox* m_cbInfoCountry = nullptr;
    QComboBox* m_cbEditCountry = nullptr;
    QLabel* m_infoFlag = nullptr;
    QLabel* m_editFlag = nullptr;
    QLabel* m_infoLanguage = nullptr;
    QLabel* m_infoCharset = nullptr;
    QPushButton* m_btnEdit = nullptr;
    QPushButton* m_btnNew = nullptr;
    QLabel* m_lblReadOnly = nullptr;
    QLineEdit* m_edBasisText = nullptr;
    QLineEdit* m_edSearchEditText = nullptr;
    QTableView* m_dbgBasis = nullptr;
    QTableView* m_dbgEdit = nullptr;
    QWidget* m_editingControls = nullptr;
    QPlainTextEdit* m_dbeEditText = nullptr;
    QLineEdit* m_dbeCountryLanguage = nullptr;
    QComboBox* m_dbcbTargetCharset = nullptr;
    QWidget* m_dbnEdit = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QAction* m_miOnlineText = nullptr;
    QAction* m_miUpdateCheck = nullptr;
    QAction* m_miAlphabetical = nullptr;
    QAction* m_miAbout = nullptr;
    QAction* m_miExit = nullptr;
};
