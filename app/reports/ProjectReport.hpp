// SPDX-License-Identifier: MIT
// The input of a print beyond the texts the calculation window shows (list entries, stop,
// sizing guidance, prices, accessories, letterhead), and the whole input of the print of a
// stored project made without any window: the project's calculation through the library and
// the window's texts from the rules the window labels itself with.
#pragma once

#include "ReportInput.hpp"

#include "bridge/CalcView.hpp"
#include "core/ProjectFile.hpp"

#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace reports {

// What a print takes from a calculation besides the shown texts.
struct ReportFacts {
    int dataUnit = 1;
    const bridge::ResultTable* results = nullptr;
    QStringList entries;          // the result list
    int chosenRow = 0;            // 1-based, 0 for none
    const qelresults::Guidance* sizing = nullptr;
    double absorbers = 1;         // the absorbers of the calculation (row 5)
    // The result panel shows the deceleration row (with a description); panel shown at all.
    bool decelerationShown = false;
    bool panelShown = false;
    QString margins;              // the margins line under the panel
    bool ownTypeShown = false;    // the own designation is shown
    QString ownType;
    bool accessoriesOffered = false;
    std::vector<ReportAccessory> accessories;
    // A load nothing fits without a chosen stroke: the panel texts of its figures.
    std::optional<std::array<QString, bridge::kPanelRows>> loadFigures;
};

// Fills the list entries, the stop of the chosen row, the figures of a load nothing fits (in.results
// must hold the panel's texts), the sizing guidance, prices, accessories, product texts, project
// data, letterhead, date form and picture folder.
void fillReportFacts(ReportInput& in, const ReportFacts& f);

// The print of a stored project without a window.
struct ProjectReport {
    bool ok = false;
    QString problem;          // why there is nothing to print
    QStringList messages;     // what the window would have said on the way (warnings)
    ReportInput input;
};
// Calculates `project` through the bound library and builds the print's input as a fresh
// calculation window would show it after taking the project over (the program's current
// language, settings and unit systems of the project).
ProjectReport projectReport(const projectfile::Project& project);

} // namespace reports
