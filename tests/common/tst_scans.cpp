// The list scans read only some bytes of each record (or many records per
// call) and test the filters on the stored bytes. Whatever they read, they
// must give what reading every record whole and decoding it gives: the same
// lines in the same order, the same records handed back. The fixtures hold
// text in every field the scans skip (some of it text the filters look for),
// bytes left behind after the values, and a partial record at the end.

#include "common/CodePage.h"
#include "common/CostSummary.h"
#include "common/ExportScans.h"
#include "common/FieldSearch.h"
#include "common/ProjectScans.h"
#include "common/RecordFile.h"
#include "common/WorkerScans.h"
#include "support/Faults.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <new>

namespace {

using P = ProjectRecord;
using W = WorkerRecord;

// The fixed day that every date rule here is checked against: a due date of 14/06 is already past
// it, while a contract ending on 15/06 ends on that very day.
const QDate today(2024, 6, 15);

// Every field filled; the memos and other skipped fields hold the words the
// filters look for, so that a scan that read them would list too much.
P project(int k, const QString &name, const QString &manager, const QString &due, const char *finished)
{
    P r;
    // Every field, including those the scans skip, first gets filler holding each word the project
    // filters look for. The named fields below then overwrite theirs, so a scan that reads a
    // skipped field lists too many records.
    for (int f = 0; f < P::FieldCount; ++f)
        r.set(P::Field(f), QStringLiteral("ristruttur Rossi edil 03/2024 %1").arg(k));
    r.set(P::Name, name);
    r.set(P::Code, QStringLiteral("PRJ-%1").arg(k));
    // Odd numbers get the building scope and even ones the culture scope, so a scope filter of
    // "edil" picks records 1, 3, 5 and 7, and also record 8, which copies record 1.
    r.set(P::Scope, k % 2 ? QStringLiteral("Edilizia") : QStringLiteral("Cultura"));
    r.set(P::Summary, QStringLiteral("Lavori %1 ").arg(k));
    // The start day is k % 28 + 1, zero-padded: record 1 starts on 02/03/2024 and record 5 on
    // 06/03/2024, so a range of 3 to 6 March holds records 2 to 5.
    r.set(P::StartDate, QStringLiteral("%1/03/2024").arg(k % 28 + 1, 2, 10, QLatin1Char('0')));
    r.set(P::DueDate, due);
    r.set(P::Progress, QStringLiteral("In corso"));
    r.set(P::Manager, manager);
    r.set(P::ManagerContact, QStringLiteral(" 333 %1 ").arg(k));
    r.set(P::Goals, QStringLiteral("Obiettivo %1").arg(k));
    // Only every third record (3 and 6) gets the open-issues text, and the "goals and open issues"
    // row counts on exactly those two.
    r.set(P::OpenIssues, k % 3 ? QString() : QStringLiteral("Nodo aperto"));
    // The finished flag is copied as three raw bytes rather than through set(), so the odd values
    // given here reach the file exactly as written.
    std::memcpy(r.data() + P::layout(P::Finished).offset, finished, 3);
    // The amount uses a decimal comma, so record 3 stores "300,50".
    r.set(P::TotalPaid, QStringLiteral("%1,50").arg(k * 100));
    return r;
}

// Bytes after a value's NUL hold what an earlier record left there.
void leaveBehind(P &r, P::Field f, const QByteArray &stale)
{
    const P::Layout &l = P::layout(f);
    // This is the room the value takes: its stored length plus one for the NUL. For a 10-byte name
    // it is 11, and the stale text starts right after that.
    const int used = int(P::bytes(r.data(), f).size()) + 1;
    // The copy is clipped to the space left in the field, so it never runs into the next field.
    std::memcpy(r.data() + l.offset + used, stale.constData(), size_t(qMin<qsizetype>(stale.size(), l.size - used)));
}

QByteArray projectFixture()
{
    QList<P> records;
    // Record 3 has a due date on a day that does not exist, record 5 has no due date, and records
    // 4, 6 and 7 carry unusual finished flags; overdueList depends on each of these.
    records << project(1, QStringLiteral("Ristrutturazione sede"), QStringLiteral("Rossi Mario"), "14/06/2024", "No\0")
            << project(2, QStringLiteral("Formazione"), QStringLiteral("Bianchi Lucia"), "15/06/2024", "No\0")
            << project(3, QStringLiteral("  RISTRUTTURAZIONE scuola  "), QStringLiteral("De Rossi Anna"), "31/02/2024",
                       "No\0")
            << project(4, QStringLiteral("Ristrutturazione sede"), QStringLiteral("Rossi Mario"), "14/06/2024", "S\xEC")
            << project(5, QString::fromUtf8("Città di Brescia €"), QStringLiteral("Rossi"), "", "No\0")
            << project(6, QStringLiteral("Manutenzione"), QStringLiteral("Rossi  Mario"), "01/06/2024", " No")
            << project(7, QStringLiteral("Ristrutturazione sede"), QStringLiteral("Rossi Mario"), "01/01/2024", "xx\0");
    // Record 8 gives the same line as record 1 and differs elsewhere.
    P twin = records[0];
    // Notes is not part of the list line, so this record lists the same as record 1 but differs in
    // its bytes.
    twin.set(P::Notes, QStringLiteral("the later twin"));
    records << twin;
    // Record 2's name is followed by text that a name filter would match if the scan read past the
    // NUL.
    leaveBehind(records[1], P::Name, "ristrutturazione Rossi");
    leaveBehind(records[1], P::Manager, "Rossi");
    // Record 3 gets the open-issues words after its goals, where only a scan that ignored the NUL
    // would find them.
    leaveBehind(records[2], P::Goals, "Nodo aperto");
    QByteArray bytes;
    // Each record is written at its full fixed size, with no separator between records.
    for (const P &r : records)
        bytes += QByteArray(r.data(), P::Size);
    // A partial record whose list fields are all there: it is no record.
    return bytes + QByteArray(records[0].data(), 7000);
}

W worker(int k, const QString &surname, const QString &duty, const QString &end, const QString &notice)
{
    W w;
    // Filler for every field, holding the words the worker filters search for.
    for (int f = 0; f < W::FieldCount; ++f)
        w.set(W::Field(f), QStringLiteral("ross istrut Tempo %1").arg(k));
    w.set(W::Surname, surname);
    w.set(W::GivenName, QStringLiteral("Nome%1").arg(k));
    w.set(W::TaxCode, QStringLiteral("RSSMRA80A01B157%1").arg(k));
    w.set(W::Duty, duty);
    w.set(W::PreferredContact, QStringLiteral("347 %1").arg(k));
    // Only odd-numbered workers get notes with an accented letter. Those are 1, 3 and 5, plus
    // record 7, which copies record 1: the four found by the "notes and contract" row.
    w.set(W::Notes, k % 2 ? QString::fromUtf8("nota è %1").arg(k) : QString());
    // The contract end and the notice days are the two fields RenewalRule reads.
    w.set(W::ContractEnd, end);
    w.set(W::NoticeDays, notice);
    w.set(W::TotalPay, QStringLiteral("1500,00"));
    w.set(W::ContractType, QStringLiteral("Tempo determinato"));
    return w;
}

QByteArray workerFixture()
{
    QList<W> records;
    records << worker(1, QStringLiteral("Rossi"), QStringLiteral("Istruttore"), "30/06/2024", "30")
            << worker(2, QStringLiteral("Rossini"), QStringLiteral("Segreteria"), "15/06/2024", "0")
            << worker(3, QStringLiteral("ROSSO"), QStringLiteral("istruttore capo"), "16/06/2024", "0")
            << worker(4, QStringLiteral("Bianchi"), QStringLiteral("Istruttore"), "01/01/2020", "x")
            << worker(5, QStringLiteral("De Rossi"), QStringLiteral("Istruttore"), "", "10")
            << worker(6, QString(), QString(), "31/12/2030", "999");
    // Record 7 starts as a copy of record 1, and the next line changes only a field outside the
    // list line.
    records << records[0];
    records.last().set(W::Iban, QStringLiteral("the later twin"));
    // A length byte shorter than the text behind it, and one beyond the room.
    W &stale = records[1];
    // The text starts one byte into the field, after its length byte, and runs past the length
    // that "Rossini" left. The "text behind the length" row therefore finds nothing.
    std::memcpy(stale.data() + W::layout(W::Surname).offset + 1, "Rossini istruttore", 18);
    // A length of 200 is more than the Duty field holds.
    stale.data()[W::layout(W::Duty).offset] = char(200);
    // This is what a Duty filter of "ross" must find in record 2, 20 bytes into the text. The
    // "length beyond the room" row expects exactly that one record.
    std::memcpy(stale.data() + W::layout(W::Duty).offset + 1 + 20, "Rossi", 5);
    QByteArray bytes;
    for (const W &w : records)
        bytes += QByteArray(w.data(), W::Size);
    return bytes + QByteArray(records[0].data(), 3000);
}

// On failure, QVERIFY and QCOMPARE return from this helper only, and the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Every whole record, read whole.
QList<QByteArray> wholeRecords(const QString &path, int size)
{
    QList<QByteArray> records;
    // The record number is ignored here. Returning true keeps the scan going, and the partial
    // record at the end of each fixture is never handed back, so "no filter" counts 8 projects and
    // 7 workers.
    RecordFile(path, size).scan([&](qint64, const char *record) {
        records << QByteArray(record, size);
        return true;
    });
    return records;
}

// The filters of the current data row.
FieldSearch searchOf()
{
    // QFETCH here reads the data row of whichever test function calls this helper. typed[i] goes
    // with fields[i], so the two columns must be the same length.
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, typed);
    FieldSearch search;
    for (int i = 0; i < fields.size(); ++i)
        search.add(fields[i], typed[i]);
    return search;
}

