#pragma once
// Makes written bytes durable before an operation reports success: a save
// that the user is told is done must survive a power cut or a crash of the
// machine. Every archive write and every password store write goes through
// here, so a test can make the sync fail and see what the user is told.

#include <QString>
#include <functional>

namespace DiskSync {

// The data of an open file on the disk (fdatasync where the system has it,
// fsync otherwise, the full sync on macOS). Returns 0 or the errno value.
int syncData(int fd);

// The data and the attributes (permissions, group) of an open file on the
// disk (fsync; the full sync on macOS). Returns 0 or the errno value.
int syncFile(int fd);

// Everything on the file system of the open file `fd` (syncfs where the
// system has it, every file system otherwise): the entries of a folder that
// the user may not open to sync. Returns 0 or the errno value.
int syncFileSystem(int fd);

// The entries of a folder on the disk, after a file in it was created or
// renamed. Returns 0 or the errno value; a file system that cannot sync a
// folder (EINVAL) counts as done.
int syncFolder(const QString &path);
// The same for a folder already open (O_RDONLY | O_DIRECTORY).
int syncOpenFolder(int fd);

// Closes a descriptor that was written and synced. Returns 0 or the errno
// value of the close: a network folder may report a failed write only
// here. The descriptor is closed whatever is returned.
int closeFile(int fd);

// For tests: every sync (data, file, file system and folder) calls the hook instead, with the
// descriptor about to be synced; it returns 0 or the errno value to report.
// An empty hook restores the real sync.
using Hook = std::function<int(int fd)>;
void setHook(Hook hook);
// For tests: every closeFile closes and then returns what the hook returns
// instead of the close's own result. An empty hook restores the real close.
using CloseHook = std::function<int()>;
void setCloseHook(CloseHook hook);

} // namespace DiskSync
