/*
 * Checks two fixed-size byte records against a layout table written out by hand. ProjectRecord
 * stores each field as NUL-terminated text. WorkerRecord stores each field as one length byte
 * followed by its value bytes. Each test writes through set, setFinished or raw memcpy into
 * data(), then compares raw bytes and what get or finishedText reads back. Rows that depend on
 * encoding select a code page through ScopedCodePage. Other tests run under whatever code page is
 * already in force.
 */
#include "common/CodePage.h"
#include "common/ProjectRecord.h"
#include "common/WorkerRecord.h"
#include "support/CoreFakes.h"

#include <QtTest>

namespace {


// Copies exactly length bytes starting at offset, embedded NULs included, so comparisons cover a
// field's whole extent and do not stop at its terminator.
QByteArray bytesOf(const char *data, int offset, int length) { return QByteArray(data + offset, length); }

// The layout as the file format fixes it, written out independently of the
// code's own table.
struct FieldRow { int field; int offset; int size; };

// Each size counts the terminating NUL, and fields follow one another with no gap: Name at 0 with
// size 121 puts Code at 121. The last entry, 62430 + 251, gives the 62681 that projectFieldLayout
// expects as ProjectRecord::Size.
const FieldRow projectLayout[] = {
    {ProjectRecord::Name, 0, 121}, {ProjectRecord::Code, 121, 31}, {ProjectRecord::Scope, 152, 51},
    {ProjectRecord::Summary, 203, 251}, {ProjectRecord::StartDate, 454, 11}, {ProjectRecord::DueDate, 465, 11},
    {ProjectRecord::PlannedCost, 476, 13}, {ProjectRecord::Progress, 489, 51}, {ProjectRecord::Manager, 540, 51},
    {ProjectRecord::ManagerContact, 591, 51}, {ProjectRecord::Goals, 642, 251},
    {ProjectRecord::OpenIssues, 893, 251}, {ProjectRecord::Phases, 1144, 5001},
    {ProjectRecord::Finished, 6145, 3}, {ProjectRecord::TeamMembers, 6148, 5001},
    {ProjectRecord::TeamSize, 11149, 5}, {ProjectRecord::Materials, 11154, 5001},
    {ProjectRecord::Techniques, 16155, 5001}, {ProjectRecord::DoneActivities, 21156, 10001},
    {ProjectRecord::PendingActivities, 31157, 10001}, {ProjectRecord::PlannedCostItems, 41158, 5001},
    {ProjectRecord::PaymentsMade, 46159, 5001}, {ProjectRecord::PaymentsDue, 51160, 5001},
    {ProjectRecord::TotalPaid, 56161, 13}, {ProjectRecord::Notes, 56174, 5001},
    {ProjectRecord::Attachment1Path, 61175, 251}, {ProjectRecord::Attachment2Path, 61426, 251},
    {ProjectRecord::Attachment3Path, 61677, 251}, {ProjectRecord::Attachment1Description, 61928, 251},
    {ProjectRecord::Attachment2Description, 62179, 251}, {ProjectRecord::Attachment3Description, 62430, 251},
};

// Each size is the room for value bytes only, and a length byte sits at the offset before them, so
// the next offset is offset + size + 1. For example, Surname at 0 + 50 + 1 puts GivenName at 51,
// and the last field, 3792 + 250 + 1, ends at WorkerRecord::Size 4043. Every room is at most 250,
// so it fits in the length byte.
const FieldRow workerLayout[] = {
    {WorkerRecord::Surname, 0, 50}, {WorkerRecord::GivenName, 51, 50}, {WorkerRecord::TaxCode, 102, 16},
    {WorkerRecord::Sex, 119, 1}, {WorkerRecord::BirthDate, 121, 10}, {WorkerRecord::BirthTown, 132, 50},
    {WorkerRecord::BirthProvince, 183, 2}, {WorkerRecord::VatNumber, 186, 11}, {WorkerRecord::Address, 198, 50},
    {WorkerRecord::PostCode, 249, 5}, {WorkerRecord::HomeTown, 255, 50}, {WorkerRecord::HomeProvince, 306, 2},
    {WorkerRecord::MaritalStatus, 309, 50}, {WorkerRecord::Availability, 360, 250},
    {WorkerRecord::PreferredContact, 611, 50}, {WorkerRecord::PhoneHome, 662, 50},
    {WorkerRecord::PhoneMobile, 713, 50}, {WorkerRecord::PhoneOffice, 764, 50}, {WorkerRecord::Fax, 815, 50},
    {WorkerRecord::Email, 866, 50}, {WorkerRecord::MainQualification, 917, 250},
    {WorkerRecord::OtherTitles, 1168, 50}, {WorkerRecord::Iban, 1219, 27}, {WorkerRecord::AccountHolder, 1247, 50},
    {WorkerRecord::BankName, 1298, 50}, {WorkerRecord::CardNumber, 1349, 50}, {WorkerRecord::CardExpiry, 1400, 10},
    {WorkerRecord::Equipment, 1411, 250}, {WorkerRecord::PaymentMethod, 1662, 120}, {WorkerRecord::Notes, 1783, 250},
    {WorkerRecord::DocumentType, 2034, 50}, {WorkerRecord::DocumentNumber, 2085, 50},
    {WorkerRecord::DocumentIssuer, 2136, 50}, {WorkerRecord::DocumentIssueDate, 2187, 10},
    {WorkerRecord::DocumentExpiry, 2198, 10}, {WorkerRecord::Duty, 2209, 30}, {WorkerRecord::Category, 2240, 50},
    {WorkerRecord::Level, 2291, 50}, {WorkerRecord::ContractType, 2342, 50},
    {WorkerRecord::ContractStart, 2393, 10}, {WorkerRecord::ContractEnd, 2404, 10},
    {WorkerRecord::NoticeDays, 2415, 3}, {WorkerRecord::TotalPay, 2419, 15},
    {WorkerRecord::PaymentFrequency, 2435, 50}, {WorkerRecord::InstalmentAmount, 2486, 50},
    {WorkerRecord::Attachment1Path, 2537, 250}, {WorkerRecord::Attachment2Path, 2788, 250},
    {WorkerRecord::Attachment3Path, 3039, 250}, {WorkerRecord::Attachment1Description, 3290, 250},
    {WorkerRecord::Attachment2Description, 3541, 250}, {WorkerRecord::Attachment3Description, 3792, 250},
};

// Adds one data row per layout entry. The columns must exist before any row is added. The row name
// shows the field number counted from one and the offset, so a failing row identifies its field.
void addLayoutRows(const FieldRow *rows, int count)
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    for (int i = 0; i < count; ++i)
        QTest::addRow("field %d at %d", rows[i].field + 1, rows[i].offset)
            << rows[i].field << rows[i].offset << rows[i].size;
}

} // namespace

