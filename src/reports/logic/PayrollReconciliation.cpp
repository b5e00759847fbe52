/*
 * Builds a month's reconciliation of the installments the fund exported for deduction against the
 * installments, contributions and entry fees booked back, and prints it as a list.
 * reconcilePayroll loads every member and sums each member's ledger rows of the month into one
 * ReconciliationLine through a shared lambda. It then marks installment mismatches, sorts by name
 * and appends payroll-file employees whose numbers are not known. makePayrollReconciliation only
 * reads the finished Reconciliation: its detail band walks data->lines through the index in the
 * ListStatementState that startListStatement resets at each run, and its summary prints the
 * precomputed totals.
 */
#include "reports/logic/PayrollReconciliation.h"

#include "common/MonthNames.h"
#include "cycle/logic/PayrollImport.h"
#include "data/MemberLeaving.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "reports/logic/StatementHeading.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "xbase/Error.h"
#include "xbase/FileNames.h"

#include <QDate>
#include <QCollator>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace kzp {

namespace {

// Groups thousands with spaces and keeps two decimals; every money cell and total of the report
// uses it.
const QString Pattern = QStringLiteral("### ### ##0.00");

bool differ(double a, double b)
{
    // Amounts closer than half a hundredth count as equal, which absorbs floating-point sums:
    // 100.00 and 100.004 do not differ, but 100.00 and 100.01 do.
    return std::fabs(a - b) >= 0.005;
}

QString amount(double value)
{
    return report::formatNumber(value, Pattern);
}

// What the payroll's files of the month withheld, by the fund's component codes, from employee
// numbers the fund does not know. The payroll's other components (pay, bonuses) are none of the
// fund's business.
QMap<qint64, ReconciliationLine> strangers(const QString& folder, int year, int month, const ComponentCodes& codes,
                                           const QSet<qint64>& known)
{
    QMap<qint64, ReconciliationLine> result;
    QVector<WithheldRow> rows;
    try {
        // The month lists come first. The KART file is tried only when they give no rows, and only
        // if the path found is a plain file.
        rows = payrollFiles::readMonthLists(folder, year, month).rows;
        if (rows.isEmpty()) {
            const QString kart = xbase::findFile(folder, payrollFiles::kartName(year, month));
            if (payrollFiles::isPlainFile(kart))
                rows = payrollFiles::readKart(kart, month);
        }
    } catch (const xbase::Error&) {
        // A read error from either source drops the whole unknown-employee part, but the
        // reconciliation is still built without it.
        return result;
    }
    for (const WithheldRow& r : rows) {
        // Rows with no employee number, or with a number in known, are skipped, so only numbers
        // unknown to the fund are reported.
        if (!r.employee || known.contains(*r.employee))
            continue;
        const double amount = r.amount.value_or(0.0);
        const bool entryFee = codes.isEntryFee(r.code), contribution = codes.isContribution(r.code),
                   installment = codes.isInstallment(r.code);
        if (!entryFee && !contribution && !installment)
            continue;
        // result[] creates a zeroed line on first use. A code that falls into more than one set
        // adds the amount to each matching column.
        ReconciliationLine& l = result[*r.employee];
        if (entryFee)
            l.entryFee += amount;
        if (contribution)
            l.contribution += amount;
        if (installment)
            l.installment += amount;
    }
    return result;
}

} // namespace

QString ReconciliationLine::markText(Mark mark)
{
    switch (mark) {
    case NotWithheld: return QStringLiteral("wysłana, nie potrącona");
    case Less: return QStringLiteral("potrącono mniej");
    case More: return QStringLiteral("potrącono więcej");
    case WithoutExport: return QStringLiteral("potrącona bez wysłania");
    case UnknownEmployee: return QStringLiteral("nr pracownika nieznany w kasie");
    case None: break;
    }
    return QString();
}

