#pragma once
// A document written piece by piece in the 8-bit code page: created anew
// (an existing file of that name is emptied first; a link planted under the
// name by someone else is replaced, see FolderLinks), each piece written and
// flushed before the next, so that a failure leaves in the file exactly what
// came before it. No byte-order mark, no line breaks of its own.

#include <QFile>
#include <QString>
#include <stdexcept>

class DocumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class DocumentFile
{
public:
    // Throws DocumentError when the file cannot be created.
    explicit DocumentFile(const QString &path);

    // The piece in the code page, characters the page lacks as "?".
    void write(const QString &piece);
    // A piece already in the code page's bytes.
    void writeBytes(const QByteArray &bytes);
    void close();

private:
    QString m_path;
    QFile m_file;
};