// The search over whole records, every filter field decoded.
template <typename Record>
QStringList wholeRecordSearch(const QString &path, const FieldSearch &search, QString (*lineOf)(const char *))
{
    QStringList lines;
    // The records stay in file order, which is the order the scans must list their lines in.
    for (const QByteArray &record : wholeRecords(path, Record::Size))
        if (search.matches([&](int f) { return Record::get(record.constData(), typename Record::Field(f)); }))
            lines << lineOf(record.constData());
    return lines;
}

struct Loaded
{
    // The record number, counted from 1 as the tests build it, together with the record's raw
    // bytes.
    qint64 number;
    QByteArray record;
    bool operator==(const Loaded &o) const { return number == o.number && record == o.record; }
};

} // namespace

namespace QTest {
template <>
char *toString(const Loaded &l)
{
    // Failure messages show the number and the first 40 bytes in hex. qstrdup is used because
    // QTest frees the string with delete[].
    return qstrdup(QByteArray::number(l.number) + " " + l.record.left(40).toHex());
}
} // namespace QTest

// init writes both fixture files fresh before each test function, so a test that overwrites one of
// them affects no other test.
class TestScans : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void projectSearch_data();
    void projectSearch();
    void overdueList();
    void costSummary_data();
    void costSummary();
    void projectLookup();
    void projectExportRows();
    void exportRowsMemoryCannotHold_data();
    void exportRowsMemoryCannotHold();
    void workerSearch_data();
    void workerSearch();
    void renewalList();
    void renewalRuleInEveryKindOfPage_data();
    void renewalRuleInEveryKindOfPage();
    void workerLookup_data();
    void workerLookup();

