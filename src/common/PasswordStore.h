#pragma once
// The password store unins000.dll in the program folder: an INI text with
// section [Accesso], key Valore = the scrambled upper-cased password.

#include <QByteArray>
#include <QString>

namespace PasswordStore {

QString path();
// The stored value; empty when the file, section or key is missing, the
// file is larger than a store ever is (64 KiB), or the store is a link
// planted by someone else (see FolderLinks).
QString readValue();
// The value in a store's content; empty when the section or key is missing.
QString parseValue(const QByteArray &content);
// Rewrites the store atomically (see ReplacingFile: new file synced, then
// moved over the old, then the folder synced): a failed write leaves the old
// store in effect, and the new files of changes that were killed half-way
// are removed.
// Once the new store has replaced the old the change is done, even where
// the folder will not sync (tried twice).
// Where no file can be created beside the store (a folder without write
// permission), the store is rewritten and synced in place. Throws
// std::runtime_error on failure, and where the store is a planted link.
void writeValue(const QString &value);

} // namespace PasswordStore
