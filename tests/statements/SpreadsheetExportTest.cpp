/*
 * Exports statements to .xlsx through report::exportPages and reads each workbook back to check
 * how page texts turn into cells. readSheet uses the external unzip tool to extract the shared
 * strings, the first worksheet and the styles, then builds a Sheet keyed by cell reference.
 * rowWith, countText and countNumber query that Sheet. If unzip is absent or fails, the Sheet is
 * simply empty, which is why tests assert non-empty cells before checking contents.
 */
#include "StatementFund.h"
#include "support/FileSizeLimit.h"

#include "report/ExportFormat.h"
#include "report/FileWrite.h"
#include "report/Report.h"
#include "reports/logic/StatementZ1.h"
#include "reports/logic/ConfirmationZ7.h"
#include "reports/logic/StatementZ3.h"
#include "reports/logic/StatementZ4.h"
#include "reports/logic/StatementZ5.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace kzp;
using namespace kzp::test;

namespace {

// A worksheet read back from the .xlsx file with the unzip tool: every cell by its reference
// ("B7"), with its text (shared strings resolved) or number, and its style.
struct Sheet {
    // number is true for a cell without a type attribute; value then holds the number, otherwise
    // text holds the resolved string. style is the s attribute, or 0 when absent.
    struct Cell {
        bool number = false;
        QString text;
        double value = 0;
        int style = 0;
    };
    QMap<QString, Cell> cells;
    // The raw styles.xml, searched as plain text for number formats.
    QString styles;

    // The cells of the row that holds the text, left to right.
    QList<Cell> rowWith(const QString& text) const
    {
        QString row;
        // Finds the row number of a text cell equal to the text; if several match, the last in key
        // order wins. For "B7" the row is "7". No match leaves row empty, and the result is then
        // empty.
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (!it->number && it->text == text)
                row = it.key().mid(it.key().indexOf(QRegularExpression("\\d")));
        QList<std::pair<int, Cell>> found;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString ref = it.key();
            const qsizetype digit = ref.indexOf(QRegularExpression("\\d"));
            // Row digits must match exactly, so row "1" does not pick up "12".
            if (!row.isEmpty() && ref.mid(digit) == row) {
                int column = 0;
                for (QChar c : ref.left(digit))
                    column = column * 26 + (c.unicode() - 'A' + 1);
                found.append({column, *it});
            }
        }
        // QMap orders keys as strings, so "B10" comes before "B7" and "AA3" before "B3". Sorting
        // by the computed column restores left-to-right order.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<Cell> result;
        for (const auto& f : found)
            result.append(f.second);
        return result;
    }
};

// Runs unzip -p to print one member of the archive to standard output, waiting at most 20 seconds.
// If the tool is missing or fails, the result is empty.
QByteArray unzipped(const QString& file, const QString& member)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", file, member});
    unzip.waitForFinished(20000);
    return unzip.readAllStandardOutput();
}

Sheet readSheet(const QString& file)
{
    Sheet sheet;
    QStringList shared;
    // Collects every t element of sharedStrings.xml in order, so a text cell's v index picks its
    // string from this list.
    QXmlStreamReader strings(unzipped(file, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    QXmlStreamReader xml(unzipped(file, "xl/worksheets/sheet1.xml"));
    QString ref;
    Sheet::Cell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        // A c element opens a cell. Its reference, its type (no t attribute means a number) and
        // its style are kept until its v element arrives.
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value("r").toString();
            cell = {};
            cell.number = xml.attributes().value("t").isEmpty();
            cell.style = xml.attributes().value("s").toInt();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            if (cell.number)
                cell.value = v.toDouble();
            else
                cell.text = shared.value(v.toInt());
            // Only cells with a v element are stored, so empty styled cells never enter the map.
            sheet.cells.insert(ref, cell);
        }
    }
    sheet.styles = QString::fromUtf8(unzipped(file, "xl/styles.xml"));
    return sheet;
}

// Uses the StatementFund data as set up; each test adds its own rows.
class SpreadsheetExport : public StatementFund {};

