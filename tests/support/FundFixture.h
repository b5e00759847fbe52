#pragma once

#include "common/DateTriple.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "support/FundRows.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace kzp::test {

// Opens the database of the working directory, makes its shared tables and opens the data module
// over them.
void openWorkingDirectory(store::Database& db, std::unique_ptr<TDM>& dm, const QString& path);
// Logs in the administrator (Id 1) with every right for the processing date.
void logInAdministrator(Session& session, const QString& workDir, const DateTriple& processingDate);
// Appends the register row of a new fund ("KZP przy ZM Beskid", kind K, then `columns`) and makes
// its folder with the fund's tables and those of `year`.
void appendFund(TDM& dm, const QVariantMap& columns, int year);
// Reads the open ones of the cursors again after rows were written behind their backs.
void refreshOpenCursors(std::initializer_list<store::Cursor*> cursors);

// A working directory with its data module, the administrator logged in for the processing date
// 2003-06-30, scripted message boxes and the rule context over them. A fixture makes its fund with
// openNewFund and writes rows straight into its tables, past every rule.
class FundFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends the fund (see appendFund) and opens it as the main window does.
    void openNewFund(const QVariantMap& columns, int year);

    // The new fund's tables.
    FundRows fundRows() { return FundRows(m_db, m_fundFolder); }
    // The columns of a fund table's rows matching the SQL condition, in storing order.
    QList<QVariantList> rows(const QString& table, const QStringList& columns, const QString& where = QString());
    // Reads the ledger's cursors (members, guarantors, loans, payments) again after rows were
    // written behind their backs.
    void refreshFund();

    QTemporaryDir m_dir;
    store::Database m_db;
    std::unique_ptr<TDM> m_dm;
    Session m_session;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<RuleContext> m_ctx;
    QString m_fundFolder; // the new fund's folder, a full path
};

} // namespace kzp::test
