/*
 * Produces the Z6 list of generated deductions, or Z6a when the selection is by department.
 * deductionsListLines reads every member and attaches the per-kind sums from the current and
 * previous month's deduction tables. build then filters those lines by the selection into Items,
 * the printed rows, while accumulating department sums and grand totals. A CallbackSource walks
 * Z6State::items through current, and every band reads the current item through the shared state.
 * In Z6a a group keyed on the item's department adds a header and a footer of department sums.
 * onStart runs build and resets current to -1 before any row is read.
 */
#include "reports/logic/DeductionsListZ6.h"

#include "common/MoneyRounding.h"
#include "common/MonthNames.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "reports/logic/StatementHeading.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QHash>

namespace kzp {

// Only positive amounts above 0.0001 count, so float residue and negative amounts alone give
// false.
bool Z6Line::hasAmounts() const
{
    return entryFees > 0.0001 || contributions > 0.0001 || installments > 0.0001;
}

// Both sides are rounded to two places by roundMoney first, so a difference that disappears at two
// decimals is not reported.
bool Z6Line::changed() const
{
    return roundMoney(total(), 2) != roundMoney(previousTotal, 2);
}

namespace {

// Member rows use the pattern with the zł suffix, and department and grand sums use the one
// without it.
const QString AmountPattern = QStringLiteral(" ### ### ##0.00 zł");
const QString TotalPattern = QStringLiteral(" ### ### ##0.00");
// The trailing spaces separate the month name appended to it. The report title is trimmed, but the
// title band prints it as built.
const QString Title = QStringLiteral("  Wykaz wygenerowanych potrąceń za miesiąc:        ");

// Amounts for one member or group, split by deduction kind.
struct Sums {
    double entryFees = 0, contributions = 0, installments = 0;
    double total() const { return entryFees + contributions + installments; }
    void add(const Z6Line& l)
    {
        entryFees += l.entryFees;
        contributions += l.contributions;
        installments += l.installments;
    }
};

// Kwota summed per member and kind over a deductions table.
QHash<int, Sums> sumsOf(store::Database& db, const store::TableRef& table)
{
    // A null or missing table gives an empty hash, so callers' value() lookups return zero Sums.
    // Codes are trimmed before matching and unknown codes are dropped. Amounts are added with +=
    // because two stored codes, such as "20" and " 20", group separately but land in the same
    // kind.
    QHash<int, Sums> result;
    const store::Tables tables(db);
    if (table.isNull() || !tables.exists(table))
        return result;
    store::Statement q = db.prepare(QStringLiteral("SELECT \"IdentyfikatorPracownika\", \"Operacja\", total(\"Kwota\") "
                                                   "FROM %1 GROUP BY \"IdentyfikatorPracownika\", \"Operacja\"")
                                        .arg(tables.qualified(table)));
    while (q.step()) {
        Sums& s = result[int(q.int64(0))];
        const QString op = q.text(1).trimmed();
        if (op == QLatin1String("30"))
            s.installments += q.real(2);
        else if (op == QLatin1String("20"))
            s.contributions += q.real(2);
        else if (op == QLatin1String("10"))
            s.entryFees += q.real(2);
    }
    return result;
}

struct Department {
    int id = 0;
    QString symbol;
    QString name;
};

QVector<Department> departments(TDM& dm)
{
    // Kept in rowid order, which becomes the order of the groups in Z6a.
    QVector<Department> result;
    store::Database& db = dm.database();
    store::Statement q = db.prepare(QStringLiteral("SELECT \"Identyfikator\", \"Symbol\", \"NazwaDzialu\" FROM %1 ORDER BY rowid")
                                        .arg(store::Tables(db).qualified(dm.TDzialy.table())));
    while (q.step())
        result << Department{int(q.int64(0)), q.text(1), q.text(2)};
    return result;
}

// One printed row of the report: a member's line, or an empty department's place holder.
struct Item {
    int line = -1;       // index into lines; -1 for a department without lines
    int department = -1; // index into departments (Z6a)
    int number = 0;      // the running line number
};

// Shared by onStart, the source callbacks and every field lambda of the report.
struct Z6State {
    StatementHeading heading;
    QString fundName;
    QVector<Z6Line> lines;
    QVector<Department> departments;
    QVector<Item> items;
    QVector<Sums> departmentSums;
    Sums totals;
    int current = -1;
    // The department of the row printed last: a group's footer prints after the source has moved
    // on to the next group's first row.
    int lastDepartment = -1;

