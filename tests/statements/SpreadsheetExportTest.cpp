#include "StatementFund.h"

#include "report/ExportFormat.h"
#include "report/Report.h"
#include "reports/logic/StatementZ1.h"
#include "reports/logic/StatementZ4.h"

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
    struct Cell {
        bool number = false;
        QString text;
        double value = 0;
        int style = 0;
    };
    QMap<QString, Cell> cells;
    QString styles;

    // The cells of the row that holds the text, left to right.
    QList<Cell> rowWith(const QString& text) const
    {
        QString row;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (!it->number && it->text == text)
                row = it.key().mid(it.key().indexOf(QRegularExpression("\\d")));
        QList<std::pair<int, Cell>> found;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString ref = it.key();
            const qsizetype digit = ref.indexOf(QRegularExpression("\\d"));
            if (!row.isEmpty() && ref.mid(digit) == row) {
                int column = 0;
                for (QChar c : ref.left(digit))
                    column = column * 26 + (c.unicode() - 'A' + 1);
                found.append({column, *it});
            }
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<Cell> result;
        for (const auto& f : found)
            result.append(f.second);
        return result;
    }
};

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
    QXmlStreamReader strings(unzipped(file, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    QXmlStreamReader xml(unzipped(file, "xl/worksheets/sheet1.xml"));
    QString ref;
    Sheet::Cell cell;
    while (!xml.atEnd()) {
        xml.readNext();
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
            sheet.cells.insert(ref, cell);
        }
    }
    sheet.styles = QString::fromUtf8(unzipped(file, "xl/styles.xml"));
    return sheet;
}

class SpreadsheetExport : public StatementFund {};

} // namespace

TEST_F(SpreadsheetExport, StatementLinesBecomeRowsWithAmountsAsNumbersAndDatesAsDates)
{
    const int a = addMember("Kowalski", "Adam", 31);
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
    ASSERT_EQ(row.size(), 7);
    EXPECT_EQ(row[0].text, "1.");
    EXPECT_TRUE(row[2].number);
    EXPECT_EQ(row[2].value, 31);
    EXPECT_EQ(row[3].text, "OG");
    const double amounts[] = {50, 1234.5, 950};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(row[4 + i].number) << i;
        EXPECT_DOUBLE_EQ(row[4 + i].value, amounts[i]) << i;
        EXPECT_GT(row[4 + i].style, 0) << "amounts carry their number format";
    }
    EXPECT_TRUE(z1.styles.contains("formatCode=\"#,##0.00\""));
    // Amount columns line up: the totals sit under the members' amounts.
    const QList<Sheet::Cell> totals = z1.rowWith("Razem :");
    ASSERT_EQ(totals.size(), 4);
    EXPECT_DOUBLE_EQ(totals[2].value, 1234.5);
    QString totalRef, memberRef;
    for (auto it = z1.cells.begin(); it != z1.cells.end(); ++it) {
        if (it->number && it->value == 1234.5)
            (memberRef.isEmpty() ? memberRef : totalRef) = it.key();
    }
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
    for (int i = 0; i < 120; ++i)
        addMember(QString("Nazwisko%1").arg(i, 3, 10, QChar('0')), "Jan", 100 + i);
    const report::PageSet pages = makeStatementZ1(*m_dm, m_session, month(1, 2003, 6))->run();
    ASSERT_GE(pages.pageCount(), 2);
    QTemporaryDir dir;
    const QString file = dir.filePath("z1.xlsx");
    ASSERT_TRUE(report::exportPages(pages, file, report::ExportFormat::Xlsx));
    const Sheet sheet = readSheet(file);
    int headings = 0, members = 0;
    for (const Sheet::Cell& c : sheet.cells) {
        headings += c.text == QStringLiteral("Zgromadzony wkład");
        members += c.text.contains(QRegularExpression("^Nazwisko\\d{3} Jan$"));
        EXPECT_FALSE(c.text.startsWith("Str:"));
    }
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(members, 120);
}
