#pragma once
// A file that takes its name only once it is whole: written as a new file of
// the program's own beside the name, in the same folder, synced, and then
// moved over the name. Whatever stood under the name (a file, a link of any
// kind, another name of some other file) is replaced, never written through;
// a failure at any point, or a kill, leaves it as it was; of two replacements
// at once the later move wins, and each leaves a whole file.
//
// The new file is hidden, named after the name it replaces, the process and a
// random part (".Progetti.xls.4711.0123456789abcdef"), and locked while it is
// written: the next replacement of the same name removes those that a killed
// program left behind, and leaves alone the ones still being written and
// every name that is not of this kind.

#include <QByteArray>

class ReplacingFile
{
public:
    ReplacingFile() = default;
    // Removes the new file, unless it has replaced the name.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Creates the new file beside `path`, empty and with the user's default
    // permissions. False, with errno saying why, when it cannot be created.
    bool create(const QByteArray &path);
    // The same for the file `name` in the folder open as `folderFd` (for
    // reading, or only as a path: O_PATH). The descriptor stays the caller's,
    // who may close it as soon as this returns.
    bool create(int folderFd, const QByteArray &name);
    // The new file, open for writing.
    int fd() const { return m_fd; }

    // Syncs the new file and moves it over the name, then syncs the folder.
    // Returns 0, or the errno value of the sync or move that failed; the new
    // file is then removed and the name left as it was. A move the folder
    // refuses (EPERM or EACCES: a sticky folder, and the name another user's)
    // is reported as such, so that the caller can write the file in place
    // instead. From the move on the
    // replacement is done: a folder that will not sync (tried twice) undoes
    // nothing, and is not reported.
    int replace();

private:
    void discard();

    int m_folder = -1;
    int m_fd = -1;
    QByteArray m_name, m_temporary;
};
