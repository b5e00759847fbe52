/*
 * Closes one payroll month. It reads BAZA.DBF for the employee numbers and the month's exported
 * installments, and builds one Withheld row for each employee's contribution, entry fee and
 * installment, plus a contribution for each stranger. It then writes those rows twice: into the
 * list files LIS<mm><letter>.DBF, spread over the lists by employee order, and into the card file
 * KART<yy><mm>.DBF with the amount in the month's column. Row counts and amounts are totalled into
 * StandInResult along with the paths written.
 */
#include "tools/PayrollStandIn.h"

#include "xbase/FileNames.h"
#include "xbase/Table.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QVector>

namespace kzp::payroll {

namespace {

// One withheld item. list is the zero-based index of its list file; both the file letter and the
// LP_NRL/KR_NRL list number are derived from it.
struct Withheld {
    qint64 employee = 0;
    QString code;
    double amount = 0;
    QString text;
    int list = 0;
};

const QList<xbase::FieldSpec> ListColumns{{"LP_DAT", 'C', 4},     {"LP_WSK", 'C', 1},  {"LP_NRS", 'C', 5},
                                          {"LP_NRP", 'N', 6},     {"LP_WAR", 'N', 10, 2}, {"LP_NRL", 'N', 3},
                                          {"LP_OPIS", 'C', 30}};

// The card layout has twelve month columns, KR_01 to KR_12, between the employee columns and the
// list number. Each row fills only its own month's column.
QList<xbase::FieldSpec> cardColumns()
{
    QList<xbase::FieldSpec> columns{{"KR_NRS", 'C', 5}, {"KR_NRP", 'N', 6}};
    for (int m = 1; m <= 12; ++m)
        columns.append({QStringLiteral("KR_%1").arg(m, 2, 10, QLatin1Char('0')), 'N', 10, 2});
    columns.append({"KR_NRL", 'N', 3});
    columns.append({"KR_OPIS", 'C', 30});
    return columns;
}

QString fileName(const QString& name, bool lower)
{
    return lower ? name.toLower() : name;
}

} // namespace

StandInResult closePayrollMonth(const StandInMonth& m)
{
    StandInResult result;
    // first and last bound the month inclusively. For example, 2024-02 gives 2024-02-01 to
    // 2024-02-29.
    const QDate first(m.year, m.month, 1);
    const QDate last(m.year, m.month, first.daysInMonth());

    // Who works here and what the fund asked to withhold.
    QMap<qint64, double> installments;
    // Used as an ordered set. QMap iterates in ascending employee number, and that order decides
    // which list each employee lands on. Every non-deleted row makes an employee, whatever its
    // B_KS.
    QMap<qint64, bool> employees;
    {
        const xbase::Table baza(xbase::findFile(m.folder, QStringLiteral("BAZA.DBF")));
        baza.require({{"B_NRP", xbase::Use::Integer},
                      {"B_KS", xbase::Use::Text},
                      {"B_NRS", xbase::Use::Text},
                      {"B_DATWO", xbase::Use::Date},
                      {"B_WAR", xbase::Use::Number}});
        for (qint64 row = 0; row < baza.recordCount(); ++row) {
            if (baza.isDeleted(row))
                continue;
            const qint64 employee = baza.integer(row, "B_NRP");
            employees.insert(employee, true);
            const QDate date = baza.date(row, "B_DATWO");
            // Only rows marked "P" with the installment code and dated inside the month count.
            // Several such rows for one employee are summed.
            if (baza.text(row, "B_KS").trimmed() == QLatin1String("P")
                && baza.text(row, "B_NRS").trimmed() == m.codeInstallment && date >= first && date <= last)
                installments[employee] += baza.number(row, "B_WAR");
        }
    }

    // A lists value of zero or less is treated as one, so the modulo below never divides by zero.
    const int lists = qMax(1, m.lists);
    QVector<Withheld> rows;
    int n = 0;
    for (auto it = employees.constBegin(); it != employees.constEnd(); ++it, ++n) {
        const qint64 e = it.key();
        // n counts employees, not rows, so all of one employee's rows share a list. With two
        // lists, employees 5, 7 and 9 go to lists 0, 1 and 0 (files A, B and A).
        const int list = n % lists;
        if (m.contribution > 0)
            rows.append({e, m.codeContribution, m.contribution, QStringLiteral("Składka KZP"), list});
        if (m.entryFees.contains(e))
            rows.append({e, m.codeEntryFee, m.entryFees.value(e), QStringLiteral("Wpisowe KZP"), list});
        if (installments.contains(e)) {
            // A cut replaces the summed export. A cut of 0, or a sum that comes to 0, writes no
            // installment row at all.
            const double amount = m.installmentCuts.value(e, installments.value(e));
            if (amount != 0)
                rows.append({e, m.codeInstallment, amount, QStringLiteral("Rata pożyczki KZP"), list});
        }
    }
    // Strangers all go on the first list. They are charged 30 even when contribution is 0, which
    // leaves them as the only contribution rows in that case.
    for (const qint64 e : m.strangers)
        rows.append({e, m.codeContribution, m.contribution > 0 ? m.contribution : 30.0, QStringLiteral("Składka KZP"), 0});

    // The period is yymm. For example, 2024 and month 3 give "2403", which is used in LP_DAT and
    // in the card file name.
    const QString period = QStringLiteral("%1%2").arg(m.year % 100, 2, 10, QLatin1Char('0')).arg(m.month, 2, 10, QLatin1Char('0'));
    // List numbers are month*10 + list + 1. For example, March's second list is numbered 32.
    const int listBase = m.month * 10;
    for (int list = 0; list < lists; ++list) {
        // The letter counts up from 'A'. For example, list 0 of March is LIS03A.DBF, or lis03a.dbf
        // when lowerCaseNames is set.
        const QString path = QDir(m.folder).filePath(fileName(
            QStringLiteral("LIS%1%2.DBF").arg(m.month, 2, 10, QLatin1Char('0')).arg(QChar('A' + list)), m.lowerCaseNames));
        xbase::Table::create(path, ListColumns);
        xbase::Table t(path, {true, true});
        // The two heading rows are written only once the list has its first withheld row. A list
        // with no rows is left as an empty file.
        bool first = true;
        for (const Withheld& w : rows) {
            if (w.list != list)
                continue;
            if (first) {
                // The pay itself heads the list; a cancelled row follows it.
                for (const char* wsk : {"A", "S"}) {
                    // The heading rows use the first withheld employee's number and the fixed
                    // amounts 3200 and 999. They are not counted in result.rows or in the totals.
                    const qint64 r = t.appendRow();
                    t.setText(r, "LP_DAT", period);
                    t.setText(r, "LP_WSK", QString::fromLatin1(wsk));
                    t.setText(r, "LP_NRS", *wsk == 'A' ? QStringLiteral("100") : m.codeContribution);
                    t.setInteger(r, "LP_NRP", w.employee);
                    t.setNumber(r, "LP_WAR", *wsk == 'A' ? 3200.0 : 999.0);
                    t.setInteger(r, "LP_NRL", listBase + list + 1);
                    t.setText(r, "LP_OPIS", *wsk == 'A' ? QStringLiteral("Wynagrodzenie zasadnicze")
                                                        : QStringLiteral("Pozycja anulowana – błąd"));
                }
                first = false;
            }
            const qint64 r = t.appendRow();
            t.setText(r, "LP_DAT", period);
            t.setText(r, "LP_WSK", QStringLiteral("A"));
            t.setText(r, "LP_NRS", w.code);
            t.setInteger(r, "LP_NRP", w.employee);
            t.setNumber(r, "LP_WAR", w.amount);
            t.setInteger(r, "LP_NRL", listBase + list + 1);
            t.setText(r, "LP_OPIS", w.text);
            // Only withheld rows are counted, so result.rows matches the number of card rows.
            ++result.rows;
            result.withheld += w.amount;
            if (w.code == m.codeInstallment)
                result.installments += w.amount;
        }
        t.close();
        result.files << path;
    }

    const QString kart = QDir(m.folder).filePath(fileName(
        QStringLiteral("KART%1.DBF").arg(period), m.lowerCaseNames));
    xbase::Table::create(kart, cardColumns());
    xbase::Table t(kart, {true, true});
    const QString column = QStringLiteral("KR_%1").arg(m.month, 2, 10, QLatin1Char('0'));
    for (const Withheld& w : rows) {
        const qint64 r = t.appendRow();
        t.setText(r, "KR_NRS", w.code);
        t.setInteger(r, "KR_NRP", w.employee);
        // Every month column is set to zero first, so only the closed month carries an amount.
        for (int month = 1; month <= 12; ++month)
            t.setNumber(r, QStringLiteral("KR_%1").arg(month, 2, 10, QLatin1Char('0')), 0.0);
        t.setNumber(r, column, w.amount);
        // This matches the LP_NRL of the same row in its list file.
        t.setInteger(r, "KR_NRL", listBase + w.list + 1);
        t.setText(r, "KR_OPIS", w.text);
    }
    t.close();
    result.files << kart;
    return result;
}

} // namespace kzp::payroll
