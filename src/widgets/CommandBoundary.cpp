/*
 * Runs a command and turns what it throws into an error dialog, returning true only when the
 * command ends without throwing.
 */
#include "widgets/CommandBoundary.h"

#include "common/Dialogs.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"

namespace widgets {

// Prefixes a store message with the Polish "data write error" heading.
QString CommandBoundary::storeErrorText(const QString& message)
{
    return QStringLiteral("Błąd zapisu danych: %1").arg(message);
}

// A RuleError shows its own message, Abort shows nothing, other store errors get a described text,
// and any other std::exception shows its what() text. Anything else propagates.
bool CommandBoundary::run(const std::function<void()>& command) const
{
    try {
        command();
        return true;
    } catch (const store::RuleError& error) {
        m_dialogs->error(error.message(), QStringLiteral("Błąd"));
    } catch (const store::Abort&) {
        // the handler that abandoned the command has already said what it had to
    } catch (const store::StoreError& error) {
        m_dialogs->error(store::describeStoreError(error), QStringLiteral("Błąd"));
    } catch (const std::exception& error) {
        m_dialogs->error(QStringLiteral("Błąd programu: %1").arg(QString::fromLocal8Bit(error.what())),
                         QStringLiteral("Błąd"));
    }
    return false;
}

bool runCommand(kzp::Dialogs& dialogs, const std::function<void()>& command)
{
    return CommandBoundary(dialogs).run(command);
}

} // namespace widgets
