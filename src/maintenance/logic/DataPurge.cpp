#include "maintenance/logic/DataPurge.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "data/Balances.h"
#include "data/BatchModes.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "data/TableNames.h"
#include "store/Cursor.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QHash>

#include <optional>

namespace kzp {

namespace {

const QString MembersTable = QStringLiteral("temp.kzp_purge_members");

// What a row of the year or before is: dated on or before the cut, or not dated at all.
const QString OldRow =
    QStringLiteral("(\"DataOperacji\" IS NULL OR \"DataOperacji\" = '' OR \"DataOperacji\" <= :cut)");

struct Sums {
    double entryFees = 0;
    double contributions = 0;
};

// Raised for the walk of the members: it needs their keys, not their balances.
class ReportFlagRaised {
public:
    explicit ReportFlagRaised(TDM& dm) : m_dm(dm), m_previous(dm.reportFlag()) { dm.setReportFlag(true); }
    ~ReportFlagRaised() { m_dm.setReportFlag(m_previous); }

private:
    TDM& m_dm;
    bool m_previous;
};

// A setting of the fund's database changed for the purge's length and put back afterwards.
class PragmaForThePurge {
public:
    PragmaForThePurge(store::Database& db, const QString& schema, const QString& pragma, qint64 value)
        : m_db(db), m_statement("PRAGMA " + schema + '.' + pragma)
    {
        store::Statement q = db.prepare(m_statement);
        if (q.step())
            m_previous = q.int64(0);
        db.exec(m_statement + " = " + QString::number(value));
    }
    ~PragmaForThePurge()
    {
        try {
            if (m_previous)
                m_db.exec(m_statement + " = " + QString::number(*m_previous));
        } catch (const store::StoreError&) {
        }
    }
    PragmaForThePurge(const PragmaForThePurge&) = delete;
    PragmaForThePurge& operator=(const PragmaForThePurge&) = delete;

private:
    store::Database& m_db;
    QString m_statement;
    std::optional<qint64> m_previous;
};

// The purge changes a good part of the fund's ledger in one transaction. With the usual page cache
// the changed pages would be spilled to the file, each spill behind a sync of the journal, long
// before the commit; a larger cache for the purge's length keeps them until the commit writes them once.
constexpr qint64 PurgeCacheKiB = 256 * 1024;

// The members as the members list shows them, in its order.
QList<int> visibleMembers(store::Cursor& members)
{
    QList<int> ids;
    if (!members.isOpen())
        return ids;
    const store::Cursor::Bookmark where = members.bookmark();
    members.disableControls();
    for (members.first(); !members.eof(); members.next())
        ids << members.field("IdentyfikatorPracownika").asInt();
    if (members.bookmarkValid(where))
        members.gotoBookmark(where);
    members.enableControls();
    return ids;
}

} // namespace

QString DataPurge::copyName(const QString& table, int year)
{
    return QStringLiteral("SKOP_") + table + QString::number(year);
}

QString DataPurge::balanceDocument(int year)
{
    return QStringLiteral("Stan na: ") + QDate(year, 12, 31).toString(QStringLiteral("dd-MM-yyyy"));
}

DataPurge::Result DataPurge::run(int year, const QDate& today)
{
    Result result;
    Dialogs& dialogs = m_ctx.dialogs;
    if (!updateRight::checkUpdateRight(m_ctx.session, dialogs)) {
        result.outcome = Outcome::NoRight;
        return result;
    }
    if (today.year() < year) {
        dialogs.error(WrongYear, Caption);
        result.outcome = Outcome::WrongYear;
        return result;
    }
    const QString folder = m_ctx.dm.fundFolder();
    store::Database& db = m_ctx.dm.database();
    const store::Tables tables(db);
    if (folder.isEmpty() || tables.exists({folder, copyName(table::Pozyczki, year)})) {
        dialogs.error(AlreadyPurged, Caption);
        result.outcome = Outcome::AlreadyPurged;
        return result;
    }
    for (store::Cursor* c : m_ctx.dm.fundCursors())
        if (c->isEditing()) {
            // A change being typed is neither stored nor dropped behind the clerk's back.
            dialogs.error(QStringLiteral("Zapisz lub anuluj zmiany danych członków kasy"), Caption);
            result.outcome = Outcome::Failed;
            return result;
        }
    if (onWorkStarting)
        onWorkStarting();

    BatchModeGuard batch(m_ctx.batch.dataPurge);
    QString error;
    try {
        const QString schema = db.schemaFor(folder);
        const PragmaForThePurge cache(db, schema, QStringLiteral("cache_size"), -PurgeCacheKiB);
        // The removed rows stay whole in the safety copies, so blanking them where they lay would
        // only cost the purge another write of every page they leave.
        const PragmaForThePurge noBlanking(db, schema, QStringLiteral("secure_delete"), 0);
        store::Transaction tx(db);
        // The three copies first, without indexes; an existing copy is never overwritten.
        bool copied = true;
        for (const QString& name : {table::Pozyczki, table::Raty, table::Wplaty}) {
            const store::TableRef copy{folder, copyName(name, year)};
            try {
                if (tables.exists(copy))
                    copied = false;
                else
                    tables.copy({folder, name}, copy, store::Tables::Indexes::LeftOut);
            } catch (const store::StoreError&) {
                copied = false;
            }
        }
        if (!copied) {
            tx.rollback();
            if (onWorkEnded)
                onWorkEnded();
            dialogs.error(CopyFailed, Caption);
            result.outcome = Outcome::CopyFailed;
            return result;
        }
        try {
            result = purge(year);
            tx.commit();
            result.outcome = Outcome::Purged;
        } catch (const store::StoreError& e) {
            error = store::describeStoreError(e);
        }
    } catch (const store::StoreError& e) {
        error = store::describeStoreError(e);
    }
    db.noteWrite();
    try {
        db.exec("DROP TABLE IF EXISTS " + MembersTable);
    } catch (const store::StoreError&) {
    }
    for (store::Cursor* c : {&m_ctx.dm.TCzlonkowie, &m_ctx.dm.TPozyczki, &m_ctx.dm.TPozyczkiRob,
                             &m_ctx.dm.TPozyczkiZyrowane, &m_ctx.dm.TWplaty, &m_ctx.dm.TWplatyRob, &m_ctx.dm.TRaty,
                             &m_ctx.dm.TRatyRob})
        if (c->isOpen())
            c->refresh();
    if (onWorkEnded)
        onWorkEnded();

    if (result.outcome == Outcome::Purged) {
        dialogs.show({Done, Caption, Dialogs::Icon::None, Dialogs::Ok, Dialogs::NoButton});
        return result;
    }
    result = Result{};
    result.outcome = Outcome::Failed;
    dialogs.error(ErrorPrefix + error, Caption);
    dialogs.error(Failed, Caption);
    return result;
}

DataPurge::Result DataPurge::purge(int year)
{
    Result result;
    TDM& dm = m_ctx.dm;
    store::Database& db = dm.database();
    const store::Tables tables(db);
    const QString folder = dm.fundFolder();
    const QString wplaty = tables.qualified({folder, table::Wplaty});
    const QString raty = tables.qualified({folder, table::Raty});
    const QString pozyczki = tables.qualified({folder, table::Pozyczki});
    const QString cut = QDate(year, 12, 31).toString(Qt::ISODate);
    const QString document = balanceDocument(year);

    QList<int> members;
    {
        ReportFlagRaised flag(dm);
        members = visibleMembers(dm.TCzlonkowie);
    }
    db.exec("DROP TABLE IF EXISTS " + MembersTable);
    db.exec("CREATE TABLE " + MembersTable + " (pos INTEGER PRIMARY KEY, id INTEGER)");
    {
        store::Statement add = db.prepare("INSERT INTO " + MembersTable + " (pos, id) VALUES (?, ?)");
        for (int i = 0; i < members.size(); ++i) {
            add.reset();
            add.bindInt(1, i);
            add.bindInt(2, members[i]);
            add.exec();
        }
    }
    // The old rows are found member by member (loan by loan for the repayments) through the key
    // indexes. What they hold is read and summed first, in each member's order of the rows, and
    // then they go in one plain delete: a delete that hands back every row it removes keeps them
    // all in a temporary table first, which costs more than reading them.
    const QString ofMembers =
        QStringLiteral("\"IdentyfikatorPracownika\" IN (SELECT id FROM %1)").arg(MembersTable);

    // Contributions and entry fees.
    QHash<int, Sums> sums;
    {
        store::Statement old = db.prepare(QStringLiteral("SELECT \"IdentyfikatorPracownika\", \"Operacja\", \"Kwota\" "
                                                         "FROM %1 WHERE %2 AND %3 ORDER BY \"IdentyfikatorPracownika\", rowid")
                                              .arg(wplaty, OldRow, ofMembers));
        old.bindText(1, cut);
        while (old.step()) {
            ++result.contributionsRemoved;
            Sums& sum = sums[int(old.int64(0))];
            const QString operation = old.text(1);
            const double amount = old.real(2);
            if (operation == QLatin1String("10"))
                sum.entryFees += amount;
            else if (operation == QLatin1String("20") || operation == QLatin1String("40"))
                sum.contributions += amount;
            else if (operation == QLatin1String("50"))
                sum.contributions -= amount;
        }
        store::Statement remove =
            db.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3").arg(wplaty, OldRow, ofMembers));
        remove.bindText(1, cut);
        remove.exec();
    }
    store::Statement addContribution = db.prepare(
        QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"Operacja\", \"Kwota\", \"DataOperacji\", "
                       "\"NrDokumentu\", \"Status\") VALUES (?, ?, ?, ?, ?, 'A')")
            .arg(wplaty));
    const auto writeContribution = [&](int member, const QString& operation, double amount) {
        addContribution.reset();
        addContribution.bindInt(1, member);
        addContribution.bindText(2, operation);
        addContribution.bindDouble(3, amount);
        addContribution.bindText(4, cut);
        addContribution.bindText(5, document);
        addContribution.exec();
        ++result.balanceRows;
    };
    for (int member : members) {
        const auto it = sums.constFind(member);
        if (it == sums.constEnd())
            continue;
        // A sum that is not zero to the grosz keeps its balance, whatever its sign: dropping a
        // negative one would raise the member's balance from nothing.
        const double entryFees = roundMoney(it->entryFees, 2);
        if (entryFees != 0.0)
            writeContribution(member, QStringLiteral("10"), entryFees);
        const double contributions = roundMoney(it->contributions, 2);
        if (contributions > 0.0)
            writeContribution(member, QStringLiteral("40"), contributions);
        else if (contributions < 0.0)
            writeContribution(member, QStringLiteral("50"), -contributions);
    }

