#include "StatementFund.h"

#include "data/FundOpening.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "report/ReadingOrder.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>

namespace kzp::test {

void StatementFund::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_db.open(m_dir.path());
    WorkingDirectory::initialise(m_db);
    m_dm = std::make_unique<TDM>(m_db);
    m_dm->openSharedCursors();
    m_session.workDir = m_db.workDir();
    m_session.processingDate = DateTriple::fromValues(2003, 6, 30);
    m_session.startDate = DateTriple::fromValues(2003, 7, 2);
    m_session.currentUser.identyfikator = 1;
    m_session.currentUser.nazwaPelna = QStringLiteral("Administrator");
    for (bool& right : m_session.currentUser.rights)
        right = true;
    m_ctx = std::make_unique<RuleContext>(RuleContext{*m_dm, m_session, m_dialogs, {}});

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
    m_secondDepartment = m_dm->TDzialy.field("Identyfikator").asInt();

    store::Cursor& fund = m_dm->TKasy;
    fund.append();
    fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM Beskid"));
    fund.setValue("RodzajKasy", "K");
    fund.setValue("KwotaWpisowe", 50.0);
    fund.setValue("KwotaSkladka", 30.0);
    fund.setValue("Procent", 5.0);
    fund.setValue("CzyPlace", true);
    fund.setValue("DataZamkniecia", QDate(2003, 5, 31));
    fund.setValue("LicznikNRP", 0);
    fund.setValue("KiedyInnaRata", 0);
    fund.post();
    const QString folder = fundFolderPath(m_db.workDir(), fund.field("Identyfikator").asInt());
    ASSERT_TRUE(QDir().mkpath(folder));
    FundTables(m_db).createFundTables(folder);
    FundTables(m_db).ensureYearTables(folder, 2003);
    ASSERT_TRUE(FundOpening(*m_ctx).open()) << m_dialogs.texts().join('|').toStdString();
    m_dialogs.clear();
}

void StatementFund::TearDown()
{
    m_rules.reset();
    QDir::setCurrent(QDir::tempPath());
}

void StatementFund::installRules()
{
    m_rules = installLedgerRules(*m_ctx);
    m_dm->setReportFlag(false);
    refreshFund();
}

void StatementFund::setFundValue(const QString& field, const QVariant& value)
{
    m_dm->TKasy.edit();
    m_dm->TKasy.setValue(field, value);
    m_dm->TKasy.post();
}

qint64 StatementFund::insert(const QString& table, const QVariantMap& values)
{
    const store::Tables tables(m_db);
    QStringList names, marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << store::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
    }
    store::Statement q = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(tables.qualified({m_dm->fundFolder(), table}), names.join(','),
                                               marks.join(',')));
    int i = 1;
    for (const QVariant& v : values)
        q.bind(i++, v);
    q.exec();
    m_db.noteWrite();
    return m_db.lastInsertRowId();
}

int StatementFund::addMember(const QString& surname, const QString& name, int number, const QDate& left,
                             int department)
{
    return int(insert(table::Czlonkowie, {{"Nazwisko", surname},
                                          {"Imie", name},
                                          {"NrPracownika", number},
                                          {"PracownikWlasny", true},
                                          {"IdentyfikatorDzialu", department},
                                          {"DataWpisuDoKasy", QDate(2002, 1, 1)},
                                          {"DataWypisuZKasy", left.isValid() ? QVariant(left) : QVariant()}}));
}

void StatementFund::addContribution(int member, const QString& operation, double amount, const QDate& date,
                                    const QString& status, const QString& form, const QString& document)
{
    insert(table::Wplaty, {{"IdentyfikatorPracownika", member},
                           {"Operacja", operation},
                           {"Kwota", amount},
                           {"DataOperacji", date.isValid() ? QVariant(date) : QVariant()},
                           {"Status", status},
                           {"Forma", form},
                           {"NrDokumentu", document}});
}

int StatementFund::addLoan(int member, const Loan& loan)
{
    return int(insert(table::Pozyczki, {{"IdentyfikatorPracownika", member},
                                        {"DataPozyczki", loan.date},
                                        {"KwotaPozyczki", loan.amount},
                                        {"KwotaSaldaStarego", loan.oldBalance},
                                        {"ProcentOdsetek", loan.percent},
                                        {"IloscRat", loan.installments},
                                        {"RataPierwsza", loan.first},
                                        {"KolejnaRata", loan.next},
                                        {"OstatniaRata", loan.last},
                                        {"Status", loan.status}}));
}

void StatementFund::addRepayment(int loan, double amount, const QDate& date, const QString& status,
                                 const QString& form, const QString& document)
{
    insert(table::Raty, {{"IdentyfikatorPozyczki", loan},
                         {"Operacja", "30"},
                         {"Kwota", amount},
                         {"DataOperacji", date},
                         {"Status", status},
                         {"Forma", form},
                         {"NrDokumentu", document}});
}

void StatementFund::refreshFund()
{
    for (store::Cursor* c : {&m_dm->TCzlonkowie, &m_dm->TZyranci, &m_dm->TPozyczki, &m_dm->TPozyczkiRob,
                             &m_dm->TWplaty, &m_dm->TWplatyRob, &m_dm->TRaty, &m_dm->TRatyRob})
        if (c->isOpen())
            c->refresh();
}

StatementSelection StatementFund::month(int number, int year, int monthNo) const
{
    StatementSelection s;
    s.number = number;
    s.setMonth(year, monthNo);
    return s;
}

QStringList rowWith(const report::PageSet& pages, const QString& text)
{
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
    QStringList texts;
    for (const report::Page& page : pages.pages)
        for (const report::ReadingRow& row : report::readingRows(page, false))
            for (const report::TextItem* item : row.texts)
                texts << item->text.trimmed();
    return texts;
}

} // namespace kzp::test
