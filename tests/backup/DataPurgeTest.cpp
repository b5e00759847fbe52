#include "BackupFixture.h"

#include "data/Session.h"

#include "common/MoneyRounding.h"
#include "maintenance/TFKasowanieDanych.h"
#include "maintenance/logic/DataPurge.h"
#include "data/Balances.h"
#include "data/TableNames.h"
#include "store/Tables.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace kzp::test {
namespace {

const QDate Today(2004, 6, 30);
const QString EndOf2003 = QStringLiteral("2003-12-31");
const QString Stan2003 = QStringLiteral("Stan na: 31-12-2003");

class Purge : public BackupFund {
protected:
    DataPurge::Result purge(int year, const QDate& today = Today)
    {
        refreshFund();
        return DataPurge(*m_ctx).run(year, today);
    }

    // Every member's contribution balance and entry fees, and every loan's balance, to the grosz.
    QMap<QString, double> balances()
    {
        Balances b(*m_dm, m_session);
        QMap<QString, double> result;
        for (const QVariantList& m : rows(table::Czlonkowie, {"IdentyfikatorPracownika"})) {
            const MemberSums s = b.memberSums(m[0].toInt());
            result.insert(QStringLiteral("Wklad %1").arg(m[0].toInt()), roundMoney(s.wklad, 2));
            result.insert(QStringLiteral("Wpisowe %1").arg(m[0].toInt()), roundMoney(s.wpisowe, 2));
        }
        for (const QVariantList& l : rows(table::Pozyczki, {"Identyfikator", "KwotaPozyczki", "KwotaSaldaStarego",
                                                            "ProcentOdsetek"})) {
            const int id = l[0].toInt();
            const LoanFigures f = loanFigures(l[1].toDouble(), l[2].toDouble(), l[3].toDouble(), b.repaidOnLoan(id));
            result.insert(QStringLiteral("Saldo %1").arg(id), roundMoney(f.saldo, 2));
        }
        return result;
    }

    // The fund's ledger rows, all of them, to compare before and after.
    QList<QVariantList> ledger()
    {
        QList<QVariantList> all;
        all << rows(table::Wplaty, {"IdentyfikatorPracownika", "Operacja", "Kwota", "DataOperacji", "Status"});
        all << rows(table::Raty, {"IdentyfikatorPozyczki", "Kwota", "DataOperacji", "Status"});
        all << rows(table::Pozyczki, {"Identyfikator", "KwotaPozyczki"});
        return all;
    }

    bool copyExists(const QString& table, int year)
    {
        return store::Tables(m_db).exists({fundFolder(), DataPurge::copyName(table, year)});
    }

