/*
 * Settles transfer files left in the started state. After a fund is opened by a user with the
 * update right, run lists the started files from the journal. settle decides each one by comparing
 * the SHA-256 of the file under its name with the recorded hash. A match finishes the record with
 * the session's start date; otherwise staging leftovers are removed and the record is dropped. The
 * clerk then gets an information or a warning for each file.
 */
#include "transfers/logic/TransferRecovery.h"

#include "common/Dialogs.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "transfers/logic/DurableFile.h"
#include "transfers/logic/TransferJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace kzp {

namespace {

// Returns an empty text when the file cannot be opened or read, so a missing file never equals a
// recorded hex hash.
QString sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

void TransferRecovery::install(RuleContext& ctx)
{
    // ctx is captured by reference, so the context must outlive every later fund opening.
    ctx.fundOpened.push_back([&ctx] {
        if (ctx.session.hasRight(RightUpdate))
            TransferRecovery(ctx).run();
    });
}

TransferRecovery::Outcome TransferRecovery::settle(const TransferFileRecord& file)
{
    const TransferJournal journal(m_ctx.dm.database(), m_ctx.dm.TCzlonkowie.table().folder);
    // The Elixir-O staging file is removed in both outcomes; the CSV staging file is removed only
    // when undoing.
    QFile::remove(DurableFile::stagingPath(file.file));
    if (sha256Of(file.file) == file.hash) {
        journal.finish(file.id, m_ctx.session.startDate.toDate());
        return Outcome::Completed;
    }
    if (!file.csvFile.isEmpty())
        QFile::remove(DurableFile::stagingPath(file.csvFile));
    journal.drop(file.id);
    return Outcome::Undone;
}

void TransferRecovery::run()
{
    const TransferJournal journal(m_ctx.dm.database(), m_ctx.dm.TCzlonkowie.table().folder);
    for (const TransferFileRecord& file : journal.started()) {
        const QString name = QDir::toNativeSeparators(file.file);
        if (settle(file) == Outcome::Completed)
            m_ctx.dialogs.information(
                QStringLiteral("Zapis pliku przelewów został przerwany po jego zapisaniu:\n%1\n\n"
                               "Plik jest kompletny - jego przelewy (%2) oznaczono jako wysłane.")
                    .arg(name)
                    .arg(file.count),
                Caption);
        else
            m_ctx.dialogs.warning(QStringLiteral("Zapis pliku przelewów został przerwany:\n%1\n\n"
                                                 "Plik nie powstał - jego przelewy (%2) nie są oznaczone jako "
                                                 "wysłane i można je zapisać ponownie.")
                                      .arg(name)
                                      .arg(file.count),
                                  Caption);
    }
}

} // namespace kzp
