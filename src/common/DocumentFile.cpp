#include "common/DocumentFile.h"

#include "common/CodePage.h"

DocumentFile::DocumentFile(const QString &path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DocumentError("cannot create " + path.toStdString());
}

void DocumentFile::write(const QString &piece) { writeBytes(CodePage::encode(piece)); }

void DocumentFile::writeBytes(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        throw DocumentError("cannot write " + m_file.fileName().toStdString());
}

void DocumentFile::close()
{
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        throw DocumentError("cannot close " + m_file.fileName().toStdString());
}
