/*
 * Checks the report exporters on pages built in memory: text, CSV, HTML, the QRP file format and
 * every format listed by exportFormats. The statement helper makes a one-page report whose header
 * holds quotes, angle brackets and an ampersand and whose amounts are right-aligned, so each
 * exporter's quoting, escaping and alignment show up in its output; listReport from the fixtures
 * gives longer, multi-page runs. The QRP tests build files byte by byte, checking that a
 * first-version file still loads and that a damaged one is refused without touching the output.
 * The last two tests check that a failed write leaves no new file behind and keeps any old one.
 */
#include "ReportFixtures.h"
#include "support/FileSizeLimit.h"

#include "report/CsvExport.h"
#include "report/ExportFormat.h"
#include "report/HtmlExport.h"
#include "report/NumberFormat.h"
#include "report/PdfExport.h"
#include "report/QrpFile.h"
#include "report/TextExport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// A small statement: a heading, a column header and right-aligned amounts of different widths.
report::PageSet statement(int rows = 3)
{
    // The lambdas below capture row and rows by reference, so the report has to run before this
    // function returns; that is why it returns the pages and not the report. Amounts cycle by row
    // % 4.
    static const double amounts[] = {5.0, 1234.5, 1000000.0, 42.42};
    auto r = std::make_shared<report::Report>();
    int row = -1;
    r->setTitle(QString::fromUtf8("Zestawienie łączne"));
    r->pageHeader(12).addLabel({0, 0, 120, 6}, QString::fromUtf8("KASA: Żółta \"Pszczółka\", <Oddział> & S-ka"));
    r->pageHeader().addPageNumber({150, 0, 40, 6});
    r->columnHeader(6).addLabel({0, 0, 60, 6}, QString::fromUtf8("Nazwisko i imię"));
    r->columnHeader().addLabel({100, 0, 40, 6}, "Kwota", Qt::AlignRight | Qt::AlignVCenter);
    r->columnHeader().addHLine(6, 0, 190);
    r->detail(5).addField({0, 0, 60, 5}, [&] { return QString::fromUtf8("Ślusarczyk, Józef %1").arg(row + 1); });
    // With this pattern, 1000000.0 prints as "1 000 000,00 zł" and 5.0 as "5,00 zł", as the tests
    // below expect.
    r->detail().addField({100, 0, 40, 5}, [&] { return report::formatNumber(amounts[row % 4], " ### ### ##0.00 zł"); },
                         Qt::AlignRight | Qt::AlignVCenter);
    r->detail().addHLine(5, 0, 190, 0.1, report::LineStyle::Dot);
    // next advances row and says whether it is still below rows; reset puts it back to -1, so rows
    // = 3 gives rows 0, 1 and 2.
    r->setSource([&] { return ++row < rows; }, [&] { row = -1; });
    return r->run();
}

TEST(TextExport, KeepsReadingOrderPolishLettersAndRightAlignedColumns)
{
    const QString text = report::toText(statement());
    const QStringList lines = text.split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("KASA: Żółta")));
    EXPECT_TRUE(lines[0].endsWith("Str: 1"));
    // Every column header line and detail line must end at the same column as the first one met,
    // which holds only if the right-aligned amounts end where "Kwota" ends.
    int amountEnd = -1;
    int rowsSeen = 0;
    for (const QString& line : lines) {
        if (!line.startsWith(QString::fromUtf8("Ślusarczyk")) && !line.contains("Kwota"))
            continue;
        if (line.startsWith(QString::fromUtf8("Ślusarczyk")))
            ++rowsSeen;
        const int end = int(line.size());
        if (amountEnd < 0)
            amountEnd = end;
        EXPECT_EQ(end, amountEnd) << "column not aligned: " << line.toStdString();
    }
    EXPECT_EQ(rowsSeen, 3);
    EXPECT_TRUE(text.contains(QString::fromUtf8("1 000 000,00 zł")));
    // A run of 20 dashes stands for the column header's horizontal line.
    EXPECT_TRUE(text.contains(QString(20, '-'))) << "the column header's line";
}

TEST(TextExport, TextsThatWouldOverlapStaySeparated)
{
    report::PageSet set;
    report::Page page;
    // The second text starts 4 mm into the first; the output keeps both, separated by one space.
    page.texts.append({QRectF(0, 10, 20, 5), "Długa nazwa kolumny", {}, Qt::AlignLeft});
    page.texts.append({QRectF(4, 10, 20, 5), "123", {}, Qt::AlignLeft});
    set.pages.append(page);
    EXPECT_EQ(report::toText(set), QString::fromUtf8("Długa nazwa kolumny 123\n"));
}

