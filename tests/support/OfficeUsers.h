#pragma once
// The users of an office sharing the program folder, for tests of what one
// of them can do to another's files: the one who runs the program, a
// coworker and someone hostile, all three in the office's group, and work
// done as one of them in a child process.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The users of an office: the one who runs the program, a coworker and
// someone hostile, all three in the office's group.
const uid_t kUser = 60001;
const uid_t kCoworker = 60002;
const uid_t kHostile = 60003;
const gid_t kUsersGroup = 60001;
const gid_t kOffice = 60010;
const gid_t kOtherGroup = 60020;
// Someone outside the office, in a group of her own.
const uid_t kOutsider = 60004;
const gid_t kOutsidersGroup = 60004;

// A child process that runs `work` as `uid`, with `group` as its group and
// the office's too (unless `inOffice` is false), under `mask`.
class AsUser
{
public:
    AsUser(uid_t uid, gid_t group, mode_t mask, const std::function<int()> &work, bool inOffice = true)
    {
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        const gid_t groups[] = {group, kOffice};
        if (::setgroups(inOffice ? 2 : 1, groups) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(255);
        ::umask(mask);
        int result = 255;
        try {
            result = work();
        } catch (...) {
        }
        ::_exit(result & 0xFF);
    }
    ~AsUser() { wait(); }

    // What `work` returned, or -1 when the child did not get to run it or
    // did not finish normally.
    int wait()
    {
        if (m_pid > 0) {
            int status = 0;
            m_result = ::waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) && WEXITSTATUS(status) != 255
                           ? WEXITSTATUS(status)
                           : -1;
            m_pid = -1;
        }
        return m_result;
    }

private:
    pid_t m_pid = -1;
    int m_result = -1;
};

// Makes `path` a file of `owner` and `group` with `mode` holding `bytes`.
inline bool makeFile(const QString &path, const QByteArray &bytes, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    file.close();
    return written && ::chown(native.constData(), owner, group) == 0
           && ::chmod(native.constData(), mode) == 0;
}

inline bool setFolder(const QString &folder, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray native = QFile::encodeName(folder);
    return ::chown(native.constData(), owner, group) == 0 && ::chmod(native.constData(), mode) == 0;
}

} // namespace
