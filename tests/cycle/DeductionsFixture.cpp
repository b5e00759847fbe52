#include "DeductionsFixture.h"

#include "data/FundOpening.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>

namespace kzp::test {

FundWorld::FundWorld(const QString& workDir)
{
    db.open(workDir);
    WorkingDirectory::initialise(db);
    dm = std::make_unique<TDM>(db);
    dm->openSharedCursors();
    session.workDir = db.workDir();
    session.processingDate = DateTriple::fromValues(2003, 6, 30);
    session.startDate = DateTriple::fromValues(2003, 7, 2);
    session.currentUser.identyfikator = 1;
    session.currentUser.nazwaPelna = QStringLiteral("Administrator");
    for (bool& right : session.currentUser.rights)
        right = true;
    session.users = {session.currentUser};
    ctx = std::make_unique<RuleContext>(RuleContext{*dm, session, dialogs, {}});
    FundOpening::installHrRegisterRule(*ctx);
    rules = installLedgerRules(*ctx);
}

FundWorld::~FundWorld()
{
    rules.reset();
    QDir::setCurrent(QDir::tempPath());
}

bool FundWorld::openFund()
{
    dm->TKasy.refresh();
    dm->TKasy.first();
    return FundOpening(*ctx).open();
}

void Deductions::SetUp()
{
    freshWorkingDirectory();
}

void Deductions::freshWorkingDirectory()
{
    m_world.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    m_world = std::make_unique<FundWorld>(m_dir->path());
}

void Deductions::TearDown()
{
    m_world.reset();
}

QString Deductions::fundFolder() const
{
    return fundFolderPath(m_dir->path(), 1);
}

void Deductions::makeFund(const FundSetup& setup)
{
    store::Cursor& fund = dm().TKasy;
    fund.append();
    fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM Beskid"));
    fund.setValue("RodzajKasy", "K");
    fund.setValue("KwotaWpisowe", setup.entryFee);
    fund.setValue("KwotaSkladka", setup.contribution);
    fund.setValue("Procent", 0.0);
    fund.setValue("CzyPlace", setup.payroll);
    fund.setValue("DataZamkniecia", setup.closedUntil);
    fund.setValue("LicznikNRP", 0);
    fund.setValue("KiedyInnaRata", setup.kiedyInnaRata);
    fund.setValue("SciezkaPlac", setup.payrollFolder);
    fund.setValue("KodRata", setup.installmentCode);
    fund.post();
    ASSERT_TRUE(QDir().mkpath(fundFolder()));
    FundTables(m_world->db).createFundTables(fundFolder());
    FundTables(m_world->db).ensureYearTables(fundFolder(), 2003);
    dialogs().clear();
    ASSERT_TRUE(m_world->openFund()) << dialogs().texts().join('|').toStdString();
    dialogs().clear();
}

void Deductions::setFund(const QString& field, const QVariant& value)
{
    store::Cursor& fund = dm().TKasy;
    fund.edit();
    fund.setValue(field, value);
    fund.post();
}

qint64 Deductions::insert(const QString& table, const QVariantMap& values)
{
    const store::Tables tables(m_world->db);
    const store::TableRef ref{fundFolder(), table};
    QStringList names, marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << store::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
    }
    store::Statement q = m_world->db.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tables.qualified(ref), names.join(','), marks.join(',')));
    int i = 1;
    for (const QVariant& v : values)
        q.bind(i++, v);
    q.exec();
    m_world->db.noteWrite();
    return m_world->db.lastInsertRowId();
}

int Deductions::addMember(const MemberSetup& m)
{
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    return int(insert(table::Czlonkowie, {{"Nazwisko", m.surname},
                                          {"Imie", m.name},
                                          {"NrPracownika", m.number ? m.number : ++m_nextNumber},
                                          {"PracownikWlasny", m.own},
                                          {"IdentyfikatorDzialu", m.department},
                                          {"DataWpisuDoKasy", QDate(2002, 1, 1)},
                                          {"DataWypisuZKasy", date(m.left)},
                                          {"DataZawieszeniaOd", date(m.suspendedFrom)},
                                          {"DataZawieszeniaDo", date(m.suspendedTo)},
                                          {"InnaKwotaSkladki", m.otherContribution}}));
}

int Deductions::addLoan(int member, const LoanSetup& l)
{
    return int(insert(table::Pozyczki, {{"IdentyfikatorPracownika", member},
                                        {"DataPozyczki", l.date},
                                        {"KwotaPozyczki", l.amount},
                                        {"KwotaSaldaStarego", 0.0},
                                        {"ProcentOdsetek", l.percent},
                                        {"IloscRat", 10},
                                        {"RataPierwsza", l.first},
                                        {"KolejnaRata", l.regular},
                                        {"OstatniaRata", l.last}}));
}

void Deductions::addRepayment(int loan, double amount, const QDate& date)
{
    insert(table::Raty, {{"IdentyfikatorPozyczki", loan},
                         {"Operacja", "30"},
                         {"Kwota", amount},
                         {"DataOperacji", date},
                         {"Status", "P"},
                         {"Forma", "L"}});
}

void Deductions::addContribution(int member, const QString& operation, double amount, const QDate& date,
                                 const QString& status, const QString& document)
{
    insert(table::Wplaty, {{"IdentyfikatorPracownika", member},
                           {"Operacja", operation},
                           {"Kwota", amount},
                           {"DataOperacji", date},
                           {"Status", status},
                           {"Forma", "L"},
                           {"NrDokumentu", document}});
}

qint64 Deductions::addDeduction(int member, const QString& operation, double amount, const QString& status,
                                const QDate& date)
{
    return insert(potrTable(), {{"IdentyfikatorPracownika", member},
                                {"Nazwisko", QStringLiteral("Osoba %1").arg(member)},
                                {"NrPracownika", 500 + member},
                                {"DataOperacji", date},
                                {"Kwota", amount},
                                {"Operacja", operation},
                                {"Status", status.isEmpty() ? QVariant() : QVariant(status)}});
}

void Deductions::refresh()
{
    for (store::Cursor* c : {&dm().TCzlonkowie, &dm().TZyranci, &dm().TPozyczki, &dm().TPozyczkiRob, &dm().TWplaty,
                             &dm().TWplatyRob, &dm().TRaty, &dm().TRatyRob, &dm().TPotr, &dm().TPotrPoprzedniMc})
        if (c->isOpen())
            c->refresh();
}

QList<QVariantList> Deductions::rows(const QString& table, const QStringList& columns, const QString& where)
{
    const store::Tables tables(m_world->db);
    QStringList quoted;
    for (const QString& c : columns)
        quoted << store::quoteIdentifier(c);
    store::Statement q = m_world->db.prepare(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid")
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

QList<QVariantList> Deductions::deductions(const QString& where)
{
    return rows(potrTable(), {"IdentyfikatorPracownika", "Operacja", "Kwota", "Status"}, where);
}

} // namespace kzp::test