Reconciliation reconcilePayroll(TDM& dm, const Session& session, int year, int month)
{
    Reconciliation r;
    r.year = year;
    r.month = month;
    store::Database& db = dm.database();
    const store::Tables tables(db);
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());

    // byMember is keyed by IdentyfikatorPracownika, while known holds NrPracownika values, the
    // numbers the payroll files carry.
    QHash<int, ReconciliationLine> byMember;
    QSet<qint64> known;
    {
        // A member who had left before the month keeps his lines, but his number is as unknown to the
        // fund as the import found it: what the payroll withheld from him was not booked.
        store::Statement q = db.prepare(QStringLiteral("SELECT \"IdentyfikatorPracownika\", \"Nazwisko\", \"Imie\", "
                                                       "\"NrPracownika\", %2 FROM %1")
                                            .arg(tables.qualified(dm.TCzlonkowie.table()),
                                                 leaving::memberOnSql(QStringLiteral("?1"))));
        q.bind(1, first);
        while (q.step()) {
            ReconciliationLine l;
            // Surname and first name are trimmed separately and the joined text is trimmed again,
            // so a missing first name leaves no stray space.
            l.name = (q.text(1).trimmed() + QLatin1Char(' ') + q.text(2).trimmed()).trimmed();
            l.employee = q.int64(3);
            byMember.insert(int(q.int64(0)), l);
            // The fifth column comes from memberOnSql with ?1 bound to the first day, and it alone
            // decides entry into known. A line is kept for every row either way.
            if (q.int64(4) != 0)
                known.insert(l.employee);
        }
    }
    // seen collects each member for whom any query returned a row, even a zero total; members
    // never seen get no line.
    QSet<int> seen;
    // Runs one grouped query whose first column is the member id and whose second is a sum, with
    // the month's first and last day bound to its two placeholders. It adds the sum into the field
    // chosen by the member pointer and drops ids missing from byMember.
    const auto add = [&](const QString& sql, double ReconciliationLine::*part) {
        store::Statement q = db.prepare(sql);
        q.bind(1, first);
        q.bind(2, last);
        while (q.step()) {
            const int member = int(q.int64(0));
            auto it = byMember.find(member);
            if (it == byMember.end())
                continue;
            (*it).*part += q.real(1);
            seen.insert(member);
        }
    };
    const store::TableRef potr{dm.fundFolder(), potrTableName(year, month)};
    // Without the month's deduction table, exported stays zero for everyone, so every withheld
    // installment is marked as withheld without export.
    if (tables.exists(potr))
        add(QStringLiteral("SELECT \"IdentyfikatorPracownika\", total(\"Kwota\") FROM %1 WHERE \"Operacja\" = '30' "
                           "AND \"Status\" = 'P' AND \"DataOperacji\" BETWEEN ? AND ? GROUP BY 1")
                .arg(tables.qualified(potr)),
            &ReconciliationLine::exported);
    // Installment rows carry only a loan id, so the join to the loans table supplies the member
    // id.
    add(QStringLiteral("SELECT p.\"IdentyfikatorPracownika\", total(r.\"Kwota\") FROM %1 r JOIN %2 p ON "
                       "p.\"Identyfikator\" = r.\"IdentyfikatorPozyczki\" WHERE r.\"Status\" = 'P' AND "
                       "r.\"DataOperacji\" BETWEEN ? AND ? GROUP BY 1")
            .arg(tables.qualified(dm.TRatyRob.table()), tables.qualified(dm.TPozyczkiRob.table())),
        &ReconciliationLine::installment);
    const QString contributions = tables.qualified(dm.TWplatyRob.table());
    // The same ledger table gives contributions for operation '20' and entry fees for '10', one
    // query each.
    for (const auto& [code, part] : {std::pair{"20", &ReconciliationLine::contribution},
                                     std::pair{"10", &ReconciliationLine::entryFee}})
        add(QStringLiteral("SELECT \"IdentyfikatorPracownika\", total(\"Kwota\") FROM %1 WHERE \"Status\" = 'P' AND "
                           "\"DataOperacji\" BETWEEN ? AND ? AND \"Operacja\" = '%2' GROUP BY 1")
                .arg(contributions, QLatin1String(code)),
            part);

    for (const int member : seen) {
        ReconciliationLine l = byMember.value(member);
        // Only installments decide the mark; contributions and entry fees are shown but never
        // compared. For example, exported 200.00 and withheld 150.00 gives Less, exported 0 and
        // withheld 50.00 gives WithoutExport, and equal amounts leave None.
        const bool exported = differ(l.exported, 0), withheld = differ(l.installment, 0);
        if (exported && !withheld)
            l.mark = ReconciliationLine::NotWithheld;
        else if (!exported && withheld)
            l.mark = ReconciliationLine::WithoutExport;
        else if (exported && differ(l.exported, l.installment))
            l.mark = l.installment < l.exported ? ReconciliationLine::Less : ReconciliationLine::More;
        r.lines << l;
    }
    const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    std::sort(r.lines.begin(), r.lines.end(), [&collator](const ReconciliationLine& a, const ReconciliationLine& b) {
        const int c = collator.compare(a.name, b.name);
        // Equal names fall back to the employee number, so the order does not depend on the
        // iteration order of seen.
        return c != 0 ? c < 0 : a.employee < b.employee;
    });
    // Strangers are appended after the sort, so they come last in QMap key order, by ascending
    // employee number.
    const QMap<qint64, ReconciliationLine> unknown =
        strangers(PayrollImport::payrollFolderOf(dm, session), year, month, ComponentCodes::ofFund(dm.TKasy), known);
    for (auto it = unknown.constBegin(); it != unknown.constEnd(); ++it) {
        ReconciliationLine l = it.value();
        l.employee = it.key();
        l.name = QStringLiteral("(brak w kasie)");
        l.mark = ReconciliationLine::UnknownEmployee;
        r.lines << l;
    }
    // The totals are the sums of the columns as printed, unknown employees included.
    for (const ReconciliationLine& l : r.lines) {
        r.exported += l.exported;
        r.installments += l.installment;
        r.contributions += l.contribution;
        r.entryFees += l.entryFee;
        // Every unknown line carries a mark, so differences counts them too. Their amounts go into
        // both the column totals and unknownEmployees.
        if (l.mark == ReconciliationLine::UnknownEmployee)
            r.unknownEmployees += l.installment + l.contribution + l.entryFee;
        if (l.mark != ReconciliationLine::None)
            ++r.differences;
    }
    return r;
}