    QDate month(int year, int m) { return QDate(year, m, 1).addMonths(1).addDays(-1); }
};

TEST_F(Purge, TheWorkedExampleLeavesTheEntryFeeAndTheNetContributionsOnTheLastDayOfTheYear)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "10", 10.0, QDate(2001, 3, 31));
    for (int year : {2002, 2003})
        for (int m = 1; m <= 12; ++m)
            addContribution(member, "20", 20.0, month(year, m));
    addContribution(member, "50", 100.0, QDate(2003, 9, 30));
    addContribution(member, "20", 20.0, QDate(2004, 1, 31));

    // A loan of 1 000 with interest 50 repaid in full by 2003-11-30, one still owing, one granted
    // after the year.
    const int repaid = addLoan(member, QDate(2003, 1, 15), 1000.0, 5.0);
    for (int m = 2; m <= 11; ++m)
        addRepayment(repaid, 105.0, month(2003, m));
    const int owing = addLoan(member, QDate(2003, 6, 15), 600.0);
    for (int m = 7; m <= 12; ++m)
        addRepayment(owing, 50.0, month(2003, m));
    addRepayment(owing, 50.0, QDate(2004, 1, 31));
    const int later = addLoan(member, QDate(2004, 2, 10), 300.0);
    addRepayment(later, 30.0, QDate(2004, 3, 31));

    const QMap<QString, double> before = balances();
    const DataPurge::Result result = purge(2003);

    EXPECT_EQ(result.outcome, DataPurge::Outcome::Purged);
    EXPECT_EQ(rows(table::Wplaty, {"IdentyfikatorPracownika", "Operacja", "Kwota", "DataOperacji", "NrDokumentu",
                                   "Status", "Forma", "KtoZmienil"}),
              (QList<QVariantList>{
                  {member, "20", 20.0, "2004-01-31", "L/1", "P", "L", QVariant()},
                  {member, "10", 10.0, EndOf2003, Stan2003, "A", QVariant(), QVariant()},
                  {member, "40", 380.0, EndOf2003, Stan2003, "A", QVariant(), QVariant()},
              }));
    EXPECT_EQ(rows(table::Pozyczki, {"Identyfikator"}), (QList<QVariantList>{{owing}, {later}}));
    EXPECT_EQ(rows(table::Raty, {"IdentyfikatorPozyczki", "Kwota", "DataOperacji", "NrDokumentu", "Status"}),
              (QList<QVariantList>{
                  {owing, 50.0, "2004-01-31", QVariant(), "P"},
                  {later, 30.0, "2004-03-31", QVariant(), "P"},
                  {owing, 300.0, EndOf2003, Stan2003, "A"},
                  {later, 0.0, EndOf2003, Stan2003, "A"},
              }));
    QMap<QString, double> expected = before;
    expected.remove(QStringLiteral("Saldo %1").arg(repaid)); // 0 before, gone after
    EXPECT_EQ(before.value(QStringLiteral("Saldo %1").arg(repaid)), 0.0);
    EXPECT_EQ(balances(), expected);

    for (const QString& table : {table::Pozyczki, table::Raty, table::Wplaty})
        EXPECT_TRUE(copyExists(table, 2003)) << table.toStdString();
    EXPECT_EQ(count(DataPurge::copyName(table::Wplaty, 2003)), 27);
    EXPECT_EQ(count(DataPurge::copyName(table::Raty, 2003)), 18);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Kasownie danych zakończone \nSprawdź kwoty bilansu .... !!!"));
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Kontrola"));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::None);
    EXPECT_FALSE(m_ctx->batch.dataPurge);
}

TEST_F(Purge, EveryBalanceStaysAsItWasWhateverTheRowsNetTo)
{
    struct Row {
        const char* operation;
        double amount;
        QDate date;
    };
    const QDate old(2002, 5, 31), recent(2004, 2, 29);
    struct MemberCase {
        const char* name;
        QList<Row> rows;
        QList<QVariantList> balanceRows; // Operacja, Kwota
    };
    const QList<MemberCase> cases{
        {"nets to zero", {{"20", 50.0, old}, {"50", 50.0, old}}, {}},
        {"nets below zero", {{"40", 30.0, old}, {"50", 80.5, old}, {"20", 10.0, recent}}, {{"50", 50.5}}},
        {"floating sums", {{"20", 0.1, old}, {"20", 0.2, old}, {"50", 0.3, old}, {"10", 0.1, old}}, {{"10", 0.1}}},
        {"undated and other codes", {{"20", 15.0, QDate()}, {"30", 99.0, old}, {"10", 5.0, QDate()}},
         {{"10", 5.0}, {"40", 15.0}}},
        {"only later rows", {{"20", 20.0, recent}}, {}},
    };
    QList<int> members;
    int number = 1;
    for (const MemberCase& c : cases) {
        const int id = addMember(QString::fromUtf8(c.name), number++);
        members << id;
        for (const Row& r : c.rows)
            addContribution(id, r.operation, r.amount, r.date);
    }
    // A loan repaid by the end of 2003 that still has repayments after it stays, with its row.
    const int overpaid = addLoan(members[0], QDate(2003, 1, 10), 100.0, 0.0, 20.0);
    addRepayment(overpaid, 120.0, QDate(2003, 10, 31));
    addRepayment(overpaid, 5.0, QDate(2004, 1, 31));
    // An undated repayment counts as old.
    const int undated = addLoan(members[1], QDate(2002, 3, 1), 200.0);
    addRepayment(undated, 40.0, QDate());

    const QMap<QString, double> before = balances();
    EXPECT_EQ(purge(2003).outcome, DataPurge::Outcome::Purged);
    EXPECT_EQ(balances(), before);

    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        QList<QVariantList> written;
        for (const QVariantList& r : rows(table::Wplaty, {"Operacja", "Kwota"},
                                          QStringLiteral("\"Status\" = 'A' AND \"IdentyfikatorPracownika\" = %1")
                                              .arg(members[i])))
            written << QVariantList{r[0], roundMoney(r[1].toDouble(), 2)};
        EXPECT_EQ(written, cases[i].balanceRows);
    }
    EXPECT_EQ(rows(table::Raty, {"IdentyfikatorPozyczki", "Kwota"}, "\"Status\" = 'A'"),
              (QList<QVariantList>{{undated, 40.0}, {overpaid, 120.0}}))
        << "in the order of the members list";
    EXPECT_EQ(count(table::Wplaty, "\"DataOperacji\" IS NULL OR \"Operacja\" = '30'"), 0);
}

