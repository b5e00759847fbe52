// The transfer file: the payouts a month offers, the lines written for a loan, a supplementary
// loan and a refund against lines worked out by hand from the Elixir-O layout, and the file read
// back by the test's own reader.
#include "AccountDigits.h"
#include "ElixirReader.h"
#include "TransferFixture.h"

#include "data/TableNames.h"
#include "transfers/logic/TransferWriting.h"

#include <QFile>

namespace kzp::test {
namespace {

// An unopenable file gives an empty array, so a missing file fails the content comparison instead
// of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TransferFileTest : public TransferFixture {
protected:
    // Writes into the fixture's folder. An empty csv name leaves csvFile empty, so only the
    // transfer file is asked for. The execution date 2003-06-30 is what comes out as 20030630 in
    // every line.
    TransferWriting::Result write(const QList<Payout>& payouts, const QString& name, const QString& csv = QString())
    {
        TransferWriting writing(*m_ctx);
        TransferWriting::Request request;
        request.file = m_dir.filePath(name);
        request.csvFile = csv.isEmpty() ? QString() : m_dir.filePath(csv);
        request.executionDate = QDate(2003, 6, 30);
        return writing.write(payouts, request);
    }
};

TEST_F(TransferFileTest, TheMonthOffersLoansByTransferOrWithoutFormAndRefundsByTransfer)
{
    const QList<Payout> all = june();
    // Kind code, id, name, amount, title and account flag are compared as one list, so the order
    // of june() counts as well as its contents.
    QList<std::tuple<QString, qint64, QString, double, QString, bool>> got;
    for (const Payout& p : all)
        got.append({p.kindCode(), p.id, p.fullName(), p.amount, p.title, p.hasAccount()});
    const QList<std::tuple<QString, qint64, QString, double, QString, bool>> expected{
        {"P", loan1, QStringLiteral("Kowalski Jan"), 1500.00, QStringLiteral("Pożyczka nr 1 z dnia 2003-06-05"), true},
        // The supplementary loan pays what was lent, not the 400.00 taken over from the previous loan.
        {"P", loan2, QStringLiteral("Grzegorzewska-Szczepankiewiczówna Żaneta"), 2000.00,
         QStringLiteral("Pożyczka nr 2 z dnia 2003-06-10"), true},
        {"P", loanNoAccount, QStringLiteral("Wiśniewski Piotr"), 800.00, QStringLiteral("Pożyczka nr 4 z dnia 2003-06-12"),
         false},
        {"W", refund, QStringLiteral("Kowalski Jan"), 350.25, QStringLiteral("Zwrot wkładów z dnia 2003-06-20"), true},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(TransferFileTest, LinesAreThoseWorkedOutFromTheLayoutAndReadBackWhole)
{
    // The expected titles below spell out "nr 1" and "nr 2", so the test stops if the fund hands
    // out other ids.
    ASSERT_EQ(loan1, 1);
    ASSERT_EQ(loan2, 2);
    const QList<Payout> ticked =
        pick(june(), {{Payout::Kind::Loan, loan1}, {Payout::Kind::Loan, loan2}, {Payout::Kind::Refund, refund}});
    ASSERT_EQ(ticked.size(), 3);
    const TransferWriting::Result result = write(ticked, "czerwiec.pli");
    // On a refusal, the dialog texts streamed here show why nothing was written.
    ASSERT_TRUE(result.written) << m_dialogs.texts().join('|').toStdString();
    EXPECT_EQ(result.count, 3);
    // 1500.00 + 2000.00 + 350.25 = 3850.25.
    EXPECT_DOUBLE_EQ(result.total, 3850.25);

    // Type, date, grosze, payer's sort code, 0, payer's account, payee's account, payer, payee, 0,
    // payee's sort code, title, "", "", "51", "".
    const QString payer = QStringLiteral(
        "\"61109010140000071219812874\"");
    const QString payerName = QStringLiteral("\"KZP przy ZM Beskid|ul. Fabryczna 1|43-300 Bielsko-Biała\"");
    // Amounts are whole grosze: 1500.00 gives 150000, 2000.00 gives 200000 and 350.25 gives 35025.
    // The payer's sort code 10901014 is the fund account's characters 2 to 9.
    const QStringList expected{
        QStringLiteral("110,20030630,150000,10901014,0,") + payer + ",\"" + a1 + "\"," + payerName
            + QStringLiteral(",\"Kowalski Jan|Lipowa 5/2|43-300 Bielsko-Biała\",0,10201026,"
                             "\"Pożyczka nr 1 z dnia 2003-06-05\",\"\",\"\",\"51\",\"\""),
        // The name cut at 35 characters.
        QStringLiteral("110,20030630,200000,10901014,0,") + payer + ",\"" + a2 + "\"," + payerName
            + QStringLiteral(",\"Grzegorzewska-Szczepankiewiczówna Ż|Żywiecka 12|43-400 Cieszyn\",0,11602202,"
                             "\"Pożyczka nr 2 z dnia 2003-06-10\",\"\",\"\",\"51\",\"\""),
        QStringLiteral("110,20030630,35025,10901014,0,") + payer + ",\"" + a1 + "\"," + payerName
            + QStringLiteral(",\"Kowalski Jan|Lipowa 5/2|43-300 Bielsko-Biała\",0,10201026,"
                             "\"Zwrot wkładów z dnia 2003-06-20\",\"\",\"\",\"51\",\"\""),
    };
    const QByteArray bytes = readAll(m_dir.filePath("czerwiec.pli"));
    // Every line, the last one included, ends with CRLF.
    EXPECT_EQ(fromCp1250(bytes), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Code page 1250: ż is 0xBF, Ż 0xAF, ó 0xF3.
    EXPECT_TRUE(bytes.contains("Po\xBF" "yczka"));
    EXPECT_TRUE(bytes.contains("\xAF" "ywiecka"));
    EXPECT_TRUE(bytes.contains("Szczepankiewicz\xF3wna"));

    bool ok = false;
    // The test's own reader sets ok to false when the bytes do not split into records.
    const QList<ElixirRecord> records = readElixir(bytes, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(records.size(), 3);
    qint64 grosze = 0;
    for (const ElixirRecord& r : records) {
        ASSERT_EQ(r.fields.size(), 16);
        EXPECT_EQ(r.fields[0], "110");
        EXPECT_EQ(r.fields[1], "20030630");
        grosze += r.fields[2].toLongLong();
        // Fields 5 and 6 are the payer's and the payee's accounts: each must be quoted, 26
        // characters long and pass accountIsValid.
        for (int account : {5, 6}) {
            EXPECT_TRUE(r.quoted[account]);
            EXPECT_EQ(r.fields[account].size(), 26);
            EXPECT_TRUE(accountIsValid(r.fields[account]));
        }
        // Both sort codes must be the eight characters after an account's first two; for the fund
        // account that gives 10901014.
        EXPECT_EQ(r.fields[3], r.fields[5].mid(2, 8));
        EXPECT_EQ(r.fields[10], r.fields[6].mid(2, 8));
        // Payer, payee and title are each at most four '|'-separated lines of at most 35
        // characters; the long surname is the case that would break this.
        for (int text : {7, 8, 11}) {
            const QStringList lines = r.fields[text].split('|');
            EXPECT_LE(lines.size(), 4);
            for (const QString& l : lines)
                EXPECT_LE(l.size(), 35);
        }
        EXPECT_EQ(r.fields[14], "51");
    }
    // 150000 + 200000 + 35025 = 385025, the grosze of result.total.
    EXPECT_EQ(grosze, 385025);

    // Marked sent in one file with the day's date; the month offers only the rest.
    EXPECT_EQ(rows(table::PrzelewyPliki, {"NazwaPliku", "Stan", "Ilosc", "Kwota"}),
              (QList<QVariantList>{{m_dir.filePath("czerwiec.pli"), "W", 3, 3850.25}}));
    // Once written, the three rows count as sent, so june() without sent rows offers only the loan
    // whose member has no account.
    QList<qint64> left;
    for (const Payout& p : june())
        left << p.id;
    EXPECT_EQ(left, (QList<qint64>{loanNoAccount}));
}

TEST_F(TransferFileTest, TheCsvBesideTheFileHoldsTheSameTransfers)
{
    const QList<Payout> ticked = pick(june(), {{Payout::Kind::Loan, loan2}, {Payout::Kind::Refund, refund}});
    ASSERT_TRUE(write(ticked, "czerwiec.pli", "czerwiec.csv").written);
    EXPECT_EQ(fromCp1250(readAll(m_dir.filePath("czerwiec.csv"))),
              QStringLiteral("\"Odbiorca\";\"Rachunek\";\"Kwota\";\"Tytuł\";\"Data\"\r\n"
                             "\"Grzegorzewska-Szczepankiewiczówna Żaneta\";\"%1\";2000,00;"
                             "\"Pożyczka nr 2 z dnia 2003-06-10\";\"2003-06-10\"\r\n"
                             "\"Kowalski Jan\";\"%2\";350,25;\"Zwrot wkładów z dnia 2003-06-20\";\"2003-06-20\"\r\n")
                  .arg(a2, a1));
}

TEST_F(TransferFileTest, ARowIsNeverWrittenToASecondFileUnlessTheClerkAsksNamingTheFirst)
{
    const QList<Payout> first = pick(june(), {{Payout::Kind::Loan, loan1}, {Payout::Kind::Refund, refund}});
    ASSERT_TRUE(write(first, "pierwszy.pli").written);

    // The same rows again, as a list read before the first file was written would offer them.
    m_dialogs.clear();
    // A list read before the first write still holds rows now sent; writing it again must be
    // refused with one dialog that names the earlier file.
    EXPECT_FALSE(write(first, "drugi.pli").written);
    ASSERT_EQ(m_dialogs.texts().size(), 1);
    EXPECT_TRUE(m_dialogs.texts()[0].contains(m_dir.filePath("pierwszy.pli"))) << m_dialogs.texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.filePath("drugi.pli")));
    // Still the first write's two rows and one file.
    EXPECT_EQ(fundRows().count(table::Przelewy), 2);
    EXPECT_EQ(fundRows().count(table::PrzelewyPliki), 1);

    // Offered again only with the sent ones shown; the question names the earlier file.
    const QList<Payout> again = pick(june(true), {{Payout::Kind::Loan, loan1}});
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].sentIn, m_dir.filePath("pierwszy.pli"));
    m_dialogs.clear();
    // The answer is scripted before the call: No makes confirmResend return false, Yes makes it
    // return true.
    m_dialogs.answer(Dialogs::No);
    EXPECT_FALSE(TransferWriting::confirmResend(m_dialogs, again[0]));
    EXPECT_TRUE(m_dialogs.texts()[0].contains(m_dir.filePath("pierwszy.pli")));
    m_dialogs.answer(Dialogs::Yes);
    ASSERT_TRUE(TransferWriting::confirmResend(m_dialogs, again[0]));

    TransferWriting writing(*m_ctx);
    // The request's fourth member names loan1, the row agreed to be sent again; with it the write
    // that was refused above now goes through.
    TransferWriting::Request request{m_dir.filePath("drugi.pli"), QString(), QDate(2003, 6, 30), {loan1}, {}};
    ASSERT_TRUE(writing.write(again, request).written) << m_dialogs.texts().join('|').toStdString();
    // One row for loan1 per file, and sentIn now reports the newer file.
    EXPECT_EQ(fundRows().count(table::Przelewy, QStringLiteral("Rodzaj = 'P' AND IdPozycji = %1").arg(loan1)), 2);
    EXPECT_EQ(pick(june(true), {{Payout::Kind::Loan, loan1}}).value(0).sentIn, m_dir.filePath("drugi.pli"));
}

TEST_F(TransferFileTest, RefusalsWriteNothing)
{
    const QList<Payout> all = june();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QList<Payout> payouts;
        QString expected;
    };
    const QList<Payout> noAccount = pick(all, {{Payout::Kind::Loan, loanNoAccount}});
    const QList<Payout> good = pick(all, {{Payout::Kind::Loan, loan1}});
    // The cases run in order on one fixture, so the fourth must give the right back before
    // clearing the fund account, or the refusal for the missing right would come first.
    const QList<Case> cases{
        {"nothing ticked", [] {}, {}, QStringLiteral("Nie zaznaczono żadnego przelewu !!!")},
        {"member without account", [] {}, noAccount, QStringLiteral("Wiśniewski Piotr nie ma poprawnego numeru")},
        {"no right to update", [this] { m_session.currentUser.rights[RightUpdate] = false; }, good,
         QStringLiteral("Nie masz uprawnień do aktualizacji !!!")},
        {"fund without account",
         [this] {
             m_session.currentUser.rights[RightUpdate] = true;
             m_dm->TKasy.edit();
             m_dm->TKasy.setValue("NrRachunku", QVariant());
             m_dm->TKasy.post();
         },
         good, QStringLiteral("Kasa nie ma poprawnego numeru rachunku")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        m_dialogs.clear();
        // Each refusal shows exactly one dialog, leaves no file and records no row in
        // PrzelewyPliki. startsWith allows the message to go on after the expected words.
        EXPECT_FALSE(write(c.payouts, "x.pli").written);
        ASSERT_EQ(m_dialogs.texts().size(), 1);
        EXPECT_TRUE(m_dialogs.texts()[0].startsWith(c.expected)) << m_dialogs.texts()[0].toStdString();
        EXPECT_FALSE(QFile::exists(m_dir.filePath("x.pli")));
        EXPECT_EQ(fundRows().count(table::PrzelewyPliki), 0);
    }
}

} // namespace
} // namespace kzp::test
