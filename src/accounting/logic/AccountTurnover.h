#pragma once

#include <QDate>
#include <QString>

#include <unordered_map>
#include <vector>

namespace kzp {

class Dialogs;
class TDM;

// A debit (WN) and credit (MA) sum.
struct AmountPair {
    double wn = 0;
    double ma = 0;
    AmountPair& operator+=(const AmountPair& o)
    {
        wn += o.wn;
        ma += o.ma;
        return *this;
    }
    bool operator==(const AmountPair&) const = default;
};

// The larger side keeps the difference, the other side 0; sums equal to the grosz give (0, 0).
AmountPair netted(const AmountPair& pair);

// The figures of one account for a period S..E of the year.
struct TurnoverFigures {
    AmountPair bo;         // opening-balance documents (code 0) dated on or before S
    AmountPair earlier;    // everything before S, and the opening balance dated on S
    AmountPair turnover;   // S..E, without the opening balance dated on S
    AmountPair cumulative; // turnover plus the other codes' entries before S
    AmountPair opening;    // net of the earlier sums
    AmountPair closing;    // net of opening + turnover
};

// One entry of a period as a list of the account's entries shows it.
struct PeriodEntry {
    QDate date;
    QString code;   // the symbol of the document's code
    int number = 0; // the document's number
    QString text;   // "." before the text of an entry of status "A"
    double wn = 0;
    double ma = 0;
};

// Turnover and balances of one account in the open fund's journal of the processing year (the
// tables TDokumenty and TDokPoz point at). The figures come from one grouped query over the
// entries' account index, so a computation costs the account's entries, not the year's. A report
// over the whole chart asks for every account at once instead: one pass over the year's entries
// grouped by account, which costs the year's entries once rather than once per account.
//
// With rows, the period's entries are written, in journal order (document date, code, number, then
// Lp), into a temporary table of the connection with the fields of STR_WYDRUK_POZ, and the data
// module's WydrukPoz is opened on it; an entry of status "A" has its text preceded by ".".
class AccountTurnover {
public:
    static inline const QString TempName = QStringLiteral("RobWydrukPoz");
    static inline const QString TempError = QStringLiteral("Błąd tworzenia Tempa !!!");

    AccountTurnover(TDM& dm, Dialogs& dialogs) : m_dm(dm), m_dialogs(dialogs) {}

    // False when the temporary table could not be made (the user has been told); `figures` then
    // keeps what it held.
    bool compute(int account, const QDate& start, const QDate& end, bool withRows, TurnoverFigures& figures);
    TurnoverFigures compute(int account, const QDate& start, const QDate& end);

    // The figures of every account for the period from one grouped pass over the year's entries;
    // an account without entries up to E is absent (its figures are all 0).
    std::unordered_map<int, TurnoverFigures> computeAll(const QDate& start, const QDate& end);
    // The period's entries of every account from one pass, each account's in journal order.
    std::unordered_map<int, std::vector<PeriodEntry>> periodEntries(const QDate& start, const QDate& end);

    bool createTempTable();
    void dropTempTable();

private:
    void appendRows(int account, const QDate& start, const QDate& end);

    TDM& m_dm;
    Dialogs& m_dialogs;
};

} // namespace kzp
