/*
 * Wraps libsodium's crypto_pwhash_str functions for user passwords. A stored form may carry a
 * one-character replace mark in front; verify and needsRehash strip it before handing the rest to
 * libsodium, while hash returns the bare hash. sodium_init runs before each libsodium call; it
 * returns 1 when already initialised, which passes the < 0 check. A process-wide atomic counter
 * counts every verification, real or dummy.
 */
#include "data/PasswordHash.h"

#include <atomic>
#include <sodium.h>
#include <stdexcept>

namespace kzp {

namespace {

// Atomic, so verifications from several threads are counted without locking.
std::atomic<quint64> verifications{0};

// Marks a stored password its user must replace; no argon2 hash begins with it.
const QChar ReplaceMark = QLatin1Char('!');

QString withoutMark(const QString& stored)
{
    // For example, "!$argon2id$..." becomes "$argon2id$..."; a text without the mark is returned
    // unchanged.
    return stored.startsWith(ReplaceMark) ? stored.mid(1) : stored;
}

// A hash made with the same cost parameters as hash() uses, of a random text nobody knows.
const char* const DummyHash =
    "$argon2id$v=19$m=65536,t=2,p=1$d4YGjFBUKNK3s/Z1C08jmg$b+032Mlks7qPabZklXHiVr+2KA9E9qPrHAQEx+F4QF4";

bool verifyHash(const QByteArray& hashed, const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    // Counted before the check, so failed and malformed comparisons are counted too.
    ++verifications;
    // libsodium returns nonzero for a mismatch and for a text it cannot parse as a hash; both give
    // false.
    return crypto_pwhash_str_verify(hashed.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

void initialiseSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

} // namespace

QString PasswordHash::hash(const QString& password)
{
    // An empty password is not hashed, so verify can accept only the empty password for it.
    if (password.isEmpty())
        return QString();
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to hash a password");
    // crypto_pwhash_str writes a NUL-terminated ASCII string, so the Latin-1 conversion is exact.
    return QString::fromLatin1(out);
}

QString PasswordHash::hashToReplace(const QString& password)
{
    return ReplaceMark + hash(password);
}

bool PasswordHash::mustReplace(const QString& stored)
{
    return stored.startsWith(ReplaceMark);
}

bool PasswordHash::verify(const QString& password, const QString& marked)
{
    const QString stored = withoutMark(marked);
    // An empty stored form, or one holding only the mark, matches only the empty password without
    // calling libsodium.
    if (stored.isEmpty())
        return password.isEmpty();
    initialiseSodium();
    // toLatin1 reverses the fromLatin1 used in hash.
    return verifyHash(stored.toLatin1(), password);
}

void PasswordHash::verifyDummy(const QString& password)
{
    initialiseSodium();
    // The result is discarded; only the time spent matters.
    verifyHash(QByteArray(DummyHash), password);
}

quint64 PasswordHash::verificationCount()
{
    return verifications.load();
}

bool PasswordHash::needsRehash(const QString& marked)
{
    const QString stored = withoutMark(marked);
    // An empty stored form has nothing to rehash.
    if (stored.isEmpty())
        return false;
    initialiseSodium();
    const QByteArray hashed = stored.toLatin1();
    // libsodium returns 1 for other parameters and -1 for a text that is not a valid hash, so both
    // count as needing a rehash.
    return crypto_pwhash_str_needs_rehash(hashed.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

} // namespace kzp
