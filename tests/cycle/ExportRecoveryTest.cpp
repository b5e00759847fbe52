// An export to payroll stopped at any write or sync of BAZA.DBF, or at the commit of its marks:
// the fund settles it from what the file holds, so that every installment reaches the payroll
// file exactly once and is marked "P" exactly when it is there.
#include "ExportFixture.h"

#include "cycle/logic/ExportJournal.h"
#include "cycle/logic/PayrollExportRecovery.h"
#include "store/Tables.h"
#include "xbase/FileHooks.h"

#include <QMap>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace kzp::test {
namespace {

class ExportRecovery : public Export {
public:
    void TearDown() override
    {
        xbase::FileHooks::setFaultInjector({});
        Export::TearDown();
    }

    // A month exported once (two installments), with three installments added since: the next
    // export appends three rows after the file's three.
    void prepareSecondExport()
    {
        freshWorkingDirectory();
        makePayrollFund();
        makePayrollTable();
        first = {addMember({"Adamczyk"}), addMember({"Baran"})};
        addDeduction(first[0], "30", 150.25);
        addDeduction(first[1], "30", 99.5);
        refresh();
        ASSERT_TRUE(exportInstallments().done);
        second = {addMember({"Cieślak"}), addMember({"Dudek"}), addMember({"Ełk"})};
        addDeduction(second[0], "30", 20);
        addDeduction(second[1], "30", 1234.56);
        addDeduction(second[2], "30", 0.01);
        refresh();
        dialogs().clear();
    }
    void reopenProgram()
    {
        m_world = std::make_unique<FundWorld>(workDir());
        ASSERT_TRUE(m_world->openFund()) << dialogs().texts().join('|').toStdString();
    }
    // What the opening told about an interrupted export (a payroll fund's opening may also speak of
    // its HR register).
    QList<Dialogs::Message> recoveryMessages()
    {
        QList<Dialogs::Message> result;
        for (const Dialogs::Message& m : dialogs().shown())
            if (m.caption == PayrollExportRecovery::Caption)
                result << m;
        return result;
    }
    bool pending() { return !ExportJournal(m_world->db, fundFolder()).pending().isEmpty(); }