private:
    // Owned here: created in init and deleted in cleanup.
    QTemporaryDir *dir = nullptr;
    QString projects, workers;
};

void TestScans::init()
{
    dir = new QTemporaryDir;
    projects = dir->filePath(QStringLiteral("2024.prg"));
    workers = dir->filePath(QStringLiteral("Dipendenti.pro"));
    writeFile(projects, projectFixture());
    writeFile(workers, workerFixture());
}

void TestScans::cleanup()
{
    // Deleting a QTemporaryDir removes the directory together with the fixture files inside it.
    delete dir;
}

void TestScans::projectSearch_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("listed");

    // All 8 whole records are listed; the partial tail is not one of them.
    QTest::newRow("no filter") << QList<int>{} << QStringList{} << 8;
    // A filter of blanks only is no filter.
    QTest::newRow("blank filter") << QList<int>{P::Code} << QStringList{QStringLiteral("  ")} << 8;
    // Names matching "ristruttur" (record 3 only once ASCII letters fold) with a matching manager:
    // records 1, 3, 4, 7 and 8.
    QTest::newRow("two filters") << QList<int>{P::Name, P::Manager}
                                 << QStringList{QStringLiteral("ristruttur"), QStringLiteral("rossi")} << 5;
    // The trailing blank is kept. A manager stored without a blank after that surname fails, and
    // so does record 2's stale text.
    QTest::newRow("trailing blank") << QList<int>{P::Manager} << QStringList{QStringLiteral("rossi ")} << 6;
    // Only the ASCII letters fold, so this matches record 5's name while the accented letter still
    // has to be exact.
    QTest::newRow("accented name") << QList<int>{P::Name} << QStringList{QString::fromUtf8("CITTà")} << 1;
    QTest::newRow("accent does not fold") << QList<int>{P::Name} << QStringList{QString::fromUtf8("CITTÀ")} << 0;
    QTest::newRow("start dates of March") << QList<int>{P::StartDate} << QStringList{QStringLiteral("/03/2024")} << 8;
    // Records 1, 4 and 8 are due on 14/06.
    QTest::newRow("due date") << QList<int>{P::DueDate} << QStringList{QStringLiteral("14/06")} << 3;
    QTest::newRow("scope and summary") << QList<int>{P::Scope, P::Summary}
                                       << QStringList{QStringLiteral("EDIL"), QStringLiteral("lavori 3 ")} << 1;
    QTest::newRow("progress and code") << QList<int>{P::Progress, P::Code}
                                       << QStringList{QStringLiteral("corso"), QStringLiteral("prj-7")} << 1;
    QTest::newRow("goals and open issues") << QList<int>{P::Goals, P::OpenIssues}
                                           << QStringList{QStringLiteral("obiettivo"), QStringLiteral("nodo")} << 2;
    // This text is only in the start date and in the skipped filler, never in a name.
    QTest::newRow("a word only skipped fields hold") << QList<int>{P::Name} << QStringList{QStringLiteral("03/2024")}
                                                     << 0;
}

