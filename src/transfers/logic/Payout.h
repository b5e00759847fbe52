#pragma once

#include <QDate>
#include <QString>

namespace kzp {

// One payout the fund owes a member and may send by bank transfer: a loan granted or a refund of
// contributions.
struct Payout {
    enum class Kind : char {
        Loan = 'P',   // a row of POZYCZKI
        Refund = 'W', // a contribution row with operation "50"
    };

    Kind kind = Kind::Loan;
    qint64 id = 0; // Identyfikator of the loan or of the contribution
    int member = 0;
    QString surname;
    QString name;
    QString account; // the member's 26 digits, empty when he has none
    QString postalCode;
    QString town;
    QString street;
    QString house;
    QString flat;
    QDate date;      // of the loan or of the refund
    double amount = 0; // what the member receives, in złoty, rounded to grosze
    QString title;
    // The file the payout was last sent in, empty when it never was.
    QString sentIn;

    QString kindCode() const { return QString(QChar(char(kind))); }
    QString fullName() const { return name.isEmpty() ? surname : surname + QLatin1Char(' ') + name; }
    bool hasAccount() const { return !account.isEmpty(); }
    bool wasSent() const { return !sentIn.isEmpty(); }
};

} // namespace kzp
