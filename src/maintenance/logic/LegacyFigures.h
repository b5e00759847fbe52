#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace kzp {

// A fund's control figures by name, in the order they were first given.
struct FigureSet {
    QStringList order;
    QHash<QString, std::pair<double, bool>> values; // value, is an amount

    void add(const QString& name, double value, bool amount);
};

// The names both sides give their figures.
namespace figure {
QString activeMembers();
QString leftMembers();
QString wklad();
QString wpisowe();
QString loans();
QString loanBalances();
QString repayments();
// "Rok 2003, konto 131: obroty Wn" and its siblings; `side` 0 debit, 1 credit.
QString turnover(int year, const QString& account, int side);
QString balance(int year, const QString& account, int side);
} // namespace figure

// A fund's control figures as the previous program's rows give them, gathered while its rows are
// carried over and worked out here, on their own, from the rows' values: a member's contribution
// balance adds 20 and 40 and takes away 50, the entry fee sums 10; a loan's balance is its amount
// with the old balance, plus the interest rounded to the grosz, less its repayments; an account's
// turnover of a year leaves out the opening balance dated 1 January, and its balance at the year's
// end nets everything dated up to 31 December.
class LegacyFigures {
public:
    void member(bool left);
    void contribution(const QString& operacja, double kwota);
    void loan(qint64 id, double kwota, double saldoStare, double procent);
    void repayment(qint64 loanId, double kwota);
    void document(int year, qint64 id, const QDate& date, bool openingBalance);
    void entry(int year, qint64 documentId, qint64 account, double wn, double ma);

    // Accounts are named by their symbol when `symbols` knows it, otherwise by their Id.
    FigureSet figures(const QHash<qint64, QString>& symbols) const;

private:
    struct Loan {
        double principal = 0;
        double interest = 0;
        double repaid = 0;
    };
    struct Document {
        QDate date;
        bool openingBalance = false;
    };
    struct Sums {
        double earlierWn = 0, earlierMa = 0, turnoverWn = 0, turnoverMa = 0;
    };

    qint64 m_active = 0, m_left = 0;
    double m_wklad = 0, m_wpisowe = 0, m_repaid = 0;
    QHash<qint64, Loan> m_loans;
    QHash<int, QHash<qint64, Document>> m_documents;
    QMap<int, QMap<qint64, Sums>> m_accounts; // year -> account -> sums
};

// The account's name in the figures.
QString accountName(qint64 account, const QHash<qint64, QString>& symbols);

} // namespace kzp
