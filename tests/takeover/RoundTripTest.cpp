// The demo's working directory written as the previous program's Paradox tables and taken over:
// every table comes back row for row with its identifiers, and the statements Z1 and F1 print the
// same figures from both directories, and a month runs on the new one.
#include "NewDirectoryRows.h"

#include "data/PasswordHash.h"
#include "legacy/ParadoxDirectory.h"
#include "maintenance/logic/Takeover.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "support/ScriptedDialogs.h"
#include "tools/DemoData.h"
#include "tools/ParadoxExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {

namespace {

// Every row of the tables taken over, of the working directory and every fund folder; the users'
// passwords left out (the old table held text, ours holds hashes).
QStringList rowsOfTables(const QString& workDir, const QStringList& tablesWritten)
{
    store::Database db;
    db.open(workDir);
    const store::Tables tables(db);
    QStringList out;
    for (const QString& t : tablesWritten) {
        const QString folder = t.contains('/') ? QDir(workDir).filePath(t.section('/', 0, 0)) : workDir;
        const QString name = t.section('/', -1);
        if (!tables.exists({folder, name})) {
            out << QStringLiteral("missing %1").arg(t);
            continue;
        }
        store::Statement q = db.prepare(QString("SELECT * FROM %1 ORDER BY rowid").arg(tables.qualified({folder, name})));
        while (q.step()) {
            QStringList cells{t};
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (name == "hasla" && i == 1 ? QString() : q.value(i).toString());
            out << cells.join('|');
        }
    }
    return out;
}

// A statement of the fund for November 2026 as kzp-cli saves it in text.
QString statement(const QString& workDir, const QString& code, int fund, const QString& file)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KZP_HASLO", "kasa1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(KZP_CLI), {"--katalog", workDir, "--uzytkownik", "KASJER", "zestawienie", code, "--kasa",
                                        QString::number(fund), "--miesiac", "2026-11", "--format", "txt", "--plik", file});
    if (!cli.waitForFinished(240000) || cli.exitCode() != 0)
        return QStringLiteral("kzp-cli failed: ") + QString::fromUtf8(cli.readAllStandardError());
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

TEST(TakeoverRoundTrip, TheDemoComesBackRowForRowPrintsTheSameStatementsAndRunsAMonth)
{
    QTemporaryDir place;
    const QString demoDir = place.filePath("demo"), paradoxDir = place.filePath("paradox"), taken = place.filePath("nowy");
    demo::makeDemoWorkingDirectory(demoDir, QDate(2026, 12, 11));
    // The tables written, as "folder/name" ("name" for the working directory's own).
    QStringList written, files;
    paradox::ExportOptions options;
    for (const demo::DemoLogin& login : demo::demoLogins())
        options.passwords.insert(login.shortName, login.password);
    options.progress = [&](const QString& file) {
        files << file;
        written << file.left(file.lastIndexOf('.'));
    };
    ASSERT_NO_THROW(paradox::writeParadoxDirectory(demoDir, paradoxDir, options));

    ScriptedDialogs dialogs;
    legacy::ParadoxDirectory source(paradoxDir);
    const TakeoverResult r = Takeover(dialogs).run(source, taken, Takeover::WithoutRefused::No);
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    EXPECT_TRUE(r.refusals.isEmpty());
    ASSERT_EQ(r.funds.size(), 2);
    for (const FundControlFigures& fund : r.funds)
        EXPECT_TRUE(fund.equal()) << fund.fundName.toStdString();

    // The takeover reads every file written, and nothing is written that it would pass over.
    QStringList read;
    for (const TakeoverTableCount& t : r.tables)
        read << t.table;
    read.sort();
    files.sort();
    EXPECT_EQ(read.join(QLatin1Char(' ')).toStdString(), files.join(QLatin1Char(' ')).toStdString());

    // Every table written is carried over, every row with its identifiers.
    EXPECT_GT(written.size(), 20);
    EXPECT_EQ(rowsOfTables(taken, written), rowsOfTables(demoDir, written));
    EXPECT_EQ(rowsOf(taken).value(0), "ok");

    // The clerk who carried her password over has chosen it again.
    {
        store::Database db;
        db.open(taken);
        db.exec(QString("UPDATE %1 SET Haslo = '%2' WHERE NazwaKrotka = 'KASJER'")
                    .arg(store::Tables(db).qualified({taken, "hasla"}), PasswordHash::hash("kasa1")));
    }
    for (const QString& code : {QStringLiteral("Z1"), QStringLiteral("F1")})
        for (int fund : {1, 2}) {
            const QString before = statement(demoDir, code, fund, place.filePath(code + "-demo.txt"));
            const QString after = statement(taken, code, fund, place.filePath(code + "-nowy.txt"));
            EXPECT_FALSE(before.startsWith("kzp-cli failed")) << before.toStdString();
            EXPECT_GT(before.size(), 200) << code.toStdString();
            EXPECT_EQ(after, before) << code.toStdString() << " of fund " << fund;
        }

    // A month runs on the new directory: the fund without payroll from generation to closing.
    QProcess monthEnd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KZP_UZYTKOWNIK", "KASJER");
    env.insert("KZP_HASLO", "kasa1");
    env.insert("KZP_CLI", QStringLiteral(KZP_CLI));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    monthEnd.setProcessEnvironment(env);
    monthEnd.setProcessChannelMode(QProcess::MergedChannels);
    monthEnd.start(QStringLiteral(KZP_MONTH_END), {taken, "2", "2026-11"});
    ASSERT_TRUE(monthEnd.waitForFinished(240000));
    EXPECT_EQ(monthEnd.exitCode(), 0) << monthEnd.readAll().toStdString();
    store::Database db;
    db.open(taken);
    store::Statement closed = db.prepare(
        QString("SELECT DataZamkniecia FROM %1 WHERE Identyfikator = 2").arg(store::Tables(db).qualified({taken, "kasy"})));
    ASSERT_TRUE(closed.step());
    EXPECT_EQ(closed.text(0), "2026-11-30");
}

} // namespace

} // namespace kzp::test
