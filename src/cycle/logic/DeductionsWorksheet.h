#pragma once

#include "cycle/logic/DeductionTotals.h"

#include <QString>
#include <functional>
#include <memory>

namespace kzp {

class DeductionRules;
struct RuleContext;

// What the deductions worksheet does with the month's table, without its window: the record rules
// for the time it is open, the totals, the search, the two bulk deletions and the start of the
// generation. The export and the registration are PayrollExport and LedgerRegistration.
class DeductionsWorksheet {
public:
    static inline const QString ClosedForGeneration = QStringLiteral(
        "Miesiąc jest zamknięty !!! Nie jest możliwe rejestrowanie ( spłat, składek) z wcześniejszą datą!!!");
    static inline const QString DeleteCaption = QStringLiteral("Kasowanie");
    static inline const QString DeleteUnregisteredQuestion =
        QStringLiteral("Zostaną skasowane wszystkie wygenerowane pozycje\nktóre nie posiadają STATUSU a więc nie były "
                       "rejestrowane w Kasie\n\nCzy akceptujesz ?");
    static inline const QString ClosedForDeletion = QStringLiteral("Miesiąc jest zamknięty !!! Nie jest możliwe kasownie!!!");
    static inline const QString DeleteAllQuestion =
        QStringLiteral(" Uwaga !\n Czy skasować wszystkie wygenerowane pozycje\n nawet te ze STATUSEM czyli zarejetrowane "
                       "w KASIE ?");
    // What the question of "Kasuj (S) " adds when rows were exported.
    static QString exportedNote(int rows)
    {
        return QStringLiteral("\n\n Pozycje ze statusem P (%1) są już w pliku BAZA.DBF systemu PŁACE;\n skasowanie ich "
                              "tutaj nie usuwa ich z płac, a ponowny eksport ich nie prześle.")
            .arg(rows);
    }

    using Progress = std::function<void(int done, int total)>;
    using Switch = std::function<void(bool)>;

    explicit DeductionsWorksheet(RuleContext& ctx);
    ~DeductionsWorksheet();
    DeductionsWorksheet(const DeductionsWorksheet&) = delete;
    DeductionsWorksheet& operator=(const DeductionsWorksheet&) = delete;

    // Opening: the table open, the members' leaving filter off (remembered), the totals worked out.
    void open();
    // Closing: the members' filter back as it was.
    void close();

    const DeductionTotals& totals() const { return m_totals; }
    void recomputeTotals();
    // Called whenever the totals were worked out again.
    std::function<void()> totalsChanged;

    // The row at or after the typed surname.
    void search(const QString& text);

    // Whether the logged-in user may change the month's rows; without it the worksheet only shows them.
    bool mayUpdate() const;

    // Runs `showWindow` (the generation window) under the worksheet's batch mode with the table in
    // member order, unless the month is closed; the totals are worked out again afterwards.
    bool generate(const std::function<void()>& showWindow);

    // "Kasuj (--)": after the question, every row without a status. Answers whether it ran.
    bool deleteUnregistered(const Progress& progress = {}, const Switch& busy = {});
    // "Kasuj (S) ": after the question (the warning shown while it is asked), every row and the
    // ledger rows the month's registration wrote, in one transaction.
    bool deleteAll(const Switch& showWarning = {}, const Progress& progress = {}, const Switch& busy = {});

private:
    int deleteRows(const QString& condition);

    RuleContext& m_ctx;
    std::unique_ptr<DeductionRules> m_rules;
    DeductionTotals m_totals;
    bool m_savedFilter = false;
    bool m_open = false;
};

} // namespace kzp
