// The Polish order the database sorts by: it must stay the order a case-insensitive Polish
// QCollator gives, on text as the database hands it over (UTF-8) as well as on strings.
#include "store/PolishCollation.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Brings any comparison result to -1, 0 or 1, so that the collator and the store's functions can
// be compared by sign. For example 7 gives 1 and -3 gives -1.
int sign(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

TEST(PolishCollation, AgreesWithAPolishCollatorThatIgnoresCase)
{
    QCollator reference(QLocale(QLocale::Polish, QLocale::Poland));
    reference.setCaseSensitivity(Qt::CaseInsensitive);
    // Each pair of these texts is checked both ways round and against itself, including the empty
    // string, mixed case, punctuation, digits and letters from other languages.
    const QStringList texts{QString(),  "a",          "A",        "ą",        "Ą",         "b",         "c",
                            "ć",        "Ł",          "l",        "Lis",      "Łukasik",   "LUKASIK",   "lukasik",
                            "Ołów",     "Olow",       "Ścibor",   "Sobczak",  "Źrebiec",   "Żak",       "Zając",
                            "zając",    "Kowalski",   "Kowalska", "Kowal-Nowak", "Kowal Nowak", "Kowal'ski",
                            "Müller",   "Muller",     "Étienne",  "Etienne",  "Nowak2",    "Nowak10",   "123",
                            " Nowak",   "Nowak ",     "ß",        "ss",       "Ň",         "Öz"};
    for (const QString& a : texts)
        for (const QString& b : texts) {
            SCOPED_TRACE(qPrintable(a + " | " + b));
            const int expected = sign(reference.compare(a, b));
            EXPECT_EQ(store::comparePolish(a, b), expected);
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            // The UTF-8 form takes each text as a pointer and a byte count, not as a terminated
            // string.
            EXPECT_EQ(store::comparePolishUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size())), expected);
        }
}

TEST(PolishCollation, PolishLettersFollowTheirBaseLetters)
{
    // Each Polish letter sorts right after its base letter and before the next one, for example
    // Lis, then Łukasik, then Nowak.
    const QStringList order{"Adamski", "Ąbek", "Cieślak", "Ćwik", "Lis", "Łukasik", "Nowak", "Ńa", "Ostrowski",
                            "Ółko", "Sobczak", "Ścibor", "Zając", "Źrebiec", "Żak"};
    for (int i = 1; i < order.size(); ++i)
        EXPECT_LT(store::comparePolish(order[i - 1], order[i]), 0) << qPrintable(order[i - 1] + " < " + order[i]);
    EXPECT_EQ(store::comparePolish("ŁUKASIK", "łukasik"), 0);
}

} // namespace