    // Repayments: the old ones of the listed members' loans, summed per loan, then removed.
    QHash<int, double> repaid;
    {
        const QString ofLoans = QStringLiteral("\"IdentyfikatorPozyczki\" IN (SELECT p.\"Identyfikator\" FROM %1 p "
                                               "JOIN %2 m ON m.id = p.\"IdentyfikatorPracownika\")")
                                    .arg(pozyczki, MembersTable);
        store::Statement old = db.prepare(QStringLiteral("SELECT \"IdentyfikatorPozyczki\", \"Kwota\" FROM %1 "
                                                         "WHERE %2 AND %3 ORDER BY \"IdentyfikatorPozyczki\", rowid")
                                              .arg(raty, OldRow, ofLoans));
        old.bindText(1, cut);
        while (old.step()) {
            ++result.repaymentsRemoved;
            repaid[int(old.int64(0))] += old.real(1);
        }
        store::Statement remove = db.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3").arg(raty, OldRow, ofLoans));
        remove.bindText(1, cut);
        remove.exec();
    }

    // Loans, in the members list's order: a loan repaid in full by the end of the year goes, unless
    // a later repayment (all that is left of its repayments now) still needs it; every other loan
    // gets the sum of its removed repayments.
    store::Statement later = db.prepare(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE \"IdentyfikatorPozyczki\" = ?)").arg(raty));
    store::Statement removeLoan =
        db.prepare(QStringLiteral("DELETE FROM %1 WHERE \"Identyfikator\" = ?").arg(pozyczki));
    store::Statement addRepayment = db.prepare(
        QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPozyczki\", \"Operacja\", \"Kwota\", \"DataOperacji\", "
                       "\"NrDokumentu\", \"Status\") VALUES (?, '30', ?, ?, ?, 'A')")
            .arg(raty));
    store::Statement loans = db.prepare(
        QStringLiteral("SELECT p.\"Identyfikator\", p.\"KwotaPozyczki\", p.\"KwotaSaldaStarego\", p.\"ProcentOdsetek\" "
                       "FROM %1 p JOIN %2 m ON m.id = p.\"IdentyfikatorPracownika\" "
                       "ORDER BY m.pos, p.\"DataPozyczki\", p.\"Identyfikator\"")
            .arg(pozyczki, MembersTable));
    struct Loan {
        int id = 0;
        double total = 0;
    };
    QList<Loan> owing;
    while (loans.step()) {
        const LoanFigures f = loanFigures(loans.real(1), loans.real(2), loans.real(3), 0.0);
        owing << Loan{int(loans.int64(0)), f.razemKwota};
    }
    for (const Loan& loan : owing) {
        const double removed = roundMoney(repaid.value(loan.id), 2);
        if (roundMoney(loan.total, 2) == removed) {
            later.reset();
            later.bindInt(1, loan.id);
            if (later.step() && later.int64(0) == 0) {
                removeLoan.reset();
                removeLoan.bindInt(1, loan.id);
                removeLoan.exec();
                ++result.loansRemoved;
                continue;
            }
        }
        // Still owing, or repaid with repayments after the year that must keep their loan.
        addRepayment.reset();
        addRepayment.bindInt(1, loan.id);
        addRepayment.bindDouble(2, removed);
        addRepayment.bindText(3, cut);
        addRepayment.bindText(4, document);
        addRepayment.exec();
        ++result.balanceRows;
    }
    return result;
}

} // namespace kzp
