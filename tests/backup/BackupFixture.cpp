#include "BackupFixture.h"

#include "data/FundOpening.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>

namespace kzp::test {

void BackupFund::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_outside.isValid());
    m_db.open(m_dir.path());
    WorkingDirectory::initialise(m_db);
    m_dm = std::make_unique<TDM>(m_db);
    m_dm->openSharedCursors();
    m_dm->setReportFlag(false);
    m_session.workDir = m_db.workDir();
    m_session.processingDate = DateTriple::fromValues(2004, 6, 30);
    m_session.currentUser.identyfikator = 1;
    m_session.currentUser.nazwaPelna = QStringLiteral("Administrator");
    for (bool& right : m_session.currentUser.rights)
        right = true;
    m_ctx = std::make_unique<RuleContext>(RuleContext{*m_dm, m_session, m_dialogs, {}});

    store::Cursor& company = m_dm->TParametry;
    company.first();
    company.edit();
    company.setValue("KatalogArchiwum", QDir(m_outside.path()).filePath("archiwum"));
    company.post();
    ASSERT_TRUE(QDir().mkpath(archive()));

    store::Cursor& fund = m_dm->TKasy;
    fund.append();
    fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM Beskid"));
    fund.setValue("RodzajKasy", "K");
    fund.setValue("KwotaWpisowe", 10.0);
    fund.setValue("KwotaSkladka", 20.0);
    fund.setValue("Procent", 5.0);
    fund.setValue("CzyPlace", false);
    fund.setValue("DataZamkniecia", QDate(2004, 5, 31));
    fund.setValue("LicznikNRP", 0);
    fund.setValue("KiedyInnaRata", 0);
    fund.post();
    const QString folder = fundFolderPath(m_db.workDir(), fund.field("Identyfikator").asInt());
    ASSERT_TRUE(QDir().mkpath(folder));
    FundTables(m_db).createFundTables(folder);
    FundTables(m_db).ensureYearTables(folder, 2004);
    ASSERT_TRUE(FundOpening(*m_ctx).open()) << m_dialogs.texts().join('|').toStdString();
    m_dm->setReportFlag(false);
    m_dialogs.clear();
}

void BackupFund::TearDown()
{
    QDir::setCurrent(QDir::tempPath());
}

QString BackupFund::archive() const
{
    return QDir(m_outside.path()).filePath("archiwum");
}

qint64 BackupFund::insert(const QString& table, const QVariantMap& values)
{
    const store::Tables tables(m_db);
    QStringList names, marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << store::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
    }
    store::Statement q = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(tables.qualified({fundFolder(), table}), names.join(','), marks.join(',')));
    int i = 1;
    for (const QVariant& v : values)
        q.bind(i++, v);
    q.exec();
    m_db.noteWrite();
    return m_db.lastInsertRowId();
}

int BackupFund::addMember(const QString& surname, int number, const QDate& left)
{
    return int(insert(table::Czlonkowie, {{"Nazwisko", surname},
                                          {"Imie", QStringLiteral("Anna")},
                                          {"NrPracownika", number},
                                          {"PracownikWlasny", true},
                                          {"IdentyfikatorDzialu", 1},
                                          {"DataWpisuDoKasy", QDate(2000, 1, 1)},
                                          {"DataWypisuZKasy", left.isValid() ? QVariant(left) : QVariant()}}));
}

void BackupFund::addContribution(int member, const QString& operation, double amount, const QDate& date)
{
    insert(table::Wplaty, {{"IdentyfikatorPracownika", member},
                           {"Operacja", operation},
                           {"Kwota", amount},
                           {"DataOperacji", date.isValid() ? QVariant(date) : QVariant()},
                           {"NrDokumentu", QStringLiteral("L/1")},
                           {"Status", "P"},
                           {"Forma", "L"}});
}

int BackupFund::addLoan(int member, const QDate& granted, double amount, double percent, double oldBalance)
{
    return int(insert(table::Pozyczki, {{"IdentyfikatorPracownika", member},
                                        {"DataPozyczki", granted},
                                        {"KwotaPozyczki", amount},
                                        {"KwotaSaldaStarego", oldBalance},
                                        {"ProcentOdsetek", percent},
                                        {"IloscRat", 10}}));
}

void BackupFund::addRepayment(int loan, double amount, const QDate& date)
{
    insert(table::Raty, {{"IdentyfikatorPozyczki", loan},
                         {"Operacja", "30"},
                         {"Kwota", amount},
                         {"DataOperacji", date.isValid() ? QVariant(date) : QVariant()},
                         {"Status", "P"},
                         {"Forma", "L"}});
}

void BackupFund::refreshFund()
{
    for (store::Cursor* c : m_dm->fundCursors())
        if (c->isOpen())
            c->refresh();
}

QList<QVariantList> BackupFund::rows(const QString& table, const QStringList& columns, const QString& where)
{
    const store::Tables tables(m_db);
    QStringList quoted;
    for (const QString& c : columns)
        quoted << store::quoteIdentifier(c);
    store::Statement q = m_db.prepare(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid")
                                          .arg(quoted.join(','), tables.qualified({fundFolder(), table}),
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

qint64 BackupFund::count(const QString& table, const QString& where)
{
    const store::Tables tables(m_db);
    store::Statement q = m_db.prepare(QStringLiteral("SELECT count(*) FROM %1 %2")
                                          .arg(tables.qualified({fundFolder(), table}),
                                               where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    q.step();
    return q.int64(0);
}

} // namespace kzp::test
