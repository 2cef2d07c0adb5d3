// SPDX-License-Identifier: MIT
#include "HeadlessPrint.hpp"

#include "bridge/Assign.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ProjectFile.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "reports/ProjectReport.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/qr2page.hpp"
#include "shell/FontSetup.hpp"
#include "shell/MessageDialog.hpp"
#include "shell/ProgramStart.hpp"

#include <cstdio>

bool startForPrint(ProgramStart& start) {
    startFontDatabase(false); // the report has fonts of its own
    start.readSettings();
    start.startLanguageWorker();
    start.bindCalculationLibraryOnWorker();
    start.reportSettingsProblems();
    if (!start.checkLibraries())
        return false;
    if (start.readCountries())
        start.applyCountry(start.startCountry());
    // The report measures its texts next: fontconfig, set up on the font worker meanwhile, is
    // waited for rather than set up a second time on this thread.
    finishFontSetup();
    return true;
}

namespace {

int printProject(const QString& out, reports::ReportKind kind, const QString& project) {
    ProgramStart start(programFolder());
    if (!startForPrint(start))
        return 1;
    const projectfile::ReadResult read = projectfile::readProject(project, bridge::decimalSeparator());
    if (!read.ok) {
        std::fprintf(stderr, "qelprog: %s\n",
                     qPrintable(namedMessage(project, TranslateKey(u"ProjektNichtGelesen")) +
                                QStringLiteral(" (") + read.error + u')'));
        return 1;
    }
    // A file that names no case opens nothing in the window; here that is said.
    if (projectfile::caseIdOf(read.project).isEmpty()) {
        std::fprintf(stderr,
                     "qelprog: \"%s\": no project file (it names no case: Bewegung \"%s\", "
                     "Masse \"%s\")\n",
                     qPrintable(project), qPrintable(read.project.Bewegung),
                     qPrintable(read.project.Masse));
        return 1;
    }
    // The project's customer data and unit systems hold for the print, as in the window that
    // opens it. A stored project is printed as it was calculated: running it from the command
    // line stands for having read the conditions of use.
    ShellSettings& s = shellSettings();
    s.project = read.project.projectData;
    s.DataUnit = read.project.DataUnit;
    s.StrokeUnit = read.project.StrokeUnit;
    const reports::ProjectReport print = reports::projectReport(read.project);
    for (const QString& m : print.messages)
        std::fprintf(stderr, "qelprog: %s\n", qPrintable(m));
    if (!print.ok) {
        std::fprintf(stderr, "qelprog: %s\n", qPrintable(print.problem));
        return 1;
    }
    // A letterhead picture that cannot be read is left out, and said.
    if (const QString problem = reports::letterheadPictureProblem(print.input); !problem.isEmpty())
        std::fprintf(stderr, "qelprog: %s\n", qPrintable(problem));
    const reports::Report report = reports::buildReport(print.input, kind);
    if (!reports::saveReportPdf(report, out)) {
        std::fprintf(stderr, "qelprog: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

} // namespace

int runHeadlessPrint(const QStringList& args) {
    QString out, kindText, project;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--print-pdf" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == u"--kind" && i + 1 < args.size())
            kindText = args[++i];
        else
            project = args[i];
    }
    const bool kindOk = kindText == u"A" || kindText == u"T" || kindText == u"A1";
    if (out.isEmpty() || project.isEmpty() || !kindOk) {
        std::fprintf(stderr, "usage: qelprog --print-pdf OUT.pdf --kind A|T|A1 PROJECTFILE\n");
        return 2;
    }
    const reports::ReportKind kind = kindText == u"A"   ? reports::ReportKind::OfferSheet
                                     : kindText == u"T" ? reports::ReportKind::TechnicalSheet
                                                        : reports::ReportKind::TwoPage;
    // Every message of the run goes to the error output; questions take their first answer.
    setMessageResponder([](const QString& text, MsgKind kind, MsgButtons buttons) {
        std::fprintf(stderr, "qelprog: %s\n", qPrintable(text));
        if (kind == MsgKind::Confirmation || (buttons & mbYes))
            return mbYes;
        return mbOK;
    });
    const int status = printProject(out, kind, project);
    setMessageResponder(nullptr);
    return status;
}