// Qt Test runs each private slot as a test case. Each slot ending in _data supplies the rows that
// the slot of the same name reads with QFETCH.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void projectFieldLayout_data();
    void projectFieldLayout();
    void projectValues_data();
    void projectValues();
    void projectFieldWithoutNulReadsWhole();
    void projectStaleBytesAreZeroed();
    void projectMemoKeepsLineFeeds();
    void finishedFlag_data();
    void finishedFlag();
    void finishedFieldHoldingOtherText();

    void workerFieldLayout_data();
    void workerFieldLayout();
    void workerValues_data();
    void workerValues();
    void workerLengthByteBeyondRoomReadsRoom();
    void workerStaleBytesAreZeroed();
    void workerFixture();

    void readersIgnoreBytesAfterTheValue_data();
    void readersIgnoreBytesAfterTheValue();

    void archivePaths();
};

// ---- project record ---------------------------------------------------------

void TestRecords::projectFieldLayout_data()
{
    // std::size gives the element count of the array, so adding a field to the table needs no
    // separate count.
    addLayoutRows(projectLayout, std::size(projectLayout));
}

// A text longer than the field lands at the field's offset, cut at size-1
// bytes, with its NUL in the field's last byte; neighbours are not touched.
void TestRecords::projectFieldLayout()
{
    QFETCH(int, field);
    QFETCH(int, offset);
    QFETCH(int, size);
    // The record size is checked in every row, so a change to the size fails against the
    // hand-written table at once.
    QCOMPARE(ProjectRecord::Size, 62681);
    // Finished is still checked for its offset here, but its bytes are written only by
    // setFinished.
    if (field == ProjectRecord::Finished) {
        // The flag has its own writer; its place is checked in finishedFlag.
        QCOMPARE(ProjectRecord::layout(ProjectRecord::Finished).offset, offset);
        return;
    }
    ProjectRecord r;
    // Filling every byte with 0xFF makes any write outside the field visible in the neighbour
    // checks below.
    std::memset(r.data(), '\xFF', ProjectRecord::Size);
    // The text is seven characters longer than the field, so every row exercises truncation to
    // size - 1 bytes.
    const QString text(size + 7, QLatin1Char('k'));
    r.set(ProjectRecord::Field(field), text);

    QCOMPARE(bytesOf(r.data(), offset, size - 1), QByteArray(size - 1, 'k'));
    QCOMPARE(r.data()[offset + size - 1], '\0');
    // The guards skip the neighbour check at the record's two edges, where no byte exists before
    // the first field or after the last one.
    if (offset > 0)
        QCOMPARE(r.data()[offset - 1], '\xFF');
    if (offset + size < ProjectRecord::Size)
        QCOMPARE(r.data()[offset + size], '\xFF');
    // get must stop at the written NUL, so it returns exactly size - 1 characters.
    QCOMPARE(r.get(ProjectRecord::Field(field)), QString(size - 1, QLatin1Char('k')));
}

