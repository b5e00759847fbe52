// Tables written with our writer read back with our reader: every type, Polish letters, protected
// tables, memos, blanks, names in another letter case.
#include "LegacyFixture.h"

#include "hr/CodePage.h"
#include "hr/Paradox.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstring>

using legacy::Field;
using legacy::FieldType;
using legacy::Value;

namespace {

// Every Polish lower- and upper-case letter, used in text and memo fields to test code page
// conversion both ways.
const QString kPolish = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");

// One field of each catalogue type; the order matters to the tests, which expect Kwota at column
// 4.
QList<Field> everyType()
{
    return {
        {QStringLiteral("Identyfikator"), FieldType::AutoInc, 0},
        {QStringLiteral("NrPracownika"), FieldType::Integer, 0},
        {QStringLiteral("KtoZmienil"), FieldType::Smallint, 0},
        {QStringLiteral("Nazwisko"), FieldType::String, 40},
        {QStringLiteral("Kwota"), FieldType::Money, 0},
        {QStringLiteral("ProcentOdsetek"), FieldType::Float, 0},
        {QStringLiteral("DataOperacji"), FieldType::Date, 0},
        {QStringLiteral("PracownikWlasny"), FieldType::Boolean, 0},
        {QStringLiteral("Mem1"), FieldType::Memo, 0},
    };
}

// 400 numbered lines of about thirty characters each, with Polish letters and CR LF endings.
QString longMemo()
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("Wiersz %1: zażółć gęślą jaźń.\r\n").arg(i);
    return text; // far beyond one block of the memo file
}

// Full values, extremes of every type, a row of blanks, and memos of every size the memo file
// keeps differently: in the record, in a shared block, in blocks of its own.
QList<QList<Value>> everyTypeRows()
{
    // Ids 1, 2, 3, 7, 8 are not consecutive and must come back as written; row 7 leaves every
    // field but the id blank, while row 8's single space and zeros must come back as values, not
    // as blanks.
    return {
        {qint64(1), qint64(1024), qint64(3), kPolish, 1234567.89, 7.5, QDate(2003, 5, 31), true, kPolish},
        {qint64(2), qint64(-2147483647), qint64(-32767), QStringLiteral("1234567890123456789012345678901234567890"),
         -0.01, -1e-9, QDate(1, 1, 1), false, QStringLiteral("krótka")},
        {qint64(3), qint64(2147483647), qint64(32767), QStringLiteral("Nowak"), 0.0, 0.0, QDate(9999, 12, 31), true,
         QStringLiteral("Notatka średniej długości: ") + kPolish},
        {qint64(7), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()},
        {qint64(8), qint64(0), qint64(0), QStringLiteral(" "), 100.0, 3.0, QDate(2000, 2, 29), false, longMemo()},
    };
}

// Renders a value for failure messages: "(blank)" for an empty value, doubles with 17 significant
// digits so near misses show as different, text cut to 60 characters.
std::string shown(const Value& v)
{
    if (std::holds_alternative<std::monostate>(v))
        return "(blank)";
    if (auto* n = std::get_if<qint64>(&v))
        return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 17).toStdString();
    if (auto* b = std::get_if<bool>(&v))
        return *b ? "true" : "false";
    if (auto* d = std::get_if<QDate>(&v))
        return d->toString(Qt::ISODate).toStdString();
    return std::get<QString>(v).left(60).toStdString();
}

// Row counts and row widths use ASSERT, which returns from this helper before any index past a
// row; cells use EXPECT, so every differing cell is reported.
void expectRows(const QList<QList<Value>>& got, const QList<QList<Value>>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), expected[r].size()) << "row " << r;
        for (qsizetype c = 0; c < got[r].size(); ++c)
            EXPECT_TRUE(got[r][c] == expected[r][c])
                << "row " << r << " column " << c << ": " << shown(got[r][c]) << " != " << shown(expected[r][c]);
    }
}

