// sprawdz: the consistency check of the whole working directory; exit 1 when anything is found.
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "data/RuleContext.h"
#include "maintenance/logic/DataCheck.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace kzp::cli {

namespace {

// One readable line per finding. For fund 3 "Kasa A", table X, row 12, the line is "kasa 3 Kasa A;
// X, wiersz 12: text". Fund id 0 stands for the working directory as a whole, and row 0 leaves the
// row part out.
QString findingLine(const CheckFinding& finding)
{
    const QString fund = finding.fundId == 0 ? QStringLiteral("katalog roboczy")
                                             : QStringLiteral("kasa %1 %2").arg(finding.fundId).arg(finding.fundName);
    const QString row = finding.row == 0 ? QString() : QStringLiteral(", wiersz %1").arg(finding.row);
    return QStringLiteral("%1; %2%3: %4").arg(fund, finding.table, row, finding.text);
}

// The JSON form keeps the raw fund id and row, zeros included, and names the rule by its code.
QJsonObject findingObject(const CheckFinding& finding)
{
    return {{QStringLiteral("regula"), CheckFinding::code(finding.rule)},
            {QStringLiteral("kasa"), finding.fundId},
            {QStringLiteral("nazwaKasy"), finding.fundName},
            {QStringLiteral("tabela"), finding.table},
            {QStringLiteral("wiersz"), finding.row},
            {QStringLiteral("opis"), finding.text}};
}

int run(CliRun& run)
{
    const DataCheck::Result result = DataCheck(run.ctx).run();
    // Only a missing right stops the command before any output. Every other outcome goes on to
    // report the findings.
    if (result.outcome == DataCheck::Outcome::NoRight)
        return ExitRefused;

    QJsonArray findings;
    for (const CheckFinding& finding : result.findings)
        findings.append(findingObject(finding));
    // The result always carries the list, the count and the reasons for what was not checked, also
    // in text mode.
    run.result.insert(QStringLiteral("kasy"), result.funds);
    run.result.insert(QStringLiteral("niezgodnosci"), int(result.findings.size()));
    run.result.insert(QStringLiteral("lista"), findings);
    run.result.insert(QStringLiteral("niesprawdzone"), QJsonArray::fromStringList(result.notChecked));

    // In JSON mode nothing is printed here, and the findings appear only in the result's list.
    if (!run.options.json) {
        for (const CheckFinding& finding : result.findings)
            std::fputs((findingLine(finding) + '\n').toUtf8().constData(), stdout);
        for (const QString& reason : result.notChecked)
            std::fputs((QStringLiteral("Nie sprawdzono: ") + reason + '\n').toUtf8().constData(), stdout);
        // The no-findings line is printed only when the list is empty. Reasons for what was not
        // checked do not prevent it.
        if (result.findings.isEmpty())
            std::fputs((DataCheck::NoFindings + '\n').toUtf8().constData(), stdout);
        // Flushed so that the lines are out before anything the caller writes after the command.
        std::fflush(stdout);
    }
    // Exit 1 marks any finding, so a scheduler can tell a clean check from one with mismatches.
    // Entries that were not checked do not change the exit code.
    return result.findings.isEmpty() ? ExitDone : ExitRefused;
}

} // namespace

CliCommand sprawdzCommand()
{
    return {QStringLiteral("sprawdz"), QString(),
            QStringLiteral("Kontrola danych całego katalogu roboczego (tylko administrator): bazy, salda pożyczek,\n"
                           "powiązania, zamknięte miesiące, dokumenty księgowe, bilans otwarcia, znaczniki \"P\"\n"
                           "wobec BAZA.DBF. Kod 1, gdy znaleziono niezgodności; każda w osobnym wierszu."),
            {}, {}, 0, false, run};
}

} // namespace kzp::cli