void TestRecords::projectValues_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");  // the field's bytes up to and with the NUL
    QTest::addColumn<QString>("readBack");

    const QString name120(120, QLatin1Char('n'));
    // 120 bytes plus the NUL fill Name's 121 bytes exactly.
    QTest::newRow("name of 120 fills the field") << 1252 << int(ProjectRecord::Name) << name120
                                                 << name120.toLatin1() + '\0' << name120;
    // The 121st character has no room beside the NUL, so it is dropped.
    QTest::newRow("name of 121 keeps 120") << 1252 << int(ProjectRecord::Name) << name120 + "X"
                                           << name120.toLatin1() + '\0' << name120;
    // Leading and trailing spaces are stored and read back as given.
    QTest::newRow("untrimmed") << 1252 << int(ProjectRecord::Scope) << "  interno "
                               << QByteArray("  interno \0", 11) << "  interno ";
    // Each of these characters takes one byte in 1252, so the eight characters and the NUL use 9
    // bytes.
    QTest::newRow("è and € in 1252") << 1252 << int(ProjectRecord::Summary) << QString::fromUtf8("Caffè €5")
                                     << QByteArray("Caff\xE8 \x80" "5\0", 9) << QString::fromUtf8("Caffè €5");
    // A character the code page cannot represent is stored as '?', and the '?' is what reads back.
    QTest::newRow("Greek letter becomes ?") << 1252 << int(ProjectRecord::Manager) << QString::fromUtf8("Ωmega")
                                            << QByteArray("?mega\0", 6) << "?mega";
    QTest::newRow("date") << 1252 << int(ProjectRecord::StartDate) << "01/02/2024"
                          << QByteArray("01/02/2024\0", 11) << "01/02/2024";
    // An empty value stores only the NUL, and the rest of the field is zero.
    QTest::newRow("empty") << 1252 << int(ProjectRecord::TotalPaid) << "" << QByteArray("\0", 1) << "";
    // Code holds 30 bytes: "a" and fifteen double-byte characters are 31, so
    // the last character goes whole and the NUL follows at byte 29.
    QTest::newRow("932 cut between characters")
        << 932 << int(ProjectRecord::Code) << QString("a") + QString(15, QChar(0x65E5))
        << QByteArray("a") + QByteArray("\x93\xFA").repeated(14) + '\0' << QString("a") + QString(14, QChar(0x65E5));
    // The same field decoded under 1251 returns the original Cyrillic text.
    QTest::newRow("1251 text") << 1251 << int(ProjectRecord::Name) << QString::fromUtf8("Мир")
                               << QByteArray("\xCC\xE8\xF0\0", 4) << QString::fromUtf8("Мир");
}

