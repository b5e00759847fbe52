/*
 * Builds the page header that the accounting statements share and returns its height. The fund's
 * name and the company lines are read when the report starts, by a hook placed in front of any
 * `onStart` the report already had. They are kept in shared objects that the header's field
 * lambdas read when the header prints. The printing date, by contrast, is fixed when the header is
 * built.
 */
#include "accounting/logic/AccountingHeading.h"

#include "data/Session.h"
#include "data/TDM.h"
#include "report/Report.h"
#include "reports/logic/StatementHeading.h"

#include <memory>

namespace kzp {

double addAccountingHeading(report::Report& report, TDM& dm, const Session& session, const QString& codeLabel,
                            std::function<QString()> title, std::function<QString()> note)
{
    const double width = report.contentWidth();
    // The note line sits at 20 to 25 mm, so a header with a note needs 26 mm; without one the
    // title line ends at 20 and 22 mm is enough.
    const double height = note ? 26 : 22;
    auto company = std::make_shared<StatementHeading>();
    auto fundName = std::make_shared<QString>();
    // The earlier hook is kept and called after the heading's values are set, so setting this hook
    // does not lose one installed before it; `dm` is held by reference and must outlive the
    // report.
    auto previous = report.onStart;
    report.onStart = [&dm, company, fundName, previous] {
        *company = StatementHeading::fromCompany(dm.TParametry);
        *fundName = dm.TKasy.field("NazwaKasy").asString();
        if (previous)
            previous();
    };
    const QString printingDate = StatementHeading::printingDateLine(session.startDate);
    report::Band& header = report.pageHeader(height);
    header.addField({0, 0, width * 0.6, 5}, [fundName] { return QStringLiteral("KASA: ") + *fundName; }).bold();
    // The date spans from 45% of the width to 22 mm short of the right edge, clear of the 20 mm
    // page number; at a width of 190 it runs from 85.5 to 168 mm.
    header.addLabel({width * 0.45, 0, width * 0.55 - 22, 5}, printingDate, Qt::AlignRight | Qt::AlignVCenter).size(8);
    header.addPageNumber({width - 20, 0, 20, 5}, QStringLiteral("Str: %1"));
    header.addField({0, 5, width * 0.7, 4}, [company] { return company->companyName; }).size(8);
    header.addLabel({width - 20, 5, 20, 4}, codeLabel, Qt::AlignRight | Qt::AlignVCenter).size(8);
    header.addField({0, 9, width * 0.7, 4}, [company] { return company->companyAddress; }).size(8);
    header.addField({0, 14, width, 6}, std::move(title), Qt::AlignHCenter | Qt::AlignVCenter).bold().size(11);
    if (note)
        header.addField({0, 20, width, 5}, std::move(note), Qt::AlignHCenter | Qt::AlignVCenter).size(9);
    return height;
}

} // namespace kzp