TEST_F(Purge, MembersTheListHidesKeepAllTheirRows)
{
    const int staying = addMember("Adamczyk", 1);
    const int left = addMember("Bąk", 2, QDate(2003, 6, 30));
    for (int id : {staying, left})
        addContribution(id, "20", 20.0, QDate(2002, 1, 31));
    const int loan = addLoan(left, QDate(2002, 1, 10), 100.0);
    addRepayment(loan, 100.0, QDate(2002, 5, 31));
    ASSERT_TRUE(m_dm->TCzlonkowie.isFiltered());

    EXPECT_EQ(purge(2003).outcome, DataPurge::Outcome::Purged);
    EXPECT_EQ(rows(table::Wplaty, {"IdentyfikatorPracownika", "Status"}),
              (QList<QVariantList>{{left, "P"}, {staying, "A"}}));
    EXPECT_EQ(count(table::Pozyczki), 1);
    EXPECT_EQ(count(table::Raty), 1);
}

TEST_F(Purge, AYearInTheFutureOrPurgedBeforeIsRefusedAndNothingChanges)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2003, 1, 31));
    addContribution(member, "20", 20.0, QDate(2004, 1, 31));
    const QList<QVariantList> untouched = ledger();

    struct Case {
        const char* name;
        int year;
        DataPurge::Outcome outcome;
        QString text;
    };
    const Case refused[] = {
        {"next calendar year", 2005, DataPurge::Outcome::WrongYear, QStringLiteral("Rok błędny !!!")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        m_dialogs.clear();
        EXPECT_EQ(purge(c.year).outcome, c.outcome);
        EXPECT_EQ(m_dialogs.texts(), QStringList{c.text});
        EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Kontrola"));
        EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(ledger(), untouched);
        EXPECT_FALSE(copyExists(table::Pozyczki, c.year));
    }

    // The current calendar year may be purged, once.
    EXPECT_EQ(purge(2004).outcome, DataPurge::Outcome::Purged);
    const QList<QVariantList> purged = ledger();
    EXPECT_EQ(rows(table::Wplaty, {"Kwota", "DataOperacji"}), (QList<QVariantList>{{40.0, "2004-12-31"}}));
    m_dialogs.clear();
    EXPECT_EQ(purge(2004).outcome, DataPurge::Outcome::AlreadyPurged);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Już za ten okres usuwano dane !!!")});
    EXPECT_EQ(ledger(), purged);
}

TEST_F(Purge, NeedsTheRightToUpdate)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2003, 1, 31));
    const QList<QVariantList> untouched = ledger();
    m_session.currentUser.rights[RightUpdate] = false;

    EXPECT_EQ(DataPurge(*m_ctx).run(2003, Today).outcome, DataPurge::Outcome::NoRight);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Nie masz uprawnień do aktualizacji !!!")});
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Kontrola użytkowników."));
    EXPECT_EQ(ledger(), untouched);
    EXPECT_FALSE(copyExists(table::Pozyczki, 2003));
}

TEST_F(Purge, AChangeBeingTypedIsNeitherStoredNorDropped)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2003, 1, 31));
    refreshFund();
    const QList<QVariantList> untouched = ledger();
    store::Cursor& members = m_dm->TCzlonkowie;
    members.edit();
    members.setValue("Nazwisko", QStringLiteral("Nowak-Kowalska"));

    EXPECT_EQ(DataPurge(*m_ctx).run(2003, Today).outcome, DataPurge::Outcome::Failed);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Zapisz lub anuluj zmiany danych członków kasy")});
    EXPECT_TRUE(members.isEditing());
    EXPECT_EQ(members.field("Nazwisko").asString(), QStringLiteral("Nowak-Kowalska"));
    EXPECT_EQ(ledger(), untouched);
    EXPECT_FALSE(copyExists(table::Pozyczki, 2003));
    members.cancel();
}

