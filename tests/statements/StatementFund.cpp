/*
 * Builds the fund the statement tests share and gives them helpers to add rows and read pages.
 * SetUp fills the company parameters, adds a second department and opens a new fund for 2003. The
 * add helpers forward to fundRows. rowWith and allTexts flatten report pages into trimmed texts
 * per reading row, in page order.
 */
#include "StatementFund.h"

#include "report/ReadingOrder.h"

#include <QDir>

namespace kzp::test {

void StatementFund::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(FundFixture::SetUp());
    // Session start date 2003-07-02, which the statements print as their print date.
    m_session.startDate = DateTriple::fromValues(2003, 7, 2);

    store::Cursor& company = m_dm->TParametry;
    company.first();
    company.edit();
    company.setValue("NazwaFirmy", QStringLiteral("Zakłady Mechaniczne „Beskid”"));
    company.setValue("Kod_Pocz", "43-300");
    company.setValue("Miejscowosc", QStringLiteral("Bielsko-Biała"));
    company.setValue("Ulica", QStringLiteral("Żywiecka"));
    company.setValue("NrDomu", "12");
    company.post();
    m_dm->TDzialy.append();
    m_dm->TDzialy.setValue("Symbol", "NARZ");
    m_dm->TDzialy.setValue("NazwaDzialu", QStringLiteral("Narzędziownia"));
    m_dm->TDzialy.post();
    // The appended department's identifier, kept so tests can place members in it.
    m_secondDepartment = m_dm->TDzialy.field("Identyfikator").asInt();

    // The expected amounts in the tests rest on these settings: entry fee 50, contribution 30,
    // percent 5, KiedyInnaRata 0 and closing date 2003-05-31, in a fund for 2003.
    ASSERT_NO_FATAL_FAILURE(openNewFund({{"KwotaWpisowe", 50.0},
                                         {"KwotaSkladka", 30.0},
                                         {"Procent", 5.0},
                                         {"CzyPlace", true},
                                         {"DataZamkniecia", QDate(2003, 5, 31)},
                                         {"LicznikNRP", 0},
                                         {"KiedyInnaRata", 0}},
                                        2003));
}

void StatementFund::TearDown()
{
    // The rules installed on the context are released before the base teardown, while that context
    // still exists.
    m_rules.reset();
    FundFixture::TearDown();
}

void StatementFund::installRules()
{
    // Installs the ledger rules on the context, clears the report flag and refreshes the fund.
    m_rules = installLedgerRules(*m_ctx);
    m_dm->setReportFlag(false);
    refreshFund();
}

void StatementFund::setFundValue(const QString& field, const QVariant& value)
{
    // Edits whichever TKasy row the cursor is on, which is the fund opened in SetUp unless the
    // cursor has moved.
    m_dm->TKasy.edit();
    m_dm->TKasy.setValue(field, value);
    m_dm->TKasy.post();
}

int StatementFund::addMember(const QString& surname, const QString& name, int number, const QDate& left,
                             int department)
{
    return fundRows().addMember(
        {.surname = surname, .name = name, .number = number, .left = left, .department = department});
}

void StatementFund::addContribution(int member, const QString& operation, double amount, const QDate& date,
                                    const QString& status, const QString& form, const QString& document)
{
    fundRows().addContribution({.owner = member,
                                .operation = operation,
                                .amount = amount,
                                .date = date,
                                .status = status,
                                .form = form,
                                .document = document});
}

int StatementFund::addLoan(int member, const Loan& loan)
{
    // Loan status and the first, next and last installments go in as extra named fields.
    return fundRows().addLoan({.member = member,
                               .date = loan.date,
                               .amount = loan.amount,
                               .oldBalance = loan.oldBalance,
                               .percent = loan.percent,
                               .installments = loan.installments,
                               .more = {{"RataPierwsza", loan.first},
                                        {"KolejnaRata", loan.next},
                                        {"OstatniaRata", loan.last},
                                        {"Status", loan.status}}});
}

void StatementFund::addRepayment(int loan, double amount, const QDate& date, const QString& status,
                                 const QString& form, const QString& document)
{
    fundRows().addRepayment(
        {.owner = loan, .amount = amount, .date = date, .status = status, .form = form, .document = document});
}

// number is the statement number (1, 3, 4 and 7 in these tests), and setMonth fills the period
// from the year and month.
StatementSelection StatementFund::month(int number, int year, int monthNo) const
{
    StatementSelection s;
    s.number = number;
    s.setMonth(year, monthNo);
    return s;
}

QStringList rowWith(const report::PageSet& pages, const QString& text)
{
    // Walks the pages in order and returns the first reading row that has an item whose trimmed
    // text equals text exactly. It returns that row's non-empty trimmed texts. No match gives an
    // empty list, so value(n) on it yields an empty string.
    for (const report::Page& page : pages.pages)
        for (const report::ReadingRow& row : report::readingRows(page, false)) {
            QStringList texts;
            bool found = false;
            for (const report::TextItem* item : row.texts) {
                if (!item->text.trimmed().isEmpty())
                    texts << item->text.trimmed();
                found = found || item->text.trimmed() == text;
            }
            if (found)
                return texts;
        }
    return {};
}

QStringList allTexts(const report::PageSet& pages)
{
    // Unlike rowWith, keeps empty texts. contains on the result matches whole trimmed items only.
    QStringList texts;
    for (const report::Page& page : pages.pages)
        for (const report::ReadingRow& row : report::readingRows(page, false))
            for (const report::TextItem* item : row.texts)
                texts << item->text.trimmed();
    return texts;
}

} // namespace kzp::test
