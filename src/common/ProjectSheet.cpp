#include "common/ProjectSheet.h"

#include "common/CodePage.h"
#include "common/DocumentFile.h"
#include "common/TextRoutines.h"

namespace {

// A byte the reader takes for markup: escaped as the byte it is, whatever
// character it came from. Under page 932 the yen sign is the byte of the
// backslash.
void appendEscaped(QByteArray &out, const QByteArray &bytes)
{
    for (const char b : bytes) {
        if (b == '\\' || b == '{' || b == '}')
            out += '\\';
        out += b;
    }
}

// A value's bytes in the code page. Under a page of two-byte characters the
// second byte of a character may be a backslash or a brace, which a reader
// going byte by byte takes for markup: there every byte of a character
// outside ASCII is written as a hexadecimal escape, which such a reader
// joins back into the character.
void appendLineBytes(QByteArray &out, QStringView line)
{
    if (line.isEmpty())
        return;
    if (CodePage::isSingleByte()) {
        appendEscaped(out, CodePage::encode(line.toString()));
        return;
    }
    static const char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qsizetype length = line.at(i).isHighSurrogate() && i + 1 < line.size()
                && line.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QByteArray bytes = CodePage::encode(line.mid(i, length).toString());
        i += length - 1;
        if (bytes.size() == 1 && uchar(bytes.at(0)) < 0x80) {
            appendEscaped(out, bytes);
            continue;
        }
        for (const char b : bytes) {
            out += "\\'";
            out += hex[uchar(b) >> 4];
            out += hex[uchar(b) & 0xF];
        }
    }
}

// A value as the sheet writes it: a bare line break shows nothing in RTF,
// and memo lines would run together, so each kind (the line and paragraph
// separators of rich text controls too) becomes an RTF line break.
QByteArray valueBytes(const QString &value)
{
    QByteArray out;
    out.reserve(value.size() * 2);
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        if (c != '\r' && c != '\n' && c != 0x2028 && c != 0x2029)
            continue;
        appendLineBytes(out, QStringView(value).sliced(from, i - from));
        out += "\\line ";
        if (c == '\r' && i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    appendLineBytes(out, QStringView(value).sliced(from));
    return out;
}

} // namespace

namespace ProjectSheet {

const QStringList &Labels()
{
    static const QStringList labels = {
        QStringLiteral("Nome progetto:"),
        QStringLiteral("Codice identificativo:"),
        QStringLiteral("Ambito:"),
        QStringLiteral("Descrizione sintetica:"),
        QStringLiteral("Data inizio:"),
        QStringLiteral("Data scadenza:"),
        QStringLiteral("Costo preventivato:"),
        QStringLiteral("Stato avanzamento:"),
        QStringLiteral("Responsabile:"),
        QStringLiteral("Recapito preferenziale:"),
        QStringLiteral("Obiettivi finali:"),
        QStringLiteral("Questioni in sospeso:"),
        QStringLiteral("Fasi previste:"),
        QStringLiteral("Membri del team e compiti assegnati:"),
        QStringLiteral("Totale partecipanti:"),
        QStringLiteral("Materiali e strumenti:"),
        QStringLiteral("Tecniche di lavoro:"),
        QStringLiteral("Compiti espletati:"),
        QStringLiteral("Compiti da svolgere:"),
        QStringLiteral("Elenco costi preventivati:"),
        QStringLiteral("Pagamenti effettuati:"),
        QStringLiteral("Pagamenti da effettuare:"),
        QStringLiteral("Totale importi versati alla data attuale:"),
        QStringLiteral("Annotazioni:"),
    };
    return labels;
}

int FontCharset(int codePage)
{
    // A reader decodes a font's text by the font's charset, not by \ansicpg:
    // both must name the page the bytes are in.
    switch (codePage) {
    case 874: return 222;
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 950: return 136;
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1258: return 163;
    default: return 0;
    }
}

void Write(const QString &path, const QStringList &values)
{
    const int page = CodePage::current();
    DocumentFile file(path);
    file.write(QStringLiteral("{\\rtf1\\ansi\\ansicpg") + QString::number(page)
               + QStringLiteral("\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset")
               + QString::number(FontCharset(page))
               + QStringLiteral(" Verdana;}{\\f1\\fnil Verdana;}}"));
    file.write(QStringLiteral("{\\colortbl ;\\red0\\green0\\blue0;}"));
    file.write(QStringLiteral("\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs24 SCHEDA RIEPILOGATIVA PROGETTO\\f1\\fs16"));
    file.write(QStringLiteral("\\par \\fs24 ") + QString(48, QLatin1Char('_')));
    file.write(QStringLiteral("\\par"));

    const QStringList &labels = Labels();
    for (int i = 0; i < FieldCount; ++i) {
        const QString prefix = i == 0
            ? QStringLiteral("\\par \\pard\\f0\\fs20 ") + labels.at(i) + QStringLiteral("\\b0\\f1  \\f0 ")
            : QStringLiteral("\\par \\b ") + labels.at(i) + QStringLiteral("\\b0\\f1  \\f0 ");
        QByteArray piece = CodePage::encode(prefix) + valueBytes(TrimText(values.value(i)));
        if (i == FieldCount - 1)
            piece += "\\b";
        file.writeBytes(piece);
        file.write(QStringLiteral("\\par"));
    }
    file.write(QStringLiteral("\\par }"));
    file.close();
}

} // namespace ProjectSheet
