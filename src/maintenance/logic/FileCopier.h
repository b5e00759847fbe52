#pragma once

#include <QString>
#include <QStringList>

namespace kzp {

class Dialogs;

// What the copier copies: a folder tree, by a file mask, into a destination folder.
struct CopyParameters {
    QString source;                       // empty: the current folder
    QString mask = QStringLiteral("*.*"); // "*.*" takes every file
    QString question;
    bool ask = true;
    bool subfolders = true;
    bool overwrite = true;
    QString destination;
    // The destination as the user knows it, when the copy is built elsewhere first (a backup is
    // built beside its final folder); empty: the destination itself.
    QString shownDestination;
    // Folders of the source tree never descended into, besides those named "ARCHIWUM" and the
    // destination itself (a copy never goes into itself).
    QStringList excludedFolders;
    // File names never copied (e.g. the lock file of a running program).
    QStringList skippedFiles;
};

// Where the copier reports its progress: the log and the gauges and labels of its window.
class CopyObserver {
public:
    virtual ~CopyObserver() = default;
    virtual void log(const QString& line) = 0;
    virtual void folderGauge(int position, int maximum) = 0; // GKatalogi
    virtual void fileGauge(int position, int maximum) = 0;   // GZbiory
    virtual void currentFile(const QString& text) = 0;       // LZbiory
    virtual void currentFolders(const QString& text) = 0;    // LKatalogi
};

// The general-purpose copier of folder trees. Databases (dane.sqlite) are copied through SQLite's
// online backup, so each copy is one consistent state even while the program has the database
// open; their journals are never copied beside them. Every other file is copied byte for byte.
// A file or folder that cannot be copied is logged and the copy goes on. After the copy, every
// database copied is checked (integrity check) and the log says how each one came out.
class FileCopier {
public:
    static inline const QString ExcludedName = QStringLiteral("ARCHIWUM");
    static inline const QString QuestionCaption = QStringLiteral("Kontrola kopiowania.");
    static inline const QString NoDestination = QStringLiteral("Brak katalogu docelowego !!!");
    static inline const QString NoSource = QStringLiteral("Brak katalogu źródłowego !!!");
    static inline const QString Begin = QStringLiteral("Początek kopiowania.");
    static inline const QString Preparing = QStringLiteral("Przygotowanie do kopiowania");
    static inline const QString End = QStringLiteral("Koniec kopiowania");
    static inline const QString FolderError = QStringLiteral("Błąd generowania katalogu: ");
    static inline const QString FileError = QStringLiteral("Błąd kopiowania zbioru: ");
    static inline const QString FileLabel = QStringLiteral("Zbiór kopiowany: ");
    static inline const QString CheckHeading = QStringLiteral("Sprawdzanie kopii baz danych:");
    static inline const QString CheckOk = QStringLiteral(" - poprawna");
    static inline const QString CheckDamaged = QStringLiteral(" - USZKODZONA: ");

    struct Result {
        int folders = 0;     // folders done
        int files = 0;       // files copied
        int failures = 0;    // files and folders that could not be copied
        int databases = 0;   // databases copied and found sound
        int damaged = 0;     // databases copied that the check found damaged
        bool ok() const { return failures == 0 && damaged == 0; }
    };

    explicit FileCopier(Dialogs& dialogs) : m_dialogs(dialogs) {}

    // The caption of the copier's window for a copy into the destination.
    static QString caption(const CopyParameters& parameters);

    // Before the window is shown: the question (when asked for) and the folders. True when the
    // copy may start; a refusal has been shown, a declined question ends silently.
    bool confirm(const CopyParameters& parameters);

    // The copy itself: the counting pass, then the copy pass, then the check of the databases.
    Result run(const CopyParameters& parameters, CopyObserver& observer);

    // Whether the copier descends into the folder of that name.
    static bool descendsInto(const QString& name);

private:
    Dialogs& m_dialogs;
};

} // namespace kzp
