/*
 * Generates the processing month's deduction rows in TPotr. run first checks the update right and
 * that the month is not closed, then reads the fund's settings. Inside one transaction it uses
 * Reader to load the members, their entry payments and the member/code pairs already present. It
 * then walks the members, writing rows through the add lambda, which skips any pair already in the
 * set. A RuleError or StoreError stops the walk, the rows written so far are committed, and the
 * user sees either the error or summaryText.
 */
#include "cycle/logic/DeductionGeneration.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "cycle/logic/DeductionMonth.h"
#include "cycle/logic/DeductionRules.h"
#include "cycle/logic/MemberLoans.h"
#include "data/BatchModes.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace kzp {

namespace {

// Threshold above which a balance or setting counts as positive; anything at or below it is
// treated as zero.
constexpr double Positive = 0.0001;


struct Member {
    int id = 0;
    QString name;
    int number = 0;
    bool own = false;
    QDate left;
    QDate suspendedFrom;
    QDate suspendedTo;
    double otherContribution = 0;
};

// An empty date lies before every date.
bool notAfter(const QDate& field, const QDate& day)
{
    return !field.isValid() || field <= day;
}
bool notBefore(const QDate& field, const QDate& day)
{
    return field.isValid() && field >= day;
}

bool sameMoney(double a, double b)
{
    // Amounts are equal when they agree after roundMoney to two places, so tiny floating
    // differences in stored balances do not change the case chosen.
    return roundMoney(a, 2) == roundMoney(b, 2);
}

// What the fund's installment of the loan is this month.
double installmentOf(const MemberLoan& loan, int kiedyInnaRata)
{
    // Example: a loan with razemKwota 1000, saldo 1000 and kiedyInnaRata 0 takes rataPierwsza, say
    // 150. A saldo of 80 with kolejnaRata 100 is capped at 80. A saldo equal to ostatniaRata takes
    // the whole saldo.
    double amount;
    if (sameMoney(loan.razemKwota, loan.saldo)) // nothing repaid yet
        amount = kiedyInnaRata == 0 ? loan.rataPierwsza : loan.kolejnaRata;
    else
        amount = loan.kolejnaRata;
    if (sameMoney(loan.saldo, loan.ostatniaRata))
        amount = loan.saldo;
    if (loan.saldo < amount)
        amount = loan.saldo;
    return roundMoney(amount, 2);
}

// A suspension covers the month when it starts on or before its last day and ends on or after it.
// A suspension with a start and no end has not ended.
bool suspendedIn(const Member& m, const QDate& last)
{
    // A start after the last day means no suspension this month; a missing start passes this test.
    if (!notAfter(m.suspendedFrom, last))
        return false;
    // With no end, the member is suspended only if a start exists; with an end and no start, the
    // end alone decides.
    if (!m.suspendedTo.isValid())
        return m.suspendedFrom.isValid();
    return m.suspendedTo >= last;
}

class Reader {
public:
    Reader(TDM& dm) : m_db(dm.database()), m_tables(m_db), m_dm(dm) {}

    QString table(const store::Cursor& c) const { return m_tables.qualified(c.table()); }

    QVector<Member> members()
    {
        QVector<Member> result;
        // Surname order under the PL collation, with rowid breaking ties, fixes the order in which
        // rows are written and progress is reported.
        store::Statement q = m_db.prepare(
            QStringLiteral("SELECT \"IdentyfikatorPracownika\", \"Nazwisko\", \"Imie\", \"NrPracownika\", "
                           "\"PracownikWlasny\", \"DataWypisuZKasy\", \"DataZawieszeniaOd\", \"DataZawieszeniaDo\", "
                           "\"InnaKwotaSkladki\" FROM %1 ORDER BY \"Nazwisko\" COLLATE PL, rowid")
                .arg(table(m_dm.TCzlonkowie)));
        while (q.step()) {
            Member m;
            m.id = int(q.int64(0));
            m.name = (q.text(1) + QLatin1Char(' ') + q.text(2)).left(40);
            m.number = int(q.int64(3));
            m.own = q.int64(4) != 0;
            m.left = date(q, 5);
            m.suspendedFrom = date(q, 6);
            m.suspendedTo = date(q, 7);
            m.otherContribution = q.real(8);
            result << m;
        }
        return result;
    }

