#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace kzp {

struct RuleContext;

// The month's deductions: for every own employee of the fund (members who left included) the
// installment of his first loan with a balance, and in a fund without payroll also the monthly
// contribution and, once, the entry fee, each as one row of the month's deductions table TPotr.
// A member never gets a second row of a code he already has, so a run only adds what is missing.
//
// The members, their loans with the sums repaid and their entry fees are read by a few grouped
// queries; the rows are written in one transaction. A row the table refuses ends the run after its
// message, the rows before it are kept.
class DeductionGeneration {
public:
    static inline const QString ClosedMonth =
        QStringLiteral("Miesiąc jest zamknięty ! Niemożliwe generowanie rat dla  wcześniejszej  daty!!!");
    static inline const QString RowErrorCaption = QStringLiteral("Błąd podczas zapisu rat i składek!!!");
    static inline const QString SummaryCaption = QStringLiteral("       Generowanie  * rat i składek *  ");
    static inline const QString PayrollNote =
        QStringLiteral("\nPoniważ kasa współpracuje z PLACAMI  wpisowe  oraz  składki  nie są generowane\n"
                       "będą one stworzone w systemie PLACE i przenoszone potem do kasy");

    struct Result {
        bool completed = false; // every member was walked
        int rows = 0;
        double entryFees = 0;
        double contributions = 0;
        double installments = 0;
    };
    using Progress = std::function<void(int done, int total)>;

    explicit DeductionGeneration(RuleContext& ctx) : m_ctx(ctx) {}

    // Generates the processing month's rows dated `date` and tells the user the outcome: the
    // summary, the error of the row that could not be written, or the refusal of a closed month.
    Result run(const QDate& date, const Progress& progress = {});

    static QString summaryText(const Result& result, bool payroll);

private:
    RuleContext& m_ctx;
};

} // namespace kzp
