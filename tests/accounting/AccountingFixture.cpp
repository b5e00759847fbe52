#include "AccountingFixture.h"

#include "data/FundOpening.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>

namespace kzp::test {

void AccountingFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_db.open(m_dir.path());
    WorkingDirectory::initialise(m_db);
    m_dm = std::make_unique<TDM>(m_db);
    m_dm->openSharedCursors();
    m_session.workDir = m_db.workDir();
    m_session.processingDate = DateTriple::fromValues(2003, 6, 30);
    m_session.currentUser.identyfikator = 1;
    m_session.currentUser.nazwaPelna = QStringLiteral("Administrator");
    for (bool& right : m_session.currentUser.rights)
        right = true;
    m_ctx = std::make_unique<RuleContext>(RuleContext{*m_dm, m_session, m_dialogs, {}});

    store::Cursor& fund = m_dm->TKasy;
    fund.append();
    fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM Beskid"));
    fund.setValue("RodzajKasy", "K");
    fund.setValue("CzyPlace", false);
    fund.setValue("DataZamkniecia", QDate(2003, 5, 31));
    fund.post();
    m_fundFolder = fundFolderPath(m_db.workDir(), fund.field("Identyfikator").asInt());
    ASSERT_TRUE(QDir().mkpath(m_fundFolder));
    FundTables(m_db).createFundTables(m_fundFolder);
    FundTables(m_db).ensureYearTables(m_fundFolder, 2003);
    ASSERT_TRUE(FundOpening(*m_ctx).open()) << m_dialogs.texts().join('|').toStdString();
    m_dialogs.clear();
    m_rules = installAccountingRules(*m_ctx);
    refreshAccounting();
}

void AccountingFixture::TearDown()
{
    m_rules.reset();
    QDir::setCurrent(QDir::tempPath());
}

qint64 AccountingFixture::insert(const QString& folder, const QString& table, const QVariantMap& values)
{
    const store::Tables tables(m_db);
    QStringList names, marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << store::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
    }
    store::Statement q = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(tables.qualified({folder, table}), names.join(','), marks.join(',')));
    int i = 1;
    for (const QVariant& v : values)
        q.bind(i++, v);
    q.exec();
    m_db.noteWrite();
    return m_db.lastInsertRowId();
}

int AccountingFixture::addAccount(const QString& symbol, const QString& name)
{
    const int id = int(insert(m_db.workDir(), table::Konta, {{"SymbolKonta", symbol}, {"NazwaKonta", name}}));
    m_dm->TKonta.refresh();
    return id;
}

int AccountingFixture::addCode(const QString& symbol, const QString& name)
{
    const int id = int(insert(m_db.workDir(), table::KodyDok, {{"Symbol", symbol}, {"Nazwa", name}}));
    m_dm->TKodyDok.refresh();
    return id;
}

void AccountingFixture::addMapRow(const QString& operation, const QString& form, int account, const QString& side)
{
    insert(m_fundFolder, table::OperacjeKonta,
           {{"Operacja", operation},
            {"Forma", form},
            {"Id_Konta", account == 0 ? QVariant() : QVariant(account)},
            {"Strona", side}});
}

void AccountingFixture::addLoan(const QDate& date, double amount)
{
    insert(m_fundFolder, table::Pozyczki,
           {{"IdentyfikatorPracownika", 1}, {"DataPozyczki", date}, {"KwotaPozyczki", amount}, {"Status", "Z"}});
}

void AccountingFixture::addContribution(const QString& operation, double amount, const QString& form,
                                        const QDate& date)
{
    insert(m_fundFolder, table::Wplaty,
           {{"IdentyfikatorPracownika", 1},
            {"Operacja", operation},
            {"Kwota", amount},
            {"DataOperacji", date},
            {"Status", "P"},
            {"Forma", form.isNull() ? QVariant() : QVariant(form)}});
}

void AccountingFixture::addRepayment(double amount, const QString& form, const QDate& date)
{
    insert(m_fundFolder, table::Raty,
           {{"IdentyfikatorPozyczki", 1}, {"Operacja", "30"}, {"Kwota", amount}, {"DataOperacji", date}, {"Forma", form}});
}

int AccountingFixture::addDocument(const QDate& date, int code, int number, int lock, const QString& status)
{
    return int(insert(m_fundFolder, dokTableName(2003),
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
    insert(m_fundFolder, dokPozTableName(2003),
           {{"IdDokumentu", document}, {"Lp", lp}, {"IdKonta", account}, {"KwotaWN", wn}, {"KwotaMA", ma}});
}

void AccountingFixture::setCounter(int year, int code, int number)
{
    insert(m_fundFolder, table::NumeryDok, {{"Rok", year}, {"IdKoduDok", code}, {"NrWstawiony", number}});
    m_dm->TNumeryDok.refresh();
}

void AccountingFixture::refreshAccounting()
{
    for (store::Cursor* c : {&m_dm->TDokumenty, &m_dm->TDokPoz, &m_dm->TNumeryDok, &m_dm->TOperKonta,
                             &m_dm->TKodyDok, &m_dm->TKonta})
        if (c->isOpen())
            c->refresh();
}

void AccountingFixture::goToDocument(int id)
{
    ASSERT_TRUE(m_dm->TDokumenty.locate(QStringLiteral("ID"), {id}));
}

QList<QVariantList> AccountingFixture::rows(const QString& table, const QStringList& columns, const QString& where)
{
    const store::Tables tables(m_db);
    QStringList quoted;
    for (const QString& c : columns)
        quoted << store::quoteIdentifier(c);
    store::Statement q = m_db.prepare(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid")
                                          .arg(quoted.join(','), tables.qualified({m_fundFolder, table}),
                                               where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    QList<QVariantList> result;
    while (q.step()) {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

int AccountingFixture::counter(int year, int code)
{
    const auto found = rows(table::NumeryDok, {"NrWstawiony"}, QStringLiteral("Rok = %1 AND IdKoduDok = %2").arg(year).arg(code));
    return found.isEmpty() ? -1 : found.first().first().toInt();
}

} // namespace kzp::test
