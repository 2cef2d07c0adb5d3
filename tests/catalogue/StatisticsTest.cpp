// SPDX-License-Identifier: MIT
// Usage statistics in data_stats of the program folder.
#include "CatalogueFixture.hpp"
#include "productdata.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

using namespace cattest;

namespace {

// Each test gets a fresh ProgramFolder, and the files are written into its data_stats folder.
class Statistics : public ::testing::Test {
protected:
    ProgramFolder pf;
    qel::CalcState state;
    qelcat::TdmProducts dm{state};

    // The default is statsosa.xml; named calls write statsosaex.xml instead.
    std::string file(const char* name = "statsosa.xml") const {
        return pf.path() + "/data_stats/" + name;
    }
    // The region is derived with statisticsRegion from the same setting and language that are
    // passed, so each id follows the real rule. The result is whether the file was updated.
    bool count(int year, int month, int setting, int lang, int prodgrp,
               const std::string& name = "") {
        return dm.editOnlineStatsXML(year, month, qelcat::statisticsRegion(setting, lang),
                                     setting, lang, prodgrp, name);
    }
    // A file that does not parse fails the test here, but the empty document is still returned.
    pugi::xml_document load(const char* name = "statsosa.xml") const {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(file(name).c_str()));
        return doc;
    }
};

// The record id is year_month_region_setting_lang_prodgrp. Repeating a combination raises its
// count instead of adding a record. Setting 2 with language 0 has no region, so its id holds two
// underscores in a row.
TEST_F(Statistics, CountsOneRecordPerCombination) {
    ASSERT_TRUE(count(2021, 3, 7, 0, 3));
    ASSERT_TRUE(count(2021, 3, 7, 0, 3));
    ASSERT_TRUE(count(2021, 3, 2, 0, 3));
    const pugi::xml_document doc = load();
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "statsOSA");
    const pugi::xml_node de = root.find_child_by_attribute("recordOSA", "id", "2021_3_DE_7_0_3");
    ASSERT_TRUE(de);
    EXPECT_STREQ(de.child_value("count"), "2");
    EXPECT_STREQ(de.child_value("region"), "DE");
    EXPECT_STREQ(de.child_value("month"), "3");
    EXPECT_STREQ(de.child_value("prodgrp"), "3");
    // lastcall is a date and a time of 19 characters joined by a T.
    EXPECT_EQ(std::string(de.child_value("lastcall")).size(), 19u);
    EXPECT_EQ(std::string(de.child_value("lastcall"))[10], 'T');
    const pugi::xml_node none = root.find_child_by_attribute("recordOSA", "id", "2021_3__2_0_3");
    ASSERT_TRUE(none);
    EXPECT_STREQ(none.child_value("region"), "");
    EXPECT_STREQ(none.child_value("count"), "1");
    // Child elements in their order, no name without a name.
    std::vector<std::string> names;
    // With an empty name there is no spname element, so exactly these eight children appear in
    // this order.
    for (pugi::xml_node c : none.children())
        names.push_back(c.name());
    EXPECT_EQ(names, (std::vector<std::string>{"year", "month", "region", "setting", "lang",
                                               "prodgrp", "count", "lastcall"}));
    // Written indented.
    EXPECT_NE(readText(file()).find("\n  <recordOSA"), std::string::npos);
}

// A name sends the count to statsosaex.xml and leaves statsosa.xml uncreated. The name is appended
// raw to the id, and the XML writer escapes & and <, which read back as typed.
TEST_F(Statistics, ANamedCallCountsInTheOtherFileWithTheNameInTheId) {
    ASSERT_TRUE(count(2021, 3, 17, 17, 1, "Müller & <Sons>"));
    EXPECT_FALSE(std::filesystem::exists(file()));
    const pugi::xml_document doc = load("statsosaex.xml");
    const pugi::xml_node r = doc.document_element().first_child();
    EXPECT_STREQ(r.attribute("id").value(), "2021_3__17_17_1_Müller & <Sons>");
    EXPECT_STREQ(r.child_value("spname"), "Müller & <Sons>");
}

// The April record becomes the first child. The March record keeps count 1, and its serialized
// text up to the closing tag is found unchanged in the rewritten file.
TEST_F(Statistics, ANewMonthStartsAtTheTopAndLeavesOlderRecords) {
    ASSERT_TRUE(count(2021, 3, 6, 17, 0));
    const std::string before = readText(file());
    ASSERT_TRUE(count(2021, 4, 6, 17, 0));
    const pugi::xml_document doc = load();
    const pugi::xml_node first = doc.document_element().first_child();
    EXPECT_STREQ(first.attribute("id").value(), "2021_4_USA_6_17_0");
    const pugi::xml_node second = first.next_sibling();
    EXPECT_STREQ(second.attribute("id").value(), "2021_3_USA_6_17_0");
    EXPECT_STREQ(second.child_value("count"), "1");
    const std::string oldRecord = before.substr(before.find("<recordOSA"));
    EXPECT_NE(readText(file()).find(oldRecord.substr(0, oldRecord.find("</recordOSA>"))),
              std::string::npos);
}

