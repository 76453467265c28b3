#pragma once
// Opening files in the program folder, which every workstation shares:
// whoever can write the folder can plant a symbolic link under a name the
// program writes, and make a save write into a file of someone else. A link
// there is followed only when it belongs to the user running the program or
// to root (an administrator who moved a file to another disk), and so is
// every further link on the way to the file, each judged by the very link
// that is followed, not by a second look at its name. Any other link is not
// followed. Nor is a pipe or socket under such a name opened: it would hold
// the program until someone opened its other end.

#include <QByteArray>

namespace FolderLinks {

struct Opened
{
    int fd = -1;           // -1: not opened (errno says why, unless planted)
    bool created = false;  // the file was missing and this open made it
    bool planted = false;  // a link on the way may not be followed; or a pipe or socket,
                           // or (see open) a file with other names
};

// Opens `path` with `flags` (the access mode and flags other than O_CREAT,
// O_EXCL and O_TRUNC; close-on-exec is added). With `create` a missing file
// is made empty with the user's default permissions; a file that exists is
// never truncated. A regular file that has other names too (hard links) is
// refused as planted: anyone can give a file of someone else such a name.
Opened open(const QByteArray &path, int flags, bool create);

// The same for a caller that refuses by itself, under its lock, whatever is
// not a regular file or has other names: a pipe or socket is opened without
// waiting and left to it, and the descriptor stays non-blocking, which the
// reads, writes and locks of a regular file do not heed. Three system calls
// fewer: an archive is opened for every record shown.
Opened openTypeCheckedByCaller(const QByteArray &path, int flags, bool create);

// True when `path` leads through a symbolic link that may not be followed,
// or to a regular file that has other names too.
bool isPlantedLink(const QByteArray &path);

} // namespace FolderLinks
