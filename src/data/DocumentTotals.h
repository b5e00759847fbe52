#pragma once

#include <QString>
#include <memory>

namespace kzp {

class TDM;

// Figures of one accounting document read from the year's entries table that TDokPoz points at:
// the debit and credit totals, the highest Lp of its entries and whether it has entries at all. Each is
// one indexed query by IdDokumentu, so a document row costs the same whatever the size of the year.
class DocumentTotals {
public:
    explicit DocumentTotals(TDM& dm);
    ~DocumentTotals();
    DocumentTotals(const DocumentTotals&) = delete;
    DocumentTotals& operator=(const DocumentTotals&) = delete;

    struct Sums {
        double wn = 0; // plain floating sums of the stored amounts
        double ma = 0;
    };
    Sums sums(int documentId);
    // The highest Lp among the document's entries; 0 for a document without entries.
    int highestLp(int documentId);
    bool hasEntries(int documentId);

private:
    struct Query;
    Query& prepared(Query& query);

    TDM& m_dm;
    std::unique_ptr<Query> m_sums;
    std::unique_ptr<Query> m_highestLp;
};

} // namespace kzp
