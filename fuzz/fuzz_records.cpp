// The two record decoders over every code page. The first input byte picks
// the page and the record kind; the rest is the record (cut or padded with
// NULs to its size).
//  - decoding never fails and never reads outside the record;
//  - on Windows-1252 every field decodes and encodes back to the same bytes;
//  - on every page a cut encoding is a prefix of the whole encoding, and what
//    a field is set to is stored as a prefix of its encoding (on 1252, as
//    the very bytes it was read from when nothing had to be cut);
//  - the list lines' builder, which decodes the stored bytes its own faster
//    way, gives each field as the trimmed decoded text; the lines and the
//    renewal rule are built from any record without a fault.

#include "FuzzSupport.h"

#include "common/CodePage.h"
#include "common/LineBuilder.h"
#include "common/ProjectRecord.h"
#include "common/ProjectScans.h"
#include "common/TextRoutines.h"
#include "common/WorkerRecord.h"
#include "common/WorkerScans.h"

#include <QDate>

#include <cstring>
#include <vector>

namespace {

template <typename Record>
void checkRecord(const char *bytes, int page)
{
    for (int f = 0; f < Record::FieldCount; ++f) {
        const auto field = static_cast<typename Record::Field>(f);
        const QString text = Record::get(bytes, field);
        const QByteArrayView stored = Record::bytes(bytes, field);
        const QByteArray whole = CodePage::encode(text);
        if (page == 1252)
            fuzz::require(whole == stored.toByteArray(), "decode then encode gives the same bytes on 1252",
                          fuzz::hex(stored.toByteArray()) + QStringLiteral(" -> ") + fuzz::hex(whole));
        const int room = int(stored.size()) / 2;
        const QByteArray cut = CodePage::encode(text, room);
        fuzz::require(cut.size() <= room && whole.startsWith(cut), "a cut encoding is a prefix of the whole",
                      fuzz::hex(whole) + QStringLiteral(" / ") + fuzz::hex(cut));

        LineBuilder builder;
        builder.clear();
        builder.appendTrimmed(stored);
        fuzz::require(builder.line() == TrimText(text), "the line builder gives a field as its trimmed text",
                      fuzz::hex(stored.toByteArray()));

        Record r;
        r.set(field, text);
        const QByteArrayView again = Record::bytes(r.data(), field);
        fuzz::require(whole.startsWith(again.toByteArray()), "a set field holds a prefix of the encoding",
                      fuzz::hex(whole) + QStringLiteral(" / ") + fuzz::hex(again.toByteArray()));
        if (page == 1252 && again.size() == whole.size())
            fuzz::require(again.toByteArray() == stored.toByteArray(), "a field set to its own text is unchanged");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int page = fuzz::kCodePages[data[0] % fuzz::kCodePageCount];
    const bool worker = data[0] & 0x80;
    CodePage::setCurrent(page);
    const size_t recordSize = worker ? WorkerRecord::Size : ProjectRecord::Size;
    // A record-sized buffer of its own, so that the sanitizer sees any read past it.
    std::vector<char> record(recordSize, '\0');
    std::memcpy(record.data(), data + 1, std::min(size - 1, recordSize));
    if (worker) {
        checkRecord<WorkerRecord>(record.data(), page);
        fuzz::keep(WorkerListLine(record.data()).size() + RenewalListLine(record.data()).size());
        fuzz::keep(RenewalRule(record.data(), QDate(2026, 6, 15)).value_or(false));
    } else {
        checkRecord<ProjectRecord>(record.data(), page);
        fuzz::keep(ProjectListLine(record.data()).size());
    }
    return 0;
}
