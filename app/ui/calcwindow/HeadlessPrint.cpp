// SPDX-License-Identifier: MIT
#include "HeadlessPrint.hpp"

#include "berechnungform.hpp"
#include "bridge/Assign.hpp"
#include "core/ProjectFile.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/qr2page.hpp"
#include "shell/MessageDialog.hpp"
#include "shell/hpform.hpp"

#include <QListWidget>

#include <cstdio>

bool isHeadlessPrint(const QStringList& args) { return args.contains(QStringLiteral("--print-pdf")); }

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
    Thauptformular main(nullptr, Thauptformular::StartFor::HeadlessPrint);
    if (main.terminationRequested())
        return 1;
    // The window is never shown, so its first activation (country, language, captions) is run
    // here; without it every caption of the report would be the missing-text mark.
    main.FormActivate();
    int status = 1;
    Thauptformular::setModalRunner([&](QDialog& d) {
        auto* f = qobject_cast<Tberechform*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        // A stored project is printed as it was calculated: running it from the command line
        // stands for having read the conditions of use.
        f->acceptConditionsOfUse();
        f->runProjectRestore();
        auto* list = f->findChild<QListWidget*>(QStringLiteral("stdtypen"));
        if (!list || list->count() == 0 || !list->isVisibleTo(f)) {
            std::fprintf(stderr, "qelprog: the project gives no result to print\n");
            return int(QDialog::Rejected);
        }
        const reports::ReportInput input = f->reportInput();
        // A letterhead picture that cannot be read is left out, and said.
        if (const QString problem = reports::letterheadPictureProblem(input); !problem.isEmpty())
            std::fprintf(stderr, "qelprog: %s\n", qPrintable(problem));
        const reports::Report report = reports::buildReport(input, kind);
        if (reports::saveReportPdf(report, out))
            status = 0;
        else
            std::fprintf(stderr, "qelprog: cannot write %s\n", qPrintable(out));
        return int(QDialog::Rejected);
    });
    // A file that names no case opens nothing in the window; here that is said.
    const projectfile::ReadResult read = projectfile::readProject(project, bridge::decimalSeparator());
    if (read.ok && projectfile::caseIdOf(read.project).isEmpty())
        std::fprintf(stderr,
                     "qelprog: \"%s\": no project file (it names no case: Bewegung \"%s\", "
                     "Masse \"%s\")\n",
                     qPrintable(project), qPrintable(read.project.Bewegung),
                     qPrintable(read.project.Masse));
    else
        main.openProjectFile(project);
    Thauptformular::setModalRunner(nullptr);
    setMessageResponder(nullptr);
    return status;
}
