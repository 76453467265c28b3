#include "common/DocumentFile.h"

#include "common/CodePage.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr qsizetype BufferBytes = DocumentFile::Block + DocumentFile::Spare;

// The buffers of the document last written, kept for the next: a new one
// would cost a page fault for every page of it at each export.
thread_local std::unique_ptr<char[]> keptBuffer, keptOther;

std::unique_ptr<char[]> takeBuffer(std::unique_ptr<char[]> &kept)
{
    std::unique_ptr<char[]> buffer = std::move(kept);
    if (!buffer)
        buffer.reset(new char[BufferBytes]);
    return buffer;
}

// Writes all `size` bytes, unless the file takes no more; false then.
bool writeAllTo(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

// Writes the blocks handed over to it into the document, on a thread of its
// own, one hand-over at a time: the system's copying of a block into the file
// takes about as long as gathering the next, and the two now overlap. The
// blocks still reach the file in their order, and after one that could not
// be written no other is written.
class BlockWriter
{
public:
    // Throws std::system_error when no thread can be started.
    explicit BlockWriter(int fd) : m_fd(fd), m_thread([this] { run(); }) {}
    ~BlockWriter()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // Hands `size` bytes over, to stay where they are until wait() returns.
    void hand(const char *data, qsizetype size)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_data = data;
            m_size = size;
            m_pending = true;
        }
        m_wake.notify_one();
    }

    // Waits until what was handed over is written; false when any of it
    // could not be.
    bool wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return !m_pending; });
        return !m_failed;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_pending || m_stop; });
            if (!m_pending)
                return;
            const char *const data = m_data;
            const qsizetype size = m_size;
            const bool failed = m_failed;
            lock.unlock();
            const bool written = !failed && writeAllTo(m_fd, data, size);
            lock.lock();
            m_failed = !written;
            m_pending = false;
            m_done.notify_one();
        }
    }

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_pending = false, m_stop = false, m_failed = false;
    std::thread m_thread;  // started last, once all the rest is in place
};

DocumentFile::DocumentFile(const QString &path) : m_path(path)
{
    if (!m_file.create(QFile::encodeName(path)))
        throw DocumentError("cannot create " + path.toStdString());
    m_buffer = takeBuffer(keptBuffer);
    m_capacity = BufferBytes;
}

DocumentFile::~DocumentFile()
{
    // The writer is done with the file before it goes.
    m_writer.reset();
    if (m_capacity == BufferBytes)
        keptBuffer = std::move(m_buffer);
    if (m_otherCapacity == BufferBytes)
        keptOther = std::move(m_other);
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
    if (!m_writer && !m_noWriter) {
        try {
            m_writer = std::make_unique<BlockWriter>(m_file.fd());
        } catch (const std::system_error &) {
            m_noWriter = true;  // no thread to be had: this one writes
        }
    }
    if (!m_writer) {
        m_used = 0;
        writeAll(m_buffer.get(), whole);
        std::memmove(m_buffer.get(), m_buffer.get() + whole, size_t(rest));
        m_used = rest;
        return;
    }
    // The blocks go to the writer, and gathering goes on in the other
    // buffer, once the writer has given it back.
    waitForWriter();
    if (!m_other) {
        m_other = takeBuffer(keptOther);
        m_otherCapacity = BufferBytes;
    }
    std::memcpy(m_other.get(), m_buffer.get() + whole, size_t(rest));
    std::swap(m_buffer, m_other);
    std::swap(m_capacity, m_otherCapacity);
    m_used = rest;
    m_writer->hand(m_other.get(), whole);
}

void DocumentFile::waitForWriter()
{
    if (m_writer && !m_writer->wait()) {
        m_failed = true;
        throw DocumentError(failure());
    }
}

std::string DocumentFile::failure() const
{
    return "cannot write " + m_path.toStdString();
}

void DocumentFile::writeOut()
{
    waitForWriter();
    const qsizetype size = m_used;
    m_used = 0;
    writeAll(m_buffer.get(), size);
}

void DocumentFile::writeAll(const char *data, qsizetype size)
{
    // After a failed write nothing more is written: the document is given up.
    if (m_failed || !writeAllTo(m_file.fd(), data, size)) {
        m_failed = true;
        throw DocumentError(failure());
    }
}

void DocumentFile::close()
{
    writeOut();
    m_writer.reset();
    if (m_file.replace() != 0)
        throw DocumentError("cannot replace " + m_path.toStdString());
}
