#pragma once

#include "transfers/logic/Payout.h"

#include <QDate>
#include <QList>
#include <QString>

namespace store {
class Database;
}

namespace kzp {

// A transfer file as the fund wrote it down (PRZELEWYPLIKI).
struct TransferFileRecord {
    qint64 id = 0;
    QString file;    // the Elixir-O file's full path
    QString csvFile; // the CSV written beside it, empty when none
    QString hash;    // SHA-256 of the Elixir-O file's bytes, in hex
    QDate sentOn;    // empty while the file is only started
    bool finished = false;
    int count = 0;
    double total = 0;
};

// One payout as it went into a file (PRZELEWY).
struct SentTransfer {
    Payout::Kind kind = Payout::Kind::Loan;
    qint64 payoutId = 0;
    int member = 0;
    QString account;
    double amount = 0;
    QString title;
};

// The fund's record of its transfer files: a file is written down with its payouts in one
// transaction before the file is made ("started"), and set finished with the sending date in one
// transaction after the whole file got its name. A payout is sent when it belongs to a finished
// file; a started file that stays tells of a writing that was interrupted.
class TransferJournal {
public:
    TransferJournal(store::Database& db, QString fundFolder) : m_db(db), m_folder(std::move(fundFolder)) {}

    // Writes the file down as started, with its payouts; sets its id. Throws store::RuleError naming
    // the earlier file when a payout already belongs to one and is not in `resend`, or belongs to a
    // file still started; nothing is written then.
    void start(TransferFileRecord& file, const QList<SentTransfer>& rows, const QList<qint64>& resendLoans,
               const QList<qint64>& resendRefunds) const;
    // The file is complete under its name: its payouts are sent on `sentOn`.
    void finish(qint64 id, const QDate& sentOn) const;
    // Forgets a started file and its payouts.
    void drop(qint64 id) const;

    QList<TransferFileRecord> started() const;
    // Finished files, newest first.
    QList<TransferFileRecord> finished() const;
    TransferFileRecord fileById(qint64 id) const;
    // The files (finished or not) a payout belongs to, newest first.
    QStringList filesOf(Payout::Kind kind, qint64 payoutId) const;

private:
    QList<TransferFileRecord> files(const QString& where) const;

    store::Database& m_db;
    QString m_folder;
};

} // namespace kzp
