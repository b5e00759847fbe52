#pragma once

#include <QString>
#include <functional>

namespace kzp {

struct RuleContext;

// The month's installments handed to the payroll system: every installment row ("30") of the
// deductions table without a status is appended to the payroll folder's BAZA.DBF, held exclusively
// for the whole run, and marked "P". The payroll table and the marks are one unit: the marks are
// committed only once the appended rows are on disk, and any error puts BAZA.DBF back as it was and
// marks nothing, so a row is never exported without its mark nor marked without being exported.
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

    struct Result {
        bool done = false;
        int rows = 0;
        double sum = 0;
        int registeredLeft = 0; // installments already registered in the ledger ("Z"), not exported
    };
    using Progress = std::function<void(int done, int total)>;

    explicit PayrollExport(RuleContext& ctx) : m_ctx(ctx) {}

    Result run(const Progress& progress = {});

    // BAZA.DBF of the fund's payroll folder (SciezkaPlac, from the working directory when relative),
    // found whatever its letter case.
    QString payrollFile(const QString& name) const;

    static QString doneText(double sum);

private:
    RuleContext& m_ctx;
};

} // namespace kzp
