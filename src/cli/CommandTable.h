#pragma once

#include "cli/CliCommand.h"

#include <QList>

namespace kzp::cli {

// Every command of kzp-cli in the order --help lists them.
const QList<CliCommand>& commandTable();
// The command of that name, or none.
const CliCommand* findCommand(const QString& name);

} // namespace kzp::cli
