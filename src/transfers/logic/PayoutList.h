#pragma once

#include "transfers/logic/Payout.h"

#include <QList>

namespace store {
class Database;
}

namespace kzp {

// The payouts of a fund in a date range that a transfer may pay, read in two indexed passes (loans,
// refunds) with their members and the file each was last sent in:
//  - every loan granted in the range that is paid by transfer (form "R") or stored without a form;
//    it pays KwotaPozyczki, the amount lent. A supplementary loan's KwotaSaldaStarego is the
//    previous loan's balance taken over, which the member owes and never receives;
//  - every refund of contributions (operation "50") in the range with form "R".
// Ordered by date, then surname and name. Titles: "Pożyczka nr <Identyfikator> z dnia <date>",
// "Zwrot wkładów z dnia <date>".
class PayoutList {
public:
    PayoutList(store::Database& db, QString fundFolder) : m_db(db), m_folder(std::move(fundFolder)) {}

    // Those never sent, or with `withSent` all of them.
    QList<Payout> between(const QDate& from, const QDate& to, bool withSent) const;

    static QString loanTitle(qint64 id, const QDate& date);
    static QString refundTitle(const QDate& date);

private:
    store::Database& m_db;
    QString m_folder;
};

} // namespace kzp
