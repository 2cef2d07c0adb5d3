// SPDX-License-Identifier: MIT
// What a print takes from the program: a snapshot of the calculation window as it is shown (case,
// input rows, options, result panel, chosen type, accessories), the project data and the
// letterhead settings. The calculation window fills it from its widgets; tests and the command
// line build it by hand. Nothing in it refers to a widget.
#pragma once

#include "core/ProductInfoLists.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"

#include "bridge/StopView.hpp"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace reports {

// One row of the calculation window: description, symbol, value and unit as shown.
struct ShownRow {
    QString description, symbol, value, unit;
    bool visible = false;            // the row (its description) is shown
};

// One accessory of the chosen result (columns 0, 1, 3, 5 and 7 of its accessory grid).
struct ReportAccessory {
    QString article;
    QString description;
    QString option;       // type extension built into the designation; empty for most
    QString pictureName;  // picture of the "acc" folder
    bool chosen = false;  // the choice column reads the text of c_ja
    QString price;        // price text of the accessory grid (the catalogue's number)
};

// The environment options of the window: each option's caption and whether it is ticked.
struct ShownOption {
    QString caption;
    bool checked = false;
};

struct ReportInput {
    // ---- case ----
    QString reportTitle;         // title of the print job and of the preview
    QString caseId;
    QString caseCaption;
    QString casePicture;         // full path of the case picture
    std::array<ShownRow, 10> inputs;
    // Temperature: hint of the input, the label in front of it, value and unit label.
    QString temperatureHint, temperatureLabel, temperatureValue, temperatureUnit;

    // ---- options ----
    int groupCode = 0;
    ShownOption cooling, dirt, sensing, pressureChamber, stainless; // shock-absorber groups
    ShownOption media;                                               // Talix and Quon
    // Clamping groups: mode group caption and chosen mode, pressure hint and chosen pressure,
    // reaction time hint, value and unit (brakes).
    QString modeCaption, modeChoice, pressureHint, pressureChoice;
    QString reactionHint, reactionValue, reactionUnit;
    bool emergencyStop = false;  // emergency stop "ja"

    // ---- results ----
    QString resultsHeading;      // stErgebnisse
    QString mmaxText;            // stmmax when shown, else empty
    std::array<ShownRow, 12> results;
    bool angleValueShown = true; // the value of result row 12 is shown
    QString listCaption;         // caption of the result list (typencaption)
    QString chosenEntry;         // the chosen entry of the result list
    QString firstEntry;          // the first entry (the special type when nothing fits)
    QString productPicture;      // picture name of the chosen row (folder "sha")
    double utilisation = 0;      // per stroke, %
    double utilisationHour = 0;  // per hour, %
    bool hourUtilisationShown = false;
    QString eyeCatcher;          // note label of the chosen row
    // Nothing fits (the special type is chosen): the values that need a product read "–" and
    // no gauge is drawn.
    bool noFit = false;
    // "Info Druck": the prints carry the note of the chosen row (environment and operating
    // conditions); unchecked, they leave it out (a no-fit reason always prints).
    bool infoPrint = true;
    // The stop of the chosen row (force over stroke, deceleration over time): the two-page
    // report draws it on a page of its own when it has curves.
    bridge::StopPlots stopPlots;
    bool ownTypeShown = false;   // own designation shown (own types on and one defined)
    QString ownType;             // text of Steigenetypen
    std::array<QString, 3> ownTypeNotes; // Hinweis1..3 of the type's own section
    bool imperial = false;       // the window shows imperial units (technical text)

    // ---- offer table of the customer sheet (setting Angebotstabelle, off by default) ----
    bool offerTable = false;
    QString currency;            // of every price
    double price = 99999;        // unit price of the chosen type; 99999: no price (on request)
    int quantity = 1;            // absorbers of the calculation

    // ---- sizing guidance (empty texts print nothing) ----
    QString recommendedType;     // designation of the recommended row
    QString recommendedReason;   // why it is recommended, one sentence
    QString totalPrice;          // total price of the chosen row ("61.00 EUR", "on request")
    QString totalPriceIncludes;  // "Total price 61.00 EUR with OK-20" when accessories are added
    QString margins;             // margins of the recommended and the chosen row (one line each)
    QString payloadDeceleration; // "104.9 m/s² (10.7 g)" of the chosen row

    // ---- accessories (the chosen row's list) ----
    bool accessoriesOffered = false; // the accessory command is shown
    std::vector<ReportAccessory> accessories;

    // ---- product texts ----
    const ProductInfoLists* products = nullptr;

    // ---- project (address, reference, project and note lines) ----
    ProjectData project;

    // ---- letterhead ----
    settings::Letterhead sender; // [Briefkopf] or the standard letterhead, as chosen
    settings::SenderPosition senderA{88, 0};
    settings::SenderPosition senderT{0, 323};
    settings::LetterheadPicture logo;
    QString logoPath;            // resolved file of the logo; empty: none

    QString pictureFolder;       // ends in '/'
    QDate date = QDate::currentDate();
    QLocale locale;              // the language of the print: the date's form
};

// The maker's standard letterhead in the language of the program: the same name, address and
// contact data as the information window and the catalogue documents (translation texts).
settings::Letterhead standardLetterhead();

// Fills the letterhead part of `in` from the settings file: the user's letterhead when
// `individual` is set, else the standard one (standardLetterhead()); the sender positions (defaults of the prints) and
// the logo with its file resolved against `programFolder`.
void readLetterheadSettings(ReportInput& in, const IniFile& ini, bool individual,
                            const QString& programFolder);

// The file of a catalogue picture in `folder` ("sha" or "acc" below the picture folder):
// name + ".jpg" when that exists, else the name itself when it carries its own extension.
// Empty when neither file exists.
QString catalogPicturePath(const QString& pictureFolder, const QString& sub, const QString& name);

} // namespace reports
