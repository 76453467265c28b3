// The project sheet on any value (the input after its first byte, as UTF-8,
// in the first and the last field), in every code page (picked by the first
// byte), read back as a reader of RTF reads it, a byte at a time:
//  - its groups are balanced;
//  - it has as many paragraphs as the sheet of plain values: no byte of a
//    value is taken for markup, whatever character it came from;
//  - each line break kept in a value is one RTF line break.

#include "FuzzSupport.h"

#include "common/CodePage.h"
#include "common/DiskSync.h"
#include "common/ProjectSheet.h"
#include "common/TextRoutines.h"
#include "support/RtfReading.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

int lineBreaks(const QString &value)
{
    int breaks = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        if (c == '\r' && i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
            ++i;
        breaks += c == '\r' || c == '\n' || c == 0x2028 || c == 0x2029;
    }
    return breaks;
}

QByteArray sheet(const QString &path, const QString &value)
{
    QStringList values(ProjectSheet::FieldCount);
    values.first() = value;
    values.last() = value;
    ProjectSheet::Write(path, values);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fuzz::failed("the sheet is written", path);
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir folder;
    static int plainParagraphs = -1;
    const QString path = folder.filePath(QStringLiteral("Scheda_Progetto.rtf"));
    if (plainParagraphs < 0) {
        // The sheet's bytes are what is looked at, not their way to the disk.
        DiskSync::setHook([](int) { return 0; });
        plainParagraphs = readRtf(sheet(path, QStringLiteral("x"))).paragraphs;
    }

    CodePage::setCurrent(fuzz::kCodePages[data[0] % fuzz::kCodePageCount]);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QByteArray rtf = sheet(path, value);
    const RtfReading r = readRtf(rtf);
    const QString detail = QString::number(CodePage::current()) + QLatin1Char(' ') + fuzz::hex(value.toUtf8());
    fuzz::require(r.balanced, "the groups are balanced", detail);
    fuzz::require(r.paragraphs == plainParagraphs, "as many paragraphs as a sheet of plain values", detail);
    fuzz::require(r.lines == 2 * lineBreaks(TrimText(value)), "a line break is one RTF line break", detail);
    return 0;
}