    QHash<int, double> entryFees()
    {
        QHash<int, double> result;
        // Sums each member's operation 10 payments in TWplatyRob; a member with none is absent
        // from the hash and reads as 0.
        store::Statement q = m_db.prepare(QStringLiteral("SELECT \"IdentyfikatorPracownika\", total(\"Kwota\") FROM %1 "
                                                         "WHERE \"Operacja\" = '10' GROUP BY \"IdentyfikatorPracownika\"")
                                              .arg(table(m_dm.TWplatyRob)));
        while (q.step())
            result.insert(int(q.int64(0)), q.real(1));
        return result;
    }

    // "member/code" of every row the month's table holds.
    QSet<QString> existingRows()
    {
        QSet<QString> result;
        store::Statement q = m_db.prepare(QStringLiteral("SELECT \"IdentyfikatorPracownika\", \"Operacja\" FROM %1")
                                              .arg(table(m_dm.TPotr)));
        while (q.step())
            result.insert(key(int(q.int64(0)), q.text(1)));
        return result;
    }

    static QString key(int member, const QString& code) { return QString::number(member) + '/' + code; }

private:
    static QDate date(store::Statement& q, int column)
    {
        // NULL gives an invalid date, and text that does not parse as ISO also ends up invalid.
        return q.isNull(column) ? QDate() : QDate::fromString(q.text(column), Qt::ISODate);
    }

    store::Database& m_db;
    store::Tables m_tables;
    TDM& m_dm;
};

} // namespace

// Amounts go through generalNumber. PayrollNote is appended for a payroll fund, where the entry
// fee and contribution sums stay zero.
QString DeductionGeneration::summaryText(const Result& r, bool payroll)
{
    QString text = QStringLiteral("Wygenerowano  pozycji : ") + QString::number(r.rows) + QStringLiteral("\n\n")
                   + QStringLiteral("Wpisowe na kwotę :") + generalNumber(r.entryFees) + QStringLiteral(" zł.\n")
                   + QStringLiteral("Składki na kwotę :") + generalNumber(r.contributions) + QStringLiteral(" zł.\n")
                   + QStringLiteral("Raty na kwotę :") + generalNumber(r.installments) + QStringLiteral(" zł.\n");
    if (payroll)
        text += PayrollNote;
    return text;
}

