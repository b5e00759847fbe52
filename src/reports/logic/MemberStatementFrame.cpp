/*
 * Builds the page header that the member statements share, and formats their amounts. The
 * constructor fixes the title, the code, the filter line and the printing date. refresh reads the
 * company heading and the fund name from the data module. addTo adds a band whose fields read
 * those members through this at print time, so the frame must outlive the report, and refresh must
 * run before pages print.
 */
#include "reports/logic/MemberStatementFrame.h"

#include "common/MonthNames.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "reports/logic/StatementSelection.h"

namespace kzp {

MemberStatementFrame::MemberStatementFrame(TDM& dm, const Session& session, QString title, QString code,
                                           QString filterLine)
    : m_dm(dm),
      m_printingDate(StatementHeading::printingDateLine(session.startDate)),
      m_title(std::move(title)),
      m_code(std::move(code)),
      m_filterLine(std::move(filterLine))
{
}

void MemberStatementFrame::refresh()
{
    m_company = StatementHeading::fromCompany(m_dm.TParametry);
    store::Cursor& fund = m_dm.TKasy;
    // Empty when the funds table is closed or has no rows; otherwise the current row's NazwaKasy.
    m_fundName = fund.isOpen() && !fund.isEmpty() ? fund.field("NazwaKasy").asString() : QString();
}

double MemberStatementFrame::addTo(report::Report& report)
{
    const double width = report.contentWidth();
    // The filter line sits at 20 mm and is 4.5 mm high, so the header grows from 21 to 25 mm when
    // there is one.
    const double height = m_filterLine.isEmpty() ? 21 : 25;
    report::Band& header = report.pageHeader(height);
    // Captures this, so the text is read at print time, after refresh has filled the fund name.
    header.addField({0, 0, width * 0.55, 5}, [this] { return m_fundPrefix + m_fundName; }).bold();
    header.addLabel({width * 0.55, 0, width * 0.45 - 22, 5}, m_printingDate, Qt::AlignRight | Qt::AlignVCenter);
    header.addPageNumber({width - 22, 0, 22, 5}, QStringLiteral("Str: %1"));
    header.addField({0, 5, width * 0.8, 4.5}, [this] { return m_company.companyName; }).size(9);
    header.addField({0, 9, width * 0.8, 4}, [this] { return m_company.companyAddress; }).size(8);
    header.addLabel({20, 13.5, width - 40, 6.5}, m_title, Qt::AlignHCenter | Qt::AlignVCenter).bold().size(12);
    header.addLabel({width - 20, 13.5, 20, 6.5}, m_code, Qt::AlignRight | Qt::AlignVCenter).bold();
    if (!m_filterLine.isEmpty())
        header.addLabel({0, 20, width, 4.5}, m_filterLine).size(9);
    return height;
}

QString MemberStatementFrame::monthTitle(const QString& title, const StatementSelection& selection)
{
    // Example: a title "Wykaz " and a period starting in March 2024 give "Wykaz 2024  " followed
    // by monthName(3).
    return title + QString::number(selection.periodStart.year) + QStringLiteral("  ")
           + monthName(selection.periodStart.month);
}

QString MemberStatementFrame::money(double amount)
{
    return report::formatNumber(amount, QStringLiteral("## ### ##0.00"));
}

QString MemberStatementFrame::moneyZl(double amount)
{
    return report::formatNumber(amount, QStringLiteral(" ### ### ##0.00 zł"));
}

} // namespace kzp
