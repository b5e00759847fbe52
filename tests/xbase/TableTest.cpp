// Payroll tables: what is written reads back, damaged files are refused with a message naming the
// file, the exclusive lock keeps a second process out, and abandoned appends leave no trace.
#include "xbase/FileNames.h"
#include "xbase/Table.h"
#include "xbase/Values.h"

#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace xbase;

namespace {

// The entries give name, type letter, width and decimals. A record is the one-byte deletion flag
// plus the widths: 1+6+1+5+8+8+10+20 = 59 bytes.
const QList<FieldSpec> PayrollFields{{"B_NRP", 'N', 6, 0},  {"B_KS", 'C', 1, 0},    {"B_NRS", 'C', 5, 0},
                                     {"B_DATWO", 'D', 8, 0}, {"B_DATWD", 'D', 8, 0}, {"B_WAR", 'N', 10, 2},
                                     {"B_OPIS", 'C', 20, 0}};

// Each test works in its own temporary directory, removed when the fixture is destroyed, so file
// names can repeat across tests.
class XbaseTable : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("BAZA.DBF")) const { return dir.filePath(name); }

    QByteArray bytes(const QString& file) const
    {
        QFile f(file);
        // EXPECT is used rather than ASSERT because ASSERT cannot be used in a function returning
        // a value; on failure an empty array comes back.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void writeBytes(const QString& file, const QByteArray& data) const
    {
        QFile f(file);
        // Truncate makes sure a shorter damaged copy does not keep the old file's tail.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    // A payroll table with two rows.
    QString twoRows()
    {
        const QString file = path();
        Table::create(file, PayrollFields);
        // close() is what keeps the appended rows; destroying the table without it drops them, as
        // a later test shows.
        Table t(file, {true, true});
        for (int i = 0; i < 2; ++i) {
            const qint64 row = t.appendRow();
            // The rows differ only in B_NRP (1001, 1002), B_WAR (150.25, 151.25) and B_OPIS, which
            // holds Polish text in row 0 and is empty in row 1.
            t.setInteger(row, "B_NRP", 1001 + i);
            t.setText(row, "B_KS", "P");
            t.setText(row, "B_NRS", "613");
            t.setDate(row, "B_DATWO", QDate(2003, 6, 30));
            t.setDate(row, "B_DATWD", QDate(2003, 6, 30));
            t.setNumber(row, "B_WAR", 150.25 + i);
            t.setText(row, "B_OPIS", i == 0 ? QStringLiteral("Żółć gęślą jaźń") : QString());
        }
        t.close();
        return file;
    }

    QTemporaryDir tmp;
    QDir dir{tmp.path()};
};

TEST_F(XbaseTable, AppendedRowsReadBackWithTheirTypesAndPolishText)
{
    const QString file = twoRows();
    Table t(file);
    EXPECT_EQ(t.recordCount(), 2);
    // Tables created here are marked with code page 852.
    EXPECT_EQ(t.codePage(), 852);
    EXPECT_EQ(t.integer(0, "b_nrp"), 1001) << "field names ignore letter case";
    EXPECT_EQ(t.text(0, "B_KS"), "P");
    EXPECT_EQ(t.text(1, "B_NRS"), "613");
    EXPECT_EQ(t.date(1, "B_DATWD"), QDate(2003, 6, 30));
    EXPECT_DOUBLE_EQ(t.number(0, "B_WAR"), 150.25);
    EXPECT_DOUBLE_EQ(t.number(1, "B_WAR"), 151.25);
    EXPECT_EQ(t.text(0, "B_OPIS"), QStringLiteral("Żółć gęślą jaźń"));
    EXPECT_EQ(t.text(1, "B_OPIS"), QString());
    EXPECT_FALSE(t.isDeleted(0));
    // The file holds the text in CP852 (Ż is 0xBD, ó 0xA2) and the numbers right-aligned.
    const QByteArray raw = bytes(file);
    EXPECT_TRUE(raw.contains(QByteArray("\xBD\xA2\x88\x86 ")));
    // B_WAR is 10 wide with 2 decimals, so 150.25 is padded with four spaces.
    EXPECT_TRUE(raw.contains("    150.25"));
    // Dates are stored as eight digits: year, month, day.
    EXPECT_TRUE(raw.contains("20030630"));
}

TEST_F(XbaseTable, TextOfAnUnmarkedFileIsReadAsCp852)
{
    const QString file = twoRows();
    QByteArray raw = bytes(file);
    raw[29] = 0; // no language driver
    writeBytes(file, raw);
    Table t(file);
    // With no marker the table still reads as 852, so the Polish text decodes the same.
    EXPECT_EQ(t.codePage(), 852);
    EXPECT_EQ(t.text(0, "B_OPIS"), QStringLiteral("Żółć gęślą jaźń"));
}

TEST_F(XbaseTable, DamagedFilesAreRefusedWithTheFileNamed)
{
    const QString good = twoRows();
    const QByteArray original = bytes(good);
    // In a dBase header, bytes 8-9 hold the header length and bytes 10-11 the record length, both
    // little-endian.
    const int headerLength = quint8(original[8]) | quint8(original[9]) << 8;
    const int recordLength = quint8(original[10]) | quint8(original[11]) << 8;
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        const char* reason;
    };
    // Each case damages a copy of the good file and names a piece of the expected message, which
    // is matched as a substring.
    const Case cases[] = {
        {"empty file", [](QByteArray) { return QByteArray(); }, "krótszy niż nagłówek"},
        {"cut inside the header", [](QByteArray b) { return b.left(40); }, "długość nagłówka"},
        {"last record cut off", [&](QByteArray b) { return b.left(headerLength + recordLength + 5); }, "obcięty"},
        {"more records declared than held",
         [](QByteArray b) {
             // Byte 4 is the low byte of the record count, so the header now declares 200 records
             // where only two are held.
             b[4] = char(200);
             return b;
         },
         "obcięty"},
        {"record length not the sum of the widths",
         [&](QByteArray b) {
             // The record length becomes 60, against the 59 that the field widths add up to.
             b[10] = char(recordLength + 1);
             return b;
         },
         "suma szerokości"},
        {"unknown field type",
         [](QByteArray b) {
             // Field descriptors start at byte 32 and the type letter is byte 11 of each, so this
             // changes B_NRP's type.
             b[32 + 11] = 'X';
             return b;
         },
         "nieobsługiwany typ"},
        {"no end of the field list",
         [&](QByteArray b) {
             // The byte before the records should be the end-of-fields marker; overwriting it
             // leaves the field list unterminated.
             b[headerLength - 1] = 'A';
             return b;
         },
         "znacznika końca"},
        {"header longer than the file",
         [](QByteArray b) {
             // The high byte of the header length becomes 0x7F, declaring a header of at least
             // 32512 bytes, far longer than the file.
             b[9] = char(0x7F);
             return b;
         },
         "długość nagłówka"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("ZLY.DBF"));
        writeBytes(file, c.damage(original));
        // Opening must throw; reaching the next line means a damaged file was accepted.
        try {
            Table t(file);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Damaged);
            // Every refusal names the file path, so the user knows which table is damaged.
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
}

TEST_F(XbaseTable, RandomlyMutatedHeadersNeverCrashTheReader)
{
    const QByteArray original = bytes(twoRows());
    const QString file = path(QStringLiteral("MUT.DBF"));
    // A fixed seed makes the 1500 rounds repeat exactly, so a crash can be reproduced.
    std::srand(7);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray b = original;
        const int changes = 1 + std::rand() % 4;
        for (int i = 0; i < changes; ++i)
            b[std::rand() % qMin<int>(b.size(), 300)] = char(std::rand());
        if (std::rand() % 5 == 0)
            b.truncate(std::rand() % b.size());
        writeBytes(file, b);
        try {
            Table t(file);
            // Whatever opens is read in full. Errors from single values are tolerated; only a
            // crash would fail the test.
            for (qint64 row = 0; row < t.recordCount(); ++row)
                for (int f = 0; f < t.fields().size(); ++f) {
                    try {
                        t.text(row, f);
                        t.numberOrBlank(row, f);
                    } catch (const Error&) {
                    }
                }
        } catch (const Error& e) {
            ++refused;
            EXPECT_TRUE(e.message().contains(file));
        }
    }
    // More than 100 refusals out of 1500 rounds show that the mutations reach the header checks.
    EXPECT_GT(refused, 100);
}

