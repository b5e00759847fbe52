/*
 * Loads Qt's own Polish qtbase catalog from Qt's translations folder and installs it on the
 * application, which owns the translator as its parent.
 */
#include "widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace widgets {

bool installQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    if (!translator->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted rather than left behind as an empty child of
        // the application.
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

} // namespace widgets
