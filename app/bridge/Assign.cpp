// SPDX-License-Identifier: MIT
#include "Assign.hpp"

#include "CalcArguments.hpp"
#include "ProductGroup.hpp"
#include "core/Translations.hpp"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace bridge {

namespace {

constexpr char16_t kEnter = 13;
constexpr char16_t kBackspace = 8;

bool isControl(QChar key) { return key.unicode() < 32; }

// Whether `text` holds one of `chars` at a position outside the selection.
bool holdsOutsideSelection(const QString& text, int selStart, int selLength,
                           std::initializer_list<char16_t> chars) {
    for (int i = 0; i < text.size(); ++i) {
        const bool inside = i >= selStart && i < selStart + selLength;
        if (inside)
            continue;
        for (char16_t c : chars)
            if (text[i] == QChar(c))
                return true;
    }
    return false;
}

} // namespace

QChar DecimalKeyFilter(QChar key, const QString& text, int selStart, int selLength,
                       QChar separator) {
    if (key == u',' || key == u'.')
        key = separator;
    if (key.isDigit() && key.unicode() < 128)
        return key;
    if (key == separator)
        return holdsOutsideSelection(text, selStart, selLength, {u',', u'.'}) ? QChar() : key;
    // "1e3": an exponent, once, and its sign right after it.
    if (key == u'e' || key == u'E')
        return holdsOutsideSelection(text, selStart, selLength, {u'e', u'E'}) ? QChar()
                                                                               : QChar(u'e');
    if (key == u'-' || key == u'+') {
        const bool afterExponent =
            selStart > 0 && selStart <= text.size() &&
            (text[selStart - 1] == u'e' || text[selStart - 1] == u'E');
        return afterExponent ? key : QChar();
    }
    if (isControl(key) && key.unicode() != kEnter)
        return key;
    return {};
}

std::optional<QString> decimalEditText(const QString& text, QChar separator) {
    // digits, one separator, then an exponent after at least one digit
    static const QRegularExpression number(
        QStringLiteral("^([0-9]*[.,]?[0-9]*|([0-9]+[.,]?[0-9]*|[.,][0-9]+)[eE][+-]?[0-9]*)$"));
    QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    for (QChar& c : t)
        if (c == u',' || c == u'.')
            c = separator;
        else if (c == u'E')
            c = u'e';
    return t;
}

std::optional<QString> digitEditText(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t;
}

std::optional<QString> signedEditText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    return t;
}

QChar PlainDecimalKeyFilter(QChar key, QChar separator) {
    if (key == u',' || key == u'.')
        return separator;
    if (key.isDigit() && key.unicode() < 128)
        return key;
    if (isControl(key) && key.unicode() != kEnter)
        return key;
    return {};
}

QChar DigitKeyFilter(QChar key) {
    if ((key.isDigit() && key.unicode() < 128) || key.unicode() == kBackspace)
        return key;
    return {};
}

QChar SignedKeyFilter(QChar key, const QString& text, int selStart, int selLength) {
    if (key.isDigit() && key.unicode() < 128)
        return key;
    if (key == u'-')
        return holdsOutsideSelection(text, selStart, selLength, {u'-'}) ? QChar() : key;
    if (isControl(key) && key.unicode() != kEnter)
        return key;
    return {};
}

QChar decimalSeparator() {
    const QString p = QLocale().decimalPoint();
    return p.isEmpty() ? QLatin1Char('.') : p.front();
}

