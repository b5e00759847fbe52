/*
 * Sets up the accounting test fixture and the helpers that write its rows. SetUp builds on
 * FundFixture, opens a fund for 2003 with the given settings and installs the accounting rules;
 * TearDown releases those rules before the base class tears down the fund. The helpers insert rows
 * directly. Shared dictionaries (Konta, KodyDok) are written through FundRows on the working
 * directory, and their cursor is refreshed at once so the new Id is visible. Fund tables are
 * written through fundRows(), and most of those helpers leave rereading to refreshAccounting.
 * counter reads a stored document counter back.
 */
#include "AccountingFixture.h"

#include "data/TableNames.h"

#include <QDir>

namespace kzp::test {

void AccountingFixture::SetUp()
{
    // ASSERT_NO_FATAL_FAILURE stops SetUp here when the base setup failed, instead of going on
    // with a fixture that is only half built.
    ASSERT_NO_FATAL_FAILURE(FundFixture::SetUp());
    // The fund stores false in CzyPlace and 2003-05-31 in DataZamkniecia, and its year is 2003,
    // which the document helpers below also use.
    ASSERT_NO_FATAL_FAILURE(openNewFund({{"CzyPlace", false}, {"DataZamkniecia", QDate(2003, 5, 31)}}, 2003));
    m_rules = installAccountingRules(*m_ctx);
    // Rereads the accounting cursors, so a test starts from the tables as they now stand.
    refreshAccounting();
}

void AccountingFixture::TearDown()
{
    // The rules are released first, while the fund and context they were installed on still exist.
    m_rules.reset();
    FundFixture::TearDown();
}

qint64 AccountingFixture::insertShared(const QString& table, const QVariantMap& values)
{
    // The value returned by insert is what addAccount and addCode hand back as the row's Id.
    return FundRows(m_db, m_db.workDir()).insert(table, values);
}

int AccountingFixture::addAccount(const QString& symbol, const QString& name)
{
    const int id = int(insertShared(table::Konta, {{"SymbolKonta", symbol}, {"NazwaKonta", name}}));
    // TKonta must be refreshed here, because the row was written behind the cursor's back.
    m_dm->TKonta.refresh();
    return id;
}

int AccountingFixture::addCode(const QString& symbol, const QString& name)
{
    const int id = int(insertShared(table::KodyDok, {{"Symbol", symbol}, {"Nazwa", name}}));
    m_dm->TKodyDok.refresh();
    return id;
}

void AccountingFixture::addMapRow(const QString& operation, const QString& form, int account, const QString& side)
{
    // An account of 0 is stored as a null QVariant, so Id_Konta stays empty; the same goes for a
    // null form in addContribution.
    fundRows().insert(table::OperacjeKonta,
           {{"Operacja", operation},
            {"Forma", form},
            {"Id_Konta", account == 0 ? QVariant() : QVariant(account)},
            {"Strona", side}});
}

void AccountingFixture::addLoan(const QDate& date, double amount)
{
    // Every loan belongs to member 1; addContribution also uses member 1, and addRepayment always
    // uses loan 1 with operation "30".
    fundRows().insert(table::Pozyczki,
           {{"IdentyfikatorPracownika", 1}, {"DataPozyczki", date}, {"KwotaPozyczki", amount}, {"Status", "Z"}});
}

void AccountingFixture::addContribution(const QString& operation, double amount, const QString& form,
                                        const QDate& date)
{
    fundRows().insert(table::Wplaty,
           {{"IdentyfikatorPracownika", 1},
            {"Operacja", operation},
            {"Kwota", amount},
            {"DataOperacji", date},
            {"Status", "P"},
            {"Forma", form.isNull() ? QVariant() : QVariant(form)}});
}

void AccountingFixture::addRepayment(double amount, const QString& form, const QDate& date)
{
    fundRows().insert(table::Raty,
           {{"IdentyfikatorPozyczki", 1}, {"Operacja", "30"}, {"Kwota", amount}, {"DataOperacji", date}, {"Forma", form}});
}

int AccountingFixture::addDocument(const QDate& date, int code, int number, int lock, const QString& status)
{
    // The row goes into the 2003 document table whatever year the date has; Mc comes from the
    // date, and number 7 gets the text "Dokument 7".
    return int(fundRows().insert(dokTableName(2003),
                      {{"Rok", 2003},
                       {"Mc", date.month()},
                       {"NrDokumentu", number},
                       {"IdKoduDokumentu", code},
                       {"DataDokumentu", date},
                       {"Tresc", QStringLiteral("Dokument %1").arg(number)},
                       {"Status", status},
                       {"Blokada", lock}}));
}

void AccountingFixture::addEntry(int document, int lp, int account, double wn, double ma)
{
    fundRows().insert(dokPozTableName(2003),
           {{"IdDokumentu", document}, {"Lp", lp}, {"IdKonta", account}, {"KwotaWN", wn}, {"KwotaMA", ma}});
}

void AccountingFixture::setCounter(int year, int code, int number)
{
    // Inserts a new NumeryDok row, not an update, and refreshes TNumeryDok so windows see it.
    fundRows().insert(table::NumeryDok, {{"Rok", year}, {"IdKoduDok", code}, {"NrWstawiony", number}});
    m_dm->TNumeryDok.refresh();
}

void AccountingFixture::setClosingDate(const QDate& date)
{
    store::Cursor& kasy = m_dm->TKasy;
    // Edits whatever row TKasy is on and posts it at once; an invalid date is written as a null
    // value.
    kasy.edit();
    kasy.setValue("DataZamkniecia", date.isValid() ? QVariant(date) : QVariant());
    kasy.post();
}

void AccountingFixture::refreshAccounting()
{
    refreshOpenCursors({&m_dm->TDokumenty, &m_dm->TDokPoz, &m_dm->TNumeryDok, &m_dm->TOperKonta, &m_dm->TKodyDok,
                 &m_dm->TKonta});
}

void AccountingFixture::goToDocument(int id)
{
    // ASSERT_TRUE fails the test when no document has that ID.
    ASSERT_TRUE(m_dm->TDokumenty.locate(QStringLiteral("ID"), {id}));
}

int AccountingFixture::counter(int year, int code)
{
    const auto found = rows(table::NumeryDok, {"NrWstawiony"}, QStringLiteral("Rok = %1 AND IdKoduDok = %2").arg(year).arg(code));
    // -1 when no row matches the year and code; otherwise the first column of the first row found.
    return found.isEmpty() ? -1 : found.first().first().toInt();
}

} // namespace kzp::test
