#include "common/DocumentFile.h"

#include "common/CodePage.h"
#include "common/FolderLinks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The document's name opened for writing and emptied, or -1. A link that
// someone else planted under the name is taken away and the document made
// anew in its place, so that the export never writes into the file the link
// leads to.
int createDocument(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const FolderLinks::Opened opened = FolderLinks::open(native, O_WRONLY, true);
    int fd = opened.fd;
    if (opened.planted) {
        if (::unlink(native.constData()) != 0)
            return -1;
        do {
            fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
    }
    if (fd < 0)
        return -1;
    // Emptied only now that it is known where the name leads; a device
    // (a test's /dev/full) has nothing to empty.
    struct stat st;
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

DocumentFile::DocumentFile(const QString &path) : m_path(path)
{
    const int fd = createDocument(path);
    if (fd < 0 || !m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        throw DocumentError("cannot create " + path.toStdString());
    }
}

void DocumentFile::write(const QString &piece) { writeBytes(CodePage::encode(piece)); }

void DocumentFile::writeBytes(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        throw DocumentError("cannot write " + m_path.toStdString());
}

void DocumentFile::close()
{
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        throw DocumentError("cannot close " + m_path.toStdString());
}
