#pragma once

#include "legacy/Source.h"
#include "maintenance/logic/TakeoverResult.h"

#include <functional>

namespace kzp {

class Dialogs;

// Moves the books kept by the previous program (a working directory of its Paradox tables) into a
// NEW working directory of ours, whole and checked. Every table is carried over row for row with
// its identifiers, into the same tables of a working directory set up as the program sets up its
// own, with the fund folders and the years and months the old folder holds; the old folder is only
// read. Rows that cannot be carried over are listed, and the administrator decides whether to go on
// without them. Then every fund's control figures, worked out from the old rows on their own, are
// compared to the grosz with the same figures read back from the new databases through the
// program's own computations; any difference stops the takeover.
//
// The new working directory is built in a folder beside the target (its name followed by
// ".niepelny"), flushed to the disk and renamed to the target only when complete and verified: a
// kill or a full disk at any moment leaves either the whole new directory or none. A building
// folder left behind by a killed run is removed by the next takeover to the same target.
class Takeover {
public:
    static inline const QString Caption = QStringLiteral("Przeniesienie danych z tabel Paradox");
    static inline const QString BuildingSuffix = QStringLiteral(".niepelny");

    // Whether the takeover goes on without the rows it cannot carry over: ask, yes, no.
    enum class WithoutRefused { Ask, Yes, No };
    // The stages a run passes through, in order; Table is reported once for every table.
    enum class Stage { Reading, Table, Verifying, Syncing, Renaming, Done };
    // Progress: the stage, a text for the clerk, tables done of tables known so far.
    using Observer = std::function<void(Stage stage, const QString& text, int done, int total)>;

    Takeover(Dialogs& dialogs, Observer observer = {}) : m_dialogs(dialogs), m_observer(std::move(observer)) {}

    TakeoverResult run(const legacy::Source& source, const QString& newWorkingDirectory,
                       WithoutRefused withoutRefused = WithoutRefused::Ask);

    // The folder the new working directory is built in.
    static QString buildingFolder(const QString& target);

private:
    void report(Stage stage, const QString& text, int done = 0, int total = 0) const;
    bool goOnWithout(const TakeoverResult& result, WithoutRefused withoutRefused) const;

    Dialogs& m_dialogs;
    Observer m_observer;
};

} // namespace kzp
