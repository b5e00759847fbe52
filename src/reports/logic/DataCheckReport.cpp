/*
 * Lays out the data-check report from a finished DataCheck::Result. The title shows how many funds
 * were checked, each finding gets one detail row, and the summary gives the count or the
 * no-findings text followed by the items not checked. Rows are driven by setSource, which steps
 * s->index through result->findings. Every detail field reads the finding at that index when it
 * prints. The lambdas hold the result by shared_ptr, so it stays alive as long as the report does.
 */
#include "reports/logic/DataCheckReport.h"

#include "data/TDM.h"
#include "data/Session.h"
#include "report/Report.h"
#include "reports/logic/StatementHeading.h"

namespace kzp {

// A fundId of 0 gets the fixed label in place of an id and name.
QString findingFund(const CheckFinding& finding)
{
    if (finding.fundId == 0)
        return QStringLiteral("Katalog roboczy");
    return QString::number(finding.fundId) + QLatin1Char(' ') + finding.fundName;
}

std::unique_ptr<report::Report> makeDataCheckReport(TDM& dm, const Session& session,
                                                    std::shared_ptr<const DataCheck::Result> result)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(DataCheck::Caption);
    const auto s = startListStatement(*report, dm.TParametry, session.startDate);
    const double w = report->contentWidth();

    report::Band& title = report->titleBand(14);
    title.addLabel({0, 1, w, 7}, DataCheck::Caption, Qt::AlignHCenter | Qt::AlignVCenter).bold().size(12);
    title.addLabel({0, 8, w, 5}, QStringLiteral("Sprawdzono kas: %1").arg(result->funds), Qt::AlignHCenter | Qt::AlignVCenter);

    // Columns: line number, fund, table, row, what is wrong.
    const double xFund = 9, xTable = 46, xRow = 71, xText = 87;
    report::Band& columns = report->columnHeader(6);
    columns.addLabel({0, 0, xFund - 1, 6}, "Lp.", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xFund, 0, xTable - xFund - 1, 6}, "Kasa").bold();
    columns.addLabel({xTable, 0, xRow - xTable - 1, 6}, "Tabela").bold();
    columns.addLabel({xRow, 0, xText - xRow - 2, 6}, "Wiersz", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xText, 0, w - xText, 6}, "Niezgodność").bold();
    columns.addHLine(5.8, 0, w);

    // Looks the finding up afresh on each call, so all fields of one row see the finding at the
    // same s->index.
    const auto finding = [s, result]() -> const CheckFinding& { return result->findings.at(s->index); };
    report::Band& detail = report->detail(5);
    // Top-aligned, level with the first line of a rule that takes two.
    detail.addField({0, 0, xFund - 1, 5}, [s] { return QString::number(s->index + 1) + QLatin1Char('.'); },
                    Qt::AlignRight | Qt::AlignTop);
    detail.addField({xFund, 0, xTable - xFund - 1, 5}, [finding] { return findingFund(finding()); },
                    Qt::AlignLeft | Qt::AlignTop);
    detail.addField({xTable, 0, xRow - xTable - 1, 5}, [finding] { return finding().table; }, Qt::AlignLeft | Qt::AlignTop)
        .asText();
    // Row 0 prints blank, for findings that are not tied to a particular row.
    detail.addField({xRow, 0, xText - xRow - 2, 5},
                    [finding] { return finding().row == 0 ? QString() : QString::number(finding().row); },
                    Qt::AlignRight | Qt::AlignTop)
        .asText();
    detail.addMemo({xText, 0, w - xText, 5}, [finding] { return finding().text; });
    // Reset sets the index to -1 and each step increments before testing. With 3 findings, steps
    // yield indices 0, 1 and 2, then 3 fails. With none, the first step fails and only the title,
    // header and summary remain. The printed number is index + 1.
    report->setSource([s, result] { return ++s->index < result->findings.size(); }, [s] { s->index = -1; });

    report::Band& summary = report->summary(10);
    summary.addHLine(1, 0, w);
    summary.addLabel({0, 2, w, 6},
                     result->findings.isEmpty() ? DataCheck::NoFindings
                                                : QStringLiteral("Niezgodności: %1").arg(result->findings.size()))
        .bold();
    // Added only when something was skipped: the skipped items, one per line, in a memo under the
    // count.
    if (!result->notChecked.isEmpty()) {
        const QString notChecked = result->notChecked.join(QLatin1Char('\n'));
        summary.addMemo({0, 9, w, 5}, [notChecked] { return notChecked; });
    }
    return report;
}

} // namespace kzp
