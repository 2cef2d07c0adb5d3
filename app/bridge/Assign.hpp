// SPDX-License-Identifier: MIT
// Input assignment and value checks of the calculation window, and the key filters its edits
// share with the auxiliary calculators.
//
// `InputAssignment` reads the texts of the eleven input edits into numbers and checks that the
// inputs the chosen case needs are present. The result of the check is `CheckMessages`: the
// complaints joined by carriage returns, empty when the calculation may start. Values stay in
// the units shown beside the edits; the conversion to SI happens when the engine's arguments
// are built (CaseInputs.hpp).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace bridge {

inline constexpr int kInputSlots = 11;

// ---- key filters ----
// Each takes the typed character and returns the character to insert (possibly replaced), or a
// null QChar when the key is dropped; the caller beeps for a dropped key. `text` is the edit's
// whole text, `selStart`/`selLength` its current selection (0-based start).

// Decimal input edits: "," and "." become `separator`; accepted are the digits, the separator
// when the text holds neither "," nor "." outside the selection, an exponent "e" (written "e")
// when the text holds none outside the selection, a sign directly after it, and control
// characters (below 32) except Enter (13).
QChar DecimalKeyFilter(QChar key, const QString& text, int selStart, int selLength,
                       QChar separator);
// Edits of the auxiliary calculators: digits, "," and "." (both become `separator`) and control
// characters except Enter; no test for a second separator.
QChar PlainDecimalKeyFilter(QChar key, QChar separator);
// Whole-number edits (cycles, absorber count, letterhead numbers): the digits and Backspace.
QChar DigitKeyFilter(QChar key);
// The temperature edit: the digits, "-" when the text holds no "-" outside the selection, and
// control characters except Enter.
QChar SignedKeyFilter(QChar key, const QString& text, int selStart, int selLength);

// What a decimal edit holds after a paste or a key: `text` without blanks around it and with
// its "," or "." written as `separator`, when it is a decimal number or the start of one ("",
// "2,", ",5", "1e", "1e-", "1e3"); nullopt for anything else ("2abc.5", "1,000.5", "1.5.",
// "e3"), which the edit refuses as a whole, as it refuses a key.
std::optional<QString> decimalEditText(const QString& text, QChar separator);
// The same for the whole-number edits (digits only) and the temperature (a leading minus).
std::optional<QString> digitEditText(const QString& text);
std::optional<QString> signedEditText(const QString& text);

// The locale's decimal separator.
QChar decimalSeparator();
// A decimal number written with `separator` (surrounding blanks allowed); nullopt when the text
// is no number. The empty text is no number.
std::optional<double> parseDecimal(const QString& text, QChar separator);

// ---- whole-number edit with a range (the temperature) ----
struct ClampResult {
    QString text; // the edit's new text
    bool beep = false;
};
// A text that is no whole number (the empty text included) and is not exactly "-" becomes the
// default (the empty text for a default of 0), with a beep; the number is then held against the
// range: below `minimum` the text becomes the minimum, above `maximum` the maximum, each with a
// beep. "-" alone stays and counts as 0.
ClampResult ClampIntegerEdit(const QString& text, int minimum, int maximum, int defaultValue);

// ---- stroke box after a list change ----
// The text the stroke box shows after it received another list: unchanged for the Empfehlung
// group and for "Auto"; otherwise kept only when it is an entry of the list, else "Auto".
QString KeepStrokeInList(int groupCode, const QString& shown, const QStringList& entries);

// ---- assignment and checks ----
// What the assignment reads from the calculation window.
struct AssignInput {
    std::array<QString, kInputSlots> texts; // ste1 .. ste11
    std::array<QString, kInputSlots> names; // the descriptions of the rows, for complaints
    QString caseId;                         // empty when the caption names no case
    int groupCode = 0;
    bool jmOnMass = true;                   // the J/m choice has entry 1 (mass) chosen
    QChar separator = QLatin1Char('.');
    // The exact metric value of an input that shows a value converted by a unit switch, which
    // the calculation takes instead of the rounded text (see KeptInput).
    std::array<std::optional<double>, kInputSlots> metric{};
};

class InputAssignment {
public:
    // `zuweisen`: reads the eleven texts (an empty text counts as 0), sets TwoMassMode and runs
    // the checks. A text that is no number ends the assignment: nothing is checked and
    // CheckMessages holds the conversion error (so nothing is calculated); returns false then.
    bool zuweisen(const AssignInput& in);
    // `wertepruefen`: the checks on the assigned values. A value that is no finite number above
    // 0 counts as missing and gets that input's complaint; strokes per hour and the absorber
    // count must be at least 1 after rounding; any other slot holding NaN, an infinity or a
    // negative number is refused with its text.
    void wertepruefen(const AssignInput& in);

    // InputValue k for k = 1 .. 11.
    double value(int k) const { return m_values[static_cast<size_t>(k - 1)]; }
    void setValue(int k, double v) { m_values[static_cast<size_t>(k - 1)] = v; }
    // The exact metric value of slot k the assignment was given, if any.
    std::optional<double> metricValue(int k) const { return m_metric[static_cast<size_t>(k - 1)]; }
    // 2 when the "m max" slot holds a value other than 0, otherwise 1.
    int twoMassMode() const { return m_twoMassMode; }
    const QString& checkMessages() const { return m_checkMessages; }
    bool conversionFailed() const { return m_conversionFailed; }

private:
    std::array<double, kInputSlots> m_values{};
    std::array<std::optional<double>, kInputSlots> m_metric{};
    int m_twoMassMode = 1;
    QString m_checkMessages;
    bool m_conversionFailed = false;
};

// The complaint about a text that is no decimal number, naming the field it was typed into
// (in the current language).
QString conversionErrorText(const QString& field, const QString& text);
// The complaint about a number no calculation takes (NaN, an infinity, a negative number).
QString invalidValueText(const QString& text);

} // namespace bridge
