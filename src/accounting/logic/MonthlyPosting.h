#pragma once

#include <QDate>
#include <QString>

namespace kzp {

class TDM;
struct PostingSums;
struct RuleContext;

// Raises the data module's posting-in-progress switch for as long as it lives: the automatic
// posting dialog holds one from opening until it closes.
class PostingInProgress {
public:
    explicit PostingInProgress(TDM& dm);
    ~PostingInProgress();
    PostingInProgress(const PostingInProgress&) = delete;
    PostingInProgress& operator=(const PostingInProgress&) = delete;

private:
    TDM& m_dm;
    bool m_previous;
};

// The automatic monthly posting of the open fund: the processing month's loans paid out, entry
// fees, contributions, refunds and installments repaid become one document with code 1, status
// "A" and the text "Ksiegowanie miesięczne", with one entry per row of the operation map that has
// something to post, on the account and side the row names. Kinds split by payment form post the
// form's sum on a row of that form and the sum of all forms on a row with the form "-".
//
// The document and its entries are written in one transaction: a posting that fails on any entry
// leaves no document, no entry and no counter change behind.
class MonthlyPosting {
public:
    static inline const QString DocumentText = QStringLiteral("Ksiegowanie miesięczne");
    static inline const QString WrongYear = QStringLiteral("Wybierz ROK zgodny z rokiem przetwarzania !!");
    static inline const QString WrongMonth = QStringLiteral("Wybierz MIESIĄC zgodny z m-cem przetwarzania !!!");
    static inline const QString RepeatQuestion =
        QStringLiteral("W tej kasie już ksiegowano miesiąc - automatem\nCzy chcesz ponownie zaksięgować ?");
    static inline const QString DocumentErrorCaption = QStringLiteral("Błąd podczas ksiegowania !!!");
    static inline const QString EntryErrorCaption = QStringLiteral("Błąd podczas ksiegowania dekretu!!!");
    static inline const QString NotPosted = QStringLiteral("Nie Zaksiegowano");

    enum class Outcome { NoRight, WrongYear, WrongMonth, Declined, Posted, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        int documentNumber = 0;
        int entries = 0;
    };

    explicit MonthlyPosting(RuleContext& ctx) : m_ctx(ctx) {}

    // The first and last day of the processing month; the dialog proposes the last.
    QDate periodStart() const;
    QDate periodEnd() const;

    // "Księguj " with the picked date: the update right, the year and month checks, the question
    // before posting a month again, the posting, and the message that tells how it ended.
    Result run(const QDate& postingDate);

    // Whether the year's documents hold an automatic posting of the processing month (the opening
    // balance, code 0, is none).
    bool monthAlreadyPosted();

private:
    bool post(const QDate& postingDate, Result& result);
    bool createDocument(const QDate& postingDate);
    void writeEntries(const PostingSums& sums, int documentId, Result& result);
    void writeEntry(int documentId, int lp, const QVariant& account, const QString& side, double amount,
                    const QString& text);

    RuleContext& m_ctx;
};

} // namespace kzp