TEST_F(XbaseTable, ValuesThatAreNotWhatTheFieldPromisesAreErrorsNamingRowAndField)
{
    const QString file = twoRows();
    QByteArray raw = bytes(file);
    const int headerLength = quint8(raw[8]) | quint8(raw[9]) << 8;
    const int recordLength = quint8(raw[10]) | quint8(raw[11]) << 8;
    const int secondRow = headerLength + recordLength;
    // B_NRP is the first field (offset 1), B_WAR after 1+6+1+5+8+8.
    raw.replace(secondRow + 1, 6, "  1x02");
    // Asterisks filling all 10 bytes of B_WAR must be refused as a number.
    raw.replace(secondRow + 29, 10, "**********");
    raw.replace(headerLength + 14, 8, "20031350");
    writeBytes(file, raw);
    Table t(file);
    EXPECT_EQ(t.integer(0, "B_NRP"), 1001);
    // Runs a read that is expected to throw and returns its message, or "no error" when it did not
    // throw; each caught error must be BadValue.
    const auto message = [&](auto read) -> QString {
        try {
            read();
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::BadValue);
            return e.message();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(message([&] { t.integer(1, "B_NRP"); }),
              QStringLiteral("W pliku %1, rekord 2, pole B_NRP: „1x02” nie jest liczbą całkowitą").arg(file));
    EXPECT_TRUE(message([&] { t.number(1, "B_WAR"); }).contains("B_WAR: „**********” nie jest liczbą"));
    EXPECT_TRUE(message([&] { t.date(0, "B_DATWO"); }).contains("„20031350” nie jest datą"));
}

TEST_F(XbaseTable, NumberTextsAreParsedWholeOrRefused)
{
    struct Case {
        const char* text;
        Parsed expected;
        double value;
    };
    // Only plain decimal text with an optional leading sign is a number, and blank text is Blank.
    // Commas, exponents, trailing junk, asterisks, a lone sign, nan, inner spaces and doubled
    // signs are all Invalid.
    const Case numbers[] = {
        {"", Parsed::Blank, 0},         {"      ", Parsed::Blank, 0},       {"  150.25", Parsed::Number, 150.25},
        {"-3", Parsed::Number, -3},     {"+7.5", Parsed::Number, 7.5},      {"0.00", Parsed::Number, 0},
        {"12,50", Parsed::Invalid, 0},  {"1e5", Parsed::Invalid, 0},        {"12.5x", Parsed::Invalid, 0},
        {"******", Parsed::Invalid, 0}, {"-", Parsed::Invalid, 0},          {"nan", Parsed::Invalid, 0},
        {"1 000", Parsed::Invalid, 0},  {"++1", Parsed::Invalid, 0},
    };
    for (const Case& c : numbers) {
        SCOPED_TRACE(c.text);
        // v starts at -1 so that a successful parse visibly overwrites it.
        double v = -1;
        EXPECT_EQ(parseNumber(c.text, &v), c.expected);
        if (c.expected == Parsed::Number)
            EXPECT_DOUBLE_EQ(v, c.value);
    }
    qint64 whole = 0;
    // parseInteger accepts a whole value written with zero decimals, but refuses 12.5 as a
    // fraction.
    EXPECT_EQ(parseInteger("  12.00", &whole), Parsed::Number);
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(parseInteger("12.5", &whole), Parsed::Invalid);
    // Twenty digits exceed the qint64 range, whose largest value has 19.
    EXPECT_EQ(parseInteger("99999999999999999999", &whole), Parsed::Invalid) << "out of range";

    EXPECT_EQ(formatNumber(1.005, 10, 2), QByteArray("      1.01")) << "halves away from zero";
    EXPECT_EQ(formatNumber(-0.001, 6, 2), QByteArray("  0.00")) << "never minus zero";
    // 12345678.90 needs 11 characters, one more than the width of 10.
    EXPECT_EQ(formatNumber(12345678.9, 10, 2), std::nullopt) << "does not fit";
    EXPECT_EQ(formatInteger(1001, 6, 0), QByteArray("  1001"));
    // With 2 decimals the integer is written as 1001.00 and right-aligned in 8 characters.
    EXPECT_EQ(formatInteger(1001, 8, 2), QByteArray(" 1001.00"));
    // 1234567 has seven digits, more than the width of 6.
    EXPECT_EQ(formatInteger(1234567, 6, 0), std::nullopt);
}

TEST_F(XbaseTable, ValuesThatDoNotFitAreRefusedAndTheFileStaysAsItWas)
{
    const QString file = twoRows();
    const QByteArray before = bytes(file);
    {
        Table t(file, {true, true});
        const qint64 row = t.appendRow();
        t.setInteger(row, "B_NRP", 77);
        // 123456789.00 needs 12 characters, more than B_WAR's 10.
        EXPECT_THROW(t.setNumber(row, "B_WAR", 123456789.0), Error);
        // A seven-digit number is refused for the six-wide B_NRP.
        EXPECT_THROW(t.setInteger(row, "B_NRP", 1234567), Error);
        // Text is refused for the numeric B_WAR, a number for the date B_DATWO, and any value for
        // a field the table lacks.
        EXPECT_THROW(t.setText(row, "B_WAR", "abc"), Error);
        EXPECT_THROW(t.setNumber(row, "B_DATWO", 1.0), Error);
        EXPECT_THROW(t.setText(row, "B_BRAK", "x"), Error);
        // Destroyed without close(): what was appended goes.
    }
    // The file is equal byte for byte, header record count included, so neither the refused
    // setters nor the dropped append changed it.
    EXPECT_EQ(bytes(file), before);
}

TEST_F(XbaseTable, AbandonedAppendsLeaveTheFileByteForByte)
{
    const QString file = twoRows();
    const QByteArray before = bytes(file);
    Table t(file, {true, true});
    for (int i = 0; i < 50; ++i) {
        const qint64 row = t.appendRow();
        t.setInteger(row, "B_NRP", i);
        t.setNumber(row, "B_WAR", i * 1.5);
    }
    // The 50 appended rows are counted before they are kept.
    EXPECT_EQ(t.recordCount(), 52);
    // abandon() drops the appended rows while the table is still in scope, the explicit form of
    // the destructor case above.
    t.abandon();
    EXPECT_EQ(bytes(file), before);
    Table again(file);
    EXPECT_EQ(again.recordCount(), 2);
}

TEST_F(XbaseTable, DeletedRowsAreReported)
{
    const QString file = twoRows();
    // shapelib opens the file directly to set the deletion flag of the second record, index 1.
    DBFHandle h = DBFOpen(QFile::encodeName(file).constData(), "rb+");
    ASSERT_NE(h, nullptr);
    DBFMarkRecordDeleted(h, 1, true);
    DBFClose(h);
    Table t(file);
    EXPECT_FALSE(t.isDeleted(0));
    EXPECT_TRUE(t.isDeleted(1));
}

TEST_F(XbaseTable, MissingOrUnusableFieldsAreListedWithTheFile)
{
    const QString file = path();
    // B_NRP is text, B_DATWO is four-wide text, B_WAR is logical, and B_KS is absent.
    Table::create(file, {{"B_NRP", 'C', 6, 0}, {"B_DATWO", 'C', 4, 0}, {"B_WAR", 'L', 1, 0}});
    Table t(file);
    // A character field is accepted for Integer use, so requiring B_NRP alone passes.
    EXPECT_NO_THROW(t.require({{"B_NRP", Use::Integer}}));
    try {
        // All problems arrive in one error: the missing field, and each field whose type does not
        // suit its use.
        t.require({{"B_NRP", Use::Integer}, {"B_KS", Use::Text}, {"B_DATWO", Use::Date}, {"B_WAR", Use::Number}});
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::MissingField);
        EXPECT_EQ(e.message(), QStringLiteral("Plik %1 nie ma potrzebnych pól.\nBrak pól: B_KS\nPola nieodpowiedniego "
                                              "typu: B_DATWO (typ tekstowy, potrzebna datę), B_WAR (typ logiczny, "
                                              "potrzebna liczbę)")
                                   .arg(file));
    }
}