// Encodes text in code page 1250 to search raw file bytes; the result is dereferenced, so the text
// must be encodable in that code page.
QByteArray cp1250(const QString& text) { return *hr::CodePage(1250).encode(text); }

} // namespace

// Every type of the catalogue comes back as it was written, in a plain and in a protected table;
// the protected one really is scrambled on disk, table and memo file alike.
TEST_F(LegacyFolder, EveryTypeReadsBackAsWrittenPlainAndProtected)
{
    // Runs once with an empty password and once with the session password, overwriting the same
    // Opisy.DB each time.
    for (const QString& password : {QString(), legacy::sessionPasswordForTests()}) {
        SCOPED_TRACE(password.isEmpty() ? "plain" : "protected");
        write(QStringLiteral("Opisy.DB"), everyType(), everyTypeRows(), password);
        const Table t = read(QStringLiteral("Opisy.DB"));
        ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();

        EXPECT_EQ(t.header.fileName, QStringLiteral("Opisy.DB"));
        EXPECT_EQ(t.header.recordCount, 5);
        EXPECT_EQ(t.header.codePage, 1250);
        ASSERT_EQ(t.header.fields.size(), everyType().size());
        for (qsizetype i = 0; i < t.header.fields.size(); ++i) {
            EXPECT_EQ(t.header.fields[i].name, everyType()[i].name);
            EXPECT_EQ(t.header.fields[i].type, everyType()[i].type);
            EXPECT_EQ(t.header.fields[i].width, everyType()[i].width);
        }
        // column() finds names in any letter case: "kwota" gives 4, and a name not in the table
        // gives -1.
        EXPECT_EQ(t.header.column(QStringLiteral("kwota")), 4);
        EXPECT_EQ(t.header.column(QStringLiteral("Brak")), -1);
        expectRows(t.rows, everyTypeRows());

        const QByteArray table = bytes(QStringLiteral("Opisy.DB"));
        const QByteArray memo = bytes(QStringLiteral("Opisy.MB"));
        // In the raw bytes, a plain table and its memo file must show the encoded text and
        // protected ones must not.
        EXPECT_EQ(table.contains(cp1250(QStringLiteral("Nowak"))), password.isEmpty());
        EXPECT_EQ(memo.contains(cp1250(QStringLiteral("zażółć gęślą jaźń"))), password.isEmpty());
    }
}

// Many blocks: every row, in the file's order.
TEST_F(LegacyFolder, ManyBlocksReadInOrder)
{
    const QList<Field> fields{{QStringLiteral("Identyfikator"), FieldType::AutoInc, 0},
                              {QStringLiteral("IdentyfikatorPracownika"), FieldType::Integer, 0},
                              {QStringLiteral("Kwota"), FieldType::Money, 0},
                              {QStringLiteral("NrDokumentu"), FieldType::String, 20}};
    QList<QList<Value>> rows;
    for (int i = 0; i < 5000; ++i)
        rows.append({qint64(i * 3 + 1), qint64(i % 97), double(i) / 100.0, QStringLiteral("LP %1 ł").arg(i)});
    write(QStringLiteral("WPLATY.DB"), fields, rows);
    const Table t = read(QStringLiteral("WPLATY.DB"));
    ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
    expectRows(t.rows, rows);
}

