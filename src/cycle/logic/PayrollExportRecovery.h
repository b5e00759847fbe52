#pragma once

#include <QString>

namespace kzp {

struct RuleContext;
struct StartedExport;

// Settles the exports to payroll that the fund's journal shows as started and not finished (the
// program was stopped, or the disk failed, between writing BAZA.DBF and marking the installments).
// What the file really holds decides, the file held exclusively meanwhile:
//  - every installment of the export is there after the records it had before, as written: the
//    file is made durable and the installments are marked "P" (the export is completed);
//  - only some of them, or none, in their place: the file is cut back to the records it had
//    before and nothing is marked (the export is undone; the clerk exports again);
//  - anything else (the file shrank, or holds other rows there): the file is left alone and
//    nothing is marked; the next export refuses the installments the file already holds.
// The clerk is told what was done. A file that cannot be used now (the payroll holds it) leaves
// the export pending, to be settled at the next opening of the fund or the next export.
class PayrollExportRecovery {
public:
    static inline const QString Caption = QStringLiteral("Przerwany eksport do PŁAC");

    explicit PayrollExportRecovery(RuleContext& ctx) : m_ctx(ctx) {}

    enum class Outcome {
        Completed, // all the installments were in the file: marked "P"
        Undone,    // the file cut back to the records it had before, nothing marked
        LeftAlone, // the file holds something else: left as it is, nothing marked
        Postponed, // the file or the fund's database cannot be used now: the export stays pending
    };

    // Settles every pending export and tells the clerk. True when nothing is left pending.
    // Writes nothing when nothing was pending.
    bool run();

    // For an export whose own writing of the file failed: never completes it (a write or sync the
    // disk refused is not trusted however the file reads back), only undoes it or leaves the file
    // alone. Tells nothing; `why` gets the reason of a Postponed.
    Outcome undo(const StartedExport& e, QString* why);

    // Runs the settling after every successful opening of a fund by a user with the right to update.
    static void install(RuleContext& ctx);

private:
    Outcome settle(const StartedExport& e, bool mayComplete, QString* why);
    void tell(const StartedExport& e, Outcome outcome, const QString& why);

    RuleContext& m_ctx;
};

} // namespace kzp
