// SPDX-License-Identifier: MIT
// A report input as the calculation window of case 2 gives it: customer, letterhead, inputs,
// results with their gauges, the chosen type and one accessory. Shared by the report tests and
// the report benchmark.
#pragma once

#include "reports/ReportInput.hpp"

// Builds the sample input field by field and returns it by value; the input keeps the products
// pointer itself, not a copy of the lists, and stores pictureFolder exactly as given.
inline reports::ReportInput sampleReportInput(const ProductInfoLists* products,
                                              const QString& pictureFolder) {
    using namespace reports;
    // The customer is filled in first and copied into in.project further down, so the project and
    // note lines have to be set after that copy or the assignment would wipe them out.
    ProjectData customer;
    customer.Firma1 = QStringLiteral("Muster Fördertechnik AG");
    customer.Firma2 = QStringLiteral("Werk Süd");
    customer.Name = QStringLiteral("Frau A. Keller");
    customer.Abteilung = QStringLiteral("Konstruktion");
    customer.Strasse = QStringLiteral("Hafenstraße 7");
    customer.PLZ = QStringLiteral("D-68159");
    customer.Ort = QStringLiteral("Mannheim");
    customer.Telefon = QStringLiteral("+49 621 5550");
    customer.Telefax = QStringLiteral("+49 621 5551");
    customer.Email = QStringLiteral("keller@muster.example");
    customer.Internet = QStringLiteral("www.muster.example");
    customer.Bezug = QStringLiteral("Your enquiry of 3 March");
    ReportInput in;
    in.reportTitle = QStringLiteral("Calculation Report");
    in.caseId = QStringLiteral("2");
    in.caseCaption = QStringLiteral("Mass with drive force");
    // Each row holds caption, symbol, value and unit. The second mass has an empty value, so the
    // report gets one input row without a figure.
    const char* rows[][4] = {{"Mass", "m", "500", "kg"},
                             {"Mass (other body)", "m2", "", "kg"},
                             {"Impact speed", "v", "1.5", "m/s"},
                             {"Strokes per hour", "C/h", "300", "1/h"},
                             {"Number of absorbers", "n", "1", ""},
                             {"Drive force", "F", "400", "N"}};
    // The count of 6 matches the rows table. Each entry ends with true, so every input row carries
    // the same flag.
    for (int i = 0; i < 6; ++i)
        in.inputs[static_cast<size_t>(i)] = {QString::fromUtf8(rows[i][0]),
                                             QString::fromUtf8(rows[i][1]),
                                             QString::fromUtf8(rows[i][2]),
                                             QString::fromUtf8(rows[i][3]), true};
    in.temperatureHint = QStringLiteral("Ambient temperature");
    in.temperatureLabel = QStringLiteral("T");
    in.temperatureValue = QStringLiteral("20");
    in.temperatureUnit = QStringLiteral("°C");
    in.groupCode = 0;
    // Each option is a caption paired with false, so none of the six options in this case is
    // ticked.
    in.cooling = {QStringLiteral("Coolant"), false};
    in.dirt = {QStringLiteral("Dirt"), false};
    in.sensing = {QStringLiteral("Signal"), false};
    in.pressureChamber = {QStringLiteral("Pressure chamber"), false};
    in.stainless = {QStringLiteral("Stainless steel"), false};
    in.media = {QStringLiteral("Aggressive media"), false};
    in.modeCaption = QStringLiteral("Mode");
    in.modeChoice = QStringLiteral("dry");
    in.pressureHint = QStringLiteral("Pressure");
    in.pressureChoice = QStringLiteral("6bar");
    in.reactionHint = QStringLiteral("Reaction time");
    in.reactionValue = QStringLiteral("20");
    in.reactionUnit = QStringLiteral("ms");
    in.resultsHeading = QStringLiteral("Results");
    in.mmaxText = QStringLiteral("m max 500 kg");
    // The results are fixed text, not computed, but they agree with the inputs: W1 = ½ · 500 kg ·
    // 1.5² m²/s² = 562.5 Nm, and W3 = 562.5 + 10.0 = 572.5 Nm.
    const char* res[][4] = {{"Kinetic energy", "W1", "562.5", "Nm"},
                            {"Drive energy", "W2", "10.0", "Nm"},
                            {"Total energy per stroke", "W3", "572.5", "Nm"},
                            {"Utilisation", "", "85.0", "%"},
                            {"Total energy per hour", "W4", "123.0", "Nm/h"},
                            {"Utilisation", "", "40.0", "%"},
                            {"Effective mass", "me", "520.0", "kg"},
                            {"Support force", "Q", "25000", "N"},
                            {"Deceleration time", "t", "0.03", "s"},
                            {"Deceleration", "a", "45.0", "m/s²"},
                            {"Impact speed", "vD", "1.50", "m/s"},
                            {"Impact angle", "α", "0", "°"}};
    // fromUtf8 is needed here because these rows contain ², α and °, which take more than one byte
    // in the UTF-8 source.
    for (int i = 0; i < 12; ++i)
        in.results[static_cast<size_t>(i)] = {QString::fromUtf8(res[i][0]),
                                              QString::fromUtf8(res[i][1]),
                                              QString::fromUtf8(res[i][2]),
                                              QString::fromUtf8(res[i][3]), true};
    in.listCaption = QStringLiteral("Calculated absorbers");
    in.chosenEntry = QStringLiteral("KV25EU");
    // The first entry is the chosen type itself, so the chosen absorber heads the list.
    in.firstEntry = in.chosenEntry;
    in.productPicture = QStringLiteral("kv_compact.png");
    // These two percentages repeat the utilisation rows of the results (85 per stroke, 40 per
    // hour), so text and figures stay consistent.
    in.utilisation = 85;
    in.utilisationHour = 40;
    in.hourUtilisationShown = true;
    in.eyeCatcher = QStringLiteral("Side load too high: use a stop collar.");
    in.accessoriesOffered = true;
    // A single offered accessory. The empty braces leave its third member default-constructed.
    in.accessories = {{QStringLiteral("AH25"), QStringLiteral("Stop collar"), {},
                       QStringLiteral("acc_test"), true}};
    in.products = products;
    in.project = customer;
    // Set after the copy of the customer above; the two project lines and the first note line fill
    // fixed slots by index.
    in.project.projectLines[0] = QStringLiteral("Conveyor line 4");
    in.project.projectLines[1] = QStringLiteral("End stop station");
    in.project.noteLines[0] = QStringLiteral("Prices on request.");
    in.sender.Name = QStringLiteral("Qel Stossdaempfer GmbH");
    in.sender.Name1 = QStringLiteral("Industrielle Daempfungstechnik");
    in.sender.Namea = QStringLiteral("Technische Anwendungsberatung");
    in.sender.Abteilung = QStringLiteral("Vertrieb");
    in.sender.Strasse = QStringLiteral("Lindenallee 42");
    in.sender.PLZ = QStringLiteral("D-70565");
    in.sender.Ort = QStringLiteral("Stuttgart");
    in.sender.Telefon = QStringLiteral("+49 711 4701-0");
    in.sender.Telefax = QStringLiteral("+49 711 4701-199");
    in.sender.Email = QStringLiteral("info@qel.example");
    in.pictureFolder = pictureFolder;
    // A fixed date rather than today's, so the rendered report is the same on every run.
    in.date = QDate(2026, 3, 4);
    return in;
}