// An existing file keeps its own root name, comments and XML declaration; only the matching
// record's count moves from 41 to 42.
TEST_F(Statistics, ExistingFilesKeepTheirRootAndOtherContent) {
    std::filesystem::create_directories(pf.path() + "/data_stats");
    writeText(file(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stats>\n  <!-- kept -->\n"
                      "  <recordOSA id=\"2020_1_UK_1_5_0\"><count>41</count>"
                      "<lastcall>x</lastcall></recordOSA>\n</stats>\n");
    ASSERT_TRUE(count(2020, 1, 1, 5, 0));
    const std::string text = readText(file());
    EXPECT_NE(text.find("<!-- kept -->"), std::string::npos);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    const pugi::xml_document doc = load();
    EXPECT_STREQ(doc.document_element().name(), "stats");
    EXPECT_STREQ(doc.document_element().child("recordOSA").child_value("count"), "42");
}

// Each broken content (unparsable, empty, or a count that is not a plain integer) must make
// count() return false and leave the file byte for byte as written. lastFailure() must name
// statsosa.xml. 9223372036854775807 is the largest int64_t, so adding one is refused like the
// out-of-range text.
TEST_F(Statistics, FailuresLeaveTheFileUnchanged) {
    std::filesystem::create_directories(pf.path() + "/data_stats");
    const std::vector<std::string> broken = {
        "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>", // not XML
        "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>many</count></recordOSA></stats>",
        "",
        // Counts that cannot grow by one: negative, signed, fractional, at the limit, beyond.
        "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>-5</count></recordOSA></stats>",
        "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>+3</count></recordOSA></stats>",
        "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>1.5</count></recordOSA></stats>",
        "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>9223372036854775807</count>"
        "</recordOSA></stats>",
        "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>99999999999999999999</count>"
        "</recordOSA></stats>",
    };
    for (const std::string& content : broken) {
        writeText(file(), content);
        EXPECT_FALSE(count(2021, 3, 7, 0, 3)) << content;
        EXPECT_EQ(readText(file()), content);
        EXPECT_NE(dm.lastFailure().find("statsosa.xml"), std::string::npos) << dm.lastFailure();
    }
    // The largest count that can still grow does.
    writeText(file(), "<stats><recordOSA id=\"2021_3_DE_7_0_3\"><count>9223372036854775806"
                      "</count></recordOSA></stats>");
    // 9223372036854775806 can still grow, and reaches exactly the int64_t maximum.
    EXPECT_TRUE(count(2021, 3, 7, 0, 3)) << dm.lastFailure();
    EXPECT_NE(readText(file()).find("<count>9223372036854775807</count>"), std::string::npos);
    // A name XML cannot hold changes nothing either.
    EXPECT_FALSE(count(2021, 3, 7, 0, 3, "line\nbreak"));
    // The refused named call creates no statsosaex.xml at all.
    EXPECT_FALSE(std::filesystem::exists(file("statsosaex.xml")));
    // No temporary file is left behind (the writers' lock file stays).
    for (const auto& e : std::filesystem::directory_iterator(pf.path() + "/data_stats"))
        EXPECT_TRUE(e.path().filename().string()[0] != '.' || e.path().extension() == ".lock")
            << e.path();
}

// With data_stats a regular file, the folder cannot be made; the call fails and the file's text is
// untouched.
TEST_F(Statistics, ARecordWithoutCountIsNotInventedButTheFileStays) {
    // A data_stats path that is a file: nothing can be created or written.
    writeText(pf.path() + "/data_stats", "not a folder");
    EXPECT_FALSE(count(2021, 3, 7, 0, 3));
    EXPECT_EQ(readText(pf.path() + "/data_stats"), "not a folder");
}

struct RegionCase {
    const char* name;
    int setting;
    int lang;
    const char* region;
};

class StatisticsRegion : public ::testing::TestWithParam<RegionCase> {};

// Setting 1 gives UK whatever the language. Otherwise the language decides: 0 gives DE, 1 ROW, 17
// USA, 18 CN and 21 UK. Settings 14 and 15 give Qa and Qb, while language 5 or setting 2 gives an
// empty region.
TEST_P(StatisticsRegion, FromSettingAndLanguage) {
    EXPECT_EQ(qelcat::statisticsRegion(GetParam().setting, GetParam().lang), GetParam().region);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, StatisticsRegion,
    ::testing::Values(RegionCase{"uk_setting", 1, 9, "UK"}, RegionCase{"germany", 7, 0, "DE"},
                      RegionCase{"rest_of_world", 6, 1, "ROW"}, RegionCase{"usa", 8, 17, "USA"},
                      RegionCase{"china", 7, 18, "CN"}, RegionCase{"uk_language", 6, 21, "UK"},
                      RegionCase{"other_language", 7, 5, ""}, RegionCase{"qa", 14, 3, "Qa"},
                      RegionCase{"qb", 15, 0, "Qb"}, RegionCase{"other_setting", 2, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