void TestScans::projectSearch()
{
    QFETCH(int, listed);
    const FieldSearch search = searchOf();
    const QStringList expected = wholeRecordSearch<P>(projects, search, ProjectListLine);
    // The count checks the fixture itself, so the comparison below cannot pass on two empty lists.
    QCOMPARE(expected.size(), listed);
    QCOMPARE(SearchProjectLines(projects, search), expected);
}

void TestScans::overdueList()
{
    QStringList expected;
    for (const QByteArray &record : wholeRecords(projects, P::Size))
        if (OverdueRule(record.constData(), today).value_or(false))
            expected << ProjectListLine(record.constData());
    // 1, 6 (" No") and 8; not 2 (due today), 3 (no such day), 4 (finished),
    // 5 (no due date) or 7 (neither flag).
    QCOMPARE(expected.size(), 3);
    // The scan must give the same lines in the same order.
    QCOMPARE(OverdueProjectLines(projects, today), expected);
}

void TestScans::costSummary_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // A blank scope takes every scope, and the whole of March holds every start date.
    QTest::newRow("every scope") << QStringLiteral(" ") << QDate(2024, 3, 1) << QDate(2024, 3, 31);
    // Within 3 to 6 March only records 2 to 5 start, and of those only the odd ones, 3 and 5, have
    // the building scope.
    QTest::newRow("one scope, part of March") << QStringLiteral("edil") << QDate(2024, 3, 3) << QDate(2024, 3, 6);
    // No line is listed and the total stays 0.
    QTest::newRow("a scope that is nowhere") << QStringLiteral("sanit") << QDate(2024, 1, 1) << QDate(2024, 12, 31);
}

void TestScans::costSummary()
{
    QFETCH(QString, scope);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const CostSummary::Parameters parameters{scope, from, to};

    // Whole records through the same rules.
    QStringList expected;
    double total = 0;
    for (const QByteArray &record : wholeRecords(projects, P::Size)) {
        const char *r = record.constData();
        if (!CostSummary::ScopeMatches(scope, P::get(r, P::Scope)))
            continue;
        const std::optional<QDate> start = TextToDate(P::get(r, P::StartDate));
        // A start date that does not convert leaves the record out.
        if (!start || *start < from || *start > to)
            continue;
        expected << CostSummary::CostLine(r);
        // An amount that does not read as a number adds nothing, yet its line is still listed.
        total += TextToNumber(P::get(r, P::TotalPaid)).value_or(0);
    }
    QStringList lines;
    const CostSummary::Totals totals =
        CostSummary::Scan(projects, parameters, [&](const QString &line) { lines << line; });
    QCOMPARE(lines, expected);
    QCOMPARE(totals.listed, int(expected.size()));
    QCOMPARE(totals.total, total);
}