TEST(TextExport, PagesAreSeparatedByFormFeeds)
{
    int row = -1;
    auto r = listReport(120, &row);
    const QString text = report::toText(r->run());
    // 120 rows make three pages, so there are two form feeds, and the second part opens with page
    // 2's number.
    EXPECT_EQ(text.count('\f'), 2);
    EXPECT_TRUE(text.split('\f')[1].startsWith("Str: 2 z 3"));
}

TEST(CsvExport, OneRecordPerRowWithQuotingWhereNeeded)
{
    // Records end in CRLF; a field holding a comma or a quote is quoted with its inner quotes
    // doubled, and the amounts are quoted because of their decimal comma.
    const QStringList records = report::toCsv(statement(2)).split("\r\n");
    EXPECT_EQ(records[0], QString::fromUtf8("\"KASA: Żółta \"\"Pszczółka\"\", <Oddział> & S-ka\",Str: 1"));
    EXPECT_EQ(records[1], QString::fromUtf8("Nazwisko i imię,Kwota"));
    EXPECT_EQ(records[2], QString::fromUtf8("\"Ślusarczyk, Józef 1\",\"5,00 zł\""));
    EXPECT_EQ(records[3], QString::fromUtf8("\"Ślusarczyk, Józef 2\",\"1 234,50 zł\""));
}

TEST(HtmlExport, EscapesTextsAndKeepsEveryPage)
{
    int row = -1;
    auto r = listReport(120, &row);
    const QString html = report::toHtml(r->run());
    // Each of the three pages of the 120-row list gives one page element.
    EXPECT_EQ(html.count("class=\"page\""), 3);
    const QString one = report::toHtml(statement());
    EXPECT_TRUE(one.contains(QString::fromUtf8("&quot;Pszczółka&quot;, &lt;Oddział&gt; &amp; S-ka")));
    EXPECT_FALSE(one.contains("<Oddział>"));
    EXPECT_TRUE(one.contains("<meta charset=\"utf-8\">"));
}

TEST(QrpFile, RoundTripGivesTheSamePages)
{
    int row = -1;
    auto r = listReport(120, &row);
    // Landscape, a bold 11.5 pt label with Polish letters and a dashed line make the file carry
    // more than the defaults; in landscape the 120 rows need four pages.
    r->setOrientation(report::Orientation::Landscape);
    r->detail().addLabel({80, 0, 40, 5}, QString::fromUtf8("ąęćłńóśźż ĄĘĆŁŃÓŚŹŻ")).bold().size(11.5);
    r->detail().addLine({0, 0}, {0, 5}, 0.4, report::LineStyle::Dash);
    const report::PageSet original = r->run();

    QTemporaryDir dir;
    const QString path = dir.filePath("wydruk.QRP");
    QString error;
    ASSERT_TRUE(report::QrpFile::save(original, path, &error)) << error.toStdString();
    report::PageSet loaded;
    ASSERT_TRUE(report::QrpFile::load(path, loaded, &error)) << error.toStdString();
    EXPECT_EQ(loaded, original);
    EXPECT_EQ(loaded.pageCount(), 4);
}

// Reports saved before texts carried their flags still open, with the flags off.
TEST(QrpFile, ReportsSavedInTheFirstVersionStillOpen)
{
    // The payload of a version 1 file: length-prefixed UTF-8 strings, the orientation and page
    // count, each page's size and text count, then each text's rect, text, font name, size, bold
    // byte and alignment, and the line count.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        const auto string = [&out](const QByteArray& utf8) {
            out << quint32(utf8.size());
            out.writeRawData(utf8.constData(), int(utf8.size()));
        };
        string("Stary wydruk");
        out << qint32(0) << quint32(1);                   // portrait, one page
        out << 210.0 << 297.0 << quint32(1);              // A4, one text
        out << 10.0 << 20.0 << 60.0 << 5.0;
        string("Wiersz 1");
        string("DejaVu Sans");
        out << 9.0 << quint8(1) << qint32(0x81) << quint32(0); // bold; left, centred; no lines
    }
    // Then the header: the eight-byte magic, version 1 and the payload size, followed by the SHA-1
    // of the payload and then the payload itself.
    QByteArray data("KZPQRP\r\n", 8);
    QDataStream head(&data, QIODevice::WriteOnly | QIODevice::Append);
    head << quint32(1) << quint32(payload.size());
    data += QCryptographicHash::hash(payload, QCryptographicHash::Sha1) + payload;

    report::PageSet pages;
    QString error;
    ASSERT_TRUE(report::QrpFile::decode(data, pages, &error)) << error.toStdString();
    EXPECT_EQ(pages.title, "Stary wydruk");
    ASSERT_EQ(pages.pageCount(), 1);
    ASSERT_EQ(pages.pages[0].texts.size(), 1);
    const report::TextItem& t = pages.pages[0].texts[0];
    EXPECT_EQ(t.text, "Wiersz 1");
    EXPECT_EQ(t.rect, QRectF(10, 20, 60, 5));
    EXPECT_TRUE(t.font.bold);
    EXPECT_EQ(t.alignment, 0x81);
    // Version 1 has no page-heading or plain-text flags, so both come back false.
    EXPECT_FALSE(t.pageHeading);
    EXPECT_FALSE(t.plainText);
}