void TestRecords::projectValues()
{
    QFETCH(int, page);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QFETCH(QString, readBack);
    // Selects the row's code page for this test body. set and get encode and decode through it, as
    // the per-row expected bytes show.
    ScopedCodePage scoped(page);

    ProjectRecord r;
    r.set(ProjectRecord::Field(field), text);
    const ProjectRecord::Layout &l = ProjectRecord::layout(ProjectRecord::Field(field));
    QByteArray expected = stored;
    // set zeroes the field's bytes after the value. The expected bytes are therefore stored padded
    // with zeros to the field size: "empty" in TotalPay's 13 bytes is one NUL and twelve zeros.
    expected.append(QByteArray(l.size - stored.size(), '\0'));
    QCOMPARE(bytesOf(r.data(), l.offset, l.size), expected);
    QCOMPARE(r.get(ProjectRecord::Field(field)), readBack);
}

void TestRecords::projectFieldWithoutNulReadsWhole()
{
    // Relies on a new record being zeroed: Materials gets no NUL written after its eight bytes.
    ProjectRecord r;
    // TeamSize (5 bytes at 11149) full to its end, Materials right after it.
    std::memcpy(r.data() + 11149, "12345", 5);
    std::memcpy(r.data() + 11154, "pennelli", 8);
    // TeamSize has no NUL inside its 5 bytes, so get reads all 5. It does not run on into the
    // Materials bytes that follow.
    QCOMPARE(r.get(ProjectRecord::TeamSize), QStringLiteral("12345"));
    QCOMPARE(r.get(ProjectRecord::Materials), QStringLiteral("pennelli"));
    // The last field of the record without NUL ends at the record's end.
    std::memset(r.data() + 62430, 'z', 251);
    QCOMPARE(r.get(ProjectRecord::Attachment3Description), QString(251, QLatin1Char('z')));
}

void TestRecords::projectStaleBytesAreZeroed()
{
    ProjectRecord r;
    r.set(ProjectRecord::Name, QStringLiteral("Ristrutturazione sede centrale"));
    // Code is filled with 31 non-NUL bytes before it is set, so only a set that clears the whole
    // field passes the check below.
    std::memset(r.data() + 121, 'q', 31);  // an earlier record's Code, no NUL at all
    r.set(ProjectRecord::Name, QStringLiteral("Sito"));
    r.set(ProjectRecord::Code, QStringLiteral("P1"));
    // Rewriting Name with a shorter value leaves no trace of the longer one: 4 bytes, then 117
    // zeros.
    QCOMPARE(bytesOf(r.data(), 0, 121), QByteArray("Sito") + QByteArray(117, '\0'));
    QCOMPARE(bytesOf(r.data(), 121, 31), QByteArray("P1") + QByteArray(29, '\0'));
    QCOMPARE(r.get(ProjectRecord::Name), QStringLiteral("Sito"));
}

void TestRecords::projectMemoKeepsLineFeeds()
{
    ProjectRecord r;
    r.set(ProjectRecord::Phases, QStringLiteral("analisi\nprogetto\n\ncollaudo"));
    // The compared bytes are 26 characters with their line feeds kept, then the NUL, then one zero
    // byte of padding.
    QCOMPARE(bytesOf(r.data(), 1144, 28), QByteArray("analisi\nprogetto\n\ncollaudo\0\0", 28));
    // The longest memo keeps its first 10,000 bytes.
    r.set(ProjectRecord::DoneActivities, QString(10050, QLatin1Char('d')));
    // DoneActivities is 10001 bytes, so 10000 characters fit and the NUL lands at offset 21156 +
    // 10000.
    QCOMPARE(r.get(ProjectRecord::DoneActivities).size(), 10000);
    QCOMPARE(r.data()[21156 + 10000], '\0');
}

