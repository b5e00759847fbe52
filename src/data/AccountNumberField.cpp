/*
 * Hooks a cursor field's text input and display so that bank account numbers are checked, stored
 * as bare digits and shown grouped; uninstalling clears both hooks again.
 */
#include "data/AccountNumberField.h"

#include "common/BankAccount.h"
#include "store/Cursor.h"
#include "store/StoreError.h"

namespace kzp {

void installAccountNumberField(store::Cursor& cursor, const QString& field)
{
    store::FieldHooks& hooks = cursor.hooks(field);
    hooks.onSetText = [](store::Field& f, const QString& text) {
        const QString why = bankAccount::refusal(text);
        // A non-empty refusal aborts the set with a RuleError before any value is written, so the
        // field keeps what it held.
        if (!why.isEmpty())
            throw store::RuleError(why);
        const QString digits = bankAccount::normalized(text);
        if (digits.isEmpty())
            f.setValue(QVariant());
        else
            f.setValue(digits);
    };
    hooks.onGetText = [](const store::Field& f, bool) { return bankAccount::grouped(f.asString()); };
}

void uninstallAccountNumberField(store::Cursor& cursor, const QString& field)
{
    store::FieldHooks& hooks = cursor.hooks(field);
    hooks.onSetText = nullptr;
    hooks.onGetText = nullptr;
}

} // namespace kzp
