#pragma once
// One worker of Dipendenti.pro: 4,043 bytes, 51 fields, each a length byte
// followed by room for N bytes of text.

#include <QByteArrayView>
#include <QString>
#include <vector>

class WorkerRecord
{
public:
    enum Field {
        Surname, GivenName, TaxCode, Sex, BirthDate, BirthTown, BirthProvince,
        VatNumber, Address, PostCode, HomeTown, HomeProvince, MaritalStatus,
        Availability, PreferredContact, PhoneHome, PhoneMobile, PhoneOffice, Fax,
        Email, MainQualification, OtherTitles, Iban, AccountHolder, BankName,
        CardNumber, CardExpiry, Equipment, PaymentMethod, Notes, DocumentType,
        DocumentNumber, DocumentIssuer, DocumentIssueDate, DocumentExpiry, Duty,
        Category, Level, ContractType, ContractStart, ContractEnd, NoticeDays,
        TotalPay, PaymentFrequency, InstalmentAmount,
        Attachment1Path, Attachment2Path, Attachment3Path,
        Attachment1Description, Attachment2Description, Attachment3Description,
        FieldCount
    };
    // offset of the length byte; N = room for text (the field takes N + 1 bytes)
    struct Layout { int offset; int size; };

    static constexpr int Size = 4043;
    static const Layout &layout(Field f);

    WorkerRecord();
    char *data() { return m_bytes.data(); }
    const char *data() const { return m_bytes.data(); }

    // The first L bytes (L = length byte, at most N), decoded.
    QString get(Field f) const { return get(data(), f); }
    static QString get(const char *record, Field f);
    // The stored bytes of that text, undecoded.
    static QByteArrayView bytes(const char *record, Field f);
    // Encoded, cut at min(255, N) bytes, length byte set, rest of the field zeroed.
    void set(Field f, const QString &text);

private:
    std::vector<char> m_bytes;
};

// <program folder>Dipendenti.pro
QString WorkerArchivePath();