// The code page the header names is the one texts are read in; a header that names none is read in
// code page 1250.
TEST_F(LegacyFolder, CodePageFromTheHeaderOr1250)
{
    const QList<Field> fields{{QStringLiteral("Nazwisko"), FieldType::String, 40}};
    const QList<QList<Value>> rows{{kPolish}};

    // Written in code page 852, the text must read back unchanged, and the raw file must hold its
    // 852 encoding.
    write(QStringLiteral("dos.db"), fields, rows, QString(), 852);
    Table t = read(QStringLiteral("dos.db"));
    ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
    EXPECT_EQ(t.header.codePage, 852);
    expectRows(t.rows, rows);
    EXPECT_TRUE(bytes(QStringLiteral("dos.db")).contains(*hr::CodePage(852).encode(kPolish)));

    write(QStringLiteral("bez.db"), fields, rows, QString(), 1250);
    QByteArray b = bytes(QStringLiteral("bez.db"));
    // The test first confirms that 1250 sits little-endian at this header offset, then zeroes both
    // bytes.
    const int codePageAt = 0x6A;
    ASSERT_EQ(quint8(b[codePageAt]) | quint8(b[codePageAt + 1]) << 8, 1250);
    b[codePageAt] = 0;
    b[codePageAt + 1] = 0;
    overwrite(QStringLiteral("bez.db"), b);
    // With the code page zeroed, the reader must fall back to 1250, report it in the header and
    // still read the Polish text.
    t = read(QStringLiteral("bez.db"));
    ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
    EXPECT_EQ(t.header.codePage, 1250);
    expectRows(t.rows, rows);
}

// Tables, memo files and fund folders are found whatever the letter case of their names on disk.
TEST_F(LegacyFolder, NamesInAnyLetterCase)
{
    const QList<Field> fields{{QStringLiteral("Typ"), FieldType::Smallint, 0}, {QStringLiteral("Mem1"), FieldType::Memo, 0}};
    const QList<QList<Value>> rows{{qint64(1), QStringLiteral("Treść dłuższa niż część w rekordzie")}};
    // The memo file is renamed to lower case afterwards, so reading the table must find it
    // whatever its case.
    write(QStringLiteral("Kas1/CZLONKOWIE.DB"), fields, rows);
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("Kas1/CZLONKOWIE.MB")), path(QStringLiteral("Kas1/czlonkowie.mb"))));
    write(QStringLiteral("Kas1/Dok2003.DB"), fields, rows);
    // An empty table in the top folder: it must be listed as a table, not as a folder, and read
    // with zero records and no rows.
    write(QStringLiteral("kasy.db"), fields, {});

    const legacy::ParadoxDirectory source(dir.path());
    EXPECT_TRUE(source.hasFolder(QStringLiteral("KAS1")));
    EXPECT_TRUE(source.hasFolder(QStringLiteral("kas1")));
    EXPECT_FALSE(source.hasFolder(QStringLiteral("Kas2")));
    EXPECT_FALSE(source.hasFolder(QStringLiteral("kasy.db")));
    // tables() returns the names as spelled on disk, whatever the spelling of the folder passed to
    // it.
    EXPECT_EQ(source.tables(QStringLiteral("kas1")), (QStringList{QStringLiteral("CZLONKOWIE.DB"), QStringLiteral("Dok2003.DB")}));
    EXPECT_EQ(source.tables(QString()), QStringList{QStringLiteral("kasy.db")});

    const Table t = read(QStringLiteral("kas1/czlonkowie.db"));
    ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
    // The header carries the file name as it is on disk, not as the read call spelled it.
    EXPECT_EQ(t.header.fileName, QStringLiteral("CZLONKOWIE.DB"));
    expectRows(t.rows, rows);
    const Table empty = read(QStringLiteral("KASY.DB"));
    ASSERT_TRUE(empty.error.isEmpty()) << empty.error.toStdString();
    EXPECT_EQ(empty.header.recordCount, 0);
    EXPECT_TRUE(empty.rows.isEmpty());
}

// A table protected with another password than the session's is refused, naming the table.
TEST_F(LegacyFolder, AnotherPasswordIsRefused)
{
    // The table is written with a password other than the session's, so reading it must fail, name
    // the table and mention the password.
    write(QStringLiteral("hasla.DB"), {{QStringLiteral("Haslo"), FieldType::String, 10}}, {{QStringLiteral("x")}},
          QStringLiteral("Inne"));
    const Table t = read(QStringLiteral("hasla.DB"));
    EXPECT_TRUE(t.error.contains(QStringLiteral("hasla.DB"))) << t.error.toStdString();
    EXPECT_TRUE(t.error.contains(QStringLiteral("hasłem"))) << t.error.toStdString();
    EXPECT_TRUE(t.rows.isEmpty());
}

