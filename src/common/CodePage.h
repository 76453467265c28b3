#pragma once
// The 8-bit code page of every record field and exported text file. Picked once
// from the user's locale: Windows-1252 under Italian, C and every language
// without a page of its own. Characters the page lacks are written as "?".
// No byte-order mark ever. Decoding never fails: a byte from 0x80 to 0x9F that
// a single-byte page leaves undefined reads as the C1 control of the same value
// (and is written back as that byte); any other undefined byte or broken
// multi-byte sequence reads as U+FFFD.

#include <QByteArray>
#include <QString>
#include <QStringView>

class CodePage
{
public:
    // Picks the page from the locale name (e.g. "it_IT.UTF-8", "ru_RU", "zh_TW").
    static int forLocaleName(const QString &localeName);
    // Picks the page from the process's locale (LC_ALL / LC_CTYPE / LANG).
    static void initFromSystem();
    static int current();
    static void setCurrent(int codePage);

    static QByteArray encode(const QString &text);
    // Encodes and cuts at maxBytes without splitting a multi-byte character.
    static QByteArray encode(const QString &text, int maxBytes);
    // Encodes into `out`, which has room for text.size() bytes, and returns
    // the bytes written. For single-byte pages only (isSingleByte()).
    static qsizetype encodeSingleByteInto(QStringView text, char *out);
    static QString decode(const char *bytes, int length);
    static QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
    // Decodes into `out`, reusing its buffer: for scans that decode a field of
    // every record, so that no record costs an allocation.
    static void decodeInto(const char *bytes, int length, QString &out);
    // The character of each of the 256 bytes in the current page, for
    // decoding a byte at a time; null where the page has more than one byte
    // per character. The table stays valid for the whole run.
    static const char16_t *characterTable();
    // One byte per character in the current page: a text's characters and
    // bytes then correspond one to one.
    static bool isSingleByte();
    // Whether U+00A0 to U+00FF are written as the byte of the same value, as
    // in Windows-1252 (as ASCII is in every page): most Western text then
    // goes into a document unchanged.
    static bool keepsLatin1();
};
