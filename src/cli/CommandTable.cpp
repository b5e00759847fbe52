#include "cli/CommandTable.h"

namespace kzp::cli {

// Each command lives in a file of its own (<Name>Command.cpp); a new one is declared here and
// added to the table.
CliCommand kopiaCommand();
CliCommand generujCommand();
CliCommand eksportCommand();
CliCommand importCommand();
CliCommand rejestrujCommand();
CliCommand ksiegujCommand();
CliCommand zamknijCommand();
CliCommand zestawienieCommand();
CliCommand sprawdzCommand();
CliCommand przeniesCommand();

const QList<CliCommand>& commandTable()
{
    static const QList<CliCommand> table = {
        kopiaCommand(),   generujCommand(), eksportCommand(), importCommand(),
        rejestrujCommand(), ksiegujCommand(), zamknijCommand(), zestawienieCommand(),
        sprawdzCommand(), przeniesCommand(),
    };
    return table;
}

const CliCommand* findCommand(const QString& name)
{
    for (const CliCommand& command : commandTable())
        if (command.name == name)
            return &command;
    return nullptr;
}

} // namespace kzp::cli
