#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kzp {

// The interbank Elixir-O layout of a domestic transfer that Polish banks import: one record a
// line, ended by CR LF; fields separated by commas; texts in double quotes; the lines of a text
// field ("sub-fields", 35 characters each) separated by "|". A transfer is record type 110 with
// these 16 fields, in this order:
//   1  record type                      110
//   2  execution date                   yyyymmdd
//   3  amount                           in grosze, digits only
//   4  payer's bank sort code           8 digits: digits 3..10 of the payer's account
//   5  reserved                         0
//   6  payer's account                  "26 digits"
//   7  payee's account                  "26 digits"
//   8  payer's name and address         "up to 4 lines of 35"
//   9  payee's name and address         "up to 4 lines of 35"
//   10 reserved                         0
//   11 payee's bank sort code           8 digits: digits 3..10 of the payee's account
//   12 title                            "up to 4 lines of 35"
//   13 reserved                         ""
//   14 reserved                         ""
//   15 classification                   "51" (an ordinary transfer)
//   16 client's reference               ""
// The file is in code page 1250 (Windows Central European): the banks' import descriptions accept
// it for Elixir-O, and the clerk's own text editor shows it as written. A character the code page
// lacks becomes "?"; a double quote in a text becomes an apostrophe and "|" a slash, so that no text
// can break the record.
namespace elixir {

inline constexpr int LineWidth = 35;
inline constexpr int Lines = 4;

struct Party {
    QString account;   // 26 digits
    QStringList lines; // name first, then the address; cut to 4 lines of 35
};

struct Transfer {
    QDate date;
    qint64 grosze = 0;
    Party payer;
    Party payee;
    QString title; // cut into lines of 35, at most 4
};

// The record of one transfer as text, without its line end.
QString record(const Transfer& t);
// The whole file: every record in code page 1250, each ended by CR LF.
QByteArray file(const QList<Transfer>& transfers);
// The text in code page 1250, "?" for what it lacks.
QByteArray toCodePage1250(const QString& text);

} // namespace elixir
} // namespace kzp
