// The export of installments to the payroll's BAZA.DBF: what is written and marked, and that a
// file that cannot be used, or a failure half-way, leaves both sides as they were.
#include "ExportFixture.h"

#include "cycle/logic/DeductionsWorksheet.h"
#include "cycle/logic/PayrollExport.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kzp::test {
namespace {

TEST_F(Export, AppendsEachUnexportedInstallmentAndMarksIt)
{
    // The table starts with the payroll's own row, B_NRP 999, which must stay first after the
    // export.
    makePayrollTable();
    // Both index files, in either letter case, are expected to be deleted by a successful export.
    touch(payroll("BAZA.NTX"));
    touch(payroll("baza1.ntx"));
    const int a = addMember({"Adamczyk", "Jan", 1001});
    const int b = addMember({"Baran", "Ewa", 1002});
    const int c = addMember({"Cieślak", "Jan", 1003});
    // Only rows with operation 30 and no status qualify, here a's and c's. b's "30" row already
    // carries P and its "20" row is never sent. first and second are kept only for the Q_UNUSED
    // below.
    const qint64 first = addDeduction(a, "30", 150.25);
    addDeduction(b, "30", 99.5, "P");          // exported before
    addDeduction(b, "20", 30);                 // a contribution: never exported
    // c's row has its own date, 2003-06-28, which is expected in both date columns. a's row is
    // expected to carry the month's last day, 2003-06-30.
    const qint64 second = addDeduction(c, "30", 1234.5, QString(), QDate(2003, 6, 28));
    refresh();

    const PayrollExport::Result r = exportInstallments();
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.rows, 2);
    xbase::Table t(payroll());
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.integer(0, "B_NRP"), 999) << "the payroll's own row stays first";
    struct Expected {
        qint64 nrp;
        QDate date;
        double amount;
    };
    // B_NRP is expected as 500 plus the member id, and B_WAR as the installment's amount.
    const Expected expected[] = {{500 + a, QDate(2003, 6, 30), 150.25}, {500 + c, QDate(2003, 6, 28), 1234.5}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.integer(i + 1, "B_NRP"), expected[i].nrp);
        // Every appended row gets the same B_KS and B_NRS, whoever the member is.
        EXPECT_EQ(t.text(i + 1, "B_KS"), "P");
        EXPECT_EQ(t.text(i + 1, "B_NRS"), "613");
        EXPECT_EQ(t.date(i + 1, "B_DATWO"), expected[i].date);
        EXPECT_EQ(t.date(i + 1, "B_DATWD"), expected[i].date);
        EXPECT_DOUBLE_EQ(t.number(i + 1, "B_WAR"), expected[i].amount);
        EXPECT_EQ(t.text(i + 1, "B_NAZW"), QString()) << "other columns stay empty";
    }
    // The two sent rows become P, the earlier exported row stays P and the contribution keeps a
    // null status.
    EXPECT_EQ(deductions(), (QList<QVariantList>{{a, "30", 150.25, "P"},
                                                 {b, "30", 99.5, "P"},
                                                 {b, "20", 30.0, QVariant()},
                                                 {c, "30", 1234.5, "P"}}));
    Q_UNUSED(first);
    Q_UNUSED(second);
    ASSERT_EQ(dialogs().shown().size(), 1);
    // The total is 150.25 + 1234.5 = 1384.75, shown with a decimal comma.
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("Do systemu PLACE  przerzucono potrącenia na kwotę:\n1384,75 zł\nPrzeniesiono pozycji: 2\n"));
    EXPECT_EQ(dialogs().last().caption, PayrollExport::DoneCaption);
    EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Information);
    EXPECT_FALSE(QFile::exists(payroll("BAZA.NTX")));
    EXPECT_FALSE(QFile::exists(payroll("baza1.ntx")));

    // A second export has nothing left to send.
    dialogs().clear();
    // Every installment now carries P, so nothing qualifies and the file keeps its three rows. The
    // summary still appears, with 0 zł and 0 rows.
    EXPECT_EQ(exportInstallments().rows, 0);
    EXPECT_EQ(xbase::Table(payroll()).recordCount(), 3);
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("Do systemu PLACE  przerzucono potrącenia na kwotę:\n0 zł\nPrzeniesiono pozycji: 0\n"));
}