void TestScans::projectLookup()
{
    const QList<QByteArray> records = wholeRecords(projects, P::Size);
    for (const QByteArray &chosen : records) {
        // The line is padded at both ends, so the lookup has to compare trimmed lines.
        const QString line = QStringLiteral(" ") + ProjectListLine(chosen.constData()) + QStringLiteral("\t");
        QList<Loaded> expected;
        for (int i = 0; i < records.size(); ++i)
            if (TrimText(ProjectListLine(records[i].constData())) == TrimText(line))
                expected << Loaded{i + 1, records[i]};
        QList<Loaded> loaded;
        ForEachProjectWithLine(projects, line, [&](qint64 n, const P &record) {
            loaded << Loaded{n, QByteArray(record.data(), P::Size)};
        });
        QCOMPARE(loaded, expected);
    }
    // Records 1 and 8 share their line: both are handed over, 8 last.
    int handed = 0;
    ForEachProjectWithLine(projects, ProjectListLine(records[0].constData()), [&](qint64, const P &) { ++handed; });
    // Without the padding, the lookup still finds both twins.
    QCOMPARE(handed, 2);
}

void TestScans::projectExportRows()
{
    static const P::Field exported[] = {P::Name,     P::Code,    P::Scope,          P::Summary, P::StartDate,
                                        P::DueDate,  P::PlannedCost, P::Progress,   P::Manager, P::ManagerContact,
                                        P::Goals,    P::OpenIssues,  P::TeamSize,   P::TotalPaid};
    QVector<QStringList> expected;
    for (const QByteArray &record : wholeRecords(projects, P::Size)) {
        // The first column is the row number, counted from 1.
        QStringList row{QString::number(expected.size() + 1)};
        for (P::Field f : exported)
            row << TrimText(P::get(record.constData(), f));
        // The finished column is last, trimmed like the others.
        row << TrimText(P::finishedText(record.constData()));
        expected << row;
    }
    const ExportRows rows = ReadProjectExportRows(projects);
    QCOMPARE(rows.rows, expected);
}

void TestScans::exportRowsMemoryCannotHold_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("outcome");
    const qint64 MB = 1024 * 1024;
    // 8,000 workers with every field full take some 45 MB as grid rows, and
    // a little over 5 MB as rows of nothing but their numbers.
    QTest::newRow("room for the rows") << 256 * MB << 0;
    // Outcome 1: the read threw std::bad_alloc, even though room for the bare records alone would
    // have let it begin.
    QTest::newRow("room for their numbers alone") << 48 * MB << 1;
}

// Rows that memory cannot hold are a read that did not finish, even when the
// number of records alone let it begin: none of them is handed over, however
// many were read.
void TestScans::exportRowsMemoryCannotHold()
{
    QFETCH(qint64, room);
    QFETCH(int, outcome);
    const int records = 8000;
    W full;
    for (int f = 0; f < W::FieldCount; ++f)
        full.set(W::Field(f), QString(W::layout(W::Field(f)).size, QLatin1Char('x')));
    // This overwrites the worker fixture for this test only; init writes it again before the next
    // test.
    writeFile(workers, QByteArray(full.data(), W::Size).repeated(records));
    // The lambda's code is the result: 2 means fewer rows than records, and 3 means an archive
    // error.
    const int read = runWithMemoryCapped(room, [&] {
        try {
            return ReadWorkerExportRows(workers).rows.size() == records ? 0 : 2;
        } catch (const std::bad_alloc &) {
            return 1;
        } catch (const ArchiveError &) {
            return 3;
        }
    });
    QCOMPARE(read, outcome);
}

void TestScans::workerSearch_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("listed");

    // Seven whole workers; the 3000-byte tail is not one of them.
    QTest::newRow("no filter") << QList<int>{} << QStringList{} << 7;
    // Workers 1, 3, 5 and 7 match both filters.
    QTest::newRow("two filters") << QList<int>{W::Surname, W::Duty}
                                 << QStringList{QStringLiteral("ross"), QStringLiteral("istrut")} << 4;
    // Only a surname with a blank after "de" matches, which is worker 5.
    QTest::newRow("trailing blank") << QList<int>{W::Surname} << QStringList{QStringLiteral("de ")} << 1;
    QTest::newRow("text behind the length") << QList<int>{W::Surname} << QStringList{QStringLiteral("istrut")} << 0;
    QTest::newRow("length beyond the room") << QList<int>{W::Duty} << QStringList{QStringLiteral("ross")} << 1;
    // The notes hold a lower-case accented letter, and accented letters do not fold.
    QTest::newRow("accent") << QList<int>{W::Notes} << QStringList{QString::fromUtf8("È")} << 0;
    QTest::newRow("notes and contract") << QList<int>{W::Notes, W::ContractType}
                                        << QStringList{QString::fromUtf8("NOTA è"), QStringLiteral("tempo")} << 4;
}

