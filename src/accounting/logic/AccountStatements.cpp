/*
 * Builds the F1 or F3 statement as a report whose band callbacks share one State through a shared
 * pointer, so that data lives as long as the report. onStart loads the chart and then fetches
 * every account's figures in one query and, by documents, every account's period entries in
 * another. The source then steps State::index over the accounts. Each account's detail callback
 * computes its line and adds it to the group and total sums before deciding whether it shows. The
 * synthetic child band, the entry sub-detail with F3's month band, and the summary all print from
 * the sums these callbacks leave. The TDM is captured by reference in onStart, so it must outlive
 * the report's run.
 */
#include "accounting/logic/AccountStatements.h"

#include "accounting/logic/AccountTurnover.h"
#include "accounting/logic/AccountingHeading.h"
#include "common/AmountText.h"
#include "common/MonthNames.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <unordered_map>
#include <vector>

namespace kzp {

namespace {

using Mode = AccountStatementSelection::PrintMode;

// One row of the chart as loaded; id is the key into the figures and entries maps.
struct Account {
    int id = 0;
    QString symbol;
    QString name;
};

// The ten sums of a synthetic group or of the whole statement.
struct Sums {
    // Each member is a WN and MA pair; add sums them side by side without netting, so a group
    // keeps both gross sides until it is shown.
    AmountPair bo, opening, turnover, cumulative, closing;
    void add(const Sums& o)
    {
        bo += o.bo;
        opening += o.opening;
        turnover += o.turnover;
        cumulative += o.cumulative;
        closing += o.closing;
    }
};

// Shared by every callback of one report. index is the account being printed and row the entry
// within its rows; both are -1 before the first step.
struct State {
    explicit State(TDM& dm, Dialogs& dialogs) : turnover(dm, dialogs) {}
    AccountTurnover turnover;
    std::vector<Account> accounts;
    // Every account's figures and, by documents, its entries of the period: one pass each per run.
    std::unordered_map<int, TurnoverFigures> figures;
    std::unordered_map<int, std::vector<PeriodEntry>> entries;
    int index = -1;
    bool included = false;
    Sums line;  // the account's line as printed (BO raw, opening and closing netted)
    Sums group; // the synthetic group
    // groupShown and totalShown are snapshots taken when a subtotal or the summary is about to
    // print, because group and total are reset in that same step.
    Sums groupShown;
    Sums totalShown;
    Sums total;
    QString groupPrefix;
    QString groupLabel; // the prefix the subtotal being printed belongs to
    std::vector<PeriodEntry> rows;
    int row = -1;
    // F3's month subtotals.
    AmountPair monthOpening, running, monthTurnover;
    // Set only by an F3 entry that went through beforePrint; without it the month band stays
    // hidden for an account that has no entries.
    bool hasEntries = false;
    QString monthLabel;
    // Copies the month band prints, taken before monthOpening moves on to running and
    // monthTurnover is cleared.
    AmountPair monthOpeningShown, monthTurnoverShown, runningShown;
};

// Gross amounts use this grouped pattern with two decimals; the other amounts go through
// amountText.
const QString GrossPattern = QStringLiteral("## ### ##0.00");

QString gross(double v)
{
    return report::formatNumber(v, GrossPattern);
}

QString amount(double v)
{
    return amountText(v);
}

// Sorted by symbol, then Id, so accounts sharing a three-character prefix are adjacent. The
// synthetic subtotal relies on this to find where a group ends.
std::vector<Account> loadAccounts(TDM& dm)
{
    store::Database& db = dm.database();
    store::Statement q = db.prepare(QStringLiteral("SELECT Id, SymbolKonta, NazwaKonta FROM %1 ORDER BY SymbolKonta, Id")
                                        .arg(store::Tables(db).qualified({db.workDir(), table::Konta})));
    std::vector<Account> accounts;
    while (q.step())
        accounts.push_back({int(q.int64(0)), q.text(1), q.text(2)});
    return accounts;
}

// Synthetic groups are keyed by this: 201-1 and 201-2 share 201, while 202 starts a new group.
QString prefixOf(const QString& symbol)
{
    return symbol.left(3);
}

} // namespace

std::unique_ptr<report::Report> makeAccountStatement(AccountStatement which, TDM& dm, Dialogs& dialogs,
                                                     const Session& session, const AccountStatementSelection& sel)
{
    const bool f3 = which == AccountStatement::F3;
    auto report = std::make_unique<report::Report>();
    report->setOrientation(f3 ? report::Orientation::Portrait : report::Orientation::Landscape);
    report->setTitle(f3 ? QStringLiteral("Zestawienie obrotów od początku roku")
                        : QStringLiteral("Zestawienie obrotów i sald na koniec m-ca"));
    auto state = std::make_shared<State>(dm, dialogs);
    // F3 always reads from 1 January of the year to the end of the chosen month; F1 reads only the
    // chosen month.
    const QDate start = f3 ? QDate(sel.year, 1, 1) : sel.monthStart();
    const QDate end = sel.monthEnd();
    const QString year = QString::number(sel.year);
    const QString title = f3 ? QStringLiteral("Zestawienie obrotów od  ") + year + QStringLiteral(".styczeń")
                                   + QStringLiteral("    do    ") + year + QStringLiteral(".") + monthName(sel.month)
                             : QStringLiteral("Zestawienie obrotów i sald na koniec m-ca: ") + year + QStringLiteral("  ")
                                   + monthName(sel.month);
    QString note;
    // The note names the synthetic mode and the chosen account's text, and both can appear
    // together.
    if (sel.mode == Mode::Synthetic)
        note += QStringLiteral("( syntetycznie )");
    if (sel.chosenAccount)
        note += QStringLiteral("( wybrane konto :") + sel.accountPrefix + QStringLiteral(" )");
    const bool byDocuments = sel.mode == Mode::ByDocuments;

    // Runs before each generation, so a reprint reloads the chart and figures and resets the
    // index, the sums and the first group prefix. Entries are fetched only by documents; otherwise
    // the map stays empty and the sub-detail has no rows.
    report->onStart = [&dm, state, start, end, byDocuments] {
        state->accounts = loadAccounts(dm);
        state->figures = state->turnover.computeAll(start, end);
        state->entries.clear();
        if (byDocuments)
            state->entries = state->turnover.periodEntries(start, end);
        state->index = -1;
        state->line = state->group = state->total = Sums();
        state->groupPrefix = state->accounts.empty() ? QString() : prefixOf(state->accounts.front().symbol);
        state->rows.clear();
    };
    // The temp table is dropped here and again in the summary; dropTempTable checks that the table
    // exists, so the second call only rebinds the cursor.
    report->onFinish = [state] { state->turnover.dropTempTable(); };
    addAccountingHeading(*report, dm, session, f3 ? QStringLiteral("( F3 )") : QStringLiteral("( F1 )"),
                         [title] { return title; }, [note] { return note; });

    // Columns: the account, then pairs of WN and MA amounts.
    const double width = report->contentWidth();
    const int pairs = f3 ? 3 : 5;
    const double amountWidth = 22;
    // The account column gets what the amount columns leave: with a content width of 280, F1 gets
    // 280 - 5*2*22 = 60 and F3 gets 280 - 3*2*22 = 148.
    const double accountWidth = width - pairs * 2 * amountWidth;
    auto col = [accountWidth, amountWidth](int pair, int side) {
        // Left edge of a WN (side 0) or MA (side 1) column: in F1 with accountWidth 60, col(2, 1)
        // = 60 + 5*22 = 170.
        return accountWidth + (pair * 2 + side) * amountWidth;
    };
    // Index of the Obroty pair in headings and linePairs; the entries print their WN and MA in
    // this pair's columns.
    const int turnoverPair = f3 ? 1 : 2;
    const QStringList headings = f3 ? QStringList{QStringLiteral("Bilans otwarcia"), QStringLiteral("Obroty"), QStringLiteral("Saldo")}
                                    : QStringList{QStringLiteral("Bilans otwarcia"), QStringLiteral("Saldo począt.  m-ca"),
                                                  QStringLiteral("Obroty"), QStringLiteral("Obroty Narastające"),
                                                  QStringLiteral("Saldo")};
    report::Band& columns = report->columnHeader(10);
    columns.addHLine(0, 0, width);
    columns.addLabel({0, 0, accountWidth, 10}, QStringLiteral("Konto")).bold().size(8);
    for (int p = 0; p < pairs; ++p) {
        columns.addLabel({col(p, 0), 0, 2 * amountWidth, 5}, headings[p], Qt::AlignHCenter | Qt::AlignVCenter).bold().size(8);
        columns.addLabel({col(p, 0), 5, amountWidth, 5}, QStringLiteral("WN"), Qt::AlignHCenter | Qt::AlignVCenter).size(8);
        columns.addLabel({col(p, 1), 5, amountWidth, 5}, QStringLiteral("MA"), Qt::AlignHCenter | Qt::AlignVCenter).size(8);
    }
    columns.addHLine(9.8, 0, width);

    // Pairs shown on a line, by printed column pair.
    auto linePairs = [f3](const Sums& s) {
        // F3 shows only BO, turnover and closing, so opening and cumulative are left out. The
        // order must match headings.
        return f3 ? std::vector<AmountPair>{s.bo, s.turnover, s.closing}
                  : std::vector<AmountPair>{s.bo, s.opening, s.turnover, s.cumulative, s.closing};
    };
    auto addPairFields = [&](report::Band& band, double y, double h, std::function<std::vector<AmountPair>()> values,
                             std::function<QString(int pair, double v)> text, bool bold) {
        // Adds one right-aligned field per column. Each field calls values() when it prints and
        // picks its pair p and side, so the band shows the state as it is at print time.
        for (int p = 0; p < pairs; ++p)
            for (int side = 0; side < 2; ++side)
                band.addField({col(p, side), y, amountWidth, h},
                              [values, text, p, side] {
                                  const AmountPair pair = values()[p];
                                  return text(p, side == 0 ? pair.wn : pair.ma);
                              },
                              Qt::AlignRight | Qt::AlignVCenter)
                    .bold(bold)
                    .size(7.5);
    };

    // The account band.
    report::Band& detail = report->detail(5);
    detail.addField({0, 0, 22, 5}, [state] { return state->accounts[state->index].symbol; }).bold().size(8);
    detail.addField({22, 0, accountWidth - 23, 5}, [state] { return state->accounts[state->index].name; }).size(7);
    addPairFields(detail, 0, 5, [state, linePairs] { return linePairs(state->line); },
                  [](int, double v) { return amount(v); }, false);
    // Runs for every account, even in synthetic mode, because this is where the line is added to
    // the group and total sums. Returning false hides the line: an account outside the chosen
    // prefix is neither summed nor shown, while in synthetic mode every included account is summed
    // but not shown.
    detail.beforePrint = [state, sel, f3] {
        const Account& account = state->accounts[state->index];
        state->rows.clear();
        state->hasEntries = false;
        // With a chosen account only symbols beginning with the typed text take part: prefix 20
        // keeps 201 and 202-1 but not 301.
        state->included = !sel.chosenAccount || account.symbol.left(sel.accountPrefix.size()) == sel.accountPrefix;
        if (!state->included)
            return false;
        const auto found = state->figures.find(account.id);
        // An account with no entries up to the end is absent from the map and prints zeros.
        const TurnoverFigures figures = found == state->figures.end() ? TurnoverFigures() : found->second;
        if (const auto listed = state->entries.find(account.id); listed != state->entries.end())
            state->rows = listed->second;
        Sums line;
        line.bo = figures.bo;
        line.opening = figures.opening;
        line.turnover = figures.turnover;
        // F3 has no cumulative column; zeroing it also keeps the total's cumulative at zero.
        line.cumulative = f3 ? AmountPair() : figures.cumulative;
        line.closing = figures.closing;
        state->line = line;
        state->group.add(line);
        state->total.add(line);
        // F3's running balance starts at the year's opening balance, and the entries below add to
        // it month by month.
        state->monthOpening = state->running = figures.bo;
        state->monthTurnover = AmountPair();
        return sel.mode != Mode::Synthetic;
    };

    // The synthetic subtotal, when a group of three symbol characters ends.
    report::Band& synthetic = detail.addChild(5);
    synthetic.addField({0, 0, accountWidth, 5}, [state] { return state->groupLabel; }).bold().size(8);
    addPairFields(
        synthetic, 0, 5,
        [state, linePairs] {
            // BO, opening and closing are balances and print netted; turnover and cumulative keep
            // both sides.
            Sums shown = state->groupShown;
            shown.bo = netted(shown.bo);
            shown.opening = netted(shown.opening);
            shown.closing = netted(shown.closing);
            return linePairs(shown);
        },
        [turnoverPair, f3](int pair, double v) {
            // In F1 both turnover pairs (2 and 3) use the gross pattern; in F3 only pair 1 does.
            const bool grossPair = pair == turnoverPair || (!f3 && pair == turnoverPair + 1);
            return grossPair ? gross(v) : amount(v);
        },
        true);
    synthetic.beforePrint = [state, sel] {
        if (sel.mode != Mode::Synthetic)
            return false;
        // The group boundary is judged from the chart's next symbol whether or not that account is
        // included. After 201-2 with 202 next, 202 differs from groupPrefix 201, so the band
        // prints label 201 and the group moves on to 202. After the last account the following
        // prefix is empty, so the final group always prints.
        const bool last = state->index + 1 >= int(state->accounts.size());
        const QString following = last ? QString() : prefixOf(state->accounts[state->index + 1].symbol);
        if (!last && following == state->groupPrefix)
            return false;
        state->groupLabel = state->groupPrefix;
        state->groupPrefix = following;
        // Snapshot first, then reset, so the printed fields see this group's sums while the next
        // account starts a fresh group.
        state->groupShown = state->group;
        state->group = Sums();
        return true;
    };

    report->setSource(
        [state] {
            // Advances to the next account and reports false when none remains; the second
            // callback rewinds to before the first account.
            if (state->index + 1 >= int(state->accounts.size()))
                return false;
            ++state->index;
            return true;
        },
        [state] { state->index = -1; });

    // The account's entries of the period, under the turnover columns.
    report::SubDetail& entries = report->addSubDetail(
        [state, byDocuments] {
            // Lists rows only by documents and only for an included account; the account's
            // beforePrint has just refilled rows, and the second callback rewinds row.
            if (!byDocuments || !state->included || state->row + 1 >= int(state->rows.size()))
                return false;
            ++state->row;
            return true;
        },
        [state] { state->row = -1; });
    report::Band& entry = entries.detail();
    entry.setHeight(4);
    auto current = [state]() -> const PeriodEntry& { return state->rows[state->row]; };
    // Entries of status A come back from the query with a leading dot, and that dot is what marks
    // them here.
    entry.addField({4, 0, 6, 4}, [current] { return current().text.startsWith('.') ? QStringLiteral("A") : QStringLiteral("  "); }).size(7);
    entry.addField({10, 0, 18, 4}, [current] { return current().date.toString(QStringLiteral("yyyy-MM-dd")); }).size(7);
    entry.addField({28, 0, 8, 4}, [current] { return current().code; }).size(7);
    entry.addField({36, 0, 10, 4}, [current] { return QString::number(current().number); }, Qt::AlignRight | Qt::AlignVCenter).size(7);
    // The text runs from 48 to two units short of the turnover pair's WN column.
    entry.addField({48, 0, col(turnoverPair, 0) - 50, 4}, [current] { return current().text; }).size(7);
    entry.addField({col(turnoverPair, 0), 0, amountWidth, 4}, [current] { return gross(current().wn); },
                   Qt::AlignRight | Qt::AlignVCenter)
        .size(7);
    entry.addField({col(turnoverPair, 1), 0, amountWidth, 4}, [current] { return gross(current().ma); },
                   Qt::AlignRight | Qt::AlignVCenter)
        .size(7);
    // F1 prints every entry as it is. F3 adds each entry to the month's turnover and to the
    // running balance before deciding whether to show it, so with monthlyOnly the rows are hidden
    // but the month subtotals still count them.
    entry.beforePrint = [state, current, f3, sel] {
        if (!f3)
            return true;
        state->hasEntries = true;
        const PeriodEntry& r = current();
        state->monthTurnover += AmountPair{r.wn, r.ma};
        state->running += AmountPair{r.wn, r.ma};
        return !sel.monthlyOnly;
    };

    if (f3) {
        report::Band& month = entry.addChild(5);
        month.addField({10, 0, accountWidth - 10, 5}, [state] { return state->monthLabel; }).bold().size(7.5);
        auto shownPairs = [state] {
            return std::vector<AmountPair>{netted(state->monthOpeningShown), state->monthTurnoverShown,
                                           netted(state->runningShown)};
        };
        addPairFields(month, 0, 5, shownPairs, [](int pair, double v) { return pair == 1 ? gross(v) : amount(v); }, true);
        // Prints after the last entry of each month. Rows come in date order, so the month ends
        // when the next row's month differs or no row follows. The next month then opens at the
        // current running balance.
        month.beforePrint = [state] {
            if (state->row < 0 || !state->hasEntries)
                return false;
            const PeriodEntry& r = state->rows[state->row];
            const bool last = state->row + 1 >= int(state->rows.size());
            if (!last && state->rows[state->row + 1].date.month() == r.date.month())
                return false;
            state->monthLabel = QStringLiteral("Razem  miesiąc:") + r.date.toString(QStringLiteral("MM"));
            // Example: BO of WN 100, a January entry of WN 30 and a February entry of MA 50.
            // January shows opening 100, turnover 30 and 0, running 130. February opens at 130 and
            // its running pair of 130 and 50 nets to 80 WN.
            state->monthOpeningShown = state->monthOpening;
            state->monthTurnoverShown = state->monthTurnover;
            state->runningShown = state->running;
            state->monthOpening = state->running;
            state->monthTurnover = AmountPair();
            return true;
        };
    }

    // The statement's totals: netted, then gross.
    report::Band& summary = report->summary(14);
    summary.addHLine(0.5, 0, width);
    summary.addLabel({0, 1, accountWidth, 6}, f3 ? QStringLiteral("Razem:") : QStringLiteral("Razem")).bold();
    addPairFields(
        summary, 1, 6,
        [state, linePairs] {
            // The first summary row nets every pair, turnover included; the second prints the same
            // totals gross on both sides.
            Sums n = state->totalShown;
            for (AmountPair* p : {&n.bo, &n.opening, &n.turnover, &n.cumulative, &n.closing})
                *p = netted(*p);
            return linePairs(n);
        },
        [](int, double v) { return amount(v); }, true);
    addPairFields(summary, 7, 6, [state, linePairs] { return linePairs(state->totalShown); },
                  [](int, double v) { return gross(v); }, false);
    summary.beforePrint = [state] {
        // The statement is complete once the summary prints, so the temp table is dropped and the
        // total is snapshotted and reset for another run.
        state->turnover.dropTempTable();
        state->totalShown = state->total;
        state->total = Sums();
        return true;
    };
    return report;
}

} // namespace kzp