    // Every installment is marked exactly when the payroll file holds it, and the file holds none
    // twice.
    void expectMarksMatchTheFile()
    {
        QMap<qint64, int> inFile;
        for (qint64 n : payrollNumbers())
            ++inFile[n];
        for (auto it = inFile.cbegin(); it != inFile.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << "employee " << it.key() << " is in the file " << it.value() << " times";
        for (const QVariantList& d : deductions()) {
            const bool marked = d[3].toString() == QLatin1String("P");
            EXPECT_EQ(marked, inFile.contains(500 + d[0].toInt())) << "member " << d[0].toInt();
        }
    }
    // dbfdump's view of the file: each employee once, all five installments and the payroll's row.
    void expectEachInstallmentOnceByDbfdump()
    {
        QProcess dump;
        dump.start(QStringLiteral("dbfdump"), {payroll()});
        ASSERT_TRUE(dump.waitForFinished(60000));
        const QStringList lines = QString::fromLatin1(dump.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        ASSERT_TRUE(lines[0].trimmed().startsWith(QStringLiteral("B_NRP"))) << lines[0].toStdString();
        QList<qint64> numbers;
        for (int i = 1; i < lines.size(); ++i)
            numbers << lines[i].split(' ', Qt::SkipEmptyParts).value(0).toLongLong();
        std::sort(numbers.begin(), numbers.end());
        QList<qint64> expected{999};
        for (int m : first + second)
            expected << 500 + m;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(deductions("\"Status\" = 'P'").size(), 5);
    }

    QList<int> first;
    QList<int> second;
};

// The child's export, killed at the file's step number `step` (counted over every write, flush,
// truncation and sync, and the moment after the final sync).
[[noreturn]] void exportKilledAt(const QString& workDir, int step)
{
    FundWorld world(workDir);
    if (!world.openFund())
        _exit(2);
    int calls = 0;
    xbase::FileHooks::setFaultInjector([&calls, step](const char*) {
        if (++calls == step)
            raise(SIGKILL);
        return 0;
    });
    PayrollExport(*world.ctx).run();
    _exit(0);
}

TEST_F(ExportRecovery, AnExportKilledAtAnyFileStepIsCompletedOrUndoneAtTheNextOpening)
{
    int covered = 0, completed = 0, undone = 0;
    for (int step = 1; step < 200; ++step) {
        SCOPED_TRACE(step);
        prepareSecondExport();
        const QByteArray before = bytes(payroll());
        m_world.reset();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            exportKilledAt(workDir(), step);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            break; // the export ran through: every step was covered
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++covered;

        reopenProgram();
        EXPECT_FALSE(pending()) << "the opening settled the interrupted export";
        expectMarksMatchTheFile();
        if (deductions("\"Status\" = 'P'").size() == 5) {
            ++completed;
            const QList<Dialogs::Message> told = recoveryMessages();
            ASSERT_EQ(told.size(), 1) << dialogs().texts().join('|').toStdString();
            EXPECT_EQ(told[0].icon, Dialogs::Icon::Information);
            EXPECT_TRUE(told[0].text.contains(QStringLiteral("Dokończono go: 3 poz. na kwotę 1254,57 zł")))
                << told[0].text.toStdString();
        } else {
            EXPECT_EQ(bytes(payroll()), before) << "undone to the byte";
            const QList<Dialogs::Message> told = recoveryMessages();
            ASSERT_EQ(told.size(), 1) << dialogs().texts().join('|').toStdString();
            EXPECT_TRUE(told[0].text.contains(QStringLiteral("Wycofano go"))) << told[0].text.toStdString();
            ++undone;
        }
        dialogs().clear();
        EXPECT_TRUE(exportInstallments().done);
        expectEachInstallmentOnceByDbfdump();
    }
    std::cout << "[ export  ] killed at " << covered << " injection points: " << completed << " completed, " << undone
              << " undone at the next opening" << std::endl;
    EXPECT_GT(covered, 5);
    EXPECT_GT(completed, 0);
    EXPECT_GT(undone, 0);
}

TEST_F(ExportRecovery, AFileStepThatFailsLeavesNoMarkAndNothingTwice)
{
    struct Mode {
        const char* name;
        bool diskStaysBroken; // every step from the failing one on fails too
    };
    for (const Mode mode : {Mode{"one step fails", false}, Mode{"the disk fails from that step on", true}}) {
        SCOPED_TRACE(mode.name);
        int covered = 0;
        for (int step = 1; step < 200; ++step) {
            SCOPED_TRACE(step);
            prepareSecondExport();
            const QByteArray before = bytes(payroll());
            int calls = 0;
            bool failed = false;
            xbase::FileHooks::setFaultInjector([&](const char* what) {
                ++calls;
                if (QByteArray(what) == "synced" || (calls < step) || (calls > step && !mode.diskStaysBroken))
                    return 0;
                failed = true;
                return EIO;
            });
            const PayrollExport::Result r = exportInstallments();
            xbase::FileHooks::setFaultInjector({});
            if (!failed) {
                EXPECT_TRUE(r.done);
                break;
            }
            ++covered;
            EXPECT_FALSE(r.done);
            EXPECT_EQ(deductions("\"Status\" = 'P'").size(), 2) << "nothing marked that the disk refused";
            EXPECT_EQ(dialogs().last().caption, PayrollExport::FailedCaption);
            EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
            if (!mode.diskStaysBroken) {
                EXPECT_EQ(bytes(payroll()), before) << "the file as it was";
                EXPECT_TRUE(dialogs().last().text.endsWith(PayrollExport::NothingExported))
                    << dialogs().last().text.toStdString();
                EXPECT_FALSE(pending());
            }
            // Once the disk works again, the next opening settles whatever is left.
            dialogs().clear();
            reopenProgram();
            EXPECT_FALSE(pending());
            expectMarksMatchTheFile();
            dialogs().clear();
            EXPECT_TRUE(exportInstallments().done);
            expectEachInstallmentOnceByDbfdump();
        }
        std::cout << "[ export  ] " << mode.name << ": failed at " << covered << " injection points" << std::endl;
        EXPECT_GT(covered, 5);
    }
}

TEST_F(ExportRecovery, MarksThatCannotBeCommittedAreFinishedFromTheFileLater)
{
    prepareSecondExport();
    store::Database& db = m_world->db;
    db.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                .arg(store::Tables(db).qualified({fundFolder(), potrTable()})));
    const PayrollExport::Result r = exportInstallments();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(payrollNumbers().size(), 6) << "the rows are in the payroll file";
    EXPECT_EQ(deductions("\"Status\" = 'P'").size(), 2);
    ASSERT_EQ(dialogs().shown().size(), 1);
    const QString text = dialogs().last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Dane naruszają ograniczenie tabeli"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Raty (3 poz.) zapisano w pliku %1, ale nie oznaczono ich statusem P.")
                                  .arg(payroll())))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(PayrollExport::SettledLater));
    EXPECT_TRUE(pending());

    // A user who may only browse opens the fund and changes nothing.
    db.exec(QStringLiteral("DROP TRIGGER temp.refuse"));
    ctx().session.currentUser.rights[RightUpdate] = false;
    dialogs().clear();
    ASSERT_TRUE(m_world->openFund());
    EXPECT_TRUE(recoveryMessages().isEmpty());
    EXPECT_TRUE(pending());
    EXPECT_EQ(deductions("\"Status\" = 'P'").size(), 2);
    ctx().session.currentUser.rights[RightUpdate] = true;

    // The next export settles it first and has nothing left to send.
    dialogs().clear();
    const PayrollExport::Result again = exportInstallments();
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.rows, 0);
    ASSERT_EQ(dialogs().shown().size(), 2);
    EXPECT_EQ(dialogs().shown()[0].caption, PayrollExportRecovery::Caption);
    EXPECT_TRUE(dialogs().shown()[0].text.contains(QStringLiteral("Dokończono go: 3 poz.")));
    EXPECT_FALSE(pending());
    expectEachInstallmentOnceByDbfdump();
}

TEST_F(ExportRecovery, OpeningAFundWithNothingPendingWritesNothing)
{
    prepareSecondExport();
    ASSERT_TRUE(exportInstallments().done);
    EXPECT_TRUE(store::Tables(m_world->db).exists({fundFolder(), ExportJournal::TableName}));
    m_world.reset();
    const QString database = QDir(fundFolder()).filePath(QStringLiteral("dane.sqlite"));
    const QByteArray before = bytes(database);
    ASSERT_FALSE(before.isEmpty());
    reopenProgram();
    EXPECT_TRUE(recoveryMessages().isEmpty());
    m_world.reset();
    EXPECT_EQ(bytes(database), before);

    // A fund that never exported has no journal, and opening it makes none.
    freshWorkingDirectory();
    makePayrollFund();
    EXPECT_FALSE(store::Tables(m_world->db).exists({fundFolder(), ExportJournal::TableName}));
}

} // namespace
} // namespace kzp::test
