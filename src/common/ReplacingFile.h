#pragma once
// A file written whole apart from its name and then published under it in
// one step: the one way every document and the password store are written.
//
// The new file is one nobody else can open: a file without a name in the
// folder of the name, where the file system makes one (else a hidden name of
// the user's alone, see LeftBehind); where the folder lets the user make no
// file in it, or has no room for another, a file without a name in the
// user's own temporary folder, or in memory. Once whole it is synced and published:
// - made in the folder, it is moved over the name, replacing whatever stood
//   there (a file, a link of any kind, another name of some other file),
//   which is never written through;
// - made apart, or refused the move (a sticky folder, and the file under the
//   name someone else's), it is copied over the file under the name, reached
//   through the links the archives follow (see FolderLinks), under a write
//   lock on that file (waited for as long as an archive's), cut to its
//   length and synced.
// Until then nothing under the name is touched: a failure, an abandoned file
// or a kill leaves what was there as it was. Of two publishers at once each
// leaves a whole file: the later move wins, and copies in place take turns.
//
// A file moved into place takes the permissions of the file it replaces
// where that was the user's own (set-id bits aside), and its group where the
// user is in it (else the group's bits go too); in place of anything else it
// gets exactly what any new file the user makes in that folder gets: the
// umask, or the folder's default access list and its named entries. Until it
// is in place it is the user's alone. A file copied in place keeps the
// permissions of the file it is copied over.

#include "common/FolderLinks.h"

#include <QByteArray>

#include <functional>
#include <sys/types.h>

class ReplacingFile
{
public:
    ReplacingFile() = default;
    // Removes the new file, unless it has taken the name.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Creates the new file for `path`, empty; the file under the name is
    // reached through `path` where it is written in place. False, with errno
    // saying why, when no new file can be had at all.
    bool create(const QByteArray &path);
    // The same for the file `name` in the folder open as `folderFd` (for
    // reading, or only as a path: O_PATH), reached as `path` where it is
    // written in place. The descriptor stays the caller's, who may close it
    // as soon as this returns.
    bool create(int folderFd, const QByteArray &name, const QByteArray &path);
    // The new file, open for reading and writing, written from its start.
    int fd() const { return m_fd; }

    // Publishes the new file (see above). Returns 0, or the errno value of
    // what failed (ETIMEDOUT: the file under the name stayed locked; EEXIST:
    // once moved, the name led to a file other than the new one, someone
    // having put one of hers under the name the new file had before the
    // move, and not to another replacement's); refused() then says whether the file under the name was refused
    // (see FolderLinks). From the move or the copy's sync on the file is in
    // place: permissions that cannot be given, or a folder that will not
    // sync (tried twice), undo nothing and are not reported.
    int replace();
    FolderLinks::Refusal refused() const { return m_refused; }

    // For tests: every new file made in the folder is made with a name from
    // the start, as on a file system that cannot make a file without one (a
    // network folder).
    static void setNamedFromTheStart(bool named);
    // For tests and benchmarks: every new file is made apart and copied in
    // place, as where the folder lets the user make no file in it.
    static void setMadeApart(bool apart);
    // For tests: called with the folder and the new file's hidden name just
    // before the file is moved over its name.
    using BeforeMove = std::function<void(int folderFd, const QByteArray &hiddenName)>;
    static void setBeforeMove(BeforeMove hook);
    // For tests: waits until the looks for left-behind files under way are
    // done (see LeftBehind).
    static void waitForLooksAtLeftBehind();

private:
    bool create(int at, const QByteArray &folder, const QByteArray &name, const QByteArray &path);
    bool createNamed();
    bool createApart();
    int giveName();
    int move();
    int copyInPlace();
    void giveFinalPermissions();
    void unname();
    void discard();

    int m_folder = -1;
    // The folder is open for reading and can be synced, not only a path.
    bool m_folderReadable = false;
    int m_fd = -1;
    // The new file is in the user's temporary folder or in memory.
    bool m_apart = false;
    // The new file is in the folder under m_temporary.
    bool m_named = false;
    mode_t m_mode = 0600;
    gid_t m_group = gid_t(-1);
    QByteArray m_name, m_temporary, m_path;
    FolderLinks::Refusal m_refused = FolderLinks::Refusal::None;
};
