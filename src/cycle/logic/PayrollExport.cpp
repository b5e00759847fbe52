#include "cycle/logic/PayrollExport.h"

#include "common/Dialogs.h"
#include "cycle/logic/DeductionMonth.h"
#include "cycle/logic/DeductionRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "xbase/FileNames.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QVector>

namespace kzp {

namespace {

struct Installment {
    qint64 rowid = 0;
    int number = 0;
    QDate date;
    double amount = 0;
};

} // namespace

QString PayrollExport::payrollFile(const QString& name) const
{
    QString folder = m_ctx.dm.TKasy.field("SciezkaPlac").asString().trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString workDir = m_ctx.session.workDir.isEmpty() ? m_ctx.dm.workDir() : m_ctx.session.workDir;
    return xbase::findFile(QDir(workDir).absoluteFilePath(folder), name);
}

QString PayrollExport::doneText(double sum)
{
    return QStringLiteral("Do systemu PLACE  przerzucono potrącenia na kwotę:\n") + generalNumber(sum)
           + QStringLiteral(" zł\n");
}

PayrollExport::Result PayrollExport::run(const Progress& progress)
{
    Result result;
    TDM& dm = m_ctx.dm;
    Dialogs& dialogs = m_ctx.dialogs;
    store::Cursor& fund = dm.TKasy;
    if (!fund.field("CzyPlace").asBool()) {
        dialogs.error(NoPayroll, QStringLiteral("Kontrola operacji."));
        return result;
    }
    dm.TPotr.checkBrowseMode();
    store::Database& db = dm.database();
    const store::Tables tables(db);
    const QString potr = tables.qualified(dm.TPotr.table());

    QVector<Installment> rows;
    {
        store::Statement q = db.prepare(QStringLiteral("SELECT rowid, \"NrPracownika\", \"DataOperacji\", \"Kwota\", "
                                                       "coalesce(\"Status\", '') FROM %1 WHERE \"Operacja\" = '30' "
                                                       "ORDER BY \"Nazwisko\", \"Identyfikator\", \"IdentyfikatorPracownika\"")
                                            .arg(potr));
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
            rows << i;
        }
    }
    // Marking a row dated in a closed month is refused: refuse before anything is written.
    for (const Installment& i : rows)
        DeductionRules::checkPostDate(m_ctx, i.date);

    std::unique_ptr<xbase::Table> payroll;
    try {
        payroll = std::make_unique<xbase::Table>(payrollFile(QStringLiteral("BAZA.DBF")),
                                                 xbase::Table::Options{true, true});
        payroll->require({{"B_NRP", xbase::Use::Integer},
                          {"B_KS", xbase::Use::Text},
                          {"B_NRS", xbase::Use::Text},
                          {"B_DATWO", xbase::Use::Date},
                          {"B_DATWD", xbase::Use::Date},
                          {"B_WAR", xbase::Use::Number}});
    } catch (const xbase::Error& e) {
        const bool cannotOpen = e.kind() == xbase::Error::Kind::Missing || e.kind() == xbase::Error::Kind::Busy
                                || e.kind() == xbase::Error::Kind::Unreadable;
        dialogs.error(cannotOpen ? OpenFailed : e.message(), OpenFailedCaption);
        return result;
    }

    const QString code = fund.field("KodRata").asString();
    const int nrp = payroll->fieldIndex("B_NRP"), ks = payroll->fieldIndex("B_KS"), nrs = payroll->fieldIndex("B_NRS"),
              datwo = payroll->fieldIndex("B_DATWO"), datwd = payroll->fieldIndex("B_DATWD"),
              war = payroll->fieldIndex("B_WAR");
    QString error;
    try {
        store::Transaction tx(db);
        store::Statement mark = db.prepare(QStringLiteral("UPDATE %1 SET \"Status\" = 'P' WHERE rowid = ?").arg(potr));
        int n = 0;
        for (const Installment& i : rows) {
            if (progress)
                progress(n++, int(rows.size()));
            const qint64 row = payroll->appendRow();
            payroll->setInteger(row, nrp, i.number);
            payroll->setText(row, ks, QStringLiteral("P"));
            payroll->setText(row, nrs, code);
            payroll->setDate(row, datwo, i.date);
            payroll->setDate(row, datwd, i.date);
            payroll->setNumber(row, war, i.amount);
            mark.reset();
            mark.bindInt(1, i.rowid);
            mark.exec();
            result.sum += i.amount;
            ++result.rows;
        }
        if (progress)
            progress(int(rows.size()), int(rows.size()));
        // The rows are on disk before the marks are committed.
        payroll->close();
        tx.commit();
        db.noteWrite();
    } catch (const xbase::Error& e) {
        error = e.message();
    } catch (const store::StoreError& e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        payroll->abandon();
        if (dm.TPotr.isOpen())
            dm.TPotr.refresh();
        dialogs.error(error + NothingExported, FailedCaption);
        result.rows = 0;
        result.sum = 0;
        return result;
    }
    payroll.reset();
    result.done = true;
    if (dm.TPotr.isOpen())
        dm.TPotr.refresh();

    QString text = doneText(result.sum);
    if (result.registeredLeft > 0)
        text += QStringLiteral("\nRaty zarejestrowane już w KASIE (status Z) nie zostały przeniesione: %1")
                    .arg(result.registeredLeft);
    dialogs.information(text, DoneCaption);

    // The payroll rebuilds its indexes when they are missing; a file that is there and stays there
    // would leave its index out of step with the table.
    bool left = false;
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
