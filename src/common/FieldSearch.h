#pragma once
// The filter rule of the project and worker searches: a record is listed
// when the text of every filter that takes part, as typed and with "A".."Z"
// lower-cased, occurs in its record field, lower-cased the same way. Only
// filters whose trimmed text is not empty take part (a filter of blanks is
// ignored), but the text that is matched keeps its blanks: "rossi " matches
// "Rossi Bianchi", not a field that ends in "Rossi". With no filter taking
// part every record is listed.

#include "common/FilterText.h"
#include "common/TextRoutines.h"

#include <QList>
#include <QString>

class FieldSearch
{
public:
    // `field` is the record type's field number.
    void add(int field, const QString &typed)
    {
        if (!TrimText(typed).isEmpty())
            m_filters.append({field, LowerAscii(typed), FilterText(typed)});
    }
    // How many filters take part.
    int count() const { return int(m_filters.size()); }

    // `fieldText(field)` gives the record's field as stored, untrimmed.
    template <typename FieldText>
    bool matches(FieldText &&fieldText) const
    {
        for (const Filter &f : m_filters) {
            if (!LowerAscii(fieldText(f.field)).contains(f.key))
                return false;
        }
        return true;
    }

    // The same rule on the fields' stored bytes, which scans test without
    // decoding: `storedBytes(field)` gives the field's bytes as stored
    // (QByteArrayView), without its terminator or length byte.
    template <typename StoredBytes>
    bool matchesStored(StoredBytes &&storedBytes) const
    {
        for (const Filter &f : m_filters) {
            if (!f.stored.occursIn(storedBytes(f.field)))
                return false;
        }
        return true;
    }

    // The fields the taking-part filters look at.
    QList<int> fields() const
    {
        QList<int> out;
        for (const Filter &f : m_filters)
            out.append(f.field);
        return out;
    }

private:
    struct Filter
    {
        int field;
        QString key;
        FilterText stored;
    };
    QList<Filter> m_filters;
};
