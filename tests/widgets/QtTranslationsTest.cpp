// Qt's own windows and menus in Polish.
#include "widgets/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(QtTranslations, QtsOwnMenusAndPickersSpeakPolish)
{
    // Installing fails when the Polish Qt catalogue cannot be loaded; the streamed text names the
    // package that provides it.
    ASSERT_TRUE(widgets::installQtTranslations(*qApp)) << "qtbase_pl.qm (qt6-translations-l10n) is missing";
    QLineEdit edit;
    edit.setText(QStringLiteral("tekst"));
    // createStandardContextMenu returns a menu the caller owns, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    const QString all = items.join('|');
    EXPECT_TRUE(all.contains(QStringLiteral("Cofnij"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Wklej"))) << all.toStdString();
    // A file-dialog string is checked too, not only the line edit's menu.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));

    // Other tests of this program expect Qt's own texts untranslated.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        // Every translator parented to the application is removed and deleted, so later tests in
        // the same process get Qt's untranslated texts.
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace
