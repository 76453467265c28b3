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
#include <QString>

namespace FolderLinks {

// Why a name that the system would open is not used.
enum class Refusal {
    None,
    ForeignLink,  // a link on the way belongs to neither the user nor root
    NotAFile,     // a pipe or socket under the name
    SecondName,   // a regular file that has other names too (hard links)
};

// What the user is told of a refused file: `file` names it ("file di
// archivio"), `restored` what the administrator puts back ("file di
// archivio"). Empty for Refusal::None.
QString refusalMessage(Refusal refused, const QString &file, const QString &restored);

// The folder a file was found or made in. A file made there, or moved there
// over another, is there after a power cut only once the folder's entries
// are on the disk too.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    // The folder open as `fd` (O_PATH will do), which it then closes.
    static Folder adopt(int fd);
    // The folder of `path`, the folder it names with its last component gone.
    static Folder of(const QByteArray &path);

    // Syncs the folder's entries: 0 or the errno value (see DiskSync).
    int sync() const;
    // The folder open (O_PATH), for the calls that take a folder; -1 where it
    // is known by its path only.
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    QByteArray m_path;  // where m_fd is -1: a path in the folder
};

struct Opened
{
    int fd = -1;           // -1: not opened (errno says why, unless refused)
    bool created = false;  // the file was missing and this open made it
    Refusal refused = Refusal::None;
    Folder folder;         // where the file was opened or made, once opened
};

// Opens `path` with `flags` (the access mode and flags other than O_CREAT,
// O_EXCL and O_TRUNC; close-on-exec is added). With `create` a missing file
// is made empty with the user's default permissions; a file that exists is
// never truncated. A pipe or socket is refused as no file, and a regular file
// that has other names too (hard links) as such: anyone can give a file of
// someone else such a name.
Opened open(const QByteArray &path, int flags, bool create);

// The same for a caller that refuses by itself, under its lock, whatever is
// not a regular file or has other names: a pipe or socket is opened without
// waiting and left to it, and the descriptor stays non-blocking, which the
// reads, writes and locks of a regular file do not heed. Three system calls
// fewer: an archive is opened for every record shown.
Opened openTypeCheckedByCaller(const QByteArray &path, int flags, bool create);

// Where `path` leads through the links that may be followed: the folder that
// holds the file at the end, or would hold it where it is missing, and the
// file's name there. For a caller that puts a new file in place of that one
// and leaves the links as they are.
struct Place
{
    Folder folder;
    QByteArray name;  // empty: no place (errno says why, unless refused)
    Refusal refused = Refusal::None;  // a file with other names is refused too
};
Place locate(const QByteArray &path);

} // namespace FolderLinks
