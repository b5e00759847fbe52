/*
 * Moves the fund's closing date on the TKasy cursor one month forward or back, and writes the next
 * year's opening balance when the month being closed is December. close and cancel both check the
 * update right and then require a closing date. A year closing first attaches the fund's next-year
 * tables, then calls writeOpeningBalance and moveDate inside one store::Transaction and commits
 * only when the balance was not refused. writeOpeningBalance reuses the next year's first code-0
 * document or inserts a new one, replaces its entries with yearEndBalances lines, and refuses when
 * accountsOutsideChart finds balances on accounts missing from Konta.
 */
#include "cycle/logic/MonthClosing.h"

#include "cycle/logic/YearEndBalances.h"
#include "common/DateTexts.h"
#include "common/Dialogs.h"
#include "common/MonthNames.h"
#include "data/FundOpening.h"
#include "data/FundTables.h"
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

#include <QDir>
#include <QFileInfo>

namespace kzp {

namespace {

const QString RightsFootnote = QStringLiteral(" !!!\n Uprawnienia nadaje użytkownik z uprawnieniami administratora.");

// The yyyy-MM-dd text is what the SQL compares against, as in DataDokumentu <= '2003-12-31'.
QString dateSql(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// For lead ClosedMonth and 2003-12-31 this gives "\n\n" + "Zamknięty miesiąc: " + monthName(12) +
// " 2003".
QString MonthClosing::monthLine(const QString& lead, const QDate& monthEnd)
{
    return QStringLiteral("\n\n") + lead + monthName(monthEnd.month()) + u' ' + QString::number(monthEnd.year());
}

// Starting from the first of the month means a shorter month never clamps the day: 2003-11-30 with
// +1 goes to 2003-12-01, which gives 2003-12-31; 2004-03-31 with -1 goes to 2004-02-01, which
// gives 2004-02-29.
QDate MonthClosing::monthEndAfter(const QDate& date, int months)
{
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), first.daysInMonth());
}

QString MonthClosing::periodText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return dateText(DateTriple::fromDate(date), DateOrder::DayFirst, DateTextOption::InWords | DateTextOption::FullStop);
}

QDate MonthClosing::closingDate() const
{
    store::Cursor& kasy = m_ctx.dm.TKasy;
    if (!kasy.isOpen() || kasy.isEmpty())
        return QDate();
    return kasy.field("DataZamkniecia").asDate();
}

QDate MonthClosing::shownDate(Mode mode) const
{
    const QDate closed = closingDate();
    if (!closed.isValid())
        return QDate();
    // When closing, the panel shows the month about to be closed: a closing date of 2003-10-31
    // shows 2003-11-30.
    return mode == Mode::Close ? monthEndAfter(closed, 1) : closed;
}

QString MonthClosing::fundFolder() const
{
    return fundFolderPath(m_ctx.dm.workDir(), m_ctx.dm.TKasy.field("Identyfikator").asInt());
}

bool MonthClosing::mayOpen()
{
    TDM& dm = m_ctx.dm;
    // The flag is raised before any check, so it stays set even when opening is refused.
    dm.setReportFlag(true);
    if (!dm.TKasy.isOpen() || dm.TKasy.isEmpty()) {
        m_ctx.dialogs.error(QStringLiteral("Brak folderu danej kasy !!!"), QStringLiteral("Kontrola !!!"));
        return false;
    }
    if (!m_ctx.session.hasRight(RightClosing)) {
        m_ctx.dialogs.error(QStringLiteral("Użytkownik: ") + m_ctx.session.currentUser.nazwaPelna
                                + QStringLiteral(" nie ma uprawnienień do zamykania m-ca w \nkasie: ")
                                + dm.TKasy.field("NazwaKasy").asString() + RightsFootnote,
                            UsersCaption);
        return false;
    }
    // Closing moves the fund's closed period and, in December, writes the next year's opening balance.
    if (!updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return false;
    if (!closingDate().isValid()) {
        m_ctx.dialogs.error(NoClosingDate, NoClosingDateCaption);
        return false;
    }
    return true;
}

bool MonthClosing::yearClosingRights()
{
    return FundOpening(m_ctx).checkRights(m_ctx.dm.TKasy.field("NazwaKasy").asString());
}

QStringList MonthClosing::accountsOutsideChart(int year)
{
    store::Database& db = m_ctx.dm.database();
    const store::Tables tables(db);
    const QString folder = fundFolder();
    // Debits minus credits are summed per account over the year's documents up to 31 December.
    // Only accounts that are NULL or absent from the chart are kept, and only when the rounded net
    // is not zero; a net of 0.004 rounds to 0.00 and is not reported.
    store::Statement q = db.prepare(
        QStringLiteral("SELECT p.IdKonta FROM %1 p JOIN %2 d ON d.ID = p.IdDokumentu "
                       "WHERE d.DataDokumentu <= ? AND (p.IdKonta IS NULL OR p.IdKonta NOT IN (SELECT Id FROM %3)) "
                       "GROUP BY p.IdKonta HAVING round(total(p.KwotaWN) - total(p.KwotaMA), 2) <> 0 ORDER BY p.IdKonta")
            .arg(tables.qualified({folder, dokPozTableName(year)}), tables.qualified({folder, dokTableName(year)}),
                 tables.qualified({db.workDir(), table::Konta})));
    q.bindText(1, dateSql(QDate(year, 12, 31)));
    QStringList ids;
    // All entries without an account group into one NULL row, which is shown as "(brak konta)".
    while (q.step())
        ids << (q.isNull(0) ? QStringLiteral("(brak konta)") : QString::number(q.int64(0)));
    return ids;
}

MonthClosing::OpeningBalance MonthClosing::writeOpeningBalance(int year)
{
    store::Database& db = m_ctx.dm.database();
    const store::Tables tables(db);
    const QString folder = fundFolder();
    const int next = year + 1;
    FundTables(db).ensureYearTables(folder, next);

    // A missing documents table returns NoClosedYear, not Refused, so close still moves the date
    // and commits without an opening balance.
    if (!tables.exists({folder, dokTableName(year)})) {
        m_ctx.dialogs.show({QStringLiteral("Brak zbioru: ") + QDir::toNativeSeparators(folder) + QStringLiteral("\\Dok")
                                + QString::number(year) + QStringLiteral(".DB")
                                + QStringLiteral("\n\nNie zostanie utworzony BO na nowy Rok"),
                            QStringLiteral("Kontrola")});
        return OpeningBalance::NoClosedYear;
    }
    // A closed year whose entries table went missing has no entries.
    if (!tables.exists({folder, dokPozTableName(year)}))
        FundTables(db).ensureYearTables(folder, year);

    const QStringList outside = accountsOutsideChart(year);
    if (!outside.isEmpty()) {
        m_ctx.dialogs.error(QStringLiteral("Zapisy roku %1 mają saldo na kontach, których nie ma w planie kont "
                                           "(Id konta: %2).\nBilans otwarcia nie przeniósłby tych sald i nowy rok "
                                           "nie byłby zbilansowany.\nPrzywróć te konta w planie kont albo popraw zapisy.")
                                .arg(year)
                                .arg(outside.join(QStringLiteral(", "))),
                            OpeningBalanceErrorCaption);
        return OpeningBalance::Refused;
    }

    const QString docs = tables.qualified({folder, dokTableName(next)});
    const QString entries = tables.qualified({folder, dokPozTableName(next)});
    const QString firstDay = dateSql(QDate(next, 1, 1));

    qint64 documentId = 0;
    {
        // The opening document is the lowest-ID document with code 0 in the next year's journal.
        store::Statement find =
            db.prepare(QStringLiteral("SELECT ID FROM %1 WHERE IdKoduDokumentu = 0 ORDER BY ID LIMIT 1").arg(docs));
        if (find.step())
            documentId = find.int64(0);
    }
    // A repeated year closing reuses that document: its entries are deleted and its header is
    // reset to number 1, 1 January, status 'A'. The new year therefore holds one opening balance,
    // not two.
    if (documentId != 0) {
        store::Statement clear = db.prepare(QStringLiteral("DELETE FROM %1 WHERE IdDokumentu = ?").arg(entries));
        clear.bindInt(1, documentId);
        clear.exec();
        store::Statement edit = db.prepare(
            QStringLiteral("UPDATE %1 SET IdKoduDokumentu = 0, NrDokumentu = 1, DataDokumentu = ?, Status = 'A', "
                           "Rok = ?, Mc = 1 WHERE ID = ?")
                .arg(docs));
        edit.bindText(1, firstDay).bindInt(2, next).bindInt(3, documentId);
        edit.exec();
    } else {
        store::Statement add = db.prepare(
            QStringLiteral("INSERT INTO %1 (Rok, Mc, NrDokumentu, IdKoduDokumentu, DataDokumentu, Status, Blokada) "
                           "VALUES (?, 1, 1, 0, ?, 'A', 0)")
                .arg(docs));
        add.bindInt(1, next).bindText(2, firstDay);
        add.exec();
        // The new document's ID comes from lastInsertRowId, so no other insert may run between
        // these two calls.
        documentId = db.lastInsertRowId();
    }

    store::Statement add = db.prepare(
        QStringLiteral("INSERT INTO %1 (IdDokumentu, Lp, IdKonta, KwotaWN, KwotaMA, Tresc, Status) "
                       "VALUES (?, ?, ?, ?, ?, ?, 'A')")
            .arg(entries));
    // Lp numbers the entries from 1, in the order yearEndBalances returns them.
    int lp = 0;
    for (const YearEndBalance& line : yearEndBalances(db, folder, year)) {
        // The reset lets one prepared statement serve every line.
        add.reset();
        add.bindInt(1, documentId).bindInt(2, ++lp).bindInt(3, line.account);
        add.bindDouble(4, line.debit);
        add.bindDouble(5, line.credit);
        add.bindText(6, EntryText);
        add.exec();
    }
    db.noteWrite();
    return OpeningBalance::Written;
}

// An exception from setValue or post reaches the caller only after the open edit has been
// cancelled. The true result is not checked by any caller shown here.
bool MonthClosing::moveDate(const QDate& to)
{
    store::Cursor& kasy = m_ctx.dm.TKasy;
    kasy.edit();
    try {
        kasy.setValue("DataZamkniecia", to);
        kasy.post();
    } catch (...) {
        // A refused fund row keeps its stored closing date; nothing stays half-typed.
        if (kasy.isEditing())
            kasy.cancel();
        throw;
    }
    return true;
}

bool MonthClosing::close()
{
    if (!updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return false;
    const QDate closed = closingDate();
    if (!closed.isValid()) {
        m_ctx.dialogs.error(NoClosingDate, NoClosingDateCaption);
        return false;
    }
    const QDate target = monthEndAfter(closed, 1);
    store::Database& db = m_ctx.dm.database();

    // Only closing from a November date to a December end is the year closing. Every other month
    // is a plain date move with no transaction.
    if (target.month() != 12 || closed.month() != 11) {
        moveDate(target);
    } else {
        m_ctx.dialogs.information(YearClosingText + monthLine(ClosingMonth, target), YearClosingCaption);
        const int year = closed.year();
        bool done = false;
        QDir::setCurrent(m_ctx.session.workDir.isEmpty() ? m_ctx.dm.workDir() : m_ctx.session.workDir);
        // A refused rights check leaves done false, so the user sees NoOpeningBalance and the date
        // does not move.
        if (!yearClosingRights()) {
        } else if (!QFileInfo(fundFolder()).isDir()) {
            m_ctx.dialogs.error(QStringLiteral("Brak folderu danej kasy !!!"), QStringLiteral("Kontrola !!!"));
        } else {
            try {
                const store::Tables tables(db);
                tables.qualified({fundFolder(), dokTableName(year + 1)}); // attach before the transaction
                store::Transaction tx(db);
                // Both Written and NoClosedYear move the date and commit; Refused skips both the
                // move and the commit.
                if (writeOpeningBalance(year) != OpeningBalance::Refused) {
                    moveDate(target);
                    tx.commit();
                    done = true;
                }
            } catch (const store::StoreError& e) {
                m_ctx.dialogs.error(store::describeStoreError(e), OpeningBalanceErrorCaption);
            } catch (const store::RuleError& e) {
                m_ctx.dialogs.error(e.message(), OpeningBalanceErrorCaption);
            }
            // After a failure, any edit that moveDate left open is cancelled and the cursor is
            // reread, so it shows the stored date again.
            if (!done && m_ctx.dm.TKasy.isEditing())
                m_ctx.dm.TKasy.cancel();
            if (!done)
                m_ctx.dm.TKasy.refresh();
            // The journal cursors are refreshed whether or not the closing succeeded, so they show
            // the opening document as it is now stored.
            for (store::Cursor* c : {&m_ctx.dm.TDokNRok, &m_ctx.dm.TPozNRok, &m_ctx.dm.TDokumenty, &m_ctx.dm.TDokPoz})
                if (c->isOpen())
                    c->refresh();
        }
        if (!done) {
            m_ctx.dialogs.show({NoOpeningBalance, QString()});
            return false;
        }
    }
    m_ctx.dialogs.show({Closed + monthLine(ClosedMonth, target), QString()});
    return true;
}

bool MonthClosing::cancel()
{
    if (!updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return false;
    const QDate closed = closingDate();
    if (!closed.isValid()) {
        m_ctx.dialogs.error(NoClosingDate, NoClosingDateCaption);
        return false;
    }
    // Cancelling goes back to the end of the previous month: 2004-01-31 becomes 2003-12-31. The
    // message names the old closing date as the reopened month, and an opening balance already
    // written is left in place.
    moveDate(monthEndAfter(closed, -1));
    m_ctx.dialogs.show({Cancelled + monthLine(ReopenedMonth, closed), QString()});
    return true;
}

} // namespace kzp
