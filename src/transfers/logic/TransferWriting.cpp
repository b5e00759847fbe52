/*
 * Turns ticked payouts into an Elixir-O file and an optional CSV. write checks the update right,
 * settles interrupted writings, and validates the input. It then builds the Elixir-O bytes once,
 * hashes them, and records the file as started in the journal. Next it writes the CSV and then the
 * Elixir-O file through DurableFile, and finally marks the record finished. A failed write drops
 * the record. The reached callback is told each stage, so a test can stop between them.
 */
#include "transfers/logic/TransferWriting.h"

#include "common/BankAccount.h"
#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/StoreError.h"
#include "transfers/logic/DurableFile.h"
#include "transfers/logic/ElixirFile.h"
#include "transfers/logic/TransferCsv.h"
#include "transfers/logic/TransferJournal.h"
#include "transfers/logic/TransferRecovery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace kzp {

namespace {

// The number is house/flat, or the house alone when the flat is blank, and it joins the street on
// one line. The postal code and town form a second line. For example, street "Polna", house "5"
// and a blank flat give "Polna 5"; all-blank input still yields three entries.
QStringList addressLines(const QString& first, const QString& street, const QString& house, const QString& flat,
                         const QString& postalCode, const QString& town)
{
    QString streetLine = street.trimmed();
    const QString number = flat.trimmed().isEmpty() ? house.trimmed() : house.trimmed() + QLatin1Char('/') + flat.trimmed();
    if (!number.isEmpty())
        streetLine = (streetLine + QLatin1Char(' ') + number).trimmed();
    const QString townLine = (postalCode.trimmed() + QLatin1Char(' ') + town.trimmed()).trimmed();
    return {first, streetLine, townLine};
}

// The account and name come from the fund's TKasy row, and the address from the company
// parameters. The address fields are empty when that table has no row, and the payer never has a
// flat.
elixir::Party payerOf(TDM& dm)
{
    store::Cursor& kasy = dm.TKasy;
    store::Cursor& company = dm.TParametry;
    if (!company.isOpen())
        company.open();
    auto text = [&company](const char* field) {
        return company.isEmpty() ? QString() : company.field(QLatin1String(field)).asString();
    };
    return {kasy.field("NrRachunku").asString().trimmed(),
            addressLines(kasy.field("NazwaKasy").asString().trimmed(), text("Ulica"), text("NrDomu"), QString(),
                         text("Kod_Pocz"), text("Miejscowosc"))};
}

} // namespace

// The default answer is No, so a plain Enter does not resend.
bool TransferWriting::confirmResend(Dialogs& dialogs, const Payout& payout)
{
    return dialogs.askYesNo(QStringLiteral("Przelew \"%1\" dla %2 został już wysłany w pliku:\n%3\n\n"
                                           "Czy chcesz wysłać go ponownie ?")
                                .arg(payout.title, payout.fullName(), QDir::toNativeSeparators(payout.sentIn)),
                            Caption, Dialogs::No);
}

TransferWriting::Result TransferWriting::write(const QList<Payout>& payouts, const Request& request)
{
    Result result;
    Dialogs& dialogs = m_ctx.dialogs;
    if (!updateRight::checkUpdateRight(m_ctx.session, dialogs))
        return result;
    TDM& dm = m_ctx.dm;
    const QString folder = dm.TCzlonkowie.table().folder;
    // A writing interrupted before is settled first, so its payouts are known sent or not.
    TransferRecovery(m_ctx).run();

    if (payouts.isEmpty()) {
        dialogs.error(QStringLiteral("Nie zaznaczono żadnego przelewu !!!"), Caption);
        return result;
    }
    const elixir::Party payer = payerOf(dm);
    if (!bankAccount::isValid(payer.account)) {
        dialogs.error(QStringLiteral("Kasa nie ma poprawnego numeru rachunku (słownik kas - parametry) !!!\n"
                                     "Bez niego nie można przygotować przelewów."),
                      Caption);
        return result;
    }
    if (request.file.trimmed().isEmpty() || QFileInfo(request.file).isDir()) {
        dialogs.error(QStringLiteral("Podaj nazwę pliku przelewów !!!"), Caption);
        return result;
    }
    if (!request.executionDate.isValid()) {
        dialogs.error(QStringLiteral("Data wykonania przelewów musi być dobrze określona !!!"), Caption);
        return result;
    }
    // The first payout without a valid account stops the whole writing before anything is
    // recorded.
    for (const Payout& p : payouts)
        if (!bankAccount::isValid(p.account)) {
            dialogs.error(QStringLiteral("%1 nie ma poprawnego numeru rachunku - przelew \"%2\" nie może być "
                                         "wysłany !!!")
                              .arg(p.fullName(), p.title),
                          Caption);
            return result;
        }

    QList<elixir::Transfer> transfers;
    QList<SentTransfer> rows;
    for (const Payout& p : payouts) {
        // The amount is rounded once and used both for the journal row and, multiplied by 100, for
        // the file; 150.50 becomes 15050.
        const double amount = roundMoney(p.amount);
        transfers << elixir::Transfer{request.executionDate, qRound64(amount * 100), payer,
                                      {p.account, addressLines(p.fullName(), p.street, p.house, p.flat, p.postalCode,
                                                               p.town)},
                                      p.title};
        rows << SentTransfer{p.kind, p.id, p.member, p.account, amount, p.title};
    }
    // The same byte array is hashed for the journal and written to disk, so recovery's hash
    // comparison checks exactly these bytes.
    const QByteArray bytes = elixir::file(transfers);

    TransferFileRecord record;
    // Absolute paths let recovery find the files whatever the current directory is at the next
    // opening.
    record.file = QFileInfo(request.file).absoluteFilePath();
    record.csvFile = request.csvFile.isEmpty() ? QString() : QFileInfo(request.csvFile).absoluteFilePath();
    record.hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const TransferJournal journal(dm.database(), folder);
    try {
        // A RuleError means a payout is already in a file; nothing has been written to disk yet.
        journal.start(record, rows, request.resendLoans, request.resendRefunds);
    } catch (const store::RuleError& e) {
        dialogs.error(e.message(), Caption);
        return result;
    }
    stage(Recorded);

    QString error;
    bool ok = true;
    if (!record.csvFile.isEmpty()) {
        // The Elixir-O file is written last, so its presence with a matching hash is what recovery
        // takes as a whole writing.
        ok = DurableFile::write(record.csvFile, transferCsv(payouts), &error);
        if (ok)
            stage(CsvDone);
    }
    if (ok)
        ok = DurableFile::write(record.file, bytes, &error);
    if (!ok) {
        // Nothing under the file's name is ours: the payouts stay unsent.
        journal.drop(record.id);
        dialogs.error(error + QStringLiteral("\n\nPrzelewy nie zostały oznaczone jako wysłane."), Caption);
        return result;
    }
    stage(FileDone);
    // The sending date is the session's start date, not the request's execution date.
    journal.finish(record.id, m_ctx.session.startDate.toDate());
    stage(Marked);

    result.written = true;
    result.fileId = record.id;
    result.count = record.count;
    result.total = record.total;
    return result;
}

} // namespace kzp
