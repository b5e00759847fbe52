#pragma once

#include <QDate>
#include <QString>

namespace kzp {

// What the accounting statements window hands to the statements F1, F2 and F3.
struct AccountStatementSelection {
    enum class PrintMode { ByDocuments = 0, Summary = 1, Synthetic = 2 };

    int year = 0;
    int month = 1;
    PrintMode mode = PrintMode::ByDocuments;
    bool chosenAccount = false; // "Wybrane konto"
    QString accountPrefix;      // the text of "Konto:"
    bool monthlyOnly = false;   // F3: "tylko podsumowanie miesięczne"
    bool chosenDocument = false; // F2: "Wybrany dokument"
    qint64 documentId = 0;

    QDate monthStart() const { return QDate(year, month, 1); }
    QDate monthEnd() const { return QDate(year, month, monthStart().daysInMonth()); }
};

} // namespace kzp
