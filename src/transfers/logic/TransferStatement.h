#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace report {
class Report;
}
namespace store {
class Database;
}

namespace kzp {

class Session;
class TDM;

// One line of the statement: a payout as it went into a transfer file.
struct TransferStatementLine {
    QString member; // surname and name
    QString account;
    double amount = 0;
    QString title;
    QString file;
    QDate sentOn;
};

// What the statement "Zestawienie przelewów" shows: the transfers of one file, or of every file
// sent in a period, read from the fund's record of sent files (what really went out, with the
// accounts as they were sent), in file order, then by member.
struct TransferStatementData {
    QString heading; // "Plik: ..." or "Wysłane od ... do ..."
    QList<TransferStatementLine> lines;
    double total = 0;

    static TransferStatementData ofFile(store::Database& db, const QString& fundFolder, qint64 fileId);
    static TransferStatementData ofPeriod(store::Database& db, const QString& fundFolder, const QDate& from,
                                          const QDate& to);
};

// The statement: company heading, the fund's name, the file or period, then Lp., member, account,
// amount and title for each transfer, and the count and total at the end.
std::unique_ptr<report::Report> makeTransferStatement(TDM& dm, const Session& session,
                                                      std::shared_ptr<const TransferStatementData> data);

} // namespace kzp