// Counts text cells whose string equals the text exactly; numeric cells are never counted.
int countText(const Sheet& sheet, const QString& text)
{
    int n = 0;
    for (const Sheet::Cell& c : sheet.cells)
        n += !c.number && c.text == text;
    return n;
}

// Counts numeric cells whose value compares equal with ==.
int countNumber(const Sheet& sheet, double value)
{
    int n = 0;
    for (const Sheet::Cell& c : sheet.cells)
        n += c.number && c.value == value;
    return n;
}

// Returns the whole file, or empty bytes when it cannot be opened.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(SpreadsheetExport, StatementLinesBecomeRowsWithAmountsAsNumbersAndDatesAsDates)
{
    const int a = addMember("Kowalski", "Adam", 31);
    // The records are a 50 in February, 1 234,5 in June, and a June loan of 1 000 at 5% with 100
    // repaid. The second member has no records.
    addContribution(a, "10", 50, QDate(2003, 2, 10));
    addContribution(a, "20", 1234.5, QDate(2003, 6, 1));
    const int loan = addLoan(a, {QDate(2003, 6, 2), 1000, 0, 5});
    addRepayment(loan, 100, QDate(2003, 6, 30));
    addMember("Lis", "Beata", 32);

    QTemporaryDir dir;
    const QString z1File = dir.filePath("z1.XLSX");
    QString error;
    ASSERT_TRUE(report::exportPages(makeStatementZ1(*m_dm, m_session, month(1, 2003, 6))->run(), z1File,
                                    report::ExportFormat::Xlsx, &error))
        << error.toStdString();
    const Sheet z1 = readSheet(z1File);
    ASSERT_FALSE(z1.cells.isEmpty()) << "unzip could not read the workbook";
    // The headings open the sheet.
    EXPECT_EQ(z1.cells.value("A1").text, "KASA: KZP przy ZM Beskid");
    const QList<Sheet::Cell> row = z1.rowWith("Kowalski Adam");
    // Seven cells: ordinal, name, member number 31 as a number, department symbol and three
    // amounts.
    ASSERT_EQ(row.size(), 7);
    EXPECT_EQ(row[0].text, "1.");
    EXPECT_TRUE(row[2].number);
    EXPECT_EQ(row[2].value, 31);
    EXPECT_EQ(row[3].text, "OG");
    // 950 is the loan's 1 000 plus 50 interest, less the 100 repaid.
    const double amounts[] = {50, 1234.5, 950};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(row[4 + i].number) << i;
        EXPECT_DOUBLE_EQ(row[4 + i].value, amounts[i]) << i;
        EXPECT_GT(row[4 + i].style, 0) << "amounts carry their number format";
    }
    EXPECT_TRUE(z1.styles.contains("formatCode=\"#,##0.00\""));
    // Amount columns line up: the totals sit under the members' amounts.
    const QList<Sheet::Cell> totals = z1.rowWith("Razem :");
    // The totals row has four cells, and its third holds 1 234,5, the only June contribution.
    ASSERT_EQ(totals.size(), 4);
    EXPECT_DOUBLE_EQ(totals[2].value, 1234.5);
    QString totalRef, memberRef;
    // Two cells hold 1 234,5: the member's and the total. Whichever comes first in key order
    // becomes memberRef. Comparing their first letters shows both sit in one column, and the check
    // works in either order.
    for (auto it = z1.cells.begin(); it != z1.cells.end(); ++it) {
        if (it->number && it->value == 1234.5)
            (memberRef.isEmpty() ? memberRef : totalRef) = it.key();
    }
    ASSERT_FALSE(memberRef.isEmpty()) << "no cell holds the member's contributions";
    ASSERT_FALSE(totalRef.isEmpty()) << "no cell holds the total of the contributions";
    EXPECT_EQ(memberRef.at(0), totalRef.at(0));

    const QString z4File = dir.filePath("z4.xlsx");
    ASSERT_TRUE(report::exportPages(makeStatementZ4(*m_dm, m_session, month(4, 2003, 6))->run(), z4File,
                                    report::ExportFormat::Xlsx, &error));
    const Sheet z4 = readSheet(z4File);
    bool dateFound = false;
    for (const Sheet::Cell& c : z4.cells)
        dateFound = dateFound || (c.number && c.value == QDate(1899, 12, 30).daysTo(QDate(2003, 6, 2)));
    EXPECT_TRUE(dateFound) << "the loan's date is a date serial";
    EXPECT_TRUE(z4.styles.contains("formatCode=\"yyyy-mm-dd\""));
}

