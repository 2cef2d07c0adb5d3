// SPDX-License-Identifier: MIT
// A report input as a calculation window of case 2 would give it, a few translations and the
// offscreen application the fonts need.
#pragma once

#include "reports/ReportInput.hpp"
#include "shell/Translations.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

inline ProjectData fullCustomer() {
    ProjectData p;
    p.Firma1 = QStringLiteral("Muster Fördertechnik AG");
    p.Firma2 = QStringLiteral("Werk Süd");
    p.Name = QStringLiteral("Frau A. Keller");
    p.Abteilung = QStringLiteral("Konstruktion");
    p.Strasse = QStringLiteral("Hafenstraße 7");
    p.PLZ = QStringLiteral("D-68159");
    p.Ort = QStringLiteral("Mannheim");
    p.Telefon = QStringLiteral("+49 621 5550");
    p.Telefax = QStringLiteral("+49 621 5551");
    p.Email = QStringLiteral("keller@muster.example");
    p.Internet = QStringLiteral("www.muster.example");
    p.Bezug = QStringLiteral("Your enquiry of 3 March");
    return p;
}

class ReportTest : public ::testing::Test {
protected:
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
        currentTranslations().assign(keys, texts);

        m_products.lists[ProductInfoLists::lbProductsArtikel] = {
            QStringLiteral("KV25"), QStringLiteral("KV600"), QStringLiteral("ZN-12W")};
        m_products.lists[ProductInfoLists::lbProductsbez0] = {
            QStringLiteral("\"Compact absorber\""), QStringLiteral("\"Heavy absorber\""),
            QStringLiteral("\"Clamp\"")};
        m_products.lists[ProductInfoLists::lbProductsbez0 + 1] = {QStringLiteral("\"Line one\"")};
        m_products.lists[ProductInfoLists::lbProductsbez0 + 2] = {QStringLiteral("\"Line two\"")};

        QDir(m_pictures.path()).mkpath(QStringLiteral("acc"));
        QDir(m_pictures.path()).mkpath(QStringLiteral("sha"));
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.save(m_pictures.filePath(QStringLiteral("acc/acc_test.jpg")));
        img.save(m_pictures.filePath(QStringLiteral("sha/kv_compact.png")));
    }
    void TearDown() override { currentTranslations().clear(); }

    reports::ReportInput sampleInput() const {
        using namespace reports;
        ReportInput in;
        in.reportTitle = QStringLiteral("Calculation Report");
        in.caseId = QStringLiteral("2");
        in.caseCaption = QStringLiteral("Mass with drive force");
        const char* rows[][4] = {{"Mass", "m", "500", "kg"},
                                 {"Mass (other body)", "m2", "", "kg"},
                                 {"Impact speed", "v", "1.5", "m/s"},
                                 {"Strokes per hour", "C/h", "300", "1/h"},
                                 {"Number of absorbers", "n", "1", ""},
                                 {"Drive force", "F", "400", "N"}};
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
        for (int i = 0; i < 12; ++i)
            in.results[static_cast<size_t>(i)] = {QString::fromUtf8(res[i][0]),
                                                  QString::fromUtf8(res[i][1]),
                                                  QString::fromUtf8(res[i][2]),
                                                  QString::fromUtf8(res[i][3]), true};
        in.listCaption = QStringLiteral("Calculated absorbers");
        in.chosenEntry = QStringLiteral("KV25EU");
        in.firstEntry = in.chosenEntry;
        in.productPicture = QStringLiteral("kv_compact.png");
        in.utilisation = 85;
        in.utilisationHour = 40;
        in.hourUtilisationShown = true;
        in.eyeCatcher = QStringLiteral("Side load too high: use a stop collar.");
        in.accessoriesOffered = true;
        in.accessories = {{QStringLiteral("AH25"), QStringLiteral("Stop collar"), {},
                           QStringLiteral("acc_test"), true}};
        in.products = &m_products;
        in.project = fullCustomer();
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
        in.pictureFolder = m_pictures.path() + u'/';
        in.date = QDate(2026, 3, 4);
        return in;
    }

    ProductInfoLists m_products;
    QTemporaryDir m_pictures;
};
