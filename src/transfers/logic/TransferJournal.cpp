/*
 * Keeps the fund's record of transfer files in two tables: one row per file with its state, and
 * one row per payout pointing to its file by IdPliku. start checks each payout against earlier
 * files, then inserts the file as started together with its payout rows. finish sets the state to
 * finished with a sending date, and drop deletes the payout rows and the file row. Every read goes
 * through files, which takes a WHERE tail, so started, finished and fileById differ only in that
 * text.
 */
#include "transfers/logic/TransferJournal.h"

#include "common/MoneyRounding.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QDir>

namespace kzp {

namespace {

// These are the state codes stored in Stan; the literal 'W' written into started and finished must
// stay equal to Finished.
const QString Started = QStringLiteral("Z");
const QString Finished = QStringLiteral("W");

} // namespace

void TransferJournal::start(TransferFileRecord& file, const QList<SentTransfer>& rows, const QList<qint64>& resendLoans,
                            const QList<qint64>& resendRefunds) const
{
    const store::Tables tables(m_db);
    const QString files = tables.qualified({m_folder, table::PrzelewyPliki});
    const QString sent = tables.qualified({m_folder, table::Przelewy});
    // The checks and inserts below share this one transaction, which is committed only at the end
    // after every check has passed.
    store::Transaction tx(m_db);

    store::Statement earlier = m_db.prepare(
        QStringLiteral("SELECT f.NazwaPliku, f.Stan FROM %1 t JOIN %2 f ON f.Identyfikator = t.IdPliku "
                       "WHERE t.Rodzaj = ? AND t.IdPozycji = ? ORDER BY f.Identyfikator DESC")
            .arg(sent, files));
    // For each payout, every earlier file holding the same kind and id is visited. A file that is
    // not finished always refuses. A finished file refuses unless the id is in the resend list for
    // that kind; for example, a loan with id 17 in a finished file passes only when resendLoans
    // contains 17.
    for (const SentTransfer& r : rows) {
        earlier.reset();
        // The kind is stored as a one-character text made from the enum's char value, both here
        // and in filesOf.
        earlier.bindText(1, QString(QChar(char(r.kind))));
        earlier.bindInt(2, r.payoutId);
        const QList<qint64>& resend = r.kind == Payout::Kind::Loan ? resendLoans : resendRefunds;
        while (earlier.step()) {
            const QString name = QDir::toNativeSeparators(earlier.text(0));
            if (earlier.text(1) != Finished)
                throw store::RuleError(QStringLiteral("Przelew \"%1\" jest w pliku %2, którego zapis nie został "
                                                      "dokończony. Nie zapisano nowego pliku !!!")
                                           .arg(r.title, name));
            if (!resend.contains(r.payoutId))
                throw store::RuleError(QStringLiteral("Przelew \"%1\" został już wysłany w pliku %2. "
                                                      "Nie zapisano nowego pliku !!!")
                                           .arg(r.title, name));
        }
    }

    // The total is rounded once after summing the unrounded amounts, while each payout row below
    // stores its own rounded amount, so the file's total may differ from the sum of its stored
    // rows.
    double total = 0;
    for (const SentTransfer& r : rows)
        total += r.amount;
    file.count = int(rows.size());
    file.total = roundMoney(total);
    store::Statement addFile = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (NazwaPliku, NazwaPlikuCsv, Skrot, Stan, Ilosc, Kwota, KtoZmienil) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .arg(files));
    addFile.bindText(1, file.file);
    // An empty CSV path is stored as NULL rather than as an empty text.
    addFile.bind(2, file.csvFile.isEmpty() ? QVariant() : QVariant(file.csvFile));
    addFile.bindText(3, file.hash);
    addFile.bindText(4, Started);
    addFile.bindInt(5, file.count);
    addFile.bindDouble(6, file.total);
    addFile.bindInt(7, 0);
    addFile.exec();
    // last_insert_rowid gives the id SQLite assigned to the file row just inserted, read in the
    // same transaction so the payout rows can refer to it.
    store::Statement id = m_db.prepare(QStringLiteral("SELECT last_insert_rowid()"));
    id.step();
    file.id = id.int64(0);

    store::Statement add = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (IdPliku, Rodzaj, IdPozycji, IdentyfikatorPracownika, NrRachunku, Kwota, Tytul) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .arg(sent));
    for (const SentTransfer& r : rows) {
        add.reset();
        add.bindInt(1, file.id);
        add.bindText(2, QString(QChar(char(r.kind))));
        add.bindInt(3, r.payoutId);
        add.bindInt(4, r.member);
        add.bindText(5, r.account);
        add.bindDouble(6, roundMoney(r.amount));
        add.bindText(7, r.title);
        add.exec();
    }
    tx.commit();
    m_db.noteWrite();
}

