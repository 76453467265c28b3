#pragma once
// One filter of the searches, prepared once per search: its text as typed,
// lower-cased, is looked for in a field's stored text, lower-cased (ASCII
// letters only). Where the code page has one byte per character the stored
// bytes are compared as they are, so that testing a record decodes nothing
// and allocates nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class FilterText
{
public:
    explicit FilterText(const QString &typed);

    // True when the filter's text occurs in the decoded `stored` text.
    bool occursIn(QByteArrayView stored) const;

private:
    enum class Mode { Bytes, Never, Decoded };
    QString m_lowered;
    QByteArray m_needle;  // m_lowered in the code page, for Mode::Bytes
    Mode m_mode = Mode::Decoded;
};
