#pragma once

#include <QString>
#include <functional>

namespace kzp {

struct RuleContext;

// The month's installments handed to the payroll system: every installment row ("30") of the
// deductions table without a status is appended to the payroll folder's BAZA.DBF, held exclusively
// for the whole run, and marked "P". Installments of members the file already holds for the month
// under the fund's installment code are refused by name, so nothing reaches the payroll twice.
//
// The file and the marks cannot be one transaction, so the export is journalled (ExportJournal):
// the fund writes down what it is about to append, in a transaction of its own, before the file is
// touched; the rows are appended and made durable; then the marks are committed together with
// forgetting the journal row. A run that stops in between (a kill, a failed write, sync or commit)
// leaves the journal row, and PayrollExportRecovery completes or undoes the export from what the
// file really holds, at the next opening of the fund or at the start of the next export. A row is
// marked only once it is durably written, and never written twice.
// Afterwards the payroll's index files BAZA.NTX and BAZA1.NTX are deleted for it to rebuild.
class PayrollExport {
public:
    static inline const QString NoPayroll =
        QStringLiteral("Ta KASA  nie współpracuje z systemem PŁACOWYM  - Nie jest mozliwy export");
    static inline const QString OpenFailed =
        QStringLiteral("Nie zakończono pracy w systemie płacowym !\nlub błędna ściezka do PLAC");
    static inline const QString OpenFailedCaption = QStringLiteral("BŁĄD OTWARCIA BAZY.DBF");
    static inline const QString DoneCaption = QStringLiteral("Export zakończony!!!");
    static inline const QString IndexFilesLeft = QStringLiteral("Proszę w systemie PLACE  wykonac OPERACJE AWARYJNE !!!!!!!");
    static inline const QString IndexFilesCaption = QStringLiteral("K O N T R O L A   ");
    static inline const QString FailedCaption = QStringLiteral("Błąd eksportu do PŁAC");
    static inline const QString NothingExported = QStringLiteral("\nNic nie zostało przeniesione do systemu PŁACE.");
    static inline const QString SettledLater =
        QStringLiteral("\nEksport zostanie dokończony lub wycofany przy następnym otwarciu kasy lub eksporcie.");
    static inline const QString RefusedCaption = QStringLiteral("Raty już przeniesione do PŁAC");

    struct Result {
        bool done = false;
        int rows = 0;
        double sum = 0;
        int registeredLeft = 0; // installments already registered in the ledger ("Z"), not exported
        int refused = 0;        // installments the payroll file already holds, not exported again
    };
    using Progress = std::function<void(int done, int total)>;

    explicit PayrollExport(RuleContext& ctx) : m_ctx(ctx) {}

    Result run(const Progress& progress = {});

    // BAZA.DBF of the fund's payroll folder (SciezkaPlac, from the working directory when relative),
    // found whatever its letter case.
    QString payrollFile(const QString& name) const;
    // The same for a fund whose payroll folder is `sciezkaPlac`.
    static QString payrollFileOf(const QString& workDir, const QString& sciezkaPlac, const QString& name);

    static QString doneText(double sum, int rows);

private:
    RuleContext& m_ctx;
};

} // namespace kzp