void TestRecords::finishedFlag_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The expected bytes and text are the same under all three pages. The flag's stored bytes, and
    // what finishedText returns for them, do not depend on the current code page.
    for (int page : {1252, 1251, 932}) {
        const QByteArray p = QByteArray::number(page);
        QTest::newRow(p + " ticked") << page << true << QByteArray("\x53\xEC\x00", 3) << QString::fromUtf8("Sì");
        QTest::newRow(p + " not ticked") << page << false << QByteArray("\x4E\x6F\x00", 3) << "No";
    }
}

void TestRecords::finishedFlag()
{
    QFETCH(int, page);
    QFETCH(bool, finished);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    ScopedCodePage scoped(page);

    ProjectRecord r;
    // After the 0xFF fill, the checks at 6144 and 6148 show that only the flag's 3 bytes change.
    // 6144 is the last byte of Phases and 6148 is the first byte of TeamMembers.
    std::memset(r.data(), '\xFF', ProjectRecord::Size);
    r.setFinished(finished);
    QCOMPARE(bytesOf(r.data(), 6145, 3), bytes);
    QCOMPARE(r.data()[6144], '\xFF');
    QCOMPARE(r.data()[6148], '\xFF');
    QCOMPARE(r.finishedText(), text);
}

void TestRecords::finishedFieldHoldingOtherText()
{
    ProjectRecord r;
    // Text other than the two flag values is returned as it is, up to its NUL.
    std::memcpy(r.data() + 6145, " S\0", 3);
    QCOMPARE(r.finishedText(), QStringLiteral(" S"));
    // With no NUL, all 3 bytes are read and decoded under the code page already in force.
    std::memcpy(r.data() + 6145, "\x53\xEC\x21", 3);  // no NUL: read whole, decoded
    QCOMPARE(r.finishedText(), QString::fromUtf8("Sì!"));
}

// ---- worker record ----------------------------------------------------------

void TestRecords::workerFieldLayout_data()
{
    addLayoutRows(workerLayout, std::size(workerLayout));
}

// A text longer than the field: length byte N at the field's offset, the
// first N bytes after it, neighbours untouched.
void TestRecords::workerFieldLayout()
{
    QFETCH(int, field);
    QFETCH(int, offset);
    QFETCH(int, size);
    // For worker fields, size is the value room alone, not counting the length byte.
    const int room = size;
    QCOMPARE(WorkerRecord::Size, 4043);

    WorkerRecord r;
    std::memset(r.data(), '\xFF', WorkerRecord::Size);
    // Three characters more than the room force truncation, so the length byte must equal the
    // room.
    r.set(WorkerRecord::Field(field), QString(room + 3, QLatin1Char('w')));

    // The byte is compared as unsigned, so rooms above 127 are not read as negative values.
    QCOMPARE(static_cast<unsigned char>(r.data()[offset]), static_cast<unsigned char>(room));
    QCOMPARE(bytesOf(r.data(), offset + 1, room), QByteArray(room, 'w'));
    if (offset > 0)
        QCOMPARE(r.data()[offset - 1], '\xFF');
    // The first byte after the field is offset + room + 1, because the length byte comes first.
    if (offset + room + 1 < WorkerRecord::Size)
        QCOMPARE(r.data()[offset + room + 1], '\xFF');
    QCOMPARE(r.get(WorkerRecord::Field(field)), QString(room, QLatin1Char('w')));
}

