#include "reports/logic/TakeoverReport.h"

#include "report/Report.h"

#include <QDate>
#include <QDir>

namespace kzp {

namespace {

// One printed line of the report: a heading, a table's counts, a refused row or a control figure.
struct Line {
    enum Kind { Heading, ColumnsTables, Table, ColumnsRefusals, Refusal, ColumnsFigures, Figure, Note } kind;
    QStringList cells;
};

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
    if (r.refusals.isEmpty())
        lines.append(Line{Line::Note, QStringList{QStringLiteral("Brak: przeniesiono wszystkie wiersze.")}});
    else
        lines.append(Line{Line::ColumnsRefusals, QStringList{}});
    for (const TakeoverRefusal& f : r.refusals)
        lines.append({Line::Refusal,
                      {f.table, f.row == 0 ? QStringLiteral("cała tabela") : QString::number(f.row), f.reason}});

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
    qsizetype current = -1;
    Line::Kind kind() const { return lines[current].kind; }
    QString cell(int i) const { return lines[current].cells.value(i); }
};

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

    report::Band& detail = report->detail(0);
    detail.beforePrint = [] { return false; };
    const auto of = [state](Line::Kind kind) { return [state, kind] { return state->kind() == kind; }; };
    const auto cell = [state](int i) { return [state, i] { return state->cell(i); }; };
    const int right = Qt::AlignRight | Qt::AlignVCenter;

    report::Band& heading = detail.addChild(9);
    heading.beforePrint = of(Line::Heading);
    heading.addField({0, 3, width, 6}, cell(0)).bold().size(11);

    report::Band& tableColumns = detail.addChild(6);
    tableColumns.beforePrint = of(Line::ColumnsTables);
    tableColumns.addLabel({0, 0, 90, 5}, QStringLiteral("Tabela")).bold();
    tableColumns.addLabel({90, 0, 30, 5}, QStringLiteral("Odczytane"), right).bold();
    tableColumns.addLabel({120, 0, 30, 5}, QStringLiteral("Zapisane"), right).bold();
    tableColumns.addLabel({150, 0, width - 150, 5}, QStringLiteral("Odrzucone"), right).bold();
    tableColumns.addHLine(5.5, 0, width);
    report::Band& table = detail.addChild(5);
    table.beforePrint = of(Line::Table);
    table.addField({0, 0, 90, 5}, cell(0)).asText();
    table.addField({90, 0, 30, 5}, cell(1), right);
    table.addField({120, 0, 30, 5}, cell(2), right);
    table.addField({150, 0, width - 150, 5}, cell(3), right);

    report::Band& refusalColumns = detail.addChild(6);
    refusalColumns.beforePrint = of(Line::ColumnsRefusals);
    refusalColumns.addLabel({0, 0, 45, 5}, QStringLiteral("Tabela")).bold();
    refusalColumns.addLabel({45, 0, 20, 5}, QStringLiteral("Wiersz"), right).bold();
    refusalColumns.addLabel({70, 0, width - 70, 5}, QStringLiteral("Powód")).bold();
    refusalColumns.addHLine(5.5, 0, width);
    report::Band& refusal = detail.addChild(5);
    refusal.beforePrint = of(Line::Refusal);
    refusal.addField({0, 0, 45, 5}, cell(0)).asText();
    refusal.addField({45, 0, 20, 5}, cell(1), right);
    refusal.addMemo({70, 0, width - 70, 5}, cell(2));

    report::Band& figureColumns = detail.addChild(6);
    figureColumns.beforePrint = of(Line::ColumnsFigures);
    figureColumns.addLabel({0, 0, 90, 5}, QStringLiteral("Liczba kontrolna")).bold();
    figureColumns.addLabel({90, 0, 30, 5}, QStringLiteral("Paradox"), right).bold();
    figureColumns.addLabel({120, 0, 30, 5}, QStringLiteral("Nowe dane"), right).bold();
    figureColumns.addLabel({155, 0, width - 155, 5}, QStringLiteral("Wynik")).bold();
    figureColumns.addHLine(5.5, 0, width);
    report::Band& figure = detail.addChild(5);
    figure.beforePrint = of(Line::Figure);
    figure.addField({0, 0, 90, 5}, cell(0)).asText();
    figure.addField({90, 0, 30, 5}, cell(1), right);
    figure.addField({120, 0, 30, 5}, cell(2), right);
    figure.addField({155, 0, width - 155, 5}, cell(3));

    report::Band& note = detail.addChild(5);
    note.beforePrint = of(Line::Note);
    note.addField({0, 0, width, 5}, cell(0));

    report->setSource(std::make_shared<report::CallbackSource>(
        [state] { return ++state->current < state->lines.size(); }, [state] { state->current = -1; },
        [state] { return int(state->lines.size()); }));

    report::Band& summary = report->summary(8);
    summary.addHLine(1, 0, width);
    summary.addLabel({0, 2, width, 5}, QStringLiteral("Koniec"), Qt::AlignHCenter | Qt::AlignVCenter);
    return report;
}

} // namespace kzp
