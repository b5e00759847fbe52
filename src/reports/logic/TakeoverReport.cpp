/*
 * Prints the outcome of a data takeover as one flat list of lines. linesOf turns the result into
 * headings, column-title lines, per-table counts, refused rows, a note and per-fund control
 * figures, and a callback source steps State::current through that list. The detail band refuses
 * itself and owns one child band per kind of line, each accepting only that kind. The column
 * header, printed at the top of a page, repeats the nearest heading and the list's column titles
 * when the line due next continues a list.
 */
#include "reports/logic/TakeoverReport.h"

#include "report/Report.h"

#include <QDate>
#include <QDir>

#include <algorithm>
#include <initializer_list>

namespace kzp {

namespace {

// One printed line of the report: a heading, a table's counts, a refused row or a control figure.
struct Line {
    // cells holds the text per column; column-title lines carry no cells, their titles come from
    // addColumns.
    enum Kind { Heading, ColumnsTables, Table, ColumnsRefusals, Refusal, ColumnsFigures, Figure, Note } kind;
    QStringList cells;
};

// Amounts get two decimals; counts are truncated to whole numbers, so 12.7 as a count prints 12.
QString amountOrCount(double value, bool amount)
{
    return amount ? QString::number(value, 'f', 2) : QString::number(qint64(value));
}

QList<Line> linesOf(const TakeoverResult& r)
{
    QList<Line> lines;
    lines.append(Line{Line::Heading, QStringList{QStringLiteral("Tabele")}});
    lines.append(Line{Line::ColumnsTables, QStringList{}});
    for (const TakeoverTableCount& t : r.tables)
        lines.append(Line{Line::Table, QStringList{t.table, QString::number(t.read), QString::number(t.written), QString::number(t.refused)}});

    lines.append(Line{Line::Heading, QStringList{QStringLiteral("Wiersze odrzucone")}});
    // An empty refusal list gets a note instead of column titles, so no empty table is printed.
    if (r.refusals.isEmpty())
        lines.append(Line{Line::Note, QStringList{QStringLiteral("Brak: przeniesiono wszystkie wiersze.")}});
    else
        lines.append(Line{Line::ColumnsRefusals, QStringList{}});
    // Row 0 stands for the whole table and is printed with that label instead of a number.
    for (const TakeoverRefusal& f : r.refusals)
        lines.append({Line::Refusal,
                      {f.table, f.row == 0 ? QStringLiteral("cała tabela") : QString::number(f.row), f.reason}});

    // One heading, column-title line and figure list per fund; equal() decides the last cell.
    for (const FundControlFigures& fund : r.funds) {
        lines.append(Line{Line::Heading, QStringList{QStringLiteral("Liczby kontrolne kasy %1 (Kas%2)").arg(fund.fundName).arg(fund.fundId)}});
        lines.append(Line{Line::ColumnsFigures, QStringList{}});
        for (const ControlFigure& f : fund.figures)
            lines.append({Line::Figure,
                          {f.name, amountOrCount(f.paradox, f.amount), amountOrCount(f.ours, f.amount),
                           f.equal() ? QStringLiteral("zgodne") : QStringLiteral("RÓŻNICA")}});
    }
    return lines;
}

struct State {
    QList<Line> lines;
    // Index of the line being printed; -1 before the first and after a reset.
    qsizetype current = -1;
    Line::Kind kind() const { return lines[current].kind; }
    QString cell(int i) const { return lines[current].cells.value(i); }
    // Whether the line about to print goes on with a list begun above it (on an earlier page when
    // asked at the top of one).
    bool continues() const
    {
        // Only data lines continue a list; headings, column-title lines and notes start new
        // content and need no repeated header.
        return current >= 0 && current < lines.size()
               && (kind() == Line::Table || kind() == Line::Refusal || kind() == Line::Figure);
    }
    // The nearest line of that kind above the current one.
    const Line* above(std::initializer_list<Line::Kind> kinds) const
    {
        // Starts at the last line when current has run past the end, and returns nullptr when
        // current is -1.
        for (qsizetype i = qMin(current, lines.size() - 1); i >= 0; --i)
            if (std::find(kinds.begin(), kinds.end(), lines[i].kind) != kinds.end())
                return &lines[i];
        return nullptr;
    }
    bool listOf(Line::Kind columns) const
    {
        // True when the current line continues a list whose nearest column-title line above is of
        // the given kind; this shows only that list's titles on a continued page.
        const Line* l = above({Line::ColumnsTables, Line::ColumnsRefusals, Line::ColumnsFigures});
        return continues() && l && l->kind == columns;
    }
};

// Layout of one column: position and width in report units, title and alignment.
struct Column {
    double x, width;
    QString title;
    int alignment;
    bool wraps = false; // a long text goes on in the lines below
};

// A column header band printed for the `heading` lines and a band of the columns' cells printed for
// the `row` lines; the same titles on the band `continued` at the top of a page the list goes on on.
void addColumns(report::Band& detail, report::Band& continued, const std::shared_ptr<State>& state,
                Line::Kind heading, Line::Kind row, double width, const QList<Column>& columns)
{
    // All three lists put their titles at y 6 on the same continued band; listOf leaves only the
    // current list's titles non-empty.
    for (const Column& c : columns)
        continued.addField({c.x, 6, c.width, 5}, [state, heading, title = c.title] {
            return state->listOf(heading) ? title : QString();
        }, c.alignment).asText().bold();
    report::Band& header = detail.addChild(6);
    header.beforePrint = [state, heading] { return state->kind() == heading; };
    report::Band& cells = detail.addChild(5);
    cells.beforePrint = [state, row] { return state->kind() == row; };
    // Cell i of the current line fills column i; a missing cell reads as empty through
    // QStringList::value.
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        header.addLabel({c.x, 0, c.width, 5}, c.title, c.alignment).bold();
        const auto cell = [state, i] { return state->cell(i); };
        // A wrapping column uses a memo so a long reason goes on below; the others are single
        // fields, with asText set only on the first.
        if (c.wraps)
            cells.addMemo({c.x, 0, c.width, 5}, cell);
        else
            cells.addField({c.x, 0, c.width, 5}, cell, c.alignment).asText(i == 0);
    }
    header.addHLine(5.5, 0, width);
}

} // namespace

