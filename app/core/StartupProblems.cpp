// SPDX-License-Identifier: MIT
#include "StartupProblems.hpp"

// The problems are joined one per line between a fixed heading and fixed advice. An empty list
// still gives the heading and the advice.
QString startupSettingsMessage(const QStringList& problems) {
    return QStringLiteral("These settings files cannot be read:\n\n") +
           problems.join(QStringLiteral("\n")) +
           QStringLiteral("\n\nThe program starts with default settings and leaves these files "
                          "as they are. Replace each by an ordinary text file, or remove it.");
}

// `problem` is inserted verbatim between the heading and the advice.
QString catalogueProblemMessage(const QString& problem) {
    return QStringLiteral("The product catalogue cannot be read:\n\n") + problem +
           QStringLiteral("\n\nCalculations will find no products. Install the program again "
                          "to restore the catalogue tables.");
}

// arg() fills %1 in the heading only, before `problem` is appended. Any '%' in `problem` is
// therefore left as it is.
QString languageProblemMessage(const QString& countryCode, const QString& problem) {
    return QStringLiteral("The texts of the country \"%1\" cannot be read:\n\n").arg(countryCode) +
           problem +
           QStringLiteral("\n\nTexts the table lacks are shown as \"******\". Choose another "
                          "country, or install the program again to restore the table.");
}