// What the writer cannot store faithfully is refused before anything is written.
TEST_F(LegacyFolder, WriterRefusesValuesThatDoNotFit)
{
    struct Case
    {
        const char* name;
        Field field;
        Value value;
    };
    // Each case pairs a field with one value it cannot hold: text too long, a character outside
    // the code page, text in a number, a small integer out of range, an invalid date and a NaN
    // amount.
    const Case cases[] = {
        {"text too long", {QStringLiteral("Symbol"), FieldType::String, 3}, QStringLiteral("ABCD")},
        {"character outside the code page", {QStringLiteral("Symbol"), FieldType::String, 10}, QStringLiteral("€→")},
        {"text in a number", {QStringLiteral("Nr"), FieldType::Integer, 0}, QStringLiteral("12")},
        {"small integer out of range", {QStringLiteral("Nr"), FieldType::Smallint, 0}, qint64(40000)},
        {"invalid date", {QStringLiteral("Data"), FieldType::Date, 0}, QDate()},
        {"amount not a number", {QStringLiteral("Kwota"), FieldType::Money, 0}, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QString file = path(QStringLiteral("zle.db"));
        // A refused write must return false, name the file in its error and leave no file on disk.
        EXPECT_FALSE(legacy::ParadoxWriter().write(file, {c.field}, {{c.value}}, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("zle.db"))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

// pxlib, reading on its own, finds in our protected table the records we wrote: the scrambling is
// the one Paradox uses, not merely one our reader undoes.
TEST_F(LegacyFolder, PxlibReadsOurProtectedTable)
{
    // 700 rows whose numbers start at -3, so negative and positive values both pass through
    // pxlib's decoding.
    QList<QList<Value>> rows;
    for (int i = 0; i < 700; ++i)
        rows.append({qint64(i * 7 - 3), QStringLiteral("Żółw %1").arg(i)});
    write(QStringLiteral("Kasy.db"), {{QStringLiteral("Nr"), FieldType::Integer, 0}, {QStringLiteral("Nazwa"), FieldType::String, 30}},
          rows, legacy::sessionPasswordForTests());

    QByteArray file = bytes(QStringLiteral("Kasy.db"));
    // fmemopen hands pxlib the same bytes as the file on disk, read from memory.
    FILE* stream = fmemopen(file.data(), size_t(file.size()), "rb");
    ASSERT_NE(stream, nullptr);
    pxdoc_t* doc = PX_new();
    ASSERT_EQ(PX_open_fp(doc, stream), 0);
    // pxlib must find the header marked as encrypted and unscramble each record on its own.
    EXPECT_NE(doc->px_head->px_encryption, 0);
    ASSERT_EQ(PX_get_num_records(doc), 700);
    const hr::CodePage cp(1250);
    // Room for one record: a 4-byte integer followed by a 30-byte string, the two fields as
    // written.
    char record[34];
    for (int i = 0; i < 700; ++i) {
        ASSERT_NE(PX_get_record(doc, i, record), nullptr);
        long number = 0;
        // The number sits at the start of the record and must come back as i * 7 - 3.
        ASSERT_EQ(PX_get_data_long(doc, record, 4, &number), 1);
        EXPECT_EQ(number, i * 7 - 3);
        // The text is copied into a 30-byte QByteArray first, so strlen stops at the first zero or
        // after 30 bytes and never runs past the field.
        EXPECT_EQ(cp.decode(record + 4, qsizetype(std::strlen(QByteArray(record + 4, 30).constData()))),
                  QStringLiteral("Żółw %1").arg(i));
    }
    // The pxlib document is closed and freed before the memory stream it reads from is closed.
    PX_close(doc);
    PX_delete(doc);
    std::fclose(stream);
}
