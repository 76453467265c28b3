#pragma once
// The password store unins000.dll in the program folder: an INI text with
// section [Accesso], key Valore = the scrambled upper-cased password.

#include <QString>

namespace PasswordStore {

QString path();
// The stored value; empty when the file, section or key is missing.
QString readValue();
// Rewrites the store atomically (new file, then replace): a failed write
// leaves the old store in effect. Throws std::runtime_error on failure.
void writeValue(const QString &value);

} // namespace PasswordStore