void TestRecords::workerValues_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");  // length byte and the value's bytes
    QTest::addColumn<QString>("readBack");

    // PostCode has room for 5 bytes, so a 5-character value fills it exactly.
    QTest::newRow("exactly N") << 1252 << int(WorkerRecord::PostCode) << "20121" << QByteArray("\x05" "20121") << "20121";
    QTest::newRow("N + 1 keeps N") << 1252 << int(WorkerRecord::PostCode) << "201210" << QByteArray("\x05" "20121")
                                   << "20121";
    // An empty value stores only a zero length byte.
    QTest::newRow("empty") << 1252 << int(WorkerRecord::Email) << "" << QByteArray("\x00", 1) << "";
    QTest::newRow("è in 1252") << 1252 << int(WorkerRecord::Surname) << QString::fromUtf8("Mosè")
                               << QByteArray("\x04Mos\xE8") << QString::fromUtf8("Mosè");
    // The length byte counts bytes, not characters. Here each of the 9 characters encodes to one
    // byte under 1252.
    QTest::newRow("€ in 1252") << 1252 << int(WorkerRecord::TotalPay) << QString::fromUtf8("€1.500,00")
                               << QByteArray("\x09\x80" "1.500,00") << QString::fromUtf8("€1.500,00");
    QTest::newRow("Greek letter becomes ?") << 1252 << int(WorkerRecord::GivenName) << QString::fromUtf8("Σofia")
                                            << QByteArray("\x05?ofia") << "?ofia";
    // Notes has 250 bytes of room, so the length byte is 0xFA, which is 250, and the extra 50
    // characters are dropped.
    QTest::newRow("N of 250") << 1252 << int(WorkerRecord::Notes) << QString(300, QLatin1Char('n'))
                              << QByteArray("\xFA") + QByteArray(250, 'n') << QString(250, QLatin1Char('n'));
    // TaxCode has room for 16 bytes: "a" and eight double-byte characters are 17.
    QTest::newRow("932 cut between characters")
        << 932 << int(WorkerRecord::TaxCode) << QString("a") + QString(8, QChar(0x65E5))
        << QByteArray("\x0F" "a") + QByteArray("\x93\xFA").repeated(7) << QString("a") + QString(7, QChar(0x65E5));
    // Sex has one byte of room, so a double-byte character cannot be split into it. Nothing is
    // stored and the length is 0.
    QTest::newRow("932 double-byte in one byte of room")
        << 932 << int(WorkerRecord::Sex) << QString(QChar(0x65E5)) << QByteArray("\x00", 1) << "";
}

void TestRecords::workerValues()
{
    QFETCH(int, page);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QFETCH(QString, readBack);
    ScopedCodePage scoped(page);

    WorkerRecord r;
    r.set(WorkerRecord::Field(field), text);
    const WorkerRecord::Layout &l = WorkerRecord::layout(WorkerRecord::Field(field));
    QByteArray expected = stored;
    // The expected bytes cover the length byte plus the room, padded with zeros. For "exactly N",
    // 6 stored bytes against PostCode's 6 leave no padding.
    expected.append(QByteArray(l.size + 1 - stored.size(), '\0'));
    QCOMPARE(bytesOf(r.data(), l.offset, l.size + 1), expected);
    QCOMPARE(r.get(WorkerRecord::Field(field)), readBack);
}

void TestRecords::workerLengthByteBeyondRoomReadsRoom()
{
    WorkerRecord r;
    // A length byte larger than the room is cut to the room. Sex claims 200 but reads 1 byte.
    // PostCode claims 9 but reads 5, so it never reaches the 'R' placed at 255, which is the next
    // field's length byte.
    std::memcpy(r.data() + 119, "\xC8M", 2);          // Sex: length 200, room 1
    // BirthDate between the two damaged fields reads normally, which shows reading Sex did not
    // disturb it.
    std::memcpy(r.data() + 121, "\x0A" "01/02/1980", 11);
    std::memcpy(r.data() + 249, "\x09" "00184", 6);   // PostCode: length 9, room 5
    r.data()[255] = 'R';                               // next field's length byte
    QCOMPARE(r.get(WorkerRecord::Sex), QStringLiteral("M"));
    QCOMPARE(r.get(WorkerRecord::BirthDate), QStringLiteral("01/02/1980"));
    QCOMPARE(r.get(WorkerRecord::PostCode), QStringLiteral("00184"));
}

void TestRecords::workerStaleBytesAreZeroed()
{
    WorkerRecord r;
    // An earlier record's longer value, as a damaged or old file may hold it.
    std::memcpy(r.data(), "\x09" "Bianchini", 10);
    QCOMPARE(r.get(WorkerRecord::Surname), QStringLiteral("Bianchini"));
    r.set(WorkerRecord::Surname, QStringLiteral("Bo"));
    // set clears the whole field, length byte and all 50 bytes of room, not just the bytes it
    // writes.
    QCOMPARE(bytesOf(r.data(), 0, 51), QByteArray("\x02" "Bo") + QByteArray(48, '\0'));
}