TEST_F(Export, APayrollTableNamedInSmallLettersIsFound)
{
    // Only baza.dbf exists. The export has to use it and not create BAZA.DBF beside it, so the own
    // row plus one installment gives two rows.
    makePayrollTable(PayrollColumns, QStringLiteral("baza.dbf"));
    addDeduction(addMember({"Adamczyk"}), "30", 10);
    EXPECT_TRUE(exportInstallments().done);
    EXPECT_EQ(xbase::Table(payroll("baza.dbf")).recordCount(), 2);
    EXPECT_FALSE(QFile::exists(payroll("BAZA.DBF")));
}

TEST_F(Export, ATableThatCannotBeUsedIsRefusedWithNothingWrittenOrMarked)
{
    struct Case {
        const char* name;
        std::function<void(Export&)> arrange;
        QString text; // empty: the message must name the file
    };
    // The first two cases expect the fixed OpenFailed text; the last two, with an empty text,
    // expect a message that names the file.
    const Case cases[] = {
        {"no payroll table", [](Export&) {}, PayrollExport::OpenFailed},
        {"payroll folder missing",
         [](Export& t) {
             t.makePayrollTable();
             t.setFund("SciezkaPlac", QStringLiteral("nie_ma"));
         },
         PayrollExport::OpenFailed},
        {"a needed column missing",
         [](Export& t) {
             QList<xbase::FieldSpec> columns = PayrollColumns;
             // Removing index 5 of PayrollColumns drops B_WAR, so the table has no amount column.
             columns.removeAt(5); // B_WAR
             t.makePayrollTable(columns);
         },
         QString()},
        {"damaged table",
         [](Export& t) {
             t.makePayrollTable();
             QFile f(t.payroll());
             // Cutting 30 bytes off the end truncates the table's only record, leaving the file
             // shorter than its header describes.
             ASSERT_TRUE(f.resize(f.size() - 30));
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the payroll fund in a clean directory so that no table or setting
        // from the previous case carries over.
        freshWorkingDirectory();
        FundSetup setup;
        setup.payroll = true;
        makeFund(setup);
        QDir(workDir()).mkpath("place");
        c.arrange(*this);
        // Read before the deduction is added. In the "no payroll table" case there is no file, so
        // both reads are empty.
        const QByteArray before = bytes(payroll());
        addDeduction(addMember({"Adamczyk"}), "30", 10);
        EXPECT_FALSE(exportInstallments().done);
        ASSERT_EQ(dialogs().shown().size(), 1);
        EXPECT_EQ(dialogs().last().caption, PayrollExport::OpenFailedCaption);
        EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
        if (c.text.isEmpty())
            EXPECT_TRUE(dialogs().last().text.contains(payroll())) << dialogs().last().text.toStdString();
        else
            EXPECT_EQ(dialogs().last().text, c.text);
        EXPECT_EQ(bytes(payroll()), before);
        // A refused table must leave no deduction with any status.
        EXPECT_EQ(deductions("\"Status\" IS NOT NULL").size(), 0);
    }
}

TEST_F(Export, ATableThePayrollHoldsIsRefused)
{
    makePayrollTable();
    addDeduction(addMember({"Adamczyk"}), "30", 10);
    const QByteArray before = bytes(payroll());
    // The pipe makes the parent wait until the child holds the lock, so the export cannot run
    // before it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t payrollProgram = fork();
    ASSERT_GE(payrollProgram, 0);
    if (payrollProgram == 0) {
        const int fd = ::open(QFile::encodeName(payroll()).constData(), O_RDWR);
        // The child takes an exclusive flock on the table, as the payroll program would, then
        // sleeps until it is killed.
        flock(fd, LOCK_EX);
        char c = 'x';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The export has to fail rather than wait for the lock; if it waited, this call would never
    // return, because the child is killed only afterwards.
    EXPECT_FALSE(exportInstallments().done);
    // Killing the child drops its lock, which is why the retry at the end goes through.
    kill(payrollProgram, SIGKILL);
    waitpid(payrollProgram, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(dialogs().last().text, PayrollExport::OpenFailed);
    EXPECT_EQ(bytes(payroll()), before);
    EXPECT_EQ(deductions("\"Status\" IS NOT NULL").size(), 0);
    // Once the payroll has let go, the export goes through.
    EXPECT_TRUE(exportInstallments().done);
}

TEST_F(Export, AFailureHalfWayLeavesThePayrollTableAndTheMarksAsTheyWere)
{
    QList<xbase::FieldSpec> columns = PayrollColumns;
    // B_WAR is width 7 with 2 decimals, so it cannot hold Baran's 12345.67, the second of three
    // rows, and the export fails part-way.
    columns[5] = {"B_WAR", 'N', 7, 2}; // up to 9999.99
    makePayrollTable(columns);
    addDeduction(addMember({"Adamczyk"}), "30", 150);
    addDeduction(addMember({"Baran"}), "30", 12345.67);
    addDeduction(addMember({"Cieślak"}), "30", 20);
    touch(payroll("BAZA.NTX"));
    const QByteArray before = bytes(payroll());
    EXPECT_FALSE(exportInstallments().done);
    // The file must match its earlier bytes exactly, so anything appended before the failing row
    // has to be undone, and no status is set.
    EXPECT_EQ(bytes(payroll()), before);
    EXPECT_EQ(deductions("\"Status\" IS NOT NULL").size(), 0);
    EXPECT_EQ(dialogs().last().caption, PayrollExport::FailedCaption);
    EXPECT_TRUE(dialogs().last().text.contains("B_WAR")) << dialogs().last().text.toStdString();
    EXPECT_TRUE(dialogs().last().text.endsWith(PayrollExport::NothingExported));
    // After a failure the index file stays; only a successful export deletes index files.
    EXPECT_TRUE(QFile::exists(payroll("BAZA.NTX"))) << "the payroll's indexes are left alone";
}

TEST_F(Export, RegisteredInstallmentsAreNotSentAndIndexFilesThatStayAreReported)
{
    makePayrollTable();
    // An index "file" that cannot be deleted.
    QDir(workDir()).mkpath("place/BAZA1.NTX/x");
    // A row with status Z is not sent but is counted in the summary. Only Baran's 20 zł goes,
    // leaving two rows in the file.
    addDeduction(addMember({"Adamczyk"}), "30", 10, "Z");
    addDeduction(addMember({"Baran"}), "30", 20);
    exportInstallments();
    EXPECT_EQ(xbase::Table(payroll()).recordCount(), 2);
    const QStringList texts = dialogs().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Do systemu PLACE  przerzucono potrącenia na kwotę:\n20 zł\nPrzeniesiono pozycji: 1\n"
                                       "\nRaty zarejestrowane już w KASIE (status Z) nie zostały przeniesione: 1"));
    // The index file that stayed is reported in a second, separate message.
    EXPECT_EQ(texts[1], PayrollExport::IndexFilesLeft);
    EXPECT_EQ(dialogs().last().caption, PayrollExport::IndexFilesCaption);
}

TEST_F(Export, InstallmentsThePayrollFileHoldsForTheMonthAreNeverSentAgain)
{
    makePayrollTable();
    const int a = addMember({"Adamczyk"});
    const int b = addMember({"Baran"});
    addDeduction(a, "30", 150);
    addDeduction(b, "30", 99.5);
    refresh();
    // After this export the file holds 999 plus a's and b's rows, all for June.
    ASSERT_TRUE(exportInstallments().done);

    // "Kasuj (S) " warns that the exported rows stay in the payroll's file.
    dialogs().clear();
    dialogs().answer(Dialogs::Yes);
    // Deleting every deduction is confirmed with Yes. The question carries a note that 2 exported
    // rows remain in BAZA.DBF.
    ASSERT_TRUE(DeductionsWorksheet(ctx()).deleteAll());
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().shown()[0].text, DeductionsWorksheet::DeleteAllQuestion + DeductionsWorksheet::exportedNote(2));
    EXPECT_TRUE(dialogs().shown()[0].text.contains("BAZA.DBF"));

    // Generated again, with a new member; the file also holds rows of the new member that are not
    // his installment of the month: another component code, another month.
    const int c = addMember({"Cieślak"});
    addDeduction(a, "30", 150);
    addDeduction(b, "30", 99.5);
    addDeduction(c, "30", 20);
    {
        // The two extra rows for c differ from his installment, one by B_NRS 700 and one by a May
        // B_DATWO, so they must not count as his installment of the month.
        xbase::Table t(payroll(), {true, true});
        const struct {
            const char* code;
            QDate date;
        } others[] = {{"700", QDate(2003, 6, 30)}, {"613", QDate(2003, 5, 31)}};
        for (const auto& o : others) {
            const qint64 row = t.appendRow();
            t.setInteger(row, "B_NRP", 500 + c);
            t.setText(row, "B_NRS", o.code);
            t.setDate(row, "B_DATWO", o.date);
        }
        t.close();
    }
    refresh();
    dialogs().clear();
    const PayrollExport::Result r = exportInstallments();
    EXPECT_TRUE(r.done);
    // a's and b's regenerated rows are already in the file for June, so they are refused (2) and
    // stay unmarked. Only c's row is appended, giving six rows with c three times.
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.refused, 2);
    EXPECT_EQ(payrollNumbers(), (QList<qint64>{999, 500 + a, 500 + b, 500 + c, 500 + c, 500 + c}));
    EXPECT_EQ(deductions(), (QList<QVariantList>{{a, "30", 150.0, QVariant()},
                                                 {b, "30", 99.5, QVariant()},
                                                 {c, "30", 20.0, "P"}}));
    ASSERT_EQ(dialogs().shown().size(), 2);
    const Dialogs::Message refused = dialogs().shown()[0];
    EXPECT_EQ(refused.caption, PayrollExport::RefusedCaption);
    EXPECT_TRUE(refused.text.contains(payroll())) << refused.text.toStdString();
    // The refusal lists each refused member with id, payroll number and amount. c must not appear
    // in it.
    EXPECT_TRUE(refused.text.contains(QStringLiteral("Osoba %1 (nr %2): 150 zł").arg(a).arg(500 + a)))
        << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains(QStringLiteral("Osoba %1 (nr %2): 99,5 zł").arg(b).arg(500 + b)));
    EXPECT_FALSE(refused.text.contains(QStringLiteral("Osoba %1 ").arg(c)));
    EXPECT_TRUE(dialogs().last().text.endsWith(QStringLiteral("Przeniesiono pozycji: 1\n")));
}

