#pragma once

#include <QString>

#include <memory>

namespace report { class Report; }
namespace store { class Cursor; }

namespace kzp {

struct DateTriple;

// The lines every statement of the fund prints at its head.
struct StatementHeading {
    QString companyName;    // NazwaFirmy
    QString companyAddress; // Kod_Pocz + "  " + Miejscowosc + " " + Ulica + " " + NrDomu

    // Read from the company data cursor (opened when closed).
    static StatementHeading fromCompany(store::Cursor& parametry);
    // "     Data druku: 15-03-2001."
    static QString printingDateLine(const DateTriple& startDate);
};

// What a statement printing a list of lines keeps while it runs: the company lines, read again
// when the report starts, and the index of the line being printed.
struct ListStatementState {
    StatementHeading heading;
    int index = -1;
};

// Starts such a statement: its state, reset when the report starts, and the page header with the
// company's name, the printing date and the page number.
std::shared_ptr<ListStatementState> startListStatement(report::Report& report, store::Cursor& parametry,
                                                       const DateTriple& startDate);

} // namespace kzp