TEST_F(SpreadsheetExport, LongStatementKeepsOneHeadingAndEveryMember)
{
    // 120 members with zero-padded names such as Nazwisko007 make Z1 span at least two pages.
    for (int i = 0; i < 120; ++i)
        addMember(QString("Nazwisko%1").arg(i, 3, 10, QChar('0')), "Jan", 100 + i);
    const report::PageSet pages = makeStatementZ1(*m_dm, m_session, month(1, 2003, 6))->run();
    ASSERT_GE(pages.pageCount(), 2);
    QTemporaryDir dir;
    const QString file = dir.filePath("z1.xlsx");
    ASSERT_TRUE(report::exportPages(pages, file, report::ExportFormat::Xlsx));
    const Sheet sheet = readSheet(file);
    int headings = 0, members = 0;
    // Counts the column heading and the member names over all cells. No cell may carry a
    // page-number text starting with "Str:".
    for (const Sheet::Cell& c : sheet.cells) {
        headings += c.text == QStringLiteral("Zgromadzony wkład");
        members += c.text.contains(QRegularExpression("^Nazwisko\\d{3} Jan$"));
        EXPECT_FALSE(c.text.startsWith("Str:"));
    }
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(members, 120);
}

// Confirmations six to a page and payments of alike members repeat, on later pages, rows of the
// first page in the same place with the same texts: they are members' rows all the same.
TEST_F(SpreadsheetExport, RowsOfLaterPagesThatLookLikeRowsOfTheFirstPageStay)
{
    // Each of the 62 members has one contribution of 30 with the same document W-7, so their rows
    // look alike across pages.
    constexpr int Members = 62;
    for (int i = 0; i < Members; ++i) {
        const int m = addMember(QString("Nazwisko%1").arg(i, 3, 10, QChar('0')), "Jan", 100 + i);
        addContribution(m, "20", 30, QDate(2003, 6, 10), "P", "L", "W-7");
    }
    StatementSelection confirmations = month(7, 2003, 6);
    confirmations.sixPerPage = true;
    StatementSelection payments = month(3, 2003, 6);
    const struct {
        const char* name;
        StatementSelection selection;
        QStringList memberTexts; // once for each member
        int amounts;             // cells holding the number 30
        bool headings;
    } cases[] = {
        {"Z7", confirmations, {QStringLiteral("- wkładów członkowskich :"), QStringLiteral("na dzień :")}, Members, false},
        {"Z3", payments, {QStringLiteral("2003-06-10  W-7"), QStringLiteral("30,00  L  P")}, 0, true},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection number picks the statement: 7 builds confirmations, anything else builds
        // Z3.
        const report::PageSet pages = c.selection.number == 7 ? makeConfirmationZ7(*m_dm, m_session, c.selection)->run()
                                                              : makeStatementZ3(*m_dm, m_session, c.selection)->run();
        // At least three pages, so rows repeat on pages after the first.
        ASSERT_GE(pages.pageCount(), 3);
        const QString file = dir.filePath(QString("%1.xlsx").arg(c.name));
        ASSERT_TRUE(report::exportPages(pages, file, report::ExportFormat::Xlsx));
        const Sheet sheet = readSheet(file);
        ASSERT_FALSE(sheet.cells.isEmpty()) << "unzip could not read the workbook";
        for (const QString& text : c.memberTexts)
            EXPECT_EQ(countText(sheet, text), Members) << text.toStdString();
        EXPECT_EQ(countNumber(sheet, 30), c.amounts);
        if (c.headings) {
            EXPECT_EQ(countText(sheet, QStringLiteral("Nazwisko imię")), 1);
            EXPECT_EQ(countText(sheet, QStringLiteral("KASA: KZP przy ZM Beskid")), 1);
        }
    }
}

