/*
 * Builds the test environment over a temporary working directory. SetUp opens the database, makes
 * the shared tables and opens the data module's cursors, then logs in the administrator and builds
 * the rule context over the data module, the session and the scripted dialogs. openNewFund appends
 * a register row, makes the fund's folder and tables and opens the fund through FundOpening. The
 * recorded messages are cleared before and after opening, so a test sees only its own. refreshFund
 * reads the ledger's cursors again after FundRows wrote past them.
 */
#include "FundFixture.h"

#include "data/FundOpening.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"

#include <QDir>

namespace kzp::test {

void openWorkingDirectory(store::Database& db, std::unique_ptr<TDM>& dm, const QString& path)
{
    // The order matters: the database must be open before its shared tables are made, and the
    // cursors can only open once those tables exist.
    db.open(path);
    WorkingDirectory::initialise(db);
    dm = std::make_unique<TDM>(db);
    dm->openSharedCursors();
}

void logInAdministrator(Session& session, const QString& workDir, const DateTriple& processingDate)
{
    session.workDir = workDir;
    session.processingDate = processingDate;
    session.currentUser.identyfikator = 1;
    session.currentUser.nazwaPelna = QStringLiteral("Administrator");
    // Sets every flag in the rights array, whatever its length.
    for (bool& right : session.currentUser.rights)
        right = true;
}

void appendFund(TDM& dm, const QVariantMap& columns, int year)
{
    store::Cursor& fund = dm.TKasy;
    fund.append();
    fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM Beskid"));
    fund.setValue("RodzajKasy", "K");
    for (auto it = columns.begin(); it != columns.end(); ++it)
        fund.setValue(it.key(), it.value());
    fund.post();
    // Read after post, so the folder is named by the stored row's Identyfikator.
    const QString folder = fundFolderPath(dm.workDir(), fund.field("Identyfikator").asInt());
    // A failed ASSERT here returns only from appendFund, which is why openNewFund wraps the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QDir().mkpath(folder));
    FundTables(dm.database()).createFundTables(folder);
    FundTables(dm.database()).ensureYearTables(folder, year);
}

void FundFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    openWorkingDirectory(m_db, m_dm, m_dir.path());
    logInAdministrator(m_session, m_db.workDir(), DateTriple::fromValues(2003, 6, 30));
    m_ctx = std::make_unique<RuleContext>(RuleContext{*m_dm, m_session, m_dialogs, {}});
}

void FundFixture::TearDown()
{
    // Opening a fund makes the working directory current; leave it before it is removed.
    QDir::setCurrent(QDir::tempPath());
}

void FundFixture::openNewFund(const QVariantMap& columns, int year)
{
    // Stops the test when appendFund failed, instead of going on without the fund.
    ASSERT_NO_FATAL_FAILURE(appendFund(*m_dm, columns, year));
    // The current TKasy row is the one appendFund has just posted.
    m_fundFolder = fundFolderPath(m_db.workDir(), m_dm->TKasy.field("Identyfikator").asInt());
    m_dialogs.clear();
    // On failure, the texts of every message shown while opening, joined with '|', tell why.
    ASSERT_TRUE(FundOpening(*m_ctx).open()) << m_dialogs.texts().join('|').toStdString();
    m_dialogs.clear();
}

QList<QVariantList> FundFixture::rows(const QString& table, const QStringList& columns, const QString& where)
{
    return fundRows().select(table, columns, where);
}

void refreshOpenCursors(std::initializer_list<store::Cursor*> cursors)
{
    // Closed cursors are skipped.
    for (store::Cursor* c : cursors)
        if (c->isOpen())
            c->refresh();
}

void FundFixture::refreshFund()
{
    refreshOpenCursors({&m_dm->TCzlonkowie, &m_dm->TZyranci, &m_dm->TPozyczki, &m_dm->TPozyczkiRob, &m_dm->TWplaty,
                 &m_dm->TWplatyRob, &m_dm->TRaty, &m_dm->TRatyRob});
}

} // namespace kzp::test
