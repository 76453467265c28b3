#include "common/WorkerRecord.h"

#include "common/CodePage.h"
#include "common/ProgramFolder.h"

#include <algorithm>
#include <cstring>

namespace {

using Layout = WorkerRecord::Layout;

// Offset of each field's length byte and the room N for its text, in file order.
constexpr Layout fields[WorkerRecord::FieldCount] = {
    {0, 50},     // Surname
    {51, 50},    // GivenName
    {102, 16},   // TaxCode
    {119, 1},    // Sex
    {121, 10},   // BirthDate
    {132, 50},   // BirthTown
    {183, 2},    // BirthProvince
    {186, 11},   // VatNumber
    {198, 50},   // Address
    {249, 5},    // PostCode
    {255, 50},   // HomeTown
    {306, 2},    // HomeProvince
    {309, 50},   // MaritalStatus
    {360, 250},  // Availability
    {611, 50},   // PreferredContact
    {662, 50},   // PhoneHome
    {713, 50},   // PhoneMobile
    {764, 50},   // PhoneOffice
    {815, 50},   // Fax
    {866, 50},   // Email
    {917, 250},  // MainQualification
    {1168, 50},  // OtherTitles
    {1219, 27},  // Iban
    {1247, 50},  // AccountHolder
    {1298, 50},  // BankName
    {1349, 50},  // CardNumber
    {1400, 10},  // CardExpiry
    {1411, 250}, // Equipment
    {1662, 120}, // PaymentMethod
    {1783, 250}, // Notes
    {2034, 50},  // DocumentType
    {2085, 50},  // DocumentNumber
    {2136, 50},  // DocumentIssuer
    {2187, 10},  // DocumentIssueDate
    {2198, 10},  // DocumentExpiry
    {2209, 30},  // Duty
    {2240, 50},  // Category
    {2291, 50},  // Level
    {2342, 50},  // ContractType
    {2393, 10},  // ContractStart
    {2404, 10},  // ContractEnd
    {2415, 3},   // NoticeDays
    {2419, 15},  // TotalPay
    {2435, 50},  // PaymentFrequency
    {2486, 50},  // InstalmentAmount
    {2537, 250}, // Attachment1Path
    {2788, 250}, // Attachment2Path
    {3039, 250}, // Attachment3Path
    {3290, 250}, // Attachment1Description
    {3541, 250}, // Attachment2Description
    {3792, 250}, // Attachment3Description
};

constexpr bool fieldsBackToBack()
{
    for (int i = 1; i < WorkerRecord::FieldCount; ++i)
        if (fields[i].offset != fields[i - 1].offset + fields[i - 1].size + 1)
            return false;
    for (const Layout &l : fields)
        if (l.size < 1 || l.size > 255)
            return false;
    return fields[0].offset == 0;
}
static_assert(fieldsBackToBack(), "worker fields must follow each other without gaps");
static_assert(fields[WorkerRecord::FieldCount - 1].offset + fields[WorkerRecord::FieldCount - 1].size + 1
                  == WorkerRecord::Size,
              "the last worker field must end at the record size");

} // namespace

const WorkerRecord::Layout &WorkerRecord::layout(Field f) { return fields[f]; }

WorkerRecord::WorkerRecord() : m_bytes(Size, '\0') {}

QByteArrayView WorkerRecord::bytes(const char *record, Field f)
{
    const Layout &l = fields[f];
    // A length beyond the field's room can only come from a damaged file.
    const int length = std::min<int>(static_cast<unsigned char>(record[l.offset]), l.size);
    return QByteArrayView(record + l.offset + 1, length);
}

QString WorkerRecord::get(const char *record, Field f)
{
    const QByteArrayView text = bytes(record, f);
    return CodePage::decode(text.data(), static_cast<int>(text.size()));
}

void WorkerRecord::set(Field f, const QString &text)
{
    const Layout &l = fields[f];
    const QByteArray bytes = CodePage::encode(text, std::min(255, l.size));
    char *start = data() + l.offset;
    start[0] = static_cast<char>(static_cast<unsigned char>(bytes.size()));
    std::memcpy(start + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
    // No stale bytes of an earlier record stay behind the value.
    std::memset(start + 1 + bytes.size(), 0, static_cast<size_t>(l.size - bytes.size()));
}

QString WorkerArchivePath() { return ProgramFolder::file(QStringLiteral("Dipendenti.pro")); }
