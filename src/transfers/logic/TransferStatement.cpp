/*
 * Builds the transfer statement. read gathers the payout rows of finished files, filtered either
 * by one file id or by a sending-date range, into lines with a rounded total. ofFile and ofPeriod
 * add the heading. makeTransferStatement lays out a landscape report whose bands all read one
 * shared StatementState. The report's source walks state->current through the lines, and the
 * detail fields print the line at that index.
 */
#include "transfers/logic/TransferStatement.h"

#include "common/BankAccount.h"
#include "common/MoneyRounding.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "report/Report.h"
#include "reports/logic/MemberStatementFrame.h"
#include "reports/logic/StatementHeading.h"
#include "store/Database.h"
#include "store/ReadTransaction.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>

namespace kzp {

namespace {

// Returns empty data when the payouts table does not exist in the fund.
TransferStatementData read(store::Database& db, const QString& folder, const QString& where,
                           const QVariantList& values)
{
    const store::Tables tables(db);
    TransferStatementData data;
    if (!tables.exists({folder, table::Przelewy}))
        return data;
    store::ReadTransaction reading(db);
    // Only finished files count. The LEFT JOIN keeps payouts whose member row is gone; their name
    // is the trim of a single space, which is empty. Rows are ordered by file, then by
    // Polish-collated surname and name, then by insertion.
    store::Statement q = db.prepare(
        QStringLiteral("SELECT trim(coalesce(c.Nazwisko, '') || ' ' || coalesce(c.Imie, '')), t.NrRachunku, t.Kwota, "
                       "t.Tytul, f.NazwaPliku, f.DataWyslania "
                       "FROM %1 t JOIN %2 f ON f.Identyfikator = t.IdPliku "
                       "LEFT JOIN %3 c ON c.IdentyfikatorPracownika = t.IdentyfikatorPracownika "
                       "WHERE f.Stan = 'W' AND %4 "
                       "ORDER BY f.Identyfikator, c.Nazwisko COLLATE PL, c.Imie COLLATE PL, t.Identyfikator")
            .arg(tables.qualified({folder, table::Przelewy}), tables.qualified({folder, table::PrzelewyPliki}),
                 tables.qualified({folder, table::Czlonkowie}), where));
    // values bind in order to the ? placeholders in where, numbered from 1.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    double total = 0;
    while (q.step()) {
        TransferStatementLine line{q.text(0), q.text(1), q.real(2), q.text(3), q.text(4),
                                   QDate::fromString(q.text(5), QStringLiteral("yyyy-MM-dd"))};
        total += line.amount;
        data.lines << line;
    }
    // Lines keep their own amounts, and only the sum is rounded.
    data.total = roundMoney(total);
    return data;
}

// Shared by every report callback. current is the index of the line being printed, and it is -1
// before the first line.
struct StatementState {
    std::shared_ptr<const TransferStatementData> data;
    StatementHeading heading;
    qsizetype current = -1;
};

} // namespace

TransferStatementData TransferStatementData::ofFile(store::Database& db, const QString& fundFolder, qint64 fileId)
{
    // The heading takes the file name from the first line, so a file with no lines (unknown, not
    // finished or empty) gives "Plik: " with no name and no sending date.
    TransferStatementData data = read(db, fundFolder, QStringLiteral("f.Identyfikator = ?"), {fileId});
    const QString name = data.lines.isEmpty() ? QString() : data.lines.first().file;
    data.heading = QStringLiteral("Plik: %1").arg(QDir::toNativeSeparators(name));
    if (!data.lines.isEmpty())
        data.heading += QStringLiteral("   wysłany %1").arg(data.lines.first().sentOn.toString(QStringLiteral("yyyy-MM-dd")));
    return data;
}

TransferStatementData TransferStatementData::ofPeriod(store::Database& db, const QString& fundFolder,
                                                      const QDate& from, const QDate& to)
{
    // BETWEEN includes both the from and the to day.
    TransferStatementData data =
        read(db, fundFolder, QStringLiteral("f.DataWyslania BETWEEN ? AND ?"), {from, to});
    data.heading = QStringLiteral("Wysłane od %1 do %2")
                       .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
    return data;
}

std::unique_ptr<report::Report> makeTransferStatement(TDM& dm, const Session& session,
                                                      std::shared_ptr<const TransferStatementData> data)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Zestawienie przelewów"));
    report->setOrientation(report::Orientation::Landscape);
    // Each lambda below captures this shared pointer, so the data stays alive as long as the
    // report holds the lambdas.
    auto state = std::make_shared<StatementState>();
    state->data = std::move(data);
    const double w = report->contentWidth();
    const QString printingDate = StatementHeading::printingDateLine(session.startDate);
    // The fund name is read once when the report is built, and it is empty when the TKasy cursor
    // is closed.
    const QString fundName = dm.TKasy.isOpen() ? dm.TKasy.field("NazwaKasy").asString().trimmed() : QString();
    const auto money = &MemberStatementFrame::money;
    constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

