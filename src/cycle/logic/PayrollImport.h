#pragma once

#include "cycle/logic/PayrollImportFiles.h"

#include <QString>
#include <functional>

namespace kzp {

struct RuleContext;
class Session;
class TDM;

// Books what the payroll really withheld in a month: entry fees ("10") and contributions ("20")
// into the contributions table, installments ("30") into the repayments table, all with status
// "P", dated with the month's last day, replacing the month's previous import.
//
// The payroll files are read whole before anything is changed, and the removal of the previous
// import, the booking and the fund's RokImportu/McImportu are one transaction: a missing KART
// file, a month without lists or a damaged file changes nothing, and a row that cannot be booked
// (unknown employee, no loan, an amount that is not a number) is left out while the rest is
// booked. What the run has to say about single rows and files is shown in one list at its end.
class PayrollImport {
public:
    enum class Source { Kart, Lis };

    static inline const QString RepeatQuestion = QStringLiteral(
        "W tym miesiacu już importowano wpłaty !!!\nPowtórny import spowoduje skasowanie poprzedniego importu z "
        "wybranego m-ca\nCzy chcesz ponownie  importowac ?");
    static inline const QString RepeatCaption = QStringLiteral("I M P O R T");
    static inline const QString Declined = QStringLiteral(" Zrezygnowano z IMPORTU !!!");
    static inline const QString ClosedMonth =
        QStringLiteral("Miesiąc jest zamknięty !!! Nie jest możliwy import z wcześniejszą datą!!!");
    static inline const QString NoKart =
        QStringLiteral("Brak kartoteki , sprawdź czy został zamkniety miesiąc w systemie PLACE!");
    static inline const QString RowCaption = QStringLiteral("Kontrola transmisji.");
    static inline const QString ContributionErrorCaption = QStringLiteral("Błąd przegrania skladki!!!");
    static inline const QString InstallmentErrorCaption = QStringLiteral("Błąd przegrania!!! !!!");
    static inline const QString SummaryCaption = QStringLiteral("Z systemu płacowego pobrano :               ");
    static inline const QString DamagedCaption = QStringLiteral("Błąd pliku z systemu PŁACE");
    static inline const QString NothingImported =
        QStringLiteral("\n\nNic nie zostało zaimportowane; poprzedni import pozostał bez zmian.");

    struct Result {
        bool done = false; // booked and committed
        double entryFees = 0;
        double contributions = 0;
        double installments = 0;
        int booked = 0;
        int refused = 0; // rows reported and left out
        int files = 0;   // payroll files read
    };
    using Progress = std::function<void(int done, int total)>;

    explicit PayrollImport(RuleContext& ctx) : m_ctx(ctx) {}

    // Imports the month from the chosen source and reports to the user (the question of a repeat,
    // the per-row messages, the summary or the reason nothing was imported).
    Result run(Source source, int year, int month, const Progress& progress = {});

    // The fund's payroll folder (SciezkaPlac, from the working directory when relative).
    QString payrollFolder() const;
    static QString payrollFolderOf(TDM& dm, const Session& session);

    static QString summaryText(const Result& r);
    static QString unknownEmployeeText(const QString& employee);
    static QString noLoanText(const QString& employee);
    static QString badAmountText(const WithheldRow& row);
    static QString noFilesText(const QString& folder, int year, int month);

private:
    RuleContext& m_ctx;
};

} // namespace kzp