TEST_F(SpreadsheetExport, DocumentNumbersAndSymbolsStayTextWithTheirZeros)
{
    // The first department's symbol becomes "0042". The member added next shows it in Z1, where a
    // numeric cell would lose the zeros.
    m_dm->TDzialy.first();
    m_dm->TDzialy.edit();
    m_dm->TDzialy.setValue("Symbol", "0042");
    m_dm->TDzialy.post();
    const int a = addMember("Kowalski", "Adam", 31);
    addContribution(a, "20", 30, QDate(2003, 6, 10), "P", "L", "000123");
    addContribution(a, "20", 40, QDate(2003, 6, 11), "P", "L", "4567");

    QTemporaryDir dir;
    const QString z55 = dir.filePath("z55.xlsx");
    ASSERT_TRUE(report::exportPages(makeStatementZ55(*m_dm, m_session, a, DateTriple::fromValues(2003, 6, 1),
                                                     DateTriple::fromValues(2003, 6, 30))
                                        ->run(),
                                    z55, report::ExportFormat::Xlsx));
    const Sheet contributions = readSheet(z55);
    ASSERT_FALSE(contributions.cells.isEmpty()) << "unzip could not read the workbook";
    // Document numbers stay text with or without leading zeros, so neither 123 nor 4567 appears as
    // a number.
    EXPECT_EQ(countText(contributions, "000123"), 1);
    EXPECT_EQ(countText(contributions, "4567"), 1) << "a document number is text even without zeros";
    EXPECT_EQ(countNumber(contributions, 123), 0);
    EXPECT_EQ(countNumber(contributions, 4567), 0);
    // Only the 40 contribution gives a numeric 40; the total of 30 + 40 = 70 does not collide with
    // it.
    EXPECT_EQ(countNumber(contributions, 40), 1) << "amounts stay numbers";

    const QString z1 = dir.filePath("z1.xlsx");
    ASSERT_TRUE(report::exportPages(makeStatementZ1(*m_dm, m_session, month(1, 2003, 6))->run(), z1,
                                    report::ExportFormat::Xlsx));
    const QList<Sheet::Cell> row = readSheet(z1).rowWith("Kowalski Adam");
    ASSERT_EQ(row.size(), 7);
    EXPECT_FALSE(row[3].number);
    EXPECT_EQ(row[3].text, "0042");
}

// A save that fails half-way leaves the workbook that was there, and nothing else, in the folder.
TEST_F(SpreadsheetExport, AFailedSaveKeepsTheOldWorkbook)
{
    // 300 members make the workbook larger than the 4096-byte limit set below.
    for (int i = 0; i < 300; ++i)
        addMember(QString("Nazwisko%1").arg(i, 3, 10, QChar('0')), "Jan", 100 + i);
    const report::PageSet pages = makeStatementZ1(*m_dm, m_session, month(1, 2003, 6))->run();
    QTemporaryDir dir;
    const QString file = dir.filePath("wydruk.xlsx");
    // A file beside the workbook whose name a temporary copy could take. It must survive both
    // saves unchanged.
    const QString neighbour = dir.filePath("wydruk.xlsx.tmp");
    ASSERT_TRUE(report::writeWholeFile(file, "stary skoroszyt", nullptr));
    ASSERT_TRUE(report::writeWholeFile(neighbour, "plik obok", nullptr));

    QString error;
    bool saved = true;
    {
        // The limit lives only in this block, so the second export below runs without it.
        const kzp::test::FileSizeLimit limit(4096);
        saved = report::exportPages(pages, file, report::ExportFormat::Xlsx, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains("wydruk.xlsx")) << error.toStdString();
    EXPECT_EQ(fileBytes(file), "stary skoroszyt");
    // Hidden files count too, so a leftover temporary of any name would raise the count above the
    // old workbook and its neighbour.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no half-written file is left";

    ASSERT_TRUE(report::exportPages(pages, file, report::ExportFormat::Xlsx, &error)) << error.toStdString();
    // The retry replaces the old bytes with a full workbook that reaches the last member.
    EXPECT_EQ(countText(readSheet(file), "Nazwisko299 Jan"), 1);
    EXPECT_EQ(fileBytes(neighbour), "plik obok") << "a file of the user's beside the workbook is not touched";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
