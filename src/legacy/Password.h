#pragma once

#include "hr/PxCrypt.h"

#include <QString>
#include <QtGlobal>

namespace legacy {

// The password the previous program registered with its database session, with which its
// protected tables open without asking.
inline const QString& sessionPassword()
{
    static const QString password = QStringLiteral("Wirol");
    return password;
}

// The checksum a table protected with that password carries; 0 for no password.
inline quint32 passwordChecksum(const QString& password)
{
    return password.isEmpty() ? 0u : quint32(px_passwd_checksum(password.toLatin1().constData()));
}

} // namespace legacy