TEST_F(XbaseTable, AMissingFileIsNamed)
{
    try {
        // A missing file is a Missing error, not Damaged.
        Table t(path(QStringLiteral("NIE_MA.DBF")));
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Missing);
        EXPECT_EQ(e.message(), QStringLiteral("Nie znaleziono pliku %1").arg(path(QStringLiteral("NIE_MA.DBF"))));
    }
}

// The payroll program holding the table: another process with the same lock.
TEST_F(XbaseTable, ExclusiveUseKeepsEveryoneElseOut)
{
    const QString file = twoRows();
    {
        // The second option requests exclusive use, and the table holds the lock until it is
        // destroyed.
        Table first(file, {true, true});
        // A second exclusive open in this process is refused too: the lock is the open file's.
        try {
            Table second(file, {false, true});
            ADD_FAILURE() << "second exclusive open succeeded";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Busy);
            EXPECT_EQ(e.message(),
                      QStringLiteral("Plik %1 jest używany przez inny program (np. system płacowy)").arg(file));
        }
        // Nor can another process take it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
            // _exit skips the test framework's exit handlers in the child. Exit status 0 means the
            // lock attempt failed, as expected.
            _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the lock";
        // Reading without exclusive use is allowed meanwhile.
        Table reader(file);
        EXPECT_EQ(reader.recordCount(), 2);
    }
    // Given up on close.
    Table again(file, {true, true});

    // And the other way round: while another process holds the file, we cannot take it.
    again.close();
    // The pipe lets the parent wait until the child holds the lock before trying to open.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        // A blocking flock: the child waits for the lock, then signals on the pipe and pauses
        // until it is killed.
        flock(fd, LOCK_EX);
        char c = 'x';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c;
    // Reading one byte blocks until the child has the lock.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    try {
        Table blocked(file, {true, true});
        ADD_FAILURE() << "opened while another process held it";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Busy);
    }
    // Killing the holder closes its descriptor and releases the flock, so the last exclusive open
    // succeeds.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_NO_THROW(Table(file, {true, true}));
}

TEST_F(XbaseTable, FileNamesAreFoundWhateverTheirLetterCase)
{
    // The one-byte contents are not tables; only the names matter to findFile and findFiles.
    writeBytes(path(QStringLiteral("baza.dbf")), "x");
    writeBytes(path(QStringLiteral("Lis05a.Dbf")), "x");
    writeBytes(path(QStringLiteral("LIS05B.DBF")), "x");
    writeBytes(path(QStringLiteral("LIS06A.DBF")), "x");
    // The name asked for in upper case finds the lower-case file on disk.
    EXPECT_EQ(findFile(tmp.path(), "BAZA.DBF"), path(QStringLiteral("baza.dbf")));
    EXPECT_EQ(findFile(tmp.path() + "/", "BAZA.NTX"), path(QStringLiteral("BAZA.NTX"))) << "none: the name as asked";
    // The wildcard matches both LIS05 files whatever their letter case, and leaves out LIS06A.
    EXPECT_EQ(findFiles(tmp.path(), "LIS05*.DBF"),
              (QStringList{path(QStringLiteral("Lis05a.Dbf")), path(QStringLiteral("LIS05B.DBF"))}));
}

} // namespace
