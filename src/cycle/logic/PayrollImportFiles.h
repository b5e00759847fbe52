#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace store {
class Cursor;
}

namespace kzp {

// One row of what the payroll withheld, as read from its LIS or KART file.
struct WithheldRow {
    QString file;   // the file's path, for messages
    qint64 record = 0; // 1-based record number in the file
    QString code;   // payroll component code (LP_NRS / KR_NRS)
    std::optional<qint64> employee; // LP_NRP / KR_NRP; none when it is not a whole number
    QString employeeText;           // the employee number as the file has it
    std::optional<double> amount;   // LP_WAR / KR_mm; none when it is blank or not a number
    QString amountText;             // the amount as the file has it
    QString list;                   // LP_NRL / KR_NRL: the payroll list the row belongs to
    QString document;               // NrDokumentu of the booked row
};

// The fund's payroll component codes (KodWpisowe, KodSkladka, KodRata) that a row's code is
// compared with; each comparison stands alone, and an empty code matches nothing.
struct ComponentCodes {
    QString entryFee;
    QString contribution;
    QString installment;

    // The codes of the fund the register cursor (TKasy) stands on.
    static ComponentCodes ofFund(store::Cursor& fund);

    bool isEntryFee(const QString& code) const { return matches(code, entryFee); }
    bool isContribution(const QString& code) const { return matches(code, contribution); }
    bool isInstallment(const QString& code) const { return matches(code, installment); }

private:
    static bool matches(const QString& code, const QString& fundCode) { return !fundCode.isEmpty() && code == fundCode; }
};

// The LIS files of one month as the import takes them: their rows, how many files were taken, and
// a text for each file left out.
struct MonthLists {
    QVector<WithheldRow> rows;
    int files = 0;
    QStringList skipped;
};

// The payroll's files of one month and how they are read. Every file is checked whole before a
// row of it is used: a file that cannot be opened, lies in its header, lacks a field or has one of
// the wrong type is an xbase::Error naming the file (and the record where one is to blame).
// Amounts and employee numbers that are not numbers are not errors of the file: such a row comes
// back without them, for the booking to refuse with its own message.
namespace payrollFiles {

// "LIS" + mm + "*.DBF", and "KART" + yy + mm + ".DBF".
QString lisPattern(int month);
QString kartName(int year, int month);

// The ledger's document text of a LIS row, at most 20 characters, keeping the whole list number
// and the period.
QString lisDocument(const QString& listNumber, const QString& period);
QString kartDocument(const QString& listNumber);

// Whether the file can be read without waiting for anyone: a regular file, or a link to one in
// the same folder. A FIFO or a device named like a payroll file is never opened.
bool isPlainFile(const QString& path);
QString notPlainFileText(const QString& path);

// Whether a LIS file belongs to the month: the period (LP_DAT) of its first live row. A file
// without rows belongs to no month.
bool lisBelongsTo(const QString& path, int year, int month);

// The rows marked "A" of a LIS file.
QVector<WithheldRow> readLis(const QString& path);
// The month's LIS files in the folder, read. Files of other periods are passed over, special
// files are left out, and so is a file that repeats a list number of a file taken before it
// (a copy of a list), each with its text in `skipped`.
MonthLists readMonthLists(const QString& folder, int year, int month);

// Every row of a KART file, with the month's column as the amount.
QVector<WithheldRow> readKart(const QString& path, int month);

} // namespace payrollFiles
} // namespace kzp