    // Valid only while current is inside items, that is after a successful source step.
    const Item& item() const { return items[current]; }
    // Null for a department placeholder, which has no line.
    const Z6Line* line() const { return item().line >= 0 ? &lines[item().line] : nullptr; }
};

// Blank when there is no line or the line has no positive amount. A line with installments of 50
// and nothing else still shows 0.00 zł in its other amount columns.
QString amount(const Z6Line* l, double value)
{
    if (!l || !l->hasAmounts())
        return QString();
    return report::formatNumber(value, AmountPattern);
}

// Works out the rows and sums of the report for the selection.
void build(Z6State& s, TDM& dm, const Z6Selection& selection)
{
    s.lines = deductionsListLines(dm);
    s.items.clear();
    s.totals = Sums{};
    // In Z6 and the one-member list, numbering runs through all items without departments.
    if (!selection.byDepartment()) {
        s.departments.clear();
        int number = 0;
        for (int i = 0; i < s.lines.size(); ++i) {
            const Z6Line& l = s.lines[i];
            if (selection.kind == Z6Selection::Kind::OneMember && l.member != selection.member)
                continue;
            s.totals.add(l);
            if (l.printed())
                s.items << Item{i, -1, ++number};
        }
        return;
    }
    // departmentSums is sized to all departments even when one is selected, so the indices in
    // items stay valid. Lines whose departmentId matches no department appear in neither the rows
    // nor the totals.
    s.departments = departments(dm);
    s.departmentSums = QVector<Sums>(s.departments.size());
    for (int d = 0; d < s.departments.size(); ++d) {
        const Department& department = s.departments[d];
        if (selection.kind == Z6Selection::Kind::OneDepartment && department.id != selection.department)
            continue;
        // Numbering restarts at 1 in each department.
        int number = 0;
        for (int i = 0; i < s.lines.size(); ++i) {
            const Z6Line& l = s.lines[i];
            if (l.departmentId != department.id)
                continue;
            s.totals.add(l);
            s.departmentSums[d].add(l);
            if (l.printed())
                s.items << Item{i, d, ++number};
        }
        // A department with no printed line still gets one item, so its group header and footer
        // print; number 0 marks that placeholder.
        if (number == 0)
            s.items << Item{-1, d, 0};
    }
}

} // namespace

// Every member row gives a line, sorted by surname with the PL collation and then by rowid. A
// member without deductions gets zero sums, and one whose department is unknown gets an empty
// symbol.
QVector<Z6Line> deductionsListLines(TDM& dm)
{
    store::Database& db = dm.database();
    const QHash<int, Sums> current = sumsOf(db, dm.TPotr.table());
    const QHash<int, Sums> previous = sumsOf(db, dm.TPotrPoprzedniMc.table());
    QHash<int, QString> symbols;
    for (const Department& d : departments(dm))
        symbols.insert(d.id, d.symbol);

    QVector<Z6Line> lines;
    const store::Tables tables(db);
    store::Statement q = db.prepare(QStringLiteral("SELECT \"IdentyfikatorPracownika\", \"Nazwisko\", \"Imie\", "
                                                   "\"NrPracownika\", \"IdentyfikatorDzialu\" FROM %1 "
                                                   "ORDER BY \"Nazwisko\" COLLATE PL, rowid")
                                        .arg(tables.qualified(dm.TCzlonkowie.table())));
    while (q.step()) {
        Z6Line l;
        l.member = int(q.int64(0));
        // Surname, a space, then first name.
        l.name = q.text(1) + QLatin1Char(' ') + q.text(2);
        l.number = int(q.int64(3));
        l.departmentId = int(q.int64(4));
        l.departmentSymbol = symbols.value(l.departmentId);
        const Sums now = current.value(l.member);
        l.entryFees = now.entryFees;
        l.contributions = now.contributions;
        l.installments = now.installments;
        // Zero when the previous month's table is missing or holds nothing for the member.
        l.previousTotal = previous.value(l.member).total();
        lines << l;
    }
    return lines;
}

std::unique_ptr<report::Report> makeDeductionsListZ6(TDM& dm, const Session& session, const Z6Selection& selection)
{
    auto report = std::make_unique<report::Report>();
    const bool a = selection.byDepartment();
    const QString code = a ? QStringLiteral("( Z6a )") : QStringLiteral("( Z6 )");
    const QString title = Title + monthName(session.processingDate.month);
    report->setTitle(title.trimmed());
    report->setMargins({12, 10, 8, 10});
    auto s = std::make_shared<Z6State>();
    const double width = report->contentWidth();
    const QString printingDate = StatementHeading::printingDateLine(session.startDate);
    QString filter;
    if (selection.kind == Z6Selection::Kind::OneMember)
        filter = QStringLiteral("Wybrany pracownik");
    else if (selection.kind == Z6Selection::Kind::OneDepartment)
        filter = QStringLiteral("Dział : ") + selection.departmentText;

    // Runs build at the report's start with the selection captured by value, so the rows reflect
    // the data at that moment.
    report->onStart = [&dm, s, selection] {
        s->heading = StatementHeading::fromCompany(dm.TParametry);
        s->fundName = dm.TKasy.field("NazwaKasy").asString();
        build(*s, dm, selection);
        s->current = -1;
    };
    // The step refuses to move past the last item, so an empty item list ends at once. The count
    // is the number of items, placeholders included.
    report->setSource(std::make_shared<report::CallbackSource>(
        [s] {
            if (s->current + 1 >= s->items.size())
                return false;
            ++s->current;
            return true;
        },
        [s] { s->current = -1; }, [s] { return int(s->items.size()); }));

    report::Band& header = report->pageHeader(9);
    header.addField({0, 0, width * 0.6, 4.5}, [s] { return s->heading.companyName; }).bold();
    header.addLabel({width * 0.55, 0, width * 0.45 - 22, 4.5}, printingDate, Qt::AlignRight | Qt::AlignVCenter).size(8);
    header.addPageNumber({width - 22, 0, 22, 4.5}, QStringLiteral("Str: %1"));
    header.addField({0, 4.5, width * 0.8, 4}, [s] { return s->heading.companyAddress; }).size(8);

    report::Band& titleBand = report->titleBand(18);
    titleBand.addField({0, 1, width - 25, 5}, [s] { return QStringLiteral("KASA: ") + s->fundName; }).bold();
    titleBand.addLabel({0, 6.5, width - 25, 6.5}, title).bold().size(11);
    titleBand.addLabel({width - 25, 6.5, 25, 6.5}, code, Qt::AlignRight | Qt::AlignVCenter).bold();
    titleBand.addLabel({0, 13, width, 4.5}, filter).size(8);

    // Column positions, millimetres from the left margin.
    const double xLp = 0, xName = 10, xDept = 63, xNr = 75, xEntry = 89, xContr = 112, xInst = 136, xTotal = 163,
                 xMark = width - 6;
    const double wAmount = 22;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    report::Band& columns = report->columnHeader(9);
    columns.addHLine(0.2, 0, width);
    columns.addLabel({xLp, 0.5, 9, 8}, QStringLiteral("L.p")).bold().size(8);
    columns.addLabel({xName, 0.5, 55, 8}, QStringLiteral("Nazwisko Imię")).bold().size(8);
    columns.addLabel({xDept, 0.5, 12, 8}, QStringLiteral("Dział")).bold().size(8);
    columns.addLabel({xNr, 0.5, 14, 8}, QStringLiteral("Nr prac.")).bold().size(8);
    columns.addLabel({xEntry, 0.5, wAmount, 8}, QStringLiteral("Wpisowe"), right).bold().size(8);
    columns.addLabel({xContr, 0.5, wAmount, 8}, QStringLiteral("Wkłady"), right).bold().size(8);
    columns.addLabel({xInst, 0.5, wAmount + 4, 8}, QStringLiteral("Spłata pożyczki"), right).bold().size(8);
    columns.addLabel({xTotal, 0.5, wAmount - 2, 8}, QStringLiteral("R a z e m"), right).bold().size(8);
    columns.addHLine(8.8, 0, width);

    if (a) {
        // The key is the department index of the current item, so consecutive items of one
        // department form one group.
        report::Group& group = report->addGroup([s] { return s->item().department; });
        group.newPage = selection.departmentNewPage;
        report::Band& head = group.header(7);
        head.addField({0, 1, width, 5.5}, [s] {
                const Department& d = s->departments[s->item().department];
                return d.symbol + QStringLiteral("   ") + d.name;
            })
            .bold();
        report::Band& foot = group.footer(7);
        foot.addHLine(0.5, xEntry, width - xEntry);
        foot.addLabel({xName, 1, 50, 5.5}, QStringLiteral("Razem dział:")).bold().size(8);
        // Returns a field lambda for the chosen Sums member. It indexes by lastDepartment, which
        // detail.beforePrint sets.
        const auto departmentSum = [s](double Sums::*part) {
            return [s, part] { return report::formatNumber(s->departmentSums[s->lastDepartment].*part, TotalPattern); };
        };
        foot.addField({xEntry, 1, wAmount, 5.5}, departmentSum(&Sums::entryFees), right).size(8);
        foot.addField({xContr, 1, wAmount, 5.5}, departmentSum(&Sums::contributions), right).size(8);
        foot.addField({xInst, 1, wAmount + 4, 5.5}, departmentSum(&Sums::installments), right).size(8);
        foot.addField({xTotal, 1, wAmount - 2, 5.5},
                      [s] { return report::formatNumber(s->departmentSums[s->lastDepartment].total(), TotalPattern); },
                      right)
            .bold()
            .size(8);
    }

    report::Band& detail = report->detail(5);
    detail.setFont(report::Font{QStringLiteral("DejaVu Sans"), 8});
    // The department is recorded even for a placeholder, so its footer shows that department's
    // sums. A placeholder returns false, and the other detail fields read s->line()-> directly, so
    // they rely on this.
    detail.beforePrint = [s] {
        s->lastDepartment = s->item().department;
        return s->line() != nullptr;
    };
    detail.addField({xLp, 0, 9, 5}, [s] { return QString::number(s->item().number) + QLatin1Char('.'); });
    detail.addField({xName, 0, 55, 5}, [s] { return s->line()->name; });
    detail.addField({xDept, 0, 12, 5}, [s] { return s->line()->departmentSymbol; }).asText();
    detail.addField({xNr, 0, 14, 5}, [s] { return QString::number(s->line()->number); });
    detail.addField({xEntry, 0, wAmount, 5}, [s] { return amount(s->line(), s->line()->entryFees); }, right);
    detail.addField({xContr, 0, wAmount, 5}, [s] { return amount(s->line(), s->line()->contributions); }, right);
    detail.addField({xInst, 0, wAmount + 4, 5}, [s] { return amount(s->line(), s->line()->installments); }, right);
    detail.addField({xTotal, 0, wAmount - 2, 5}, [s] { return report::formatNumber(s->line()->total(), TotalPattern); },
                    right);
    // "**" marks a member whose total differs from the previous month's.
    detail.addField({xMark + 1, 0, 5, 5}, [s] { return s->line()->changed() ? QStringLiteral("**") : QString(); }).bold();

    report::Band& summary = report->summary(9);
    summary.addHLine(0.5, 0, width, 0.4);
    summary.addLabel({xName, 1.5, 50, 6}, QStringLiteral("R A Z E M")).bold();
    // Grand totals over every selected line, including ones whose printed() is false.
    const auto total = [s](double Sums::*part) { return [s, part] { return report::formatNumber(s->totals.*part, TotalPattern); }; };
    summary.addField({xEntry, 1.5, wAmount, 6}, total(&Sums::entryFees), right).bold().size(8);
    summary.addField({xContr, 1.5, wAmount, 6}, total(&Sums::contributions), right).bold().size(8);
    summary.addField({xInst, 1.5, wAmount + 4, 6}, total(&Sums::installments), right).bold().size(8);
    summary.addField({xTotal, 1.5, wAmount - 2, 6}, [s] { return report::formatNumber(s->totals.total(), TotalPattern); },
                     right)
        .bold()
        .size(8);
    return report;
}

} // namespace kzp
