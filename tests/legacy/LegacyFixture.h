#pragma once

#include "legacy/ParadoxDirectory.h"
#include "legacy/ParadoxWriter.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace legacy {
// The previous program's session password, as the tests spell it independently of the code.
inline QString sessionPasswordForTests() { return QStringLiteral("Wirol"); }
} // namespace legacy

// A working directory of the previous program in a temporary folder, written with our writer and
// read back with our reader.
class LegacyFolder : public ::testing::Test
{
protected:
    struct Table
    {
        legacy::TableHeader header;
        QList<QList<legacy::Value>> rows;
        QString error;
    };

    QString path(const QString& relative) const { return dir.filePath(relative); }

    void write(const QString& relative, const QList<legacy::Field>& fields, const QList<QList<legacy::Value>>& rows,
               const QString& password = legacy::sessionPasswordForTests(), int codePage = 1250);

    Table read(const QString& relative) const;

    QByteArray bytes(const QString& relative) const;
    void overwrite(const QString& relative, const QByteArray& content) const;

    QTemporaryDir dir;
};
