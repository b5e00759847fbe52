/*
 * Gives each CLI test its own copy of a demo working directory and runs programs against it.
 * demoTemplate builds the demo once, and SetUp copies it into the test's folder. cli() runs
 * kzp-cli, adding --katalog and a default user when they are missing and passing the password
 * through KZP_HASLO. scalar and execute open the copy's SQLite files directly, to read results and
 * to change data before a command runs.
 */
#include "CliFixture.h"

#include "tools/DemoData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <sqlite3.h>

namespace kzp::test {

namespace {

// The demo is made once per test program and copied for each test.
QString demoTemplate()
{
    // The statics live until the program ends, so the demo, dated 2026-12-11, is built on the
    // first call only.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        demo::makeDemoWorkingDirectory(dir.path(), QDate(2026, 12, 11));
        made = true;
    }
    return dir.path();
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Each target is the source path with the from prefix swapped for to: with from=/t/a,
        // /t/a/Kas1/dane.sqlite becomes to + "/Kas1/dane.sqlite".
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

} // namespace

QJsonObject CliOutcome::json() const
{
    // Output that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

CliOutcome runProgram(const QString& program, const QStringList& arguments, const QString& password,
                      const QString& folder, const QStringList& environment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited KZP_HASLO is always dropped; a null password sets none, while an empty but
    // non-null one is passed as empty.
    env.remove(QStringLiteral("KZP_HASLO"));
    if (!password.isNull())
        env.insert(QStringLiteral("KZP_HASLO"), password);
    for (const QString& pair : environment)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    process.setProcessEnvironment(env);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    CliOutcome outcome;
    // On a start or finish timeout, the child is killed and a default outcome with empty out and
    // err is returned.
    if (!process.waitForStarted(60000) || !process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    // A crashed child is reported as exit code -1.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// Reads the first column of the first row; no row or a NULL gives an invalid QVariant, and text or
// blob values come back as a string.
QVariant scalar(const QString& databaseFile, const QString& sql)
{
    sqlite3* db = nullptr;
    QVariant value;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER:
                value = qint64(sqlite3_column_int64(st, 0));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(st, 0);
                break;
            case SQLITE_NULL:
                break;
            default:
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

void execute(const QString& databaseFile, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databaseFile.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_close(db);
    // The handle is closed before the assertion, so a failed statement does not keep the database
    // open.
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}

void CliTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    copyTree(demoTemplate(), m_dir.path());
    ASSERT_TRUE(QFile::exists(sharedDb()));
}

CliOutcome CliTest::cli(QStringList arguments, const QString& password, const QString& folder)
{
    // Defaults are prepended only when missing: {"sprawdz"} becomes {"--katalog", work,
    // "--uzytkownik", "KASJER", "sprawdz"}.
    if (!arguments.contains(QStringLiteral("--uzytkownik")))
        arguments = QStringList{QStringLiteral("--uzytkownik"), QStringLiteral("KASJER")} + arguments;
    if (!arguments.contains(QStringLiteral("--katalog")))
        arguments = QStringList{QStringLiteral("--katalog"), work()} + arguments;
    return runProgram(QStringLiteral(KZP_CLI), arguments, password, folder);
}

QString CliTest::fundDb(int fund) const
{
    return QDir(work()).filePath(QStringLiteral("Kas%1/dane.sqlite").arg(fund));
}

QString CliTest::sharedDb() const
{
    return QDir(work()).filePath(QStringLiteral("dane.sqlite"));
}

QVariant CliTest::fundField(int fund, const QString& field) const
{
    // The field name is quoted as an identifier, and the fund is matched by its Identyfikator.
    return scalar(sharedDb(), QStringLiteral("SELECT \"%1\" FROM kasy WHERE Identyfikator = %2").arg(field).arg(fund));
}

} // namespace kzp::test
