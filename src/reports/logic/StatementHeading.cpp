/*
 * Builds the company heading shared by the fund's list statements and puts it into a report's page
 * header, rereading the company data at each report start.
 */
#include "reports/logic/StatementHeading.h"

#include "common/DateTexts.h"
#include "common/DateTriple.h"
#include "report/Report.h"
#include "store/Cursor.h"

namespace kzp {

StatementHeading StatementHeading::fromCompany(store::Cursor& parametry)
{
    if (!parametry.isOpen())
        parametry.open();
    StatementHeading heading;
    // An empty cursor gives a heading with both strings empty instead of reading fields.
    if (parametry.isEmpty())
        return heading;
    const auto text = [&](const char* field) { return parametry.field(field).asString(); };
    heading.companyName = text("NazwaFirmy");
    heading.companyAddress =
        text("Kod_Pocz") + "  " + text("Miejscowosc") + " " + text("Ulica") + " " + text("NrDomu");
    return heading;
}

QString StatementHeading::printingDateLine(const DateTriple& startDate)
{
    return "     Data druku: " + dateText(startDate, DateOrder::DayFirst) + ".";
}

std::shared_ptr<ListStatementState> startListStatement(report::Report& report, store::Cursor& parametry,
                                                       const DateTriple& startDate)
{
    auto s = std::make_shared<ListStatementState>();
    // The cursor is captured by reference and read at each start, so it must outlive every run of
    // the report.
    report.onStart = [&parametry, s] {
        s->heading = StatementHeading::fromCompany(parametry);
        s->index = -1;
    };
    const double w = report.contentWidth();
    report::Band& header = report.pageHeader(8);
    // The name takes 60% of the width, and the date gets the rest minus the 25 reserved for the
    // page number.
    header.addField({0, 0, w * 0.6, 5}, [s] { return s->heading.companyName; }).bold();
    header.addLabel({w * 0.6, 0, w * 0.4 - 25, 5}, StatementHeading::printingDateLine(startDate),
                    Qt::AlignRight | Qt::AlignVCenter);
    header.addPageNumber({w - 25, 0, 25, 5}, "Str: %1");
    return s;
}

} // namespace kzp
