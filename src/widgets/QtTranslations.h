#pragma once

class QCoreApplication;

namespace widgets {

// Qt's own windows and menus (folder and file pickers, print set-up, the context menu of a text
// field) in Polish: installs Qt's Polish translations on the application. Answers whether they
// were found; without them those windows stay in English and nothing else changes.
bool installQtTranslations(QCoreApplication& app);

} // namespace widgets