// The current state is not checked, so calling this for a file that is already finished only
// rewrites its sending date.
void TransferJournal::finish(qint64 id, const QDate& sentOn) const
{
    store::Transaction tx(m_db);
    store::Statement q = m_db.prepare(QStringLiteral("UPDATE %1 SET Stan = ?, DataWyslania = ? WHERE Identyfikator = ?")
                                          .arg(store::Tables(m_db).qualified({m_folder, table::PrzelewyPliki})));
    q.bindText(1, Finished);
    q.bind(2, sentOn);
    q.bindInt(3, id);
    q.exec();
    tx.commit();
    m_db.noteWrite();
}

// Payout rows are deleted before the file row, and both deletes are committed together.
void TransferJournal::drop(qint64 id) const
{
    const store::Tables tables(m_db);
    store::Transaction tx(m_db);
    store::Statement rows =
        m_db.prepare(QStringLiteral("DELETE FROM %1 WHERE IdPliku = ?").arg(tables.qualified({m_folder, table::Przelewy})));
    rows.bindInt(1, id);
    rows.exec();
    store::Statement file = m_db.prepare(
        QStringLiteral("DELETE FROM %1 WHERE Identyfikator = ?").arg(tables.qualified({m_folder, table::PrzelewyPliki})));
    file.bindInt(1, id);
    file.exec();
    tx.commit();
    m_db.noteWrite();
}

// Returns an empty list when the files table does not yet exist in the fund. The where text is
// appended verbatim and may carry an ORDER BY tail.
QList<TransferFileRecord> TransferJournal::files(const QString& where) const
{
    const store::Tables tables(m_db);
    QList<TransferFileRecord> out;
    if (!tables.exists({m_folder, table::PrzelewyPliki}))
        return out;
    store::Statement q = m_db.prepare(
        QStringLiteral("SELECT Identyfikator, NazwaPliku, NazwaPlikuCsv, Skrot, DataWyslania, Stan, Ilosc, Kwota "
                       "FROM %1 WHERE %2")
            .arg(tables.qualified({m_folder, table::PrzelewyPliki}), where));
    while (q.step()) {
        TransferFileRecord f;
        f.id = q.int64(0);
        f.file = q.text(1);
        f.csvFile = q.text(2);
        f.hash = q.text(3);
        // A null or empty DataWyslania, as on a started file, parses to an invalid date.
        f.sentOn = QDate::fromString(q.text(4), QStringLiteral("yyyy-MM-dd"));
        // Any state other than Finished reads as not finished, not only Started.
        f.finished = q.text(5) == Finished;
        f.count = int(q.int64(6));
        f.total = q.real(7);
        out << f;
    }
    return out;
}

QList<TransferFileRecord> TransferJournal::started() const
{
    // Listed oldest first, so recovery settles files in the order they were started.
    return files(QStringLiteral("Stan <> 'W' ORDER BY Identyfikator"));
}

QList<TransferFileRecord> TransferJournal::finished() const
{
    return files(QStringLiteral("Stan = 'W' ORDER BY Identyfikator DESC"));
}

TransferFileRecord TransferJournal::fileById(qint64 id) const
{
    // An id with no row gives a default record whose id is 0.
    const QList<TransferFileRecord> found = files(QStringLiteral("Identyfikator = %1").arg(id));
    return found.isEmpty() ? TransferFileRecord{} : found.first();
}

// Unlike the check in start, this lists files in any state.
QStringList TransferJournal::filesOf(Payout::Kind kind, qint64 payoutId) const
{
    const store::Tables tables(m_db);
    store::Statement q = m_db.prepare(
        QStringLiteral("SELECT f.NazwaPliku FROM %1 t JOIN %2 f ON f.Identyfikator = t.IdPliku "
                       "WHERE t.Rodzaj = ? AND t.IdPozycji = ? ORDER BY f.Identyfikator DESC")
            .arg(tables.qualified({m_folder, table::Przelewy}), tables.qualified({m_folder, table::PrzelewyPliki})));
    q.bindText(1, QString(QChar(char(kind))));
    q.bindInt(2, payoutId);
    QStringList out;
    while (q.step())
        out << q.text(0);
    return out;
}

} // namespace kzp
