/*
 * Appends the month's unmarked installment deductions (operation '30') from TPotr to the payroll's
 * BAZA.DBF. run checks the update right and that the fund works with payroll, then settles any
 * earlier interrupted export through PayrollExportRecovery. It reads the candidate rows, refuses
 * dates in a closed month, opens and checks the DBF, and drops installments the file already holds
 * for the month. It then starts the export journal, appends the rows, closes the file and finishes
 * the journal; the error text shows that finishing is what gives the rows status P. A file error
 * undoes the export through recovery. At the end the payroll's NTX index files are deleted.
 */
#include "cycle/logic/PayrollExport.h"

#include "cycle/logic/ExportedInstallments.h"
#include "common/Dialogs.h"
#include "cycle/logic/DeductionMonth.h"
#include "cycle/logic/DeductionRules.h"
#include "cycle/logic/ExportJournal.h"
#include "cycle/logic/PayrollExportRecovery.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"
#include "xbase/FileNames.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace kzp {

namespace {

struct Installment {
    qint64 rowid = 0;
    int number = 0;
    QDate date;
    double amount = 0;
    QString name;
};

// How many refused installments the message names one by one.
constexpr int NamedAtMost = 15;

// At most 15 installments are named: with 18 refused, the message lists 15 and ends with "... i
// jeszcze 3".
QString refusedText(const QList<Installment>& refused, const QString& file)
{
    QString text = QStringLiteral("Te raty są już w pliku %1 (ten sam miesiąc, pracownik i kod składnika) i nie "
                                  "zostały przeniesione ponownie:\n")
                       .arg(file);
    for (int i = 0; i < refused.size() && i < NamedAtMost; ++i)
        text += QStringLiteral("  %1 (nr %2): %3 zł\n")
                    .arg(refused[i].name)
                    .arg(refused[i].number)
                    .arg(generalNumber(refused[i].amount));
    if (refused.size() > NamedAtMost)
        text += QStringLiteral("  ... i jeszcze %1\n").arg(refused.size() - NamedAtMost);
    return text;
}

} // namespace

// Backslashes become slashes so that a Windows-style SciezkaPlac still resolves. A relative folder
// is taken against workDir before xbase::findFile looks for the name.
QString PayrollExport::payrollFileOf(const QString& workDir, const QString& sciezkaPlac, const QString& name)
{
    QString folder = sciezkaPlac.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return xbase::findFile(QDir(workDir).absoluteFilePath(folder), name);
}

QString PayrollExport::payrollFile(const QString& name) const
{
    // The session's workDir wins when it is set; otherwise the data module's is used.
    const QString workDir = m_ctx.session.workDir.isEmpty() ? m_ctx.dm.workDir() : m_ctx.session.workDir;
    return payrollFileOf(workDir, m_ctx.dm.TKasy.field("SciezkaPlac").asString(), name);
}

QString PayrollExport::doneText(double sum, int rows)
{
    return QStringLiteral("Do systemu PLACE  przerzucono potrącenia na kwotę:\n") + generalNumber(sum)
           + QStringLiteral(" zł\n") + QStringLiteral("Przeniesiono pozycji: %1\n").arg(rows);
}

