/*
 * Builds the fund the transfer tests share: the company's name and address in the parameters row,
 * a fund opened for 2003 with its own account and "Uzupelniajace" set, then three members, five
 * loans and three contributions, of which only some are June payouts by transfer. june() reads the
 * payouts dated 1 to 30 June 2003 through PayoutList, and pick() narrows them by kind and id. Rows
 * added through fundRows() become visible to the cursors only after refreshFund().
 */
#include "TransferFixture.h"

#include "AccountDigits.h"
#include "data/TableNames.h"
#include "transfers/logic/PayoutList.h"

namespace kzp::test {

void TransferFixture::SetUp()
{
    FundFixture::SetUp();
    // The company data sits in the first row of TParametry, which is edited in place; the cursor
    // is opened only when it is not already open.
    store::Cursor& company = m_dm->TParametry;
    if (!company.isOpen())
        company.open();
    company.first();
    company.edit();
    company.setValue("NazwaFirmy", QStringLiteral("Zakłady Mechaniczne Beskid"));
    company.setValue("Kod_Pocz", QStringLiteral("43-300"));
    company.setValue("Miejscowosc", QStringLiteral("Bielsko-Biała"));
    company.setValue("Ulica", QStringLiteral("ul. Fabryczna"));
    company.setValue("NrDomu", QStringLiteral("1"));
    company.post();
    // ASSERT_NO_FATAL_FAILURE ends SetUp here if opening the fund failed, so no member or loan is
    // added to a fund that is not there.
    ASSERT_NO_FATAL_FAILURE(openNewFund({{"NrRachunku", FundAccount}, {"Uzupelniajace", 1}}, 2003));

    // Each member account is built from an eight-digit sort code and a sixteen-digit rest; the
    // sort code comes back as the payee's sort code in the written lines.
    a1 = accountFor(QStringLiteral("10201026"), QStringLiteral("0000123456789012"));
    a2 = accountFor(QStringLiteral("11602202"), QStringLiteral("0000000055512345"));
    const FundRows f = fundRows();
    kowalski = f.addMember({QStringLiteral("Kowalski"), QStringLiteral("Jan"), 1, {}, 1, QDate(2002, 1, 1), true,
                            {{"NrRachunku", a1}, {"Ulica", QStringLiteral("Lipowa")}, {"NrDomu", "5"}, {"NrLok", "2"},
                             {"KodPocztowy", "43-300"}, {"Miejscowosc", QStringLiteral("Bielsko-Biała")}}});
    zaneta = f.addMember({QStringLiteral("Grzegorzewska-Szczepankiewiczówna"), QStringLiteral("Żaneta"), 2, {}, 1,
                          QDate(2002, 1, 1), true,
                          {{"NrRachunku", a2}, {"Ulica", QStringLiteral("Żywiecka")}, {"NrDomu", "12"},
                           {"KodPocztowy", "43-400"}, {"Miejscowosc", QStringLiteral("Cieszyn")}}});
    wisniewski = f.addMember({QStringLiteral("Wiśniewski"), QStringLiteral("Piotr"), 3});

    loan1 = f.addLoan({kowalski, QDate(2003, 6, 5), 1500.00, 0, 0, 10});
    loan2 = f.addLoan({zaneta, QDate(2003, 6, 10), 2000.00, 400.00, 0, 12,
                       {{"Status", "U"}, {"Forma", "R"}}});
    loanCash = f.addLoan({zaneta, QDate(2003, 6, 11), 300.00, 0, 0, 3, {{"Forma", "K"}}});
    loanNoAccount = f.addLoan({wisniewski, QDate(2003, 6, 12), 800.00, 0, 0, 8});
    // Dated in May, so june() must never offer it.
    f.addLoan({kowalski, QDate(2003, 5, 30), 700.00, 0, 0, 7});
    refund = f.addContribution({kowalski, "50", 350.25, QDate(2003, 6, 20), QString(), "R"});
    // Paid in cash ("K"), so like the cash loan it is not offered for transfer.
    f.addContribution({zaneta, "50", 120.00, QDate(2003, 6, 21), QString(), "K"});
    f.addContribution({kowalski, "20", 50.00, QDate(2003, 6, 22), QString(), "R"});
    // Without this refresh the open cursors would not see the rows just added.
    refreshFund();
}

QList<Payout> TransferFixture::june(bool withSent)
{
    return PayoutList(m_db, m_fundFolder).between(QDate(2003, 6, 1), QDate(2003, 6, 30), withSent);
}

QList<Payout> TransferFixture::pick(const QList<Payout>& all, const QList<std::pair<Payout::Kind, qint64>>& which)
{
    // Keeps the order of all rather than of which, so the tests' expected lines follow june()'s
    // order.
    QList<Payout> out;
    for (const Payout& p : all)
        if (which.contains(std::pair{p.kind, p.id}))
            out << p;
    return out;
}

} // namespace kzp::test
