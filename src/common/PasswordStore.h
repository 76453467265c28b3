#pragma once
// The password store unins000.dll in the program folder: an INI text with
// section [Accesso], key Valore = the scrambled upper-cased password.

#include "common/FolderLinks.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace PasswordStore {

QString path();

// What reading the store found.
struct Reading
{
    // The stored value; empty when the file, section or key is missing, the
    // file cannot be read or is larger than a store ever is (64 KiB), and
    // when the store is refused.
    QString value;
    // Why the store was not read at all, although there is a file to read:
    // it is behind a link of someone else, a pipe or socket, or a file that
    // has other names too (see FolderLinks). A password checked against it
    // is neither right nor wrong.
    FolderLinks::Refusal refused = FolderLinks::Refusal::None;
};
Reading read();

// The value in a store's content; empty when the section or key is missing.
QString parseValue(const QByteArray &content);

// Thrown where the store is refused (see Reading::refused).
class Refused : public std::runtime_error
{
public:
    explicit Refused(FolderLinks::Refusal refused);
    FolderLinks::Refusal refused() const { return m_refused; }

private:
    FolderLinks::Refusal m_refused;
};

// Thrown where the store cannot be written.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Rewrites the store as a document is (see ReplacingFile): written whole
// into a new file, synced, then moved over the old one, or copied over it
// under a lock where the folder lets the user make no file beside it or move
// none over it (a folder without write permission; a sticky folder, and the
// store another user's). A failed write leaves the old store in effect, and
// the new files of changes that were killed half-way are removed. Behind
// links that may be followed (see FolderLinks) the new store takes the place
// of the file they lead to, in its folder, and the links stay. Once the new
// store is in place the change is done, even where the folder will not sync
// (tried twice). Throws Refused where the store behind its name is refused
// (a link of someone else, or a file with other names), and Error on any
// other failure.
void writeValue(const QString &value);

} // namespace PasswordStore