std::unique_ptr<report::Report> makeTakeoverReport(const TakeoverResult& result, const QString& paradoxFolder,
                                                   const QDate& printed)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Raport przeniesienia danych"));
    auto state = std::make_shared<State>();
    state->lines = linesOf(result);
    const double width = report->contentWidth();

    report::Band& header = report->pageHeader(6);
    header.addLabel({0, 0, width - 30, 5}, QStringLiteral("Wydruk z dnia: ") + printed.toString("yyyy-MM-dd"));
    header.addPageNumber({width - 30, 0, 30, 5}, "Str: %1");

    report::Band& title = report->titleBand(24);
    title.addLabel({0, 1, width, 7}, QStringLiteral("Raport przeniesienia danych"), Qt::AlignHCenter | Qt::AlignVCenter)
        .bold()
        .size(12);
    title.addLabel({0, 9, width, 5}, QStringLiteral("Z tabel Paradox: ") + QDir::toNativeSeparators(paradoxFolder)).asText();
    title.addLabel({0, 14, width, 5},
                   QStringLiteral("Do katalogu roboczego: ") + QDir::toNativeSeparators(result.targetFolder))
        .asText();
    title.addLabel({0, 19, width, 5}, result.message).asText().bold();

    // A page that goes on with a list repeats its heading and its column titles.
    report::Band& continued = report->columnHeader(12);
    // Printed only when the line due continues a list.
    continued.beforePrint = [state] { return state->continues(); };
    continued.addField({0, 0, width, 6}, [state] {
        // The nearest heading's text, marked as continued; empty when no heading lies above.
        const Line* heading = state->above({Line::Heading});
        return heading ? heading->cells.value(0) + QStringLiteral(" (cd.)") : QString();
    }).asText().bold();
    continued.addHLine(11.5, 0, width);

    // Zero height and refusing itself; the lines' content comes from the children added below.
    report::Band& detail = report->detail(0);
    detail.beforePrint = [] { return false; };
    // of builds the per-kind filters and cell the per-column readers shared by the children.
    const auto of = [state](Line::Kind kind) { return [state, kind] { return state->kind() == kind; }; };
    const auto cell = [state](int i) { return [state, i] { return state->cell(i); }; };
    const int right = Qt::AlignRight | Qt::AlignVCenter;

    report::Band& heading = detail.addChild(9);
    heading.beforePrint = of(Line::Heading);
    heading.addField({0, 3, width, 6}, cell(0)).bold().size(11);

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    addColumns(detail, continued, state, Line::ColumnsTables, Line::Table, width,
               {{0, 90, QStringLiteral("Tabela"), left},
                {90, 30, QStringLiteral("Odczytane"), right},
                {120, 30, QStringLiteral("Zapisane"), right},
                {150, width - 150, QStringLiteral("Odrzucone"), right}});
    addColumns(detail, continued, state, Line::ColumnsRefusals, Line::Refusal, width,
               {{0, 45, QStringLiteral("Tabela"), left},
                {45, 20, QStringLiteral("Wiersz"), right},
                {70, width - 70, QStringLiteral("Powód"), left, true}});
    addColumns(detail, continued, state, Line::ColumnsFigures, Line::Figure, width,
               {{0, 90, QStringLiteral("Liczba kontrolna"), left},
                {90, 30, QStringLiteral("Paradox"), right},
                {120, 30, QStringLiteral("Nowe dane"), right},
                {155, width - 155, QStringLiteral("Wynik"), left}});

    report::Band& note = detail.addChild(5);
    note.beforePrint = of(Line::Note);
    note.addField({0, 0, width, 5}, cell(0));

    // next pre-increments current and stops at the list's size, reset returns it to -1, and the
    // third callback gives the line count.
    report->setSource(std::make_shared<report::CallbackSource>(
        [state] { return ++state->current < state->lines.size(); }, [state] { state->current = -1; },
        [state] { return int(state->lines.size()); }));

    report::Band& summary = report->summary(8);
    summary.addHLine(1, 0, width);
    summary.addLabel({0, 2, width, 5}, QStringLiteral("Koniec"), Qt::AlignHCenter | Qt::AlignVCenter);
    return report;
}

} // namespace kzp
