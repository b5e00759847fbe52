#pragma once

#include <QString>

namespace kzp {

struct RuleContext;
struct TransferFileRecord;

// Settles the transfer files the fund wrote down as started and never finished (the program was
// stopped, or the disk failed, between writing them down and marking them sent). The file under
// its name decides: when it holds exactly the bytes written down (the same SHA-256), it is whole
// and its payouts are marked sent; otherwise (no file, or an older file of that name) the writing
// is undone: the record is forgotten, a staging file left behind is removed, and the payouts may
// be sent again. The clerk is told which.
class TransferRecovery {
public:
    static inline const QString Caption = QStringLiteral("Przerwany zapis przelewów");

    explicit TransferRecovery(RuleContext& ctx) : m_ctx(ctx) {}

    enum class Outcome { Completed, Undone };

    // Settles every started file of the open fund and tells the clerk; writes nothing when none is
    // started.
    void run();
    // Settles one without telling.
    Outcome settle(const TransferFileRecord& file);

    // Runs the settling after every opening of a fund by a user who may change its data.
    static void install(RuleContext& ctx);

private:
    RuleContext& m_ctx;
};

} // namespace kzp
