// SPDX-License-Identifier: MIT
// Plain text of the conditions-of-use documents.
#include "core/RtfText.hpp"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(RtfText, BodyTextWithoutTablesAndWithEscapes) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator Writer;}\\f0\\fs20{\\b Nutzungsbedingungen}\\par\n"
        "Sto\\'dfd\\'e4mpfer\\tab 50\\{mm\\}\\line\\uc1\\u8364?100 \\\\ Ende\\par}";
    EXPECT_EQ(rtfToPlainText(rtf), QString::fromUtf8("Nutzungsbedingungen\nStoßdämpfer\t50{mm}\n€100 \\ Ende\n"));
}

TEST(RtfText, ShippedConditionsReadAsText) {
    for (const char* country : {"Germany", "UK", "USA", "France"}) {
        QFile f(QStringLiteral(QEL_SOURCE_DIR "/data/program/licence%1.rtf").arg(QLatin1String(country)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << country;
        const QString text = rtfToPlainText(f.readAll());
        EXPECT_GT(text.size(), 500) << country;
        EXPECT_FALSE(text.contains(u'\\')) << country;
        EXPECT_FALSE(text.contains(QStringLiteral("Arial"))) << country;
    }
    QFile de(QStringLiteral(QEL_SOURCE_DIR "/data/program/licenceGermany.rtf"));
    ASSERT_TRUE(de.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtfToPlainText(de.readAll()).contains(QString::fromUtf8("Stoßdämpfern")));
}

} // namespace
