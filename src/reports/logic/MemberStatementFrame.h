#pragma once

#include "reports/logic/StatementHeading.h"

#include <QString>

#include <memory>

namespace report {
class Band;
class Report;
} // namespace report

namespace kzp {

class Session;
class TDM;
struct StatementSelection;

// The heading every member statement prints at the top of each page: "KASA: " and the fund
// name, the printing date, the page number, the company lines, the title with the statement's
// code label and the filter line. The company lines and the fund name are read when the report
// starts (call refresh from the report's onStart).
class MemberStatementFrame {
public:
    MemberStatementFrame(TDM& dm, const Session& session, QString title, QString code, QString filterLine);

    // Adds the page header to the report and answers its height in millimetres.
    double addTo(report::Report& report);
    void refresh();
    // What goes before the fund's name in the first line ("KASA: " unless changed).
    void setFundPrefix(const QString& prefix) { m_fundPrefix = prefix; }

    // title + year + "  " + the month's name, for statements of one month.
    static QString monthTitle(const QString& title, const StatementSelection& selection);
    // "## ### ##0.00"
    static QString money(double amount);
    // " ### ### ##0.00 zł"
    static QString moneyZl(double amount);

    const QString& fundName() const { return m_fundName; }
    const StatementHeading& company() const { return m_company; }

private:
    TDM& m_dm;
    QString m_printingDate;
    QString m_title;
    QString m_code;
    QString m_filterLine;
    QString m_fundName;
    QString m_fundPrefix = QStringLiteral("KASA: ");
    StatementHeading m_company;
};

} // namespace kzp
