// Account numbers: the check of a typed number, its stored and shown forms, and the member card's
// field that refuses a wrong one.
#include "AccountDigits.h"
#include "TransferFixture.h"

#include "common/BankAccount.h"
#include "data/AccountNumberField.h"
#include "data/TableNames.h"
#include "store/StoreError.h"

namespace kzp::test {
namespace {

// A 26-digit account that the test's own check accepts. Its check digits are 61 and its sort code
// is digits 3 to 10, 10901014.
const QString Sample = QStringLiteral("61109010140000071219812874");

TEST(BankAccountTest, ValidNumbersComputedApartAreTakenInEveryTypedForm)
{
    QStringList valid{Sample};
    // accountFor computes the two check digits for each bank's sort code and 16-digit rest, giving
    // four more valid numbers.
    for (const auto& [bank, rest] : {std::pair{"10201026", "0000123456789012"}, std::pair{"11602202", "0000000055512345"},
                                     std::pair{"10501445", "1000002290004481"}, std::pair{"19401076", "0000000000000001"}})
        valid << accountFor(QString::fromLatin1(bank), QString::fromLatin1(rest));
    for (const QString& digits : valid) {
        SCOPED_TRACE(digits.toStdString());
        // Because this is an ASSERT, a failure further on points at the program's check and not at
        // the test's helper.
        ASSERT_TRUE(accountIsValid(digits)); // the test's own computation agrees with itself
        EXPECT_TRUE(bankAccount::isValid(digits));
        const QString groupedText = bankAccount::grouped(digits);
        // Each number is typed five ways: bare, grouped, with "PL", with lowercase "pl " before
        // the groups, and with hyphens between the groups. An empty refusal means the text is
        // accepted, and normalized must give back the bare 26 digits every time.
        for (const QString& typed : {digits, groupedText, QStringLiteral("PL") + digits, QStringLiteral("pl ") + groupedText,
                                     QString(groupedText).replace(' ', '-')}) {
            EXPECT_EQ(bankAccount::refusal(typed), QString()) << typed.toStdString();
            EXPECT_EQ(bankAccount::normalized(typed), digits);
        }
    }
    // Grouped form: the two check digits, then six groups of four, 2 + 24 = 26 digits.
    EXPECT_EQ(bankAccount::grouped(Sample), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(bankAccount::sortCode(Sample), QStringLiteral("10901014"));
    // Empty or blank text is accepted, since a member may have no account.
    EXPECT_EQ(bankAccount::refusal(QString()), QString()); // a member paid in cash
    EXPECT_EQ(bankAccount::refusal(QStringLiteral("   ")), QString());
}

TEST(BankAccountTest, BrokenNumbersAreRefusedWithTheirReason)
{
    struct Case {
        QString typed;
        QString why;
    };
    // Each case pairs a typed text with the reason the program must give. A letter, a wrong
    // country or a wrong digit count is a length refusal, not a check refusal.
    QList<Case> cases{
        {QStringLiteral("62109010140000071219812874"), bankAccount::WrongCheck},  // wrong check digits
        {QStringLiteral("00109010140000071219812874"), bankAccount::WrongCheck},
        {QStringLiteral("6110901014000007121981287"), bankAccount::WrongLength},  // 25 digits
        {QStringLiteral("611090101400000712198128740"), bankAccount::WrongLength}, // 27 digits
        {QStringLiteral("61109010140000071219812B74"), bankAccount::WrongLength}, // a letter
        {QStringLiteral("PL6110901014000007121981287X"), bankAccount::WrongLength},
        {QStringLiteral("DE61109010140000071219812874"), bankAccount::WrongLength}, // another country
    };
    // Every single digit changed, and every two neighbouring different digits swapped.
    for (int i = 0; i < Sample.size(); ++i) {
        QString changed = Sample;
        // Each digit is moved up by 3, wrapping past 9: 6 becomes 9 and 8 becomes 1. The mod-97
        // check catches every single changed digit and every swap of two different neighbours, so
        // each case expects WrongCheck.
        changed[i] = QChar('0' + (Sample[i].unicode() - '0' + 3) % 10);
        cases.append({changed, bankAccount::WrongCheck});
        // Swapping two equal neighbours gives the same number back, so those pairs are skipped.
        if (i + 1 < Sample.size() && Sample[i] != Sample[i + 1]) {
            QString swapped = Sample;
            std::swap(swapped[i], swapped[i + 1]);
            cases.append({swapped, bankAccount::WrongCheck});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The test's own check must also reject each case. The size condition makes the line hold
        // for texts that are not 26 characters long.
        EXPECT_FALSE(accountIsValid(bankAccount::normalized(c.typed)) && c.typed.size() == 26);
        EXPECT_FALSE(bankAccount::isValid(bankAccount::normalized(c.typed)));
        EXPECT_EQ(bankAccount::refusal(c.typed), c.why);
    }
}

class AccountFieldTest : public TransferFixture {};

TEST_F(AccountFieldTest, TheMemberFieldStoresDigitsShowsGroupsAndRefusesAWrongNumber)
{
    store::Cursor& members = m_dm->TCzlonkowie;
    // Installed on the shared member cursor, then removed at the end of the test so later tests
    // see the field as it was.
    installAccountNumberField(members, QStringLiteral("NrRachunku"));
    ASSERT_TRUE(members.locate("IdentyfikatorPracownika", {wisniewski}));
    members.edit();
    // Typed with the country prefix and spaces. It is stored as the bare digits and shown grouped
    // without "PL".
    members.field("NrRachunku").setText(QStringLiteral("PL 61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(members.field("NrRachunku").asString(), Sample);
    EXPECT_EQ(members.field("NrRachunku").displayText(), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));

    // Two digits swapped: refused, the number typed before stays.
    try {
        // The refusal comes as a RuleError carrying the reason text, and the value typed before is
        // kept.
        members.field("NrRachunku").setText(QStringLiteral("61 1090 1014 0000 0712 1918 2874"));
        ADD_FAILURE() << "a wrong number was taken";
    } catch (const store::RuleError& e) {
        EXPECT_EQ(e.message(), bankAccount::WrongCheck);
    }
    EXPECT_EQ(members.field("NrRachunku").asString(), Sample);
    members.post();
    EXPECT_EQ(rows(table::Czlonkowie, {"NrRachunku"}, QStringLiteral("IdentyfikatorPracownika = %1").arg(wisniewski)),
              (QList<QVariantList>{{Sample}}));

    members.edit();
    // Clearing the field stores NULL, not an empty text.
    members.field("NrRachunku").setText(QString());
    members.post();
    EXPECT_TRUE(rows(table::Czlonkowie, {"NrRachunku"}, QStringLiteral("IdentyfikatorPracownika = %1").arg(wisniewski))
                    .value(0)
                    .value(0)
                    .isNull());
    uninstallAccountNumberField(members, QStringLiteral("NrRachunku"));
}

} // namespace
} // namespace kzp::test
