#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace kzp {

struct RuleContext;

// Moves the current fund's closing date (DataZamkniecia, the last day of the last closed month) by
// one month: closing adds a month, cancelling takes one back. Closing December is the year closing:
// it also writes the opening-balance document of the next year's journal (code 0, number 1, dated
// 1 January, one entry per account of the chart with its netted year-end balance).
//
// A year closing is one transaction together with the move of the date: a failure or a killed
// process leaves neither a half-written opening balance nor a moved date. It is refused when
// entries of the closing year carry a balance on an account that is no longer in the chart (the
// new year would start unbalanced), and any move is refused while the fund has no closing date.
class MonthClosing {
public:
    enum class Mode { Cancel = 0, Close = 1 };

    static inline const QString UsersCaption = QStringLiteral("Kontrola użytkowników.");
    static inline const QString YearClosingText = QStringLiteral(
        "Ponieważ jest to ZAMKNIĘCIE ROKU  \nBędzie stworzony dla dokumentów księgowych  BILANS OTWARCIA na Nowy Rok");
    static inline const QString YearClosingCaption = QStringLiteral("Z A M K N I Ę C I E    R O K U");
    static inline const QString NoOpeningBalance = QStringLiteral("Nie stworzono BO dla Nowego Roku");
    static inline const QString Closed = QStringLiteral(" Z A M K N I Ę C I E   P O P R A W N E");
    static inline const QString Cancelled = QStringLiteral("A N U L O W N I E  Z A M K N I Ę C I A   P O P R A W N E");
    // The month a message is about, on a line of its own after the text: "\n\n" + lead + "listopad 2003".
    static inline const QString ClosingMonth = QStringLiteral("Zamykany miesiąc: ");
    static inline const QString ClosedMonth = QStringLiteral("Zamknięty miesiąc: ");
    static inline const QString ReopenedMonth = QStringLiteral("Otwarty ponownie miesiąc: ");
    static QString monthLine(const QString& lead, const QDate& monthEnd);
    static inline const QString OpeningBalanceErrorCaption = QStringLiteral("Błąd tworzenia BO!!! !!!");
    static inline const QString EntryText = QStringLiteral("Bilans otwarcia Roku");
    static inline const QString NoClosingDate = QStringLiteral(
        "Kasa nie ma daty zamknięcia !!!\nWpisz w rejestrze kas datę ostatniego zamkniętego miesiąca "
        "(pole \"Zamknięta.\") i spróbuj ponownie.");
    static inline const QString NoClosingDateCaption = QStringLiteral("Kontrola zamknięcia");

    explicit MonthClosing(RuleContext& ctx) : m_ctx(ctx) {}

    // The checks before the window opens: raises the data module's report flag, then refuses
    // without the month-closing right or without a closing date. The user has been told.
    bool mayOpen();

    // The fund's closing date (null when empty).
    QDate closingDate() const;
    // The date the period panel shows: the end of the month after the closing date (closing) or
    // the closing date itself (cancelling).
    QDate shownDate(Mode mode) const;
    // "31 grudzień 2003 rok."
    static QString periodText(const QDate& date);
    // The last day of the month `months` away from the date's month.
    static QDate monthEndAfter(const QDate& date, int months);

    // The action button. True when the date moved (the window then closes).
    bool close();
    bool cancel();

    // The opening balance of the year after `year` alone (no date move), for the year closing and
    // its tests; inside the caller's transaction. Throws store::StoreError on a database error.
    enum class OpeningBalance { Written, NoClosedYear, Refused };
    OpeningBalance writeOpeningBalance(int year);

    // The accounts, by Id, that carry a balance in the year's entries but are not in the chart.
    QStringList accountsOutsideChart(int year);

private:
    bool yearClosingRights();
    bool moveDate(const QDate& to);
    QString fundFolder() const;

    RuleContext& m_ctx;
};

} // namespace kzp