std::optional<double> parseDecimal(const QString& text, QChar separator) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the given separator counts; the other one of "," and "." is no part of a number.
    const QChar other = separator == u',' ? QLatin1Char('.') : QLatin1Char(',');
    if (t.contains(other))
        return std::nullopt;
    if (separator != u'.')
        t.replace(separator, QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

ClampResult ClampIntegerEdit(const QString& text, int minimum, int maximum, int defaultValue) {
    ClampResult r{text, false};
    int number = 0;
    if (text != u"-") {
        bool ok = false;
        number = text.toInt(&ok);
        if (!ok || text.trimmed() != text) {
            r.text = defaultValue == 0 ? QString() : QString::number(defaultValue);
            r.beep = true;
            number = defaultValue;
        }
    }
    if (number < minimum) {
        r.text = QString::number(minimum);
        r.beep = true;
    } else if (number > maximum) {
        r.text = QString::number(maximum);
        r.beep = true;
    }
    return r;
}

QString KeepStrokeInList(int groupCode, const QString& shown, const QStringList& entries) {
    static const QString kAuto = QStringLiteral("Auto");
    if (groupCode == kEmpfehlung || shown == kAuto)
        return shown;
    return entries.contains(shown) ? shown : kAuto;
}

QString conversionErrorText(const QString& field, const QString& text) {
    QString sentence = TranslateKey(u"c_KeineZahl");
    if (sentence.trimmed().isEmpty() || sentence == kMissingText)
        sentence = QStringLiteral("%1: \"%2\" is not a number.");
    QString name = field.simplified();
    if (name.isEmpty())
        name = QStringLiteral("?");
    return sentence.arg(name, text.trimmed());
}

bool InputAssignment::zuweisen(const AssignInput& in) {
    m_conversionFailed = false;
    m_metric = in.metric;
    for (int k = 1; k <= kInputSlots; ++k) {
        const QString& t = in.texts[static_cast<size_t>(k - 1)];
        if (t.trimmed().isEmpty()) {
            setValue(k, 0.0);
        } else {
            const std::optional<double> v = parseDecimal(t, in.separator);
            if (!v) {
                m_conversionFailed = true;
                m_checkMessages = conversionErrorText(in.names[static_cast<size_t>(k - 1)], t);
                return false;
            }
            setValue(k, *v);
        }
        if (k == 2)
            m_twoMassMode = value(2) != 0.0 ? 2 : 1;
    }
    wertepruefen(in);
    return true;
}

QString invalidValueText(const QString& text) {
    return TranslateKeyOr(u"k_KeinRechenwert",
                          QStringLiteral("'%1' is no value a calculation takes"))
        .arg(text);
}

void InputAssignment::wertepruefen(const AssignInput& in) {
    m_checkMessages.clear();
    const auto V = [this](int k) { return value(k); };
    // A value counts as given when it is a finite number above 0: NaN, an infinity or a
    // negative number (a project file or another program may hold one; the edits take none)
    // gets the complaint of a missing value instead of becoming another calculation.
    const auto missing = [this](int k) {
        const double v = value(k);
        return !std::isfinite(v) || v <= 0.0;
    };
    // Strokes per hour and the number of absorbers are counts: below one after rounding (0.4,
    // 1e-320) they would turn into an emergency stop or no absorber.
    const auto noCount = [this](int k) {
        const double v = value(k);
        return !std::isfinite(v) || v < 0.0 || roundHalfEven(v) < 1;
    };
    const bool positioning = isPositioningGroup(in.groupCode);
    const bool clamping = isClampingGroup(in.groupCode);

    // Mass gate: a mass, and an "m max" that is empty or not below it; positioning units
    // need no mass.
    const bool massGiven = !missing(1) && (V(2) >= V(1) || in.texts[1].isEmpty());
    if (!massGiven && !positioning) {
        m_checkMessages = TranslateKey(u"warnungm");
        return;
    }

    // The first check of a case sets the text, every later one appends a carriage return and
    // its message, also to an empty text.
    bool first = true;
    const auto check = [&](bool fails, const QString& message) {
        if (first) {
            if (fails)
                m_checkMessages = message;
            first = false;
        } else if (fails) {
            m_checkMessages += QChar(13) + message;
        }
    };

    const QString& c = in.caseId;
    const auto is = [&c](std::initializer_list<const char16_t*> ids) {
        for (const char16_t* id : ids)
            if (c == QStringView(id))
                return true;
        return false;
    };

    if (is({u"1", u"2", u"2.1", u"2.2", u"3", u"4", u"6.1a", u"6.1b", u"10", u"18", u"18.1"})) {
        check(missing(3) && !positioning, TranslateKey(u"warnungv"));
        check(noCount(4), TranslateKey(u"warnungx"));
        check(noCount(5), TranslateKey(u"warnungn"));
    } else if (is({u"6", u"6.1", u"6.2", u"6.2a", u"11", u"12", u"13", u"14", u"15", u"16",
                   u"17"})) {
        check(missing(3) && !clamping, TranslateKey(u"warnungh"));
        check(noCount(4), TranslateKey(u"warnungx"));
        check(noCount(5), TranslateKey(u"warnungn"));
        if (is({u"6.2", u"6.2a"})) {
            check(missing(6), TranslateKey(u"warnungr"));
            check(missing(7) && in.jmOnMass, TranslateKey(u"warnungl"));
        }
    } else if (is({u"5", u"7", u"8"})) {
        check(missing(3), TranslateKey(u"warnungv"));
        check(noCount(5), TranslateKey(u"warnungn"));
        check(missing(7), TranslateKey(u"warnungr"));
        check(missing(8) && in.jmOnMass, TranslateKey(u"warnungl"));
    } else if (is({u"9"})) {
        check(missing(3), TranslateKey(u"warnungv"));
        check(noCount(5), TranslateKey(u"warnungn"));
        check(missing(8), TranslateKey(u"warnungr"));
        check(missing(9) && in.jmOnMass, TranslateKey(u"warnungb"));
    } else if (is({u"19", u"22"})) {
        check(missing(3), TranslateKey(u"warnungv"));
        check(noCount(5), TranslateKey(u"warnungn"));
    } else if (is({u"20", u"21"})) {
        check(missing(3), TranslateKey(u"warnungv"));
        check(noCount(5), TranslateKey(u"warnungn"));
        check(missing(7), TranslateKey(u"warnungm2"));
        check(missing(8), TranslateKey(u"warnungv"));
        check(missing(1), TranslateKey(u"warnungm2"));
    }

    // A value the case does not check may still reach the calculation: whatever is not a
    // finite number of at least 0 is refused with the text it came from (once the case's own
    // complaints are answered).
    for (int k = 1; k <= kInputSlots && m_checkMessages.isEmpty(); ++k) {
        const double v = V(k);
        if (!std::isfinite(v) || v < 0.0) {
            m_checkMessages = invalidValueText(in.texts[static_cast<size_t>(k - 1)]);
        }
    }
}

} // namespace bridge
