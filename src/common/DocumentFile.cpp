#include "common/DocumentFile.h"

#include "common/CodePage.h"
#include "common/FolderLinks.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferBytes = DocumentFile::Block + DocumentFile::Spare;

// The buffer of the document last written, kept for the next: a new one
// would cost a page fault for every page of it at each export.
thread_local std::unique_ptr<char[]> keptBuffer;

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
    m_buffer = std::move(keptBuffer);
    if (!m_buffer)
        m_buffer.reset(new char[BufferBytes]);
    m_capacity = BufferBytes;
    m_fd = createDocument(path);
    if (m_fd < 0) {
        keptBuffer = std::move(m_buffer);
        throw DocumentError("cannot create " + path.toStdString());
    }
}

DocumentFile::~DocumentFile()
{
    if (m_fd >= 0) {
        try {
            writeOut();
        } catch (const DocumentError &) {
        }
        ::close(m_fd);
    }
    if (m_capacity == BufferBytes)
        keptBuffer = std::move(m_buffer);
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
        qsizetype part = std::min(piece.size(), Spare);
        if (part < piece.size() && piece[part - 1].isHighSurrogate())
            --part;
        const qsizetype size = CodePage::encodeSingleByteInto(piece.first(part), room(part));
        wrote(size);
        piece = piece.sliced(part);
    }
}

void DocumentFile::writeBytes(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype part = std::min(bytes.size(), Spare);
        std::memcpy(room(part), bytes.data(), size_t(part));
        wrote(part);
        bytes = bytes.sliced(part);
    }
}

void DocumentFile::makeRoom(qsizetype size)
{
    // Only a piece longer than the spare room gets here (the buffer never
    // holds a whole block between pieces): the buffer grows to take it.
    std::unique_ptr<char[]> larger(new char[size_t(m_used + size)]);
    std::memcpy(larger.get(), m_buffer.get(), size_t(m_used));
    m_buffer = std::move(larger);
    m_capacity = m_used + size;
}

void DocumentFile::writeBlocks()
{
    const qsizetype whole = m_used - m_used % Block;
    const qsizetype rest = m_used - whole;
    m_used = 0;
    writeAll(m_buffer.get(), whole);
    std::memmove(m_buffer.get(), m_buffer.get() + whole, size_t(rest));
    m_used = rest;
}

void DocumentFile::writeOut()
{
    const qsizetype size = m_used;
    m_used = 0;
    writeAll(m_buffer.get(), size);
}

void DocumentFile::writeAll(const char *data, qsizetype size)
{
    // After a failed write nothing more is written: whatever follows would
    // no longer continue what the file holds.
    if (m_failed)
        throw DocumentError("cannot write " + m_path.toStdString());
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failed = true;
            throw DocumentError("cannot write " + m_path.toStdString());
        }
        data += written;
        size -= written;
    }
}

void DocumentFile::close()
{
    writeOut();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throw DocumentError("cannot close " + m_path.toStdString());
}
