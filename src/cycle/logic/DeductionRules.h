#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace store {
class Cursor;
}

namespace kzp {

struct RuleContext;

// The record rules of the month's deductions table TPotr, hung on the cursor for as long as this
// object lives:
//  - before a post, a row dated on or before the fund's closing date (or without a date) is refused,
//    also in the worksheet's batch mode;
//  - outside batch mode, only a user with the right to update may change or delete a row;
//  - outside batch mode, a row exported ("P") or registered ("Z") can be neither changed nor
//    deleted, a row in a closed month cannot be deleted, and a deletion is asked first;
//  - outside batch mode, after a post or a deletion the worksheet's totals are worked out again.
class DeductionRules {
public:
    static inline const QString ClosedOnPost =
        QStringLiteral("Miesiąc jest zamknięty !!! Niemożliwy dopis z wcześniejszą datą!!!");
    static inline const QString TransferredOnEdit =
        QStringLiteral("Pozycja przeniesiona (posiada status ->  P lub Z) !!! Niemożliwa zmiana ani kasowanie!!!");
    static inline const QString ClosedOnDelete =
        QStringLiteral("Miesiąc jest zamknięty !!! Niemożliwe kasowanie z wcześniejszą datą!!!");
    static inline const QString TransferredOnDelete =
        QStringLiteral("Pozycja przeniesiona (posiada status -> Z lub P ) !!! Niemożliwa zmiana ani kasowanie!!!");
    static inline const QString DeleteQuestion = QStringLiteral("   Czy chcesz skasować wybraną pozycję ?    ");
    static inline const QString DeleteCaption = QStringLiteral(" Obsługa ");

    DeductionRules(RuleContext& ctx, std::function<void()> totalsChanged);
    ~DeductionRules();
    DeductionRules(const DeductionRules&) = delete;
    DeductionRules& operator=(const DeductionRules&) = delete;

    // The post rule on its own, for batch work that writes rows without the cursor: refuses (throws
    // RuleError) a row dated `date` that the fund's closing date does not allow.
    static void checkPostDate(RuleContext& ctx, const QDate& date);

private:
    void beforePost(store::Cursor& c);
    void beforeEdit(store::Cursor& c);
    void beforeDelete(store::Cursor& c);
    void afterWrite();

    RuleContext& m_ctx;
    std::function<void()> m_totalsChanged;
};

} // namespace kzp
