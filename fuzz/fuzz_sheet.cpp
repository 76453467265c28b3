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

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

struct Reading
{
    bool balanced = true;
    int paragraphs = 0;
    int lines = 0;
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

Reading read(const QByteArray &rtf)
{
    Reading r;
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0)
                r.balanced = false;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            if (!isLetter(rtf.at(i + 1))) {
                i += rtf.at(i + 1) == '\'' ? 3 : 1;  // a control symbol, a byte in hex
                continue;
            }
            qsizetype end = i + 1;
            while (end < rtf.size() && isLetter(rtf.at(end)))
                ++end;
            const QByteArray word = rtf.mid(i + 1, end - i - 1);
            r.paragraphs += word == "par";
            r.lines += word == "line";
            i = end - 1;
        }
    }
    r.balanced = r.balanced && depth == 0;
    return r;
}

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
        plainParagraphs = read(sheet(path, QStringLiteral("x"))).paragraphs;
    }

    CodePage::setCurrent(fuzz::kCodePages[data[0] % fuzz::kCodePageCount]);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QByteArray rtf = sheet(path, value);
    const Reading r = read(rtf);
    const QString detail = QString::number(CodePage::current()) + QLatin1Char(' ') + fuzz::hex(value.toUtf8());
    fuzz::require(r.balanced, "the groups are balanced", detail);
    fuzz::require(r.paragraphs == plainParagraphs, "as many paragraphs as a sheet of plain values", detail);
    fuzz::require(r.lines == 2 * lineBreaks(TrimText(value)), "a line break is one RTF line break", detail);
    return 0;
}
