// Writes the demo's books as the previous program kept them, a working directory of Paradox tables
// to try the takeover on: `kzp_legacy_demo [--bledne-wiersze] [--z <working directory>] <folder>`.
#include "tools/DemoData.h"
#include "tools/ParadoxExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

namespace {

// Exit code 2 marks a usage error, as distinct from 1 for a failed run.
int usage()
{
    std::fprintf(stderr, "Użycie: kzp_legacy_demo [--bledne-wiersze] [--z <folder danych programu>] <nowy folder tabel Paradox>\n"
                         "  --bledne-wiersze  dopisuje wiersze łamiące klucze i powiązania (do odrzucenia przy przeniesieniu)\n"
                         "  --z               bierze dane z podanego folderu danych zamiast z nowych danych demonstracyjnych\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    kzp::paradox::ExportOptions options;
    QString source;
    QString target;
    // Options may come in any order. A second positional folder, an unknown "--" option, or "--z"
    // with no value that follows all fall through to usage.
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--bledne-wiersze"))
            options.brokenRows = true;
        else if (a == QLatin1String("--z") && !args.isEmpty())
            source = QDir(args.takeFirst()).absolutePath();
        else if (!a.startsWith(QLatin1String("--")) && target.isEmpty())
            target = QDir(a).absolutePath();
        else
            return usage();
    }
    if (target.isEmpty())
        return usage();
    // The target is checked before any demo data is built, so an existing folder costs nothing and
    // stays untouched.
    if (QFileInfo::exists(target)) {
        std::fprintf(stderr, "Folder %s już istnieje; nic nie zmieniono.\n", qPrintable(target));
        return 1;
    }
    // Each demo login's plain password is keyed by its short name, which ExportOptions matches
    // against NazwaKrotka when writing hasla.DB.
    for (const kzp::demo::DemoLogin& login : kzp::demo::demoLogins())
        options.passwords.insert(login.shortName, login.password);

    try {
        // The temporary directory is removed when this block ends. It is only filled when no "--z"
        // folder was given, and the export has finished reading it by then.
        QTemporaryDir demo;
        if (source.isEmpty()) {
            if (!demo.isValid())
                throw std::runtime_error("Nie można utworzyć folderu tymczasowego");
            kzp::demo::makeDemoWorkingDirectory(demo.path());
            source = demo.path();
        }
        const kzp::paradox::ExportSummary s = kzp::paradox::makeParadoxDirectory(source, target, options);
        // rows is a qint64, hence %lld.
        std::printf("Tabele Paradox w %s: %d tabel, %lld wierszy.\n", qPrintable(target), s.tables, s.rows);
        std::printf("Hasła w hasla.DB:");
        for (const kzp::demo::DemoLogin& login : kzp::demo::demoLogins())
            std::printf(" %s / %s", qPrintable(login.shortName), qPrintable(login.password));
        std::printf("\n");
        for (const QString& line : s.brokenRows)
            std::printf("Błędny wiersz: %s\n", qPrintable(line));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Nie udało się zapisać tabel Paradox: %s\n", e.what());
        return 1;
    }
    return 0;
}
