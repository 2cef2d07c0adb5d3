// SPDX-License-Identifier: MIT
// A report input as a calculation window of case 2 would give it, a few translations and the
// offscreen application the fonts need.
#pragma once

#include "SampleReport.hpp"
#include "reports/ReportInput.hpp"
#include "core/Translations.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Creates one offscreen QGuiApplication per process for the fonts, and never deletes it. argc and
// argv are static because Qt refers to them for the application's whole lifetime.
inline void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // The platform must be set before the application is constructed, so the tests run without
        // a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

inline ProjectData fullCustomer() { return sampleReportInput(nullptr, QString()).project; }

class ReportTest : public ::testing::Test {
protected:
    // Installs English texts for the report's translation keys in the shared translation table.
    // TearDown empties the table again, so later tests do not see these texts.
    void SetUp() override {
        ensureGuiApplication();
        QStringList keys, texts;
        const auto add = [&](const char* k, const char* t) {
            keys << QString::fromLatin1(k);
            texts << QString::fromUtf8(t);
        };
        add("c_Telefon", "Phone");
        add("c_Telefax", "Fax");
        add("c_Email", "E-mail");
        add("c_Internet", "Internet");
        add("sondertype", "Special type");
        add("p_rfgr", "Return spring for emergency stops");
        add("c_Zubehoer", "Accessories");
        add("c_AuswahlZubehoer", "Choice of accessories");
        add("c_QelTypeOnline", "Qel type");
        add("c_BerechnungsReport", "Calculation report");
        add("qrLabel2.Caption", "Technical data and notes");
        add("HinweisText", "Note");
        add("c_Umgebung", "Environment");
        add("c_Gesamtenergietalix1", "Wmax");
        add("c_Bezug", "Reference");
        add("c_OfferHeading", "Offer");
        add("c_OfferOnRequest", "on request");
        add("c_OfferSum", "Sum");
        add("c_Projekt", "Project");
        add("lh_Name", "Qel Shock Absorbers");
        add("lh_Strasse", "Lindenallee 42");
        add("phonenumber", "+49 711 4701-0");
        add("faxnumber", "+49 711 4701-199");
        add("emailaddress", "info@qel-daempfer.example");
        add("Homepage", "www.qel-daempfer.example");
        add("c_EmpfohlenTyp", "Recommended type: %1");
        add("c_Gesamtpreis", "Total price: %1");
        add("c_NutzlastVerzLang", "Peak deceleration of the payload: %1");
        currentTranslations().assign(keys, texts);

        // Three articles with quoted descriptions; the next two description lists hold one entry
        // each.
        m_products.lists[ProductInfoLists::lbProductsArtikel] = {
            QStringLiteral("KV25"), QStringLiteral("KV600"), QStringLiteral("ZN-12W")};
        m_products.lists[ProductInfoLists::lbProductsbez0] = {
            QStringLiteral("\"Compact absorber\""), QStringLiteral("\"Heavy absorber\""),
            QStringLiteral("\"Clamp\"")};
        m_products.lists[ProductInfoLists::lbProductsbez0 + 1] = {QStringLiteral("\"Line one\"")};
        m_products.lists[ProductInfoLists::lbProductsbez0 + 2] = {QStringLiteral("\"Line two\"")};

        // Two 40×30 grey pictures go into acc and sha subfolders of a temporary folder, which is
        // removed with the fixture. The file suffix picks the image format.
        QDir(m_pictures.path()).mkpath(QStringLiteral("acc"));
        QDir(m_pictures.path()).mkpath(QStringLiteral("sha"));
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.save(m_pictures.filePath(QStringLiteral("acc/acc_test.jpg")));
        img.save(m_pictures.filePath(QStringLiteral("sha/kv_compact.png")));
    }
    void TearDown() override { currentTranslations().clear(); }

    // Returns a fresh input on each call, so a test may change its copy freely.
    reports::ReportInput sampleInput() const {
        return sampleReportInput(&m_products, m_pictures.path() + u'/');
    }

    ProductInfoLists m_products;
    QTemporaryDir m_pictures;
};
