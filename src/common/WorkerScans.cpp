#include "common/WorkerScans.h"

#include "common/CodePage.h"
#include "common/LineBuilder.h"
#include "common/RecordFile.h"
#include "common/TextRoutines.h"

#include <cstring>

namespace {

using W = WorkerRecord;

void appendFullName(LineBuilder &b, const char *record, int width)
{
    b.beginGroup(width);
    b.appendTrimmed(W::bytes(record, W::Surname));
    b.append(u" ");
    b.appendTrimmed(W::bytes(record, W::GivenName));
    b.bring(width);
}

void buildWorkerListLine(LineBuilder &b, const char *record)
{
    b.clear();
    appendFullName(b, record, 28);
    b.append(u"  C.F. ");
    b.appendTrimmed(W::bytes(record, W::TaxCode), 16);
    b.append(u"  Mans. ");
    b.appendTrimmed(W::bytes(record, W::Duty), 24);
    b.append(u"  Tel. ");
    b.appendTrimmed(W::bytes(record, W::PreferredContact), 14);
    b.append(u"  Note: ");
    b.appendTrimmed(W::bytes(record, W::Notes));
}

void buildRenewalListLine(LineBuilder &b, const char *record)
{
    b.clear();
    appendFullName(b, record, 30);
    b.append(u"  Tel. ");
    b.appendTrimmed(W::bytes(record, W::PreferredContact), 12);
    b.append(u"  Scad. ");
    b.appendTrimmed(W::bytes(record, W::ContractEnd), 10);
    b.append(u"  Tot. \u20AC ");
    b.appendTrimmed(W::bytes(record, W::TotalPay), 12);
    b.append(u"  Rata: \u20AC ");
    b.appendTrimmed(W::bytes(record, W::InstalmentAmount), 12);
    b.append(u"  Tipo: ");
    b.appendTrimmed(W::bytes(record, W::ContractType));
}

// The line built in `b` and copied out at its size: `b` keeps its buffer.
QString builtLine(LineBuilder &b, void (*build)(LineBuilder &, const char *), const char *record)
{
    build(b, record);
    return b.line();
}

// A field's stored text, decoded as it is stored (untrimmed). Single-byte
// pages decode onto the stack: the renewal rule decodes two fields
// of every record and should allocate nothing for them.
class StoredText
{
public:
    StoredText(const char *record, W::Field field)
    {
        const QByteArrayView stored = W::bytes(record, field);
        const auto *bytes = reinterpret_cast<const unsigned char *>(stored.data());
        const int n = int(stored.size());  // a field's room is at most 255 bytes
        if (const char16_t *table = CodePage::characterTable()) {
            for (int i = 0; i < n; ++i)
                m_chars[i] = table[bytes[i]];
            m_text = QStringView(m_chars, n);
        } else {
            m_decoded = CodePage::decode(stored.data(), n);
            m_text = m_decoded;
        }
    }
    QStringView text() const { return m_text; }

private:
    char16_t m_chars[256];
    QString m_decoded;
    QStringView m_text;
};

// A whole number: leading blanks, an optional sign, decimal digits, nothing after.
std::optional<int> wholeNumber(QStringView text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return int(value);
}

} // namespace

QString WorkerListLine(const char *record)
{
    LineBuilder b;
    return builtLine(b, buildWorkerListLine, record);
}

QString RenewalListLine(const char *record)
{
    LineBuilder b;
    return builtLine(b, buildRenewalListLine, record);
}

std::optional<bool> RenewalRule(const char *record, const QDate &today)
{
    // Every record of the list comes through here.
    const std::optional<QDate> end = TextToDate(StoredText(record, W::ContractEnd).text());
    if (!end)
        return std::nullopt;
    const std::optional<int> notice = wholeNumber(StoredText(record, W::NoticeDays).text());
    if (!notice)
        return std::nullopt;
    const QDate due = end->addDays(-qint64(*notice));
    if (!due.isValid())
        return std::nullopt;
    return due <= today;
}

QStringList SearchWorkerLines(const QString &archivePath, const FieldSearch &search)
{
    QStringList lines;
    LineBuilder built;
    RecordFile archive(archivePath, W::Size);
    archive.scan([&](qint64, const char *record) {
        if (search.matchesStored([record](int field) { return W::bytes(record, W::Field(field)); }))
            lines.append(builtLine(built, buildWorkerListLine, record));
        return true;
    });
    return lines;
}

QStringList RenewalLines(const QString &archivePath, const QDate &today)
{
    QStringList lines;
    LineBuilder built;
    RecordFile archive(archivePath, W::Size);
    archive.scan([&](qint64, const char *record) {
        // An end or notice that does not convert (only written from outside
        // the program) leaves that one worker out, not the ones after it.
        if (RenewalRule(record, today).value_or(false))
            lines.append(builtLine(built, buildRenewalListLine, record));
        return true;
    });
    return lines;
}

void ForEachWorkerWithLine(const QString &archivePath, const QString &line, QString (*lineOf)(const char *),
                           const std::function<void(qint64 number, const WorkerRecord &record)> &load)
{
    // The two list lines are rebuilt in one reused buffer, so that the lookup
    // allocates nothing per worker; any other line builder is called as it is.
    void (*build)(LineBuilder &, const char *) = lineOf == WorkerListLine    ? buildWorkerListLine
                                                 : lineOf == RenewalListLine ? buildRenewalListLine
                                                                             : nullptr;
    const QString key = TrimText(line);
    WorkerRecord buffer;
    LineBuilder rebuilt;
    rebuilt.lookFor(key);
    RecordFile archive(archivePath, W::Size);
    archive.scan([&](qint64 n, const char *record) {
        const bool same = build ? (build(rebuilt, record), rebuilt.isTarget()) : TrimText(lineOf(record)) == key;
        if (same) {
            std::memcpy(buffer.data(), record, W::Size);
            load(n, buffer);
        }
        return true;
    });
}
