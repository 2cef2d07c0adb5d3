// SPDX-License-Identifier: MIT
// The accessories window: the accessories of the type chosen in the result list, with their
// notes and choices, the picture of the type and of the selected accessory. It is created at
// start-up and shows the grids of the program's accessory lists; the choices stay there.
#pragma once

#include "bridge/Accessories.hpp"

#include <QDialog>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTableView;

class TfrmAccessories : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccessories(QWidget* parent = nullptr);

    // The accessories window of the program; built when first asked for, owned by the outermost
    // window of `parent` (the main window), so that it lives for the whole run.
    static TfrmAccessories& instance(QWidget* parent);

    // Makes one grid view per grid of the program's accessory lists ("sgAccessories0", ...).
    void rebuild();
    // Shows the grid of list entry `index` alone, with the type and its shape picture
    // (`shapePicture`: picture name of the type, from the catalogue).
    void showGrid(int index, const QString& typeName, const QString& shapePicture);
    int shownGrid() const { return m_tabelle - 1; }
    QTableView* view(int index) const;

    // Double click or space on a row of the shown grid.
    void chooseRow(int row);
    // A row was selected: its article and picture are shown.
    void rowSelected(int row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    bridge::AccessoryGrid* shownModel() const;

    int m_tabelle = 0; // table shown, 1-based
    QString m_shapePicture;
    QMenu* m_datei = nullptr;
    QAction* m_miBeenden = nullptr;
    QLabel* m_lblCaption = nullptr;
    QLabel* m_lblHowTo = nullptr;
    QLabel* m_lblTypCaption = nullptr;
    QLabel* m_lblTyp = nullptr;
    QLabel* m_lblZubehoer = nullptr;
    QLabel* m_imgTyp = nullptr;
    QLabel* m_imgZubehoer = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::vector<QTableView*> m_views;
};
