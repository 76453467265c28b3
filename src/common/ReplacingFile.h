#pragma once
// A file that takes its name only once it is whole: written as a new file of
// the program's own in the same folder, synced, and then moved over the name.
// Whatever stood under the name (a file, a link of any kind, another name of
// some other file) is replaced, never written through; a failure at any
// point, or a kill, leaves it as it was; of two replacements at once the
// later move wins, and each leaves a whole file.
//
// Nobody else can open the new file before it is in place with its final
// permissions: it has no name while it is written, where the file system
// allows that, or else is the user's alone; it is given its permissions only
// once it has taken the name. It takes the permission bits (set-id bits
// aside) of the regular file it replaces and, where the user belongs to it,
// that file's group; in place of anything else it gets the user's default
// permissions.
//
// A new file with a name is hidden, named after the name it replaces, the
// process and a random part (".Progetti.xls.4711.0123456789abcdef"), and
// locked while it has that name. The first replacement of a name in a folder
// that a program makes looks, on a thread of its own, for the user's files of
// that kind that a killed program left behind, and removes them; it leaves
// alone those still locked, every file of another user and every name that
// is not of this kind.

#include <QByteArray>

#include <sys/types.h>

class ReplacingFile
{
public:
    ReplacingFile() = default;
    // Removes the new file, unless it has replaced the name.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Creates the new file for `path`, empty. False, with errno saying why,
    // when it cannot be created: EACCES or EPERM where the folder does not
    // let the user create a file in it.
    bool create(const QByteArray &path);
    // The same for the file `name` in the folder open as `folderFd` (for
    // reading, or only as a path: O_PATH). The descriptor stays the caller's,
    // who may close it as soon as this returns.
    bool create(int folderFd, const QByteArray &name);
    // The new file, open for reading and writing; after a replace() that
    // failed, still open (and no longer in the folder) until this object is
    // destroyed or creates another, so that what was written can be read
    // back.
    int fd() const { return m_fd; }

    // Syncs the new file and moves it over the name, gives it its
    // permissions, and syncs it and the folder. Returns 0, or the errno value
    // of the sync or move that failed; the new file is then removed from the
    // folder and the name left as it was. A move the folder refuses (EPERM or
    // EACCES: a sticky folder, and the name another user's) is reported as
    // such, so that the caller can write the file in place instead. From the
    // move on the replacement is done: permissions that cannot be given, or a
    // file or folder that will not sync (tried twice), undo nothing and are
    // not reported.
    int replace();

    // For tests: every new file is made with a name from the start, as on a
    // file system that cannot make a file without one (a network folder).
    static void setNamedFromTheStart(bool named);
    // For tests: waits until the looks for left-behind files under way are
    // done.
    static void waitForLooksAtLeftBehind();

private:
    bool create(int at, const QByteArray &folder, const QByteArray &name);
    bool createNamed();
    int giveName();
    bool giveFinalPermissions();
    void unname();
    void discard();

    int m_folder = -1;
    // The folder is open for reading and can be synced, not only a path.
    bool m_folderReadable = false;
    int m_fd = -1;
    // The new file is in the folder under m_temporary.
    bool m_named = false;
    mode_t m_mode = 0600;
    gid_t m_group = gid_t(-1);
    QByteArray m_name, m_temporary;
};