std::unique_ptr<report::Report> makePayrollReconciliation(TDM& dm, const Session& session,
                                                          std::shared_ptr<const Reconciliation> data)
{
    auto report = std::make_unique<report::Report>();
    const QString title = QStringLiteral("Uzgodnienie potrąceń z płacami");
    const QString period = QStringLiteral("za miesiąc: %1 %2").arg(monthName(data->month)).arg(data->year);
    report->setTitle(title);
    // startListStatement assigns report->onStart to reset the index, so setting onStart afterwards
    // would lose that reset.
    const auto s = startListStatement(*report, dm.TParametry, session.startDate);
    const double w = report->contentWidth();
    const QString fund = dm.TKasy.field("NazwaKasy").asString();

    report::Band& titleBand = report->titleBand(17);
    titleBand.addLabel({0, 1, w, 7}, title, Qt::AlignHCenter | Qt::AlignVCenter).bold().size(12);
    titleBand.addLabel({0, 8, w, 5}, fund + QStringLiteral("   ") + period, Qt::AlignHCenter | Qt::AlignVCenter);

    // Columns: name, number, exported, withheld installment, contribution, entry fee, remark.
    const double xNo = 47, xExp = 59, xRat = 79, xSkl = 101, xWpis = 119, xMark = 135;
    report::Band& columns = report->columnHeader(10);
    columns.addLabel({0, 0, 46, 10}, "Nazwisko i imię").bold();
    columns.addLabel({xNo, 0, 11, 10}, "Nr prac.", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xExp, 0, 19, 5}, "Rata", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xExp, 5, 19, 5}, "wysłana", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xRat, 0, 19, 5}, "Rata", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xRat, 5, 19, 5}, "potrącona", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xSkl, 0, 16, 10}, "Składka", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xWpis, 0, 16, 10}, "Wpisowe", Qt::AlignRight | Qt::AlignVCenter).bold();
    columns.addLabel({xMark + 2, 0, w - xMark - 2, 10}, "Różnica").bold();
    columns.addHLine(9.8, 0, w);

    // Every field reads the current line through s->index, which is valid only while the source
    // has just returned true.
    const auto line = [s, data]() -> const ReconciliationLine& { return data->lines.at(s->index); };
    const auto money = [line](double ReconciliationLine::*part) {
        return [line, part] {
            const double v = line().*part;
            // Exact zeros print blank so that real amounts stand out, while the summary totals
            // print even when zero.
            return v == 0 ? QString() : amount(v);
        };
    };
    report::Band& detail = report->detail(5);
    detail.addField({0, 0, 46, 5}, [line] { return line().name; });
    detail.addField({xNo, 0, 11, 5}, [line] { return QString::number(line().employee); }, Qt::AlignRight | Qt::AlignVCenter);
    detail.addField({xExp, 0, 19, 5}, money(&ReconciliationLine::exported), Qt::AlignRight | Qt::AlignVCenter);
    detail.addField({xRat, 0, 19, 5}, money(&ReconciliationLine::installment), Qt::AlignRight | Qt::AlignVCenter);
    detail.addField({xSkl, 0, 16, 5}, money(&ReconciliationLine::contribution), Qt::AlignRight | Qt::AlignVCenter);
    detail.addField({xWpis, 0, 16, 5}, money(&ReconciliationLine::entryFee), Qt::AlignRight | Qt::AlignVCenter);
    detail.addField({xMark + 2, 0, w - xMark - 2, 5}, [line] {
        const ReconciliationLine::Mark m = line().mark;
        return m == ReconciliationLine::None ? QString() : ReconciliationLine::markText(m);
    }).bold().size(8);
    // The first lambda moves the index from -1 to 0, 1, and so on, stopping at lines.size(). The
    // second resets it for a rerun.
    report->setSource([s, data] { return ++s->index < data->lines.size(); }, [s] { s->index = -1; });

    // The band grows by five to fit the extra unknown-employee line placed at 14.
    report::Band& summary = report->summary(data->unknownEmployees != 0 ? 21 : 16);
    summary.addHLine(1, 0, w);
    summary.addLabel({0, 2, 46, 5}, "Razem:").bold();
    // The totals are already fixed in data, so plain labels built now do the job of fields
    // evaluated at print time.
    summary.addLabel({xExp, 2, 19, 5}, amount(data->exported), Qt::AlignRight | Qt::AlignVCenter).bold();
    summary.addLabel({xRat, 2, 19, 5}, amount(data->installments), Qt::AlignRight | Qt::AlignVCenter).bold();
    summary.addLabel({xSkl, 2, 16, 5}, amount(data->contributions), Qt::AlignRight | Qt::AlignVCenter).bold();
    summary.addLabel({xWpis, 2, 16, 5}, amount(data->entryFees), Qt::AlignRight | Qt::AlignVCenter).bold();
    summary.addLabel({0, 9, w, 5},
                     data->differences == 0 ? QStringLiteral("Potrącenia zgodne z wysłanymi do systemu PŁACE.")
                                            : QStringLiteral("Pozycji z różnicami: %1").arg(data->differences));
    if (data->unknownEmployees != 0)
        summary.addLabel({0, 14, w, 5},
                         QStringLiteral("W sumach potrącenia pracowników nieznanych w kasie (nie zaksięgowane): %1")
                             .arg(amount(data->unknownEmployees)));
    return report;
}

} // namespace kzp
