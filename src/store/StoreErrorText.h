#pragma once

#include <QString>

namespace store {

class StoreError;

// What a clerk is told about a storage error: a Polish sentence for the common causes (a full disk,
// a read-only file, a damaged file, a file locked by another program), the file or the fund it
// concerns, and the engine's own text after it.
QString describeStoreError(const StoreError& error);

} // namespace store
