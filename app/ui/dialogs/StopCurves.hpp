// SPDX-License-Identifier: MIT
// The "Curves" view of the calculation window: how the chosen row (or two or three rows, for a
// comparison) stops the load, force over stroke and deceleration over time, with a print of its
// own. The window builds the plots and the table with the rules of bridge/StopView; this only
// shows them. The plots are drawn by app/plot, like the prints.
#pragma once

#include "bridge/StopView.hpp"
#include "plot/PlotSpec.hpp"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// A widget that draws one plot at its size, in its font.
class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);
    void setSpec(const plot::PlotSpec& spec);
    const plot::PlotSpec& spec() const { return m_spec; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    plot::PlotSpec m_spec;
};

class StopCurvesDialog : public QDialog {
public:
    // `table` empty (no heads): the view of one row. `print` prints the page shown.
    StopCurvesDialog(QWidget* parent, const QString& title, const bridge::CompareTable& table,
                     const bridge::StopPlots& plots, std::function<void()> print);
};

// Chooses two or three entries of the result list for a comparison; `chosen` starts with the
// entry chosen in the window. Returns the chosen entries (0-based), empty when cancelled.
QList<int> chooseRowsToCompare(QWidget* parent, const QStringList& entries, int chosen);