PayrollExport::Result PayrollExport::run(const Progress& progress)
{
    Result result;
    TDM& dm = m_ctx.dm;
    Dialogs& dialogs = m_ctx.dialogs;
    store::Cursor& fund = dm.TKasy;
    if (!updateRight::checkUpdateRight(m_ctx.session, dialogs))
        return result;
    if (!fund.field("CzyPlace").asBool()) {
        dialogs.error(NoPayroll, QStringLiteral("Kontrola operacji."));
        return result;
    }
    dm.TPotr.checkBrowseMode();
    // An export interrupted before is settled first: its rows are either in the file and marked,
    // or out of it, before anything is appended again.
    if (!PayrollExportRecovery(m_ctx).run())
        return result;

    store::Database& db = dm.database();
    const store::Tables tables(db);
    const QString potr = tables.qualified(dm.TPotr.table());
    const DeductionMonth month = DeductionMonth::of(m_ctx.session);

    QList<Installment> rows;
    {
        store::Statement q = db.prepare(QStringLiteral("SELECT rowid, \"NrPracownika\", \"DataOperacji\", \"Kwota\", "
                                                       "coalesce(\"Status\", ''), \"Nazwisko\" FROM %1 WHERE \"Operacja\" = "
                                                       "'30' ORDER BY \"Nazwisko\", \"Identyfikator\", \"IdentyfikatorPracownika\"")
                                            .arg(potr));
        // Coalesce turns a NULL status into "", so such a row is exported. A "Z" row is counted in
        // registeredLeft and skipped, and any other non-empty status is skipped without being
        // counted.
        while (q.step()) {
            const QString status = q.text(4).trimmed();
            if (status == QLatin1String("Z"))
                ++result.registeredLeft;
            if (!status.isEmpty())
                continue;
            Installment i;
            i.rowid = q.int64(0);
            i.number = int(q.int64(1));
            i.date = q.isNull(2) ? QDate() : QDate::fromString(q.text(2), Qt::ISODate);
            i.amount = q.real(3);
            i.name = q.text(5).trimmed();
            rows << i;
        }
    }
    // Marking a row dated in a closed month is refused: refuse before anything is written.
    for (const Installment& i : rows)
        DeductionRules::checkPostDate(m_ctx, i.date);

    const QString path = payrollFile(QStringLiteral("BAZA.DBF"));
    // A path that is a link leading outside the payroll folder is refused before the file is
    // opened.
    const QString elsewhere = xbase::linkOutOfFolder(path);
    if (!elsewhere.isEmpty()) {
        dialogs.error(QStringLiteral("Plik %1 jest dowiązaniem do pliku spoza folderu płac (%2).\n"
                                     "Eksport do takiego pliku nie zostanie wykonany.")
                          .arg(path, elsewhere),
                      OpenFailedCaption);
        return result;
    }
    std::unique_ptr<xbase::Table> payroll;
    try {
        payroll = std::make_unique<xbase::Table>(path, xbase::Table::Options{true, true});
        payroll->require({{"B_NRP", xbase::Use::Integer},
                          {"B_KS", xbase::Use::Text},
                          {"B_NRS", xbase::Use::Text},
                          {"B_DATWO", xbase::Use::Date},
                          {"B_DATWD", xbase::Use::Date},
                          {"B_WAR", xbase::Use::Number}});
    } catch (const xbase::Error& e) {
        // Missing, busy and unreadable files get the general OpenFailed text; any other xbase
        // error shows its own message.
        const bool cannotOpen = e.kind() == xbase::Error::Kind::Missing || e.kind() == xbase::Error::Kind::Busy
                                || e.kind() == xbase::Error::Kind::Unreadable;
        dialogs.error(cannotOpen ? OpenFailed : e.message(), OpenFailedCaption);
        return result;
    }

    const QString code = fund.field("KodRata").asString();
    // Installments the payroll already has for the month are not sent again, whatever their mark
    // here says (a worksheet deleted and generated again has lost its marks).
    {
        // Matching goes by employee number alone within the fund's code and the month. If employee
        // 12 is in the file, every row of employee 12 here is refused.
        const QSet<qint64> inFile = ExportedInstallments::read(*payroll, code).numbersIn(month.year, month.month);
        QList<Installment> refused;
        QList<Installment> sent;
        for (const Installment& i : rows)
            (inFile.contains(i.number) ? refused : sent) << i;
        if (!refused.isEmpty()) {
            dialogs.warning(refusedText(refused, path), RefusedCaption);
            result.refused = int(refused.size());
            rows = sent;
        }
    }

    StartedExport started;
    started.file = path;
    // The record count taken before any append is stored in the journal with each row's rowid,
    // number, date and amount.
    started.recordsBefore = payroll->recordCount();
    started.year = month.year;
    started.month = month.month;
    started.deductionsTable = dm.TPotr.table().name;
    started.code = code;
    for (const Installment& i : rows)
        started.rows << StartedExport::Row{i.rowid, i.number, i.date, i.amount};
    const ExportJournal journal(db, dm.TPotr.table().folder);
    // The journal is written only when there are rows; with none, the file is opened and closed
    // without one.
    if (!rows.isEmpty()) {
        try {
            journal.start(started);
        } catch (const store::StoreError& e) {
            // No row has been appended yet, so abandoning the table and returning leaves both
            // sides untouched.
            payroll->abandon();
            dialogs.error(store::describeStoreError(e) + NothingExported, FailedCaption);
            return result;
        }
    }

    const int nrp = payroll->fieldIndex("B_NRP"), ks = payroll->fieldIndex("B_KS"), nrs = payroll->fieldIndex("B_NRS"),
              datwo = payroll->fieldIndex("B_DATWO"), datwd = payroll->fieldIndex("B_DATWD"),
              war = payroll->fieldIndex("B_WAR");
    QString error;
    double sum = 0;
    try {
        int n = 0;
        for (const Installment& i : rows) {
            if (progress)
                progress(n++, int(rows.size()));
            const qint64 row = payroll->appendRow();
            payroll->setInteger(row, nrp, i.number);
            // Every row gets the fixed kind "P" and the fund's KodRata, with the deduction date
            // used for both dates.
            payroll->setText(row, ks, QStringLiteral("P"));
            payroll->setText(row, nrs, code);
            payroll->setDate(row, datwo, i.date);
            payroll->setDate(row, datwd, i.date);
            payroll->setNumber(row, war, i.amount);
            sum += i.amount;
        }
        if (progress)
            progress(int(rows.size()), int(rows.size()));
        // The rows are durably on disk before anything marks them.
        payroll->close();
    } catch (const xbase::Error& e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        payroll->abandon();
        // The file said no: whatever it reads back now is not trusted, the export is undone.
        QString why;
        // With no rows nothing was appended, so the outcome is Undone at once. Otherwise undo may
        // return Postponed, and the message then adds its reason and SettledLater.
        const PayrollExportRecovery::Outcome outcome = rows.isEmpty()
                                                           ? PayrollExportRecovery::Outcome::Undone
                                                           : PayrollExportRecovery(m_ctx).undo(started, &why);
        if (dm.TPotr.isOpen())
            dm.TPotr.refresh();
        if (outcome == PayrollExportRecovery::Outcome::Postponed)
            dialogs.error(error + QLatin1Char('\n') + why + SettledLater, FailedCaption);
        else
            dialogs.error(error + NothingExported, FailedCaption);
        return result;
    }
    // The reset releases the table object once close has succeeded.
    payroll.reset();
    if (!rows.isEmpty()) {
        try {
            journal.finish(started);
        } catch (const store::StoreError& e) {
            // At this point the rows are in the file but unmarked. The journal entry stays, so
            // PayrollExportRecovery at the start of the next run settles them before anything is
            // appended again.
            if (dm.TPotr.isOpen())
                dm.TPotr.refresh();
            dialogs.error(store::describeStoreError(e)
                              + QStringLiteral("\nRaty (%1 poz.) zapisano w pliku %2, ale nie oznaczono ich statusem P.")
                                    .arg(rows.size())
                                    .arg(path)
                              + SettledLater,
                          FailedCaption);
            return result;
        }
    }
    result.done = true;
    // rows counts only what was sent; refused installments are counted separately in
    // result.refused.
    result.rows = int(rows.size());
    result.sum = sum;
    if (dm.TPotr.isOpen())
        dm.TPotr.refresh();

    QString text = doneText(result.sum, result.rows);
    if (result.registeredLeft > 0)
        text += QStringLiteral("\nRaty zarejestrowane już w KASIE (status Z) nie zostały przeniesione: %1")
                    .arg(result.registeredLeft);
    dialogs.information(text, DoneCaption);

    // The payroll rebuilds its indexes when they are missing; a file that is there and stays there
    // would leave its index out of step with the table.
    bool left = false;
    // The index files are deleted only after a successful export and after the success message.
    // Any file that cannot be removed is reported with a single error.
    for (const QString& index : {QStringLiteral("BAZA.NTX"), QStringLiteral("BAZA1.NTX")}) {
        const QString file = payrollFile(index);
        if (QFile::exists(file) && !QFile::remove(file))
            left = true;
    }
    if (left)
        dialogs.error(IndexFilesLeft, IndexFilesCaption);
    return result;
}

} // namespace kzp