// A file with a correct header and checksum whose payload lies about its sizes.
QByteArray lyingFile(quint32 titleLength)
{
    // Only a title length, the orientation and a page count of one are written; the title bytes
    // and the page never follow. With a length of 0 the single page is missing, and with
    // 0xFFFFFFF0 the title runs far past the end.
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << titleLength << qint32(0) << quint32(1);
    QByteArray data("KZPQRP\r\n", 8);
    QDataStream head(&data, QIODevice::WriteOnly | QIODevice::Append);
    // The current version, a true payload size and a correct checksum let the file get as far as
    // the payload checks.
    head << report::QrpFile::Version << quint32(payload.size());
    return data + QCryptographicHash::hash(payload, QCryptographicHash::Sha1) + payload;
}

TEST(QrpFile, RefusesWhatIsNotAWholeReportOfThisVersion)
{
    const QByteArray good = report::QrpFile::encode(statement());
    QByteArray otherVersion = good;
    // QDataStream writes big-endian, so bytes 8 to 11 hold the version after the eight-byte magic;
    // setting byte 11 makes the version 7, which the error message names.
    otherVersion[11] = char(7);
    QByteArray flipped = good;
    // Flipping one bit near the end changes the payload, so its checksum no longer matches.
    flipped[good.size() - 10] = char(flipped[good.size() - 10] ^ 0x20);
    const struct {
        const char* name;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"empty", QByteArray(), "nie jest zapisanym wydrukiem"},
        {"garbage", QByteArray(5000, 'x'), "nie jest zapisanym wydrukiem"},
        {"other version", otherVersion, "wersji formatu (7)"},
        {"truncated", good.left(good.size() / 2), "uszkodzony"},
        {"flipped bit", flipped, "uszkodzony"},
        {"huge title", lyingFile(0xFFFFFFF0u), "uszkodzony"},
        {"no pages", lyingFile(0), "uszkodzony"},
    };
    for (const auto& c : cases) {
        report::PageSet pages;
        // A title set beforehand shows that a refused decode leaves the output untouched.
        pages.title = "bez zmian";
        QString error;
        EXPECT_FALSE(report::QrpFile::decode(c.data, pages, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(pages.title, "bez zmian") << c.name << ": a refused file changes nothing";
    }
}

TEST(Exporters, EveryFormatWritesItsFileAndReportsAFolderItCannotWrite)
{
    const report::PageSet pages = statement();
    QTemporaryDir dir;
    // Each format must write a non-empty file, and writing into the missing folder "brak" must
    // fail with a message and create nothing.
    for (const report::ExportFormat& f : report::exportFormats()) {
        const QString path = dir.filePath("wydruk." + f.extensions.first());
        QString error;
        EXPECT_TRUE(report::exportPages(pages, path, f.kind, &error)) << f.name.toStdString() << error.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 0) << f.name.toStdString();
        const QString bad = dir.filePath("brak/wydruk." + f.extensions.first());
        EXPECT_FALSE(report::exportPages(pages, bad, f.kind, &error)) << f.name.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(bad));
    }
    // The PDF format's first extension gives wydruk.PDF, and the file must begin with the PDF
    // signature.
    QFile pdf(dir.filePath("wydruk.PDF"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// A save that runs out of room (a full disk, a quota) fails with a message and leaves the file that
// was there, and nothing beside it.
TEST(Exporters, AFailedSaveInAnyFormatKeepsTheOldFile)
{
    // 400 rows make the output of every format larger than the 4096-byte limit set below.
    const report::PageSet pages = statement(400);
    QTemporaryDir dir;
    for (const report::ExportFormat& f : report::exportFormats()) {
        SCOPED_TRACE(f.name.toStdString());
        const QString path = dir.filePath("wydruk." + f.extensions.first());
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("poprzedni wydruk");
        }
        QString error;
        bool saved = true;
        {
            // The limit holds only inside this block, so reading back the old file below is not
            // limited.
            const kzp::test::FileSizeLimit limit(4096);
            saved = report::exportPages(pages, path, f.kind, &error);
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(error.contains("wydruk.")) << error.toStdString();
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "poprzedni wydruk");
        // Hidden files included, the folder must hold only the old file, with no temporary file
        // left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        // Removed so that the next format's check again finds a single file.
        QFile::remove(path);
    }
}

} // namespace