// A whole record written field by field, checked against hand-placed bytes.
void TestRecords::workerFixture()
{
    WorkerRecord r;
    r.set(WorkerRecord::Surname, QStringLiteral("Rossi"));
    r.set(WorkerRecord::GivenName, QStringLiteral("Mario"));
    r.set(WorkerRecord::Sex, QStringLiteral("M"));
    r.set(WorkerRecord::ContractStart, QStringLiteral("01/03/2020"));
    r.set(WorkerRecord::ContractEnd, QStringLiteral("28/02/2025"));
    r.set(WorkerRecord::NoticeDays, QStringLiteral("30"));
    r.set(WorkerRecord::Attachment3Description, QString::fromUtf8("Contratto è"));

    // Every byte the test does not place stays zero, so a new record must be zeroed and set must
    // touch only its own field.
    QByteArray expected(4043, '\0');
    auto place = [&](int offset, const QByteArray &b) { expected.replace(offset, b.size(), b); };
    place(0, "\x05Rossi");
    place(51, "\x05Mario");
    place(119, "\x01M");
    place(2393, "\x0A" "01/03/2020");
    place(2404, "\x0A" "28/02/2025");
    place(2415, "\x02" "30");
    // Attachment3Description is the last field. Its value is 11 bytes with the accented letter as
    // one byte under the code page already in force.
    place(3792, "\x0B" "Contratto \xE8");
    QCOMPARE(QByteArray(r.data(), WorkerRecord::Size), expected);
}

// Files written by other programs keep bytes of an earlier record after each
// value: every reader stops at the NUL or at the length byte.
void TestRecords::readersIgnoreBytesAfterTheValue_data()
{
    // Selects which record type a row is checked against. field is then read as that type's Field
    // value.
    QTest::addColumn<bool>("project");
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("bytes");  // placed at the field's offset
    QTest::addColumn<QString>("text");

    // The read stops at the first NUL, so the leftover text after it is ignored.
    QTest::newRow("project name before old text") << true << int(ProjectRecord::Name)
                                                  << QByteArray("Sito\0ne sede centrale", 21) << "Sito";
    QTest::newRow("empty project field") << true << int(ProjectRecord::Code) << QByteArray("\0P-2023-17", 10) << "";
    // The length byte of 2 limits the read, even though longer old text follows it.
    QTest::newRow("worker value shorter than old one") << false << int(WorkerRecord::Surname)
                                                       << QByteArray("\x02" "Boanchini") << "Bo";
    QTest::newRow("empty worker value") << false << int(WorkerRecord::Email)
                                        << QByteArray("\0old@example.it", 15) << "";
}

void TestRecords::readersIgnoreBytesAfterTheValue()
{
    QFETCH(bool, project);
    QFETCH(int, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    if (project) {
        ProjectRecord r;
        // Writes the raw bytes straight to the field's offset, taken from layout(), with no setter
        // involved.
        std::memcpy(r.data() + ProjectRecord::layout(ProjectRecord::Field(field)).offset, bytes.constData(),
                    static_cast<size_t>(bytes.size()));
        QCOMPARE(r.get(ProjectRecord::Field(field)), text);
    } else {
        WorkerRecord r;
        std::memcpy(r.data() + WorkerRecord::layout(WorkerRecord::Field(field)).offset, bytes.constData(),
                    static_cast<size_t>(bytes.size()));
        QCOMPARE(r.get(WorkerRecord::Field(field)), text);
    }
}

void TestRecords::archivePaths()
{
    // TempProgramFolder supplies the program folder for this test. The expected paths add the file
    // name directly to folder.path(), with no separator between them.
    TempProgramFolder folder;
    QCOMPARE(YearArchivePath(QStringLiteral("2024")), folder.path() + QStringLiteral("2024.prg"));
    QCOMPARE(WorkerArchivePath(), folder.path() + QStringLiteral("Dipendenti.pro"));
}

// Creates a non-GUI application object and runs every test slot of TestRecords.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