TEST_F(Export, APayrollFileThatLinksOutOfThePayrollFolderIsRefused)
{
    // elsewhere/BAZA.DBF lies outside the payroll folder and KOPIA.DBF inside it. place/BAZA.DBF
    // becomes a symlink to each case's target in turn.
    QDir(workDir()).mkpath("elsewhere");
    xbase::Table::create(QDir(workDir()).filePath("elsewhere/BAZA.DBF"), PayrollColumns);
    xbase::Table::create(payroll("KOPIA.DBF"), PayrollColumns);
    struct Case {
        const char* name;
        QString target; // what place/BAZA.DBF links to
        bool refused;
    };
    const Case cases[] = {
        {"a file of another folder", QDir(workDir()).filePath("elsewhere/BAZA.DBF"), true},
        {"the same by a relative path", QStringLiteral("../elsewhere/BAZA.DBF"), true},
        {"nothing", QStringLiteral("../elsewhere/NIC.DBF"), true},
        {"a file of the payroll folder", QStringLiteral("KOPIA.DBF"), false},
    };
    const int a = addMember({"Adamczyk"});
    addDeduction(a, "30", 10);
    refresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous link is removed first, because QFile::link fails when the link name already
        // exists.
        QFile::remove(payroll());
        ASSERT_TRUE(QFile::link(c.target, payroll()));
        // Snapshot of the outside file, which a refused export must not change. A link to a file
        // that does not exist is refused too.
        const QByteArray outside = bytes(QDir(workDir()).filePath("elsewhere/BAZA.DBF"));
        dialogs().clear();
        const PayrollExport::Result r = exportInstallments();
        EXPECT_EQ(r.done, !c.refused);
        if (c.refused) {
            ASSERT_EQ(dialogs().shown().size(), 1);
            EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
            EXPECT_TRUE(dialogs().last().text.contains(payroll())) << dialogs().last().text.toStdString();
            EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("spoza folderu płac")));
            EXPECT_EQ(bytes(QDir(workDir()).filePath("elsewhere/BAZA.DBF")), outside);
            EXPECT_EQ(deductions("\"Status\" IS NOT NULL").size(), 0);
        } else {
            // Through the allowed link the row lands in KOPIA.DBF, created empty, so it ends with
            // exactly one row. The three earlier cases were refused, so a's installment was still
            // unsent.
            EXPECT_EQ(xbase::Table(payroll("KOPIA.DBF")).recordCount(), 1);
        }
    }
}

TEST_F(Export, AFundWithoutPayrollDoesNotExport)
{
    // With CzyPlace false the export is refused and the table keeps only the payroll's own row.
    setFund("CzyPlace", false);
    makePayrollTable();
    addDeduction(addMember({"Adamczyk"}), "30", 10);
    EXPECT_FALSE(exportInstallments().done);
    EXPECT_EQ(dialogs().last().text, PayrollExport::NoPayroll);
    EXPECT_EQ(xbase::Table(payroll()).recordCount(), 1);
}

} // namespace
} // namespace kzp::test