void TestScans::workerSearch()
{
    QFETCH(int, listed);
    const FieldSearch search = searchOf();
    const QStringList expected = wholeRecordSearch<W>(workers, search, WorkerListLine);
    QCOMPARE(expected.size(), listed);
    QCOMPARE(SearchWorkerLines(workers, search), expected);
}

void TestScans::renewalList()
{
    QStringList expected;
    for (const QByteArray &record : wholeRecords(workers, W::Size))
        if (RenewalRule(record.constData(), today).value_or(false))
            expected << RenewalListLine(record.constData());
    // 1 (in its notice), 2 (ends today with no notice) and 7; not 3 (ends
    // tomorrow), 4 (notice not a number), 5 (no end) or 6.
    QCOMPARE(expected.size(), 3);
    QCOMPARE(RenewalLines(workers, today), expected);
}

void TestScans::renewalRuleInEveryKindOfPage_data()
{
    QTest::addColumn<int>("page");
    // The same cases are run under each of these three code pages.
    for (const int page : {1252, 1251, 932})
        QTest::addRow("%d", page) << page;
}

// The rule reads the end and the notice as stored, in whatever page the
// fields were written: blanks around them are allowed, anything else is not.
void TestScans::renewalRuleInEveryKindOfPage()
{
    QFETCH(int, page);
    // The current page is saved so it can be restored before the comparison, even if the
    // comparison then fails.
    const int saved = CodePage::current();
    CodePage::setCurrent(page);
    const struct
    {
        const char *end, *notice;
        int expected;  // -1: does not convert
    } cases[] = {
        {"15/06/2024", "0", 1},   {" 16/06/2024 ", " 1", 1}, {"17/06/2024", "1", 0},
        {"15/06/2024", "1\t", -1}, {"15/06/2024", "", -1},   {"15/0\xE8/2024", "0", -1},
    };
    QList<int> rules, expected;
    for (const auto &c : cases) {
        W w;
        // fromLatin1 turns each byte of the case into exactly one character.
        w.set(W::ContractEnd, QString::fromLatin1(c.end));
        w.set(W::NoticeDays, QString::fromLatin1(c.notice));
        const std::optional<bool> rule = RenewalRule(w.data(), today);
        // The result is -1 when the rule gives no value, and 0 or 1 otherwise.
        rules << (rule ? int(*rule) : -1);
        expected << c.expected;
    }
    CodePage::setCurrent(saved);
    QCOMPARE(rules, expected);
}

void TestScans::workerLookup_data()
{
    QTest::addColumn<bool>("renewal");
    QTest::newRow("worker search line") << false;
    QTest::newRow("renewal line") << true;
}

void TestScans::workerLookup()
{
    QFETCH(bool, renewal);
    // Lookups must work for both kinds of line: each record is found by the same kind of line it
    // is listed with.
    QString (*lineOf)(const char *) = renewal ? RenewalListLine : WorkerListLine;
    const QList<QByteArray> records = wholeRecords(workers, W::Size);
    for (const QByteArray &chosen : records) {
        // Trailing blanks on the line must not stop the match.
        const QString line = lineOf(chosen.constData()) + QStringLiteral("  ");
        QList<Loaded> expected;
        for (int i = 0; i < records.size(); ++i)
            if (TrimText(lineOf(records[i].constData())) == TrimText(line))
                expected << Loaded{i + 1, records[i]};
        QList<Loaded> loaded;
        // The lookup is given the same line function, so it matches against the same kind of line.
        ForEachWorkerWithLine(workers, line, lineOf, [&](qint64 n, const W &record) {
            loaded << Loaded{n, QByteArray(record.data(), W::Size)};
        });
        QCOMPARE(loaded, expected);
    }
}

// This creates a QCoreApplication, with no GUI, before running the tests.
QTEST_GUILESS_MAIN(TestScans)
#include "tst_scans.moc"
