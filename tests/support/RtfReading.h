#pragma once
// Reading RTF back as a reader that goes byte by byte does: for the tests and
// the fuzzing of the project sheet.

#include <QByteArray>

// What a reader that goes byte by byte makes of an RTF document: whether its
// groups balance, how many paragraph marks and line breaks it holds, and its
// text bytes
// (hexadecimal escapes and escaped symbols joined in).
struct RtfReading
{
    bool balanced = true;
    int paragraphs = 0;
    int lines = 0;
    QByteArray text;
};

inline RtfReading readRtf(const QByteArray &rtf)
{
    RtfReading r;
    int depth = 0;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0)
                r.balanced = false;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char next = rtf.at(++i);
            if (isLetter(next)) {
                qsizetype end = i;
                while (end < rtf.size() && isLetter(rtf.at(end)))
                    ++end;
                const QByteArray word = rtf.mid(i, end - i);
                while (end < rtf.size() && (rtf.at(end) == '-' || (rtf.at(end) >= '0' && rtf.at(end) <= '9')))
                    ++end;
                if (end < rtf.size() && rtf.at(end) == ' ')
                    ++end;
                if (word == "par")
                    ++r.paragraphs;
                else if (word == "line")
                    ++r.lines;
                i = end - 1;
            } else if (next == '\'' && i + 2 < rtf.size()) {
                r.text += char(rtf.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                r.text += next;
            }
        } else if (c != '\r' && c != '\n') {
            r.text += c;
        }
    }
    if (depth != 0)
        r.balanced = false;
    return r;
}
