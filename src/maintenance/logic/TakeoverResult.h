#pragma once

#include <QList>
#include <QString>

namespace kzp {

// Rows of one table of the previous program: read, written into ours, refused.
struct TakeoverTableCount {
    QString table; // as the report names it: "kasy.db", "Kas3/RATY.DB"
    qint64 read = 0;
    qint64 written = 0;
    qint64 refused = 0;
};

// A row that could not be carried over, and why. Rows are counted from 1 in the file's order; 0
// stands for the whole table.
struct TakeoverRefusal {
    QString table;
    qint64 row = 0;
    QString reason;
};

// One control figure of a fund, as the previous program's tables give it and as our databases do.
struct ControlFigure {
    QString name;
    double paradox = 0;
    double ours = 0;
    bool amount = true; // an amount in złoty, otherwise a count

    // Equal to the grosz (counts exactly).
    bool equal() const;
};

struct FundControlFigures {
    int fundId = 0;
    QString fundName;
    QList<ControlFigure> figures;

    bool equal() const;
};

// What a takeover did. `message` is the outcome in Polish; on failure nothing was made.
struct TakeoverResult {
    bool succeeded = false;
    QString message;
    QString targetFolder;
    QList<TakeoverTableCount> tables;
    QList<TakeoverRefusal> refusals;
    QList<FundControlFigures> funds;
};

} // namespace kzp
