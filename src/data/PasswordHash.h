#pragma once

#include <QString>

namespace kzp {

// Passwords of the users table are kept as argon2id hashes (libsodium's crypto_pwhash_str): the
// stored text carries its salt and cost parameters. Comparison is exact: letter case matters and
// nothing is trimmed.
class PasswordHash {
public:
    // The stored form of a password; an empty password is stored as an empty text (a new user
    // logs in with an empty password until one is set).
    static QString hash(const QString& password);
    // The stored form of a password its user must replace at the next login (one carried over from
    // a place where others could read it): the hash with a mark in front.
    static QString hashToReplace(const QString& password);
    // Whether the stored form carries that mark.
    static bool mustReplace(const QString& stored);
    // Whether the password matches the stored form. An empty stored form matches only the empty
    // password; a stored form that is not a hash matches nothing.
    static bool verify(const QString& password, const QString& stored);
    // Whether the stored form was made with weaker parameters than hash() uses now.
    static bool needsRehash(const QString& stored);
    // Spends the time of one verification on a hash nobody's password matches: a login with an
    // unknown name (or a user without a password) costs what a known one does, so names cannot be
    // told apart by the answer's delay.
    static void verifyDummy(const QString& password);
    // How many hash verifications this process has run (verify and verifyDummy alike).
    static quint64 verificationCount();
};

} // namespace kzp
