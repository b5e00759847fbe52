// How the member card behaves on a large fund: the time to open it (fund opening, binding, first
// paint), to scroll the member list from end to end, and to find members by surname as the clerk
// types. Prints the figures; run it on a quiet machine:
//   kzp_bench_card [members]        (5,000 members by default)
#include "FundSize.h"
#include "SyntheticFund.h"

#include "data/FundOpening.h"
#include "common/Dialogs.h"
#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "ledger/TFCzlonkowie.h"
#include "store/Database.h"
#include "widgets/CursorGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Every question answered Yes, every message passed over: the figures are the window's own.
class SilentDialogs : public kzp::Dialogs {
public:
    Button show(const Message& m) override { return (m.buttons & Yes) ? Yes : Ok; }
};

// Elapsed milliseconds with fractions, from nanoseconds: 2,500,000 ns gives 2.5.
double ms(QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Options such as --members=N are taken out before the size is read just below.
    bench::takeFundSizeArguments(argc, argv);
    const bench::FundSize& size = bench::fundSize();

    QTemporaryDir dir;
    store::Database db;
    db.open(dir.path());
    QElapsedTimer t;
    t.start();
    bench::makeSyntheticFund(db, dir.path(), size);
    std::printf("synthetic fund of %d members made in %.0f ms\n", size.members, ms(t));

    kzp::TDM dm(db);
    dm.openSharedCursors();
    kzp::Session session;
    session.workDir = db.workDir();
    session.processingDate = kzp::DateTriple::fromValues(2003, 5, 31);
    session.currentUser.identyfikator = 1;
    for (bool& right : session.currentUser.rights)
        right = true;
    SilentDialogs dialogs;
    kzp::RuleContext ctx{dm, session, dialogs, {}};
    auto rules = kzp::installLedgerRules(ctx);
    dm.TKasy.first();

    t.restart();
    // The first opening is timed on its own because it also makes the year's and month's tables;
    // the three after it time the opening alone.
    kzp::FundOpening(ctx).open();
    std::printf("fund opening alone: %.1f ms (the first, making the year's and month's tables)\n", ms(t));
    for (int run = 0; run < 3; ++run) {
        t.restart();
        kzp::FundOpening(ctx).open();
        std::printf("fund opening again: %.1f ms\n", ms(t));
    }

    kzp::TFCzlonkowie card(ctx, *rules);
    for (int run = 0; run < 3; ++run) {
        t.restart();
        // prepare returns false when the fund does not open, and the program then exits with 1.
        if (!card.prepare()) {
            std::printf("the fund did not open\n");
            return 1;
        }
        const double prepared = ms(t);
        card.show();
        QApplication::processEvents();
        // The second figure comes from the same timer, so it includes the preparation time.
        std::printf("open %d: fund opening and binding %.1f ms, shown and painted %.1f ms\n", run + 1, prepared, ms(t));
        // The first two openings are hidden and released; the third stays shown for the paging and
        // search below.
        if (run < 2) {
            card.hide();
            card.release();
        }
    }

    widgets::CursorGrid* grid = card.membersGrid();
    QScrollBar* bar = grid->verticalScrollBar();
    t.restart();
    int steps = 0;
    double worst = 0;
    // Moves from 0 one pageStep at a time while not past the maximum. steps counts the pages and
    // worst keeps the slowest.
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep(), ++steps) {
        QElapsedTimer one;
        one.start();
        bar->setValue(v);
        // repaint paints at once rather than scheduling it, so each page's time includes its
        // painting.
        grid->viewport()->repaint();
        worst = std::max(worst, ms(one));
    }
    std::printf("member list paged end to end: %d pages in %.1f ms, the slowest page %.2f ms\n", steps, ms(t), worst);

    // The texts are UTF-8, decoded with fromUtf8, so letters such as Ż and ś reach the edit
    // intact.
    const char* typed[] = {"K", "Ko", "Kow", "Kowa", "Z", "Ża", "Wi", "Wiś", "Zz", "A"};
    worst = 0;
    t.restart();
    for (const char* text : typed) {
        QElapsedTimer one;
        one.start();
        card.searchEdit()->setText(QString::fromUtf8(text));
        QApplication::processEvents();
        worst = std::max(worst, ms(one));
    }
    // The surname printed is that of the member who is current after the last search.
    std::printf("search: %d keystrokes in %.1f ms, the slowest %.2f ms (found %s)\n", int(std::size(typed)), ms(t), worst,
                qPrintable(dm.TCzlonkowie.field("Nazwisko").asString()));

    t.restart();
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 37 members each; the printed figure is the average time per move.
        dm.TCzlonkowie.moveBy(37);
        QApplication::processEvents();
    }
    std::printf("moving to another member (loans, contributions, repayments follow): %.2f ms a move\n", ms(t) / 50);
    // The card is hidden and released before it is destroyed at the end of main.
    card.hide();
    card.release();
    return 0;
}
