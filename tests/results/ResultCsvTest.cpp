// SPDX-License-Identifier: MIT
// The result list as CSV: header with units, quoting, missing figures and prices, profile-damper
// column names.
#include "ResultCsv.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

// Baseline record shared by the tests. The stroke is given as 25 and written as 0.025, and the NaN
// web price comes out as an empty field, as the first expected record line shows (",120.5,,0,").
qelresults::CsvRow row() {
    qelresults::CsvRow r;
    r.designation = "KV3325-2";
    r.W1 = 50;
    r.W3 = 50.25;
    r.impactSpeed = 1;
    r.supportForce = 3000;
    r.stroke = 25;
    r.price = 120.5;
    r.priceWeb = std::nan("");
    r.category = 0;
    r.notes = "note__01, note__02";
    return r;
}

TEST(ResultCsv, HeaderRowsAndQuoting) {
    qelresults::CsvRow second = row();
    second.designation = "say \"hi\"";
    // Per the expected last line (",0.025,0,0,,,,"), this price and the category of -1 are both
    // written as empty fields.
    second.price = 99999; // on request
    second.category = -1;
    second.notes = "line\nbreak";
    // The second argument selects the column set: 0 here gives the standard headings, and 3 in the
    // next test gives the profile-damper ones. Records end in CRLF, which is why the header is cut
    // at the first "\r\n".
    const std::string csv = qelresults::resultCsv({row(), second}, 0, "EUR");
    const std::string header = csv.substr(0, csv.find("\r\n"));
    EXPECT_EQ(0u, header.find("designation,W1 [J],W2 [J],W3 [J],utilisation per stroke [%]"));
    EXPECT_NE(std::string::npos, header.find(",stroke [m],"));
    EXPECT_NE(std::string::npos, header.find(",price [EUR],web price [EUR],category,notes"));
    // stroke in m, no web price, notes with a comma quoted.
    EXPECT_NE(std::string::npos,
              csv.find("\r\nKV3325-2,50,0,50.25,0,0,0,1,0,3000,0,0,0,0.025,0,0,120.5,,0,"
                       "\"note__01, note__02\"\r\n"));
    // A quote inside a field is doubled and the whole field is quoted.
    EXPECT_NE(std::string::npos, csv.find("\r\n\"say \"\"hi\"\"\",50,"));
    // The newline in the notes stays raw inside the quotes; only the record ends in CRLF.
    EXPECT_NE(std::string::npos, csv.find(",0.025,0,0,,,,\"line\nbreak\"\r\n"));
}

TEST(ResultCsv, ProfileDampersNameTheirColumns) {
    qelresults::CsvRow r = row();
    r.deceleration = 12.5; // used stroke, mm
    const std::string csv = qelresults::resultCsv({r}, 3, "USD");
    EXPECT_NE(std::string::npos, csv.find("returned energy [J]"));
    EXPECT_NE(std::string::npos, csv.find("spring-back force [N],used stroke [m]"));
    // The used stroke is also converted from mm to m: 12.5 becomes 0.0125.
    EXPECT_NE(std::string::npos, csv.find(",0.0125,"));
    EXPECT_NE(std::string::npos, csv.find("price [USD]"));
}

TEST(ResultCsv, DecimalPointWhateverTheLocale) {
    // Passing nullptr only queries the locale. The result is copied into a string because a later
    // setlocale call may overwrite the returned text.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine";
    const std::string csv = qelresults::resultCsv({row()}, 0, "EUR");
    // The locale is restored straight after the call, so the other tests in this process keep the
    // original decimal point.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Under the German locale, C formatting would give "50,25"; the writer must still produce
    // "50.25".
    EXPECT_NE(std::string::npos, csv.find(",50.25,"));
}

TEST(ResultCsv, FieldsQuotedOnlyWhereNeeded) {
    EXPECT_EQ("plain", qelresults::csvField("plain"));
    EXPECT_EQ("\"a,b\"", qelresults::csvField("a,b"));
    // A leading space also forces quoting, so spaces at the edges survive a reader that trims
    // them.
    EXPECT_EQ("\" lead\"", qelresults::csvField(" lead"));
    EXPECT_EQ("\"\"\"\"", qelresults::csvField("\""));
    // An empty field stays empty, with no quotes.
    EXPECT_EQ("", qelresults::csvField(""));
}

} // namespace