DeductionGeneration::Result DeductionGeneration::run(const QDate& date, const Progress& progress)
{
    Result result;
    TDM& dm = m_ctx.dm;
    // Returns an empty, not completed Result without reaching the message step at the end.
    if (!updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return result;
    const DeductionMonth month = DeductionMonth::of(m_ctx.session);
    // A closed month shows ClosedMonth and writes nothing.
    if (DeductionMonth::isClosed(dm, month)) {
        m_ctx.dialogs.error(ClosedMonth, QStringLiteral("Kontrola operacji."));
        return result;
    }
    store::Cursor& fund = dm.TKasy;
    const bool payroll = fund.field("CzyPlace").asBool();
    const double kwotaSkladka = fund.field("KwotaSkladka").asFloat();
    const double kwotaWpisowe = fund.field("KwotaWpisowe").asFloat();
    const int kiedyInnaRata = fund.field("KiedyInnaRata").asInt();

    store::Database& db = dm.database();
    QString error;
    {
        store::Transaction tx(db);
        Reader reader(dm);
        const QVector<Member> members = reader.members();
        const MemberLoans loans(dm);
        const QHash<int, double> entryFees = reader.entryFees();
        // Mutable because add puts each written key in, so the same member and code is never
        // inserted twice in one run.
        QSet<QString> existing = reader.existingRows();
        store::Statement insert = db.prepare(
            QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"Nazwisko\", \"NrPracownika\", "
                           "\"DataOperacji\", \"Kwota\", \"Operacja\") VALUES (?, ?, ?, ?, ?, ?)")
                .arg(reader.table(dm.TPotr)));

        // Adds the member's row of the code unless he has one; false when the row was refused.
        const auto add = [&](const Member& m, const QString& code, const QVariant& amount) {
            const QString key = Reader::key(m.id, code);
            if (existing.contains(key))
                return false;
            // Runs before each insert. A date on or before the closing date throws RuleError,
            // which ends the walk in the catch below. A run that finds every row already present
            // never calls it.
            DeductionRules::checkPostDate(m_ctx, date);
            insert.reset();
            insert.bindInt(1, m.id);
            insert.bindText(2, m.name);
            insert.bindInt(3, m.number);
            insert.bind(4, date);
            insert.bind(5, amount);
            insert.bindText(6, code);
            insert.exec();
            existing.insert(key);
            ++result.rows;
            return true;
        };

        try {
            int done = 0;
            for (const Member& m : members) {
                // Reported before every member, own or not, so done counts all members read.
                if (progress)
                    progress(done++, int(members.size()));
                // Members who are not the fund's own get no row of any code.
                if (!m.own)
                    continue;
                for (const MemberLoan& loan : loans.of(m.id)) {
                    // A loan qualifies when its balance is above Positive and its date is on or
                    // before the month's last day; a loan with no date counts as earlier.
                    if (loan.saldo > Positive && notAfter(loan.date, month.last)) {
                        const double amount = installmentOf(loan, kiedyInnaRata);
                        if (add(m, QStringLiteral("30"), amount))
                            result.installments += amount;
                        break; // only the first such loan: a member has one installment row
                    }
                }
                // A member who left before the month's first day gets no contribution or entry
                // fee; his installment was already handled above.
                if (m.left.isValid() && !notBefore(m.left, month.first))
                    continue;
                if (!payroll && (kwotaSkladka > Positive || m.otherContribution > Positive)) {
                    if (suspendedIn(m, month.last)) {
                        // A suspended member still gets a contribution row. Its NULL amount adds
                        // nothing to the totals but counts in rows.
                        add(m, QStringLiteral("20"), QVariant());
                    } else {
                        // A positive member amount overrides the fund's: other 75 with fund 50
                        // gives 75, and other 0 gives 50.
                        const double amount = roundMoney(m.otherContribution > 0 ? m.otherContribution : kwotaSkladka, 2);
                        if (add(m, QStringLiteral("20"), amount))
                            result.contributions += amount;
                    }
                }
                // The entry fee is generated only for a member whose operation 10 payments round
                // to zero.
                if (!payroll && roundMoney(entryFees.value(m.id), 2) == 0.0 && kwotaWpisowe > Positive) {
                    const double amount = roundMoney(kwotaWpisowe, 2);
                    if (add(m, QStringLiteral("10"), amount))
                        result.entryFees += amount;
                }
            }
            if (progress)
                progress(int(members.size()), int(members.size()));
            // Reached only when no row threw, so completed marks a full walk.
            result.completed = true;
        } catch (const store::RuleError& e) {
            error = e.message();
        } catch (const store::StoreError& e) {
            error = store::describeStoreError(e);
        }
        // What was written before a refused row stays (unless the database itself gave the
        // transaction up, in which case nothing was written).
        if (db.inTransaction())
            tx.commit();
    }
    if (dm.TPotr.isOpen())
        dm.TPotr.refresh();

    // An incomplete run shows the caught error under RowErrorCaption; a full run shows the totals.
    if (!result.completed)
        m_ctx.dialogs.error(error, RowErrorCaption);
    else
        m_ctx.dialogs.information(summaryText(result, payroll), SummaryCaption);
    return result;
}

} // namespace kzp
