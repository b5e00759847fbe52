#pragma once

#include "transfers/logic/Payout.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace kzp {

struct RuleContext;

// Writing the ticked payouts into a transfer file the company's bank imports (Elixir-O, see
// ElixirFile) and, when asked, a CSV copy beside it, with the fund's account as the payer's:
//  1. the file is written down with its payouts as started (one transaction; refused when a payout
//     is already in a file and the clerk did not ask to send it again);
//  2. the CSV, then the Elixir-O file, are written durably under a staging name and renamed;
//  3. one transaction marks the payouts sent with the day's date and the file.
// A kill between 1 and 3 is settled by TransferRecovery at the next opening of the fund: the
// payouts are marked when their file is whole, and never otherwise.
class TransferWriting {
public:
    static inline const QString Caption = QStringLiteral("Przelewy");

    struct Request {
        QString file;    // the Elixir-O file's path
        QString csvFile; // empty: no CSV
        QDate executionDate;
        // Payouts already sent that the clerk confirmed to send again (by kind and id).
        QList<qint64> resendLoans;
        QList<qint64> resendRefunds;
    };

    struct Result {
        bool written = false;
        qint64 fileId = 0;
        int count = 0;
        double total = 0;
    };

    // Stages a test may stop the writing at.
    enum Stage : char {
        Recorded = 'j', // the file and its payouts are written down as started
        CsvDone = 'c',  // the CSV has its name
        FileDone = 'f', // the Elixir-O file has its name
        Marked = 'm',   // the payouts are marked sent
    };
    std::function<void(char)> reached;

    explicit TransferWriting(RuleContext& ctx) : m_ctx(ctx) {}

    // Every refusal is told the clerk (Polish, naming the cause) and writes nothing.
    Result write(const QList<Payout>& payouts, const Request& request);

    // The question before a payout already sent is ticked again; true on Yes.
    static bool confirmResend(class Dialogs& dialogs, const Payout& payout);

private:
    void stage(char s) const
    {
        if (reached)
            reached(s);
    }

    RuleContext& m_ctx;
};

} // namespace kzp
