#pragma once
// A document written piece by piece in the 8-bit code page into a new file
// that nobody else can open, and published under the document's name only
// once it is whole (see ReplacingFile): moved over the name, or, where the
// folder refuses that, copied in place under a lock. A document that fails or
// is abandoned half-way leaves the previous one as it was. The pieces are
// gathered in a buffer and written out in their order. No byte-order mark,
// no line breaks of its own. A document longer than a block is written by a
// thread of its own, a block at a time and in order, while the next block is
// gathered.

#include "common/ReplacingFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <stdexcept>
#include <string>

class BlockWriter;

class DocumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class DocumentFile
{
public:
    // Throws DocumentError when no new file can be had.
    explicit DocumentFile(const QString &path);
    // A document left without close() (an exception on the way) is given up:
    // the previous one stays.
    ~DocumentFile();
    DocumentFile(const DocumentFile &) = delete;
    DocumentFile &operator=(const DocumentFile &) = delete;

    // The piece in the code page, characters the page lacks as "?".
    void write(QStringView piece);
    // A piece already in the code page's bytes.
    void writeBytes(QByteArrayView bytes);
    // Room for `size` more bytes at the end of what is gathered; the bytes
    // put there count once `wrote` says how many they are.
    char *room(qsizetype size)
    {
        if (m_used + size > m_capacity)
            makeRoom(size);
        return m_buffer.get() + m_used;
    }
    void wrote(qsizetype size)
    {
        m_used += size;
        if (m_used >= Block)
            writeBlocks();
    }
    // Writes out what is gathered and publishes the document; throws
    // DocumentError when either fails (the file under the name refused, or
    // locked for longer than an archive is waited for, among them).
    void close();

    // What is written at once: large enough that a document of tens of
    // megabytes costs few write calls, small enough to stay in the
    // processor's cache while it fills. The file is written a whole number
    // of these at a time, so that each call begins where a block of the
    // file does, which the system keeps in fewer and larger pieces than
    // writes that begin anywhere.
    static constexpr qsizetype Block = 1024 * 1024;
    // Room beyond a block for the piece that fills it; a longer piece makes
    // the buffer larger.
    static constexpr qsizetype Spare = 64 * 1024;

private:
    void makeRoom(qsizetype size);
    void writeBlocks();
    void writeOut();
    void writeAll(const char *data, qsizetype size);
    // Waits until the blocks handed to the writer are written; throws
    // DocumentError when they could not be.
    void waitForWriter();
    std::string failure() const;

    QString m_path;
    ReplacingFile m_file;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_capacity = 0;
    qsizetype m_used = 0;
    bool m_failed = false;
    // The buffer the writer has, or the one it had, given back when it has
    // written it.
    std::unique_ptr<char[]> m_other;
    qsizetype m_otherCapacity = 0;
    std::unique_ptr<BlockWriter> m_writer;
    bool m_noWriter = false;
};