    // On start, the company heading is reloaded and current is rewound, so a repeated print begins
    // again at the first line.
    report->onStart = [&dm, state] {
        if (!dm.TParametry.isOpen())
            dm.TParametry.open();
        state->heading = StatementHeading::fromCompany(dm.TParametry);
        state->current = -1;
    };

    report::Band& header = report->pageHeader(8);
    header.addField({0, 0, w * 0.6, 5}, [state] { return state->heading.companyName; }).bold();
    header.addLabel({w * 0.6, 0, w * 0.4 - 25, 5}, printingDate, Right);
    header.addPageNumber({w - 25, 0, 25, 5}, QStringLiteral("Str: %1"));
    header.addField({0, 4, w * 0.8, 4}, [state] { return state->heading.companyAddress; }).size(8);

    report::Band& title = report->titleBand(20);
    title.addLabel({0, 2, w, 7}, QStringLiteral("Zestawienie przelewów"), Qt::AlignHCenter | Qt::AlignVCenter)
        .bold()
        .size(12);
    title.addLabel({0, 9, w, 5}, fundName, Qt::AlignHCenter | Qt::AlignVCenter);
    title.addField({0, 14, w, 5}, [state] { return state->data->heading; }, Qt::AlignHCenter | Qt::AlignVCenter);

    report::Band& columns = report->columnHeader(7);
    columns.setFont({report::Font().family, 8, true});
    columns.addHLine(0.2, 0, w);
    columns.addLabel({0, 1, 10, 5}, QStringLiteral("Lp."), Right);
    columns.addLabel({13, 1, 60, 5}, QStringLiteral("Nazwisko i imię"));
    columns.addLabel({75, 1, 62, 5}, QStringLiteral("Nr rachunku"));
    columns.addLabel({139, 1, 24, 5}, QStringLiteral("Kwota"), Right);
    columns.addLabel({167, 1, w - 167, 5}, QStringLiteral("Tytuł"));
    columns.addHLine(6.6, 0, w);

    report::Band& detail = report->detail(5);
    detail.setFont({report::Font().family, 8.5});
    // Indexes lines by current, so it is valid only while the source stands on a row.
    const auto line = [state]() -> const TransferStatementLine& { return state->data->lines[state->current]; };
    detail.addField({0, 0, 10, 5}, [state] { return QString::number(state->current + 1) + QLatin1Char('.'); }, Right);
    detail.addField({13, 0, 60, 5}, [line] { return line().member; });
    detail.addField({75, 0, 62, 5}, [line] { return bankAccount::grouped(line().account); }).asText();
    detail.addField({139, 0, 24, 5}, [line, money] { return money(line().amount); }, Right);
    detail.addField({167, 0, w - 167, 5}, [line] { return line().title; });
    // The next callback pre-increments current and reports whether it is still inside lines. With
    // 3 lines it stands on 0, 1 and 2, then stops when current reaches 3. The reset callback
    // returns current to -1, and the third callback gives the row count.
    report->setSource(std::make_shared<report::CallbackSource>(
        [state] { return ++state->current < state->data->lines.size(); }, [state] { state->current = -1; },
        [state] { return int(state->data->lines.size()); }));

    report::Band& summary = report->summary(8);
    summary.addHLine(0.5, 0, w);
    // The count and total come from the whole data set, not from the printed rows.
    summary.addField({13, 1.5, 120, 5}, [state] {
        return QStringLiteral("Razem przelewów: %1").arg(state->data->lines.size());
    }).bold();
    summary.addField({139, 1.5, 24, 5}, [state, money] { return money(state->data->total); }, Right).bold();
    return report;
}

} // namespace kzp