TEST_F(Purge, AnExistingCopyIsNeverOverwrittenAndNothingIsPurged)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2003, 1, 31));
    store::Tables(m_db).createLike({fundFolder(), DataPurge::copyName(table::Raty, 2003)}, {fundFolder(), table::Raty});
    const QList<QVariantList> untouched = ledger();

    EXPECT_EQ(purge(2003).outcome, DataPurge::Outcome::CopyFailed);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Blad")});
    EXPECT_EQ(ledger(), untouched);
    EXPECT_FALSE(copyExists(table::Pozyczki, 2003)) << "the year is not marked as purged";
    EXPECT_FALSE(copyExists(table::Wplaty, 2003));
}

TEST_F(Purge, AnErrorHalfWayLeavesTheFundAsItWasAndTheYearOpenToPurgeAgain)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2003, 1, 31));
    const int loan = addLoan(member, QDate(2003, 1, 10), 500.0);
    addRepayment(loan, 100.0, QDate(2003, 3, 31));
    const QList<QVariantList> untouched = ledger();
    const QString raty = store::Tables(m_db).qualified({fundFolder(), table::Raty});
    const QString schema = raty.section('.', 0, 0);
    // The balance row of the loan is written after every member's rows were replaced.
    m_db.exec(QStringLiteral("CREATE TRIGGER %1.brak_miejsca BEFORE INSERT ON \"RATY\" WHEN NEW.\"Status\" = 'A' "
                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                  .arg(schema));

    EXPECT_EQ(purge(2003).outcome, DataPurge::Outcome::Failed);
    // The storage error in the clerk's words first; no advice to restore the copies the rollback removed.
    ASSERT_EQ(m_dialogs.texts().size(), 2);
    EXPECT_TRUE(m_dialogs.texts()[0].startsWith(QStringLiteral("Błąd podczas kasowania  Dane naruszają ograniczenie tabeli (kasa Kas1")))
        << m_dialogs.texts()[0].toStdString();
    EXPECT_TRUE(m_dialogs.texts()[0].endsWith(QStringLiteral("database or disk is full")));
    EXPECT_EQ(m_dialogs.texts()[1],
              QStringLiteral("Niepoprawnie zakończone kasowanie\nDane kasy pozostały bez zmian, można powtórzyć działanie !!!"));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(ledger(), untouched);
    for (const QString& table : {table::Pozyczki, table::Raty, table::Wplaty})
        EXPECT_FALSE(copyExists(table, 2003)) << table.toStdString();
    EXPECT_FALSE(m_db.inTransaction());

    m_db.exec(QStringLiteral("DROP TRIGGER %1.brak_miejsca").arg(schema));
    m_dialogs.clear();
    EXPECT_EQ(purge(2003).outcome, DataPurge::Outcome::Purged);
    EXPECT_EQ(rows(table::Raty, {"Kwota", "Status"}), (QList<QVariantList>{{100.0, "A"}}));
}

TEST_F(Purge, WindowStartsThreeYearsBackKeepsTheBatchModeOnAndClosesAfterKasuj)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2003, 1, 31));
    refreshFund();
    TFKasowanieDanych w(*m_ctx);
    bool batchWhileOpen = false;
    QTimer::singleShot(0, &w, [&] {
        batchWhileOpen = m_ctx->batch.dataPurge;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kasowanie danych "));
        EXPECT_EQ(w.lblKasa->text(), QStringLiteral("KZP przy ZM Beskid"));
        EXPECT_EQ(w.SpinEditRok->value(), 2001);
        EXPECT_EQ(w.SpinEditRok->minimum(), 1998);
        EXPECT_EQ(w.SpinEditRok->maximum(), 2100);
        EXPECT_FALSE(w.pnlCzekaj->isVisible());
        w.SpinEditRok->setValue(2003);
        w.btnKasuj->click();
    });
    w.showWindow();
    EXPECT_TRUE(batchWhileOpen);
    EXPECT_FALSE(m_ctx->batch.dataPurge);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows(table::Wplaty, {"Kwota", "Status"}), (QList<QVariantList>{{20.0, "A"}}));
    EXPECT_EQ(m_dialogs.texts(), QStringList{DataPurge::Done});

    // Anuluj closes without purging.
    TFKasowanieDanych again(*m_ctx);
    QTimer::singleShot(0, &again, [&] { again.btnAnuluj->click(); });
    again.showWindow();
    EXPECT_EQ(m_dialogs.shown().size(), 1);
}

} // namespace
} // namespace kzp::test
