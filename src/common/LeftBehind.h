#pragma once
// The hidden files a program that was killed while it made a document (or a
// new password store) may leave in a folder, and their clean-up.
//
// A new file that must have a name before it is whole (on a file system that
// makes none without one) is hidden, named after the name it is to replace,
// the process and a random part (".Progetti.xls.4711.0123456789abcdef"), and
// locked for writing while it has that name. The first replacement of a name
// in a folder that a program makes looks, on a thread of its own, for the
// user's files of that kind that nobody holds any more, and removes them; it
// leaves alone those still locked, every file of another user, every file
// with other names and every name that is not of this kind.

#include <QByteArray>

namespace LeftBehind {

// A new hidden name of that kind for a file to replace `name`.
QByteArray temporaryName(const QByteArray &name);

// Locks the whole open file without waiting, for writing (a new file while it
// is written) or for reading (a look at one that may have been left behind).
// Returns 0, EWOULDBLOCK when someone holds a lock in the way, or the errno
// value of a system that locks nothing here. The lock belongs to the open
// file, not to the process, so that threads keep each other's files too.
int lockWhole(int fd, bool forWriting);

// Whether `entry` in the folder open as `folder` is the file open as `fd`,
// and not a link to it.
bool isNamed(int folder, const char *entry, int fd);

// Looks once in the life of the process for the left-behind files of `name`
// in the folder open as `folder` (the descriptor stays the caller's), on a
// thread of its own, or on the caller's where no thread can be had. Throws
// std::bad_alloc where memory runs short before the look is under way; the
// folder is then looked at again next time.
void lookOnce(int folder, const QByteArray &name);

// For tests: waits until the looks under way are done.
void waitForAll();

} // namespace LeftBehind
