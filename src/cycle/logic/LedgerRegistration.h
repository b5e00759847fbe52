#pragma once

#include <QString>
#include <functional>

namespace kzp {

struct RuleContext;

// Registering the month's deductions in the ledger, for a fund that does not work with payroll:
// every deduction row becomes a contribution, entry fee or repayment with status "Z", form "L" and
// the document "Generowane", dated as the deduction, and the deduction is marked "Z". A repeated
// registration first removes what the previous one wrote, so the ledger holds the month once.
//
// Everything (the removal, the rows, the marks and the fund's registered month) is one transaction:
// a process killed half-way leaves the month as it was.
class LedgerRegistration {
public:
    static inline const QString PayrollFund =
        QStringLiteral("Ta KASA współpracuje z systemem PŁACOWYM  - Odbierz potrącenia z PŁAC");
    static inline const QString ClosedMonth = QStringLiteral(
        "Miesiąc jest zamknięty !!! Nie jest możliwe rejestrowanie ( spłat, składek) z wcześniejszą datą!!!");
    static inline const QString NothingToRegister =
        QStringLiteral("Brak wygenerowanych potrąceń w tym miesiącu - nie ma czego rejestrować w KASIE !!!");
    static inline const QString RepeatQuestion =
        QStringLiteral("W tym miesiącu już rejestrowano (raty i składki) w KASIE !!!"
                       "\nPowtórna rejestracja spowoduje skasowanie poprzednio zarejestrowanych i zarejestrowanie "
                       "aktualnych \nCzy chcesz ponownie zarejestrować ?");
    static inline const QString RepeatCaption = QStringLiteral("REJESTRACJA rat i składek ");
    static inline const QString ConfirmQuestion =
        QStringLiteral("Wszystkie wygenerowane   potrącenia ( raty  składki i wpisowe) zostaną zarejetrowane w KASIE"
                       "\ni otrzymają Status ( Z ) -zarejestrowane\nCzy akceptujesz ?");
    static inline const QString ConfirmCaption = QStringLiteral("Rejestracja  rat i składek");
    static inline const QString NoLoanCaption = QStringLiteral("Kontrola transmisjiaa.");
    static inline const QString RowErrorCaption = QStringLiteral("Błąd przegrania!!! !!!");
    static inline const QString Done = QStringLiteral("Zarejestrowano w KASIE ( raty i składeki ) ");
    static inline const QString DoneCaption = QStringLiteral("Zakończono operację ");

    struct Result {
        bool done = false;  // the month was registered
        int registered = 0; // deduction rows marked "Z"
        int skipped = 0;    // rows left as they were (no loan, a refused row)
        double installments = 0; // the sums registered
        double contributions = 0;
        double entryFees = 0;
    };
    using Progress = std::function<void(int done, int total)>;
    // Called once the questions are answered, before and after the work (the wait panel).
    using Busy = std::function<void(bool)>;

    explicit LedgerRegistration(RuleContext& ctx) : m_ctx(ctx) {}

    Result run(const Progress& progress = {}, const Busy& busy = {});

    static QString noLoanText(const QString& name);
    // The closing message: what was registered, its rows and sums.
    static QString doneText(const Result& r);

private:
    bool refused();

    RuleContext& m_ctx;
};

} // namespace kzp
