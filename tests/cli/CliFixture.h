#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace kzp::test {

// What one run of kzp-cli answered.
struct CliOutcome {
    int exitCode = -1;
    QString out;
    QString err;
    QJsonObject json() const; // stdout read as the --json result
};

// Runs a program to its end (a generous guard against a hang), in `folder` when given, with
// KZP_HASLO set to `password` (unset when null).
CliOutcome runProgram(const QString& program, const QStringList& arguments, const QString& password = QString(),
                      const QString& folder = QString(), const QStringList& environment = {});

// The first column of the first row a query answers in a database file, read-only.
QVariant scalar(const QString& databaseFile, const QString& sql);

// Runs one statement on a database file, past every rule of the program.
void execute(const QString& databaseFile, const QString& sql);

// Every test gets its own copy of the demo working directory made for 2026-12-11: months up to
// November 2026 with the funds closed through October; fund 1 works with payroll (folder "place",
// November's installments exported and the payroll month closed), fund 2 does not. Users: KASJER
// (every right but administration), PODGLAD (browsing), BYLY (not active), ADMIN (the initial
// password).
class CliTest : public ::testing::Test {
protected:
    void SetUp() override;

    // kzp-cli on the copy as KASJER unless the arguments name another user.
    CliOutcome cli(QStringList arguments, const QString& password = QStringLiteral("kasa1"),
                   const QString& folder = QString());

    QString work() const { return m_dir.path(); }
    QString fundDb(int fund) const;
    QString sharedDb() const;
    // A column of the fund register for a fund.
    QVariant fundField(int fund, const QString& field) const;

    QTemporaryDir m_dir;
};

} // namespace kzp::test
