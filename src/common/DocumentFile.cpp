#include "common/DocumentFile.h"

#include "common/CodePage.h"
#include "common/FolderLinks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that a document of tens of megabytes costs few write calls
// (writing into a new file in pieces of a quarter of this costs a third more
// than in one call), small enough to stay in the processor's cache while it
// fills.
constexpr qsizetype BufferBytes = 1024 * 1024;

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
    // (a test's /dev/full) has nothing to empty, nor has a new file. Some
    // file systems take emptying a file as the start of its replacement and
    // push all of it to the disk when it is closed, which a file that was
    // empty anyway need not wait for.
    struct stat st;
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && st.st_size > 0 && ::ftruncate(fd, 0) != 0)) {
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
    m_buffer.reset(new char[BufferBytes]);
    m_capacity = BufferBytes;
}

DocumentFile::~DocumentFile()
{
    if (!m_file.isOpen())
        return;
    try {
        writeOut();
    } catch (const DocumentError &) {
    }
}

void DocumentFile::write(QStringView piece)
{
    if (!CodePage::isSingleByte()) {
        writeBytes(CodePage::encode(piece.toString()));
        return;
    }
    // One byte per character at most; a long piece goes in parts, never
    // between the two halves of a surrogate pair.
    while (!piece.isEmpty()) {
        qsizetype part = std::min(piece.size(), BufferBytes);
        if (part < piece.size() && piece[part - 1].isHighSurrogate())
            --part;
        wrote(CodePage::encodeSingleByteInto(piece.first(part), room(part)));
        piece = piece.sliced(part);
    }
}

void DocumentFile::writeBytes(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype part = std::min(bytes.size(), BufferBytes);
        std::memcpy(room(part), bytes.data(), size_t(part));
        wrote(part);
        bytes = bytes.sliced(part);
    }
}

void DocumentFile::makeRoom(qsizetype size)
{
    writeOut();
    if (size > m_capacity) {
        m_buffer.reset(new char[size_t(size)]);
        m_capacity = size;
    }
}

void DocumentFile::writeOut()
{
    // After a failed write nothing more is written: whatever follows would
    // no longer continue what the file holds.
    if (m_failed)
        throw DocumentError("cannot write " + m_path.toStdString());
    const qsizetype size = m_used;
    m_used = 0;
    if (size > 0 && (m_file.write(m_buffer.get(), size) != size || !m_file.flush())) {
        m_failed = true;
        throw DocumentError("cannot write " + m_path.toStdString());
    }
}

void DocumentFile::close()
{
    writeOut();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        throw DocumentError("cannot close " + m_path.toStdString());
}
