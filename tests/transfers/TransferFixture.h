#pragma once

#include "support/FundFixture.h"
#include "transfers/logic/Payout.h"

#include <QList>

namespace kzp::test {

// A fund with its own account, the company's address and June 2003's payouts:
//  - Kowalski Jan (account A1): loan 1 of 1500.00 on 2003-06-05, stored without a form; a refund
//    "50" of 350.25 by transfer on 2003-06-20; a loan of May and a contribution "20" by transfer
//    that are not payouts of June;
//  - Grzegorzewska-Szczepankiewiczówna Żaneta (account A2): supplementary loan 2 on 2003-06-10,
//    2000.00 lent and 400.00 of the previous loan taken over, by transfer; a loan paid in cash
//    and a refund in cash;
//  - Wiśniewski Piotr (no account): a loan of 800.00 on 2003-06-12.
class TransferFixture : public FundFixture {
protected:
    static inline const QString FundAccount = QStringLiteral("61109010140000071219812874");

    void SetUp() override;

    QList<Payout> june(bool withSent = false);
    // The payouts of the list with these kinds and ids, in the list's order.
    static QList<Payout> pick(const QList<Payout>& all, const QList<std::pair<Payout::Kind, qint64>>& which);

    QString a1, a2;
    int kowalski = 0, zaneta = 0, wisniewski = 0;
    int loan1 = 0, loan2 = 0, loanCash = 0, loanNoAccount = 0, refund = 0;
};

} // namespace kzp::test
