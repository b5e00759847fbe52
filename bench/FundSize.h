#pragma once

#include <QString>

namespace bench {

// The size of a generated fund.
struct FundSize {
    int members = 5000;
    int contributionMonths = 120; // one contribution a member a month: 600,000 rows at 5,000 members
    int loansPerMember = 3;       // 15,000 loans
    int repaymentsPerLoan = 20;   // 300,000 repayments
    int documents = 5000;         // documents of a year's journal, ten entries each

    // A fund of the given members and years of history: a contribution a member a month, a loan a
    // member for every forty months of history (three in ten years, six in twenty), thirty months
    // apart, with twenty installments each; documents as given.
    static FundSize of(int members, int years, int documents);
    QString describe() const;
};

// The size every benchmark program uses: 5,000 members and 10 years with 5,000 documents, unless
// the environment says otherwise (KZP_BENCH_MEMBERS, KZP_BENCH_YEARS, KZP_BENCH_DOCUMENTS), or the
// program's arguments (--members=N, --years=N, --documents=N, taken out of argv by
// takeFundSizeArguments before the benchmark library sees them).
const FundSize& fundSize();
void takeFundSizeArguments(int& argc, char** argv);

} // namespace bench
