#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace kzp {

struct RuleContext;

// The purge of a fund's old data behind opening balances. For every member the members list
// shows (those it hides keep all their rows), the contributions, entry fees and repayments dated
// in or before the year are removed, and so is every loan repaid in full by the end of the year;
// in their place come balance rows dated 31 December of the year with status "A": the member's
// entry fees ("10"), the member's net contributions ("40", or "50" when they net below zero) and,
// per remaining loan, the repayments removed ("30", also when they sum to 0). Balances computed
// afterwards are the balances before, to the grosz.
//
// The fund's loans, repayments and contributions tables are first copied to SKOP_<table><year>,
// every field and row without the indexes: the copies are kept, never searched, and made in less
// than half the time. Those copies mark the year as purged. Copies and purge are one transaction: a failure or a
// killed process leaves the fund as it was, without copies, ready to be purged again.
class DataPurge {
public:
    static inline const QString Caption = QStringLiteral("Kontrola");
    static inline const QString WrongYear = QStringLiteral("Rok błędny !!!");
    static inline const QString AlreadyPurged = QStringLiteral("Już za ten okres usuwano dane !!!");
    static inline const QString CopyFailed = QStringLiteral("Blad");
    static inline const QString ErrorPrefix = QStringLiteral("Błąd podczas kasowania  ");
    static inline const QString Done = QStringLiteral("Kasownie danych zakończone \nSprawdź kwoty bilansu .... !!!");
    // The purge is one transaction: after a failure the fund is as before, without the copies.
    static inline const QString Failed =
        QStringLiteral("Niepoprawnie zakończone kasowanie\nDane kasy pozostały bez zmian, można powtórzyć działanie !!!");

    enum class Outcome { NoRight, WrongYear, AlreadyPurged, CopyFailed, Purged, Failed };

    struct Result {
        Outcome outcome = Outcome::Failed;
        int balanceRows = 0;       // rows written into contributions and repayments
        int contributionsRemoved = 0;
        int repaymentsRemoved = 0;
        int loansRemoved = 0;
    };

    explicit DataPurge(RuleContext& ctx) : m_ctx(ctx) {}

    // "SKOP_POZYCZKI2003" and the like.
    static QString copyName(const QString& table, int year);
    // "Stan na: 31-12-2003".
    static QString balanceDocument(int year);

    // Purges the open fund up to the end of `year`; `today` is the calendar day (the year may not
    // lie after its year). Tells the user the outcome.
    Result run(int year, const QDate& today);

    // Called once the checks have passed and the work starts (the window shows its wait panel),
    // and when it has ended, before the outcome is told.
    std::function<void()> onWorkStarting;
    std::function<void()> onWorkEnded;

private:
    Result purge(int year);

    RuleContext& m_ctx;
};

} // namespace kzp
