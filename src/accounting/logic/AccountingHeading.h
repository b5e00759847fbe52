#pragma once

#include <QString>
#include <functional>

namespace report {
class Report;
}

namespace kzp {

class Session;
class TDM;

// The page header the accounting statements share: "KASA: " and the fund's name, the title line,
// an optional note line, the printing date, the company lines and the page number with the
// statement's code label. Returns the height used, in millimetres.
double addAccountingHeading(report::Report& report, TDM& dm, const Session& session, const QString& codeLabel,
                            std::function<QString()> title, std::function<QString()> note = {});

} // namespace kzp
