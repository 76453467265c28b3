// The editors' browse-and-save unit: where each step leads from every kind of
// record number label, and what save does with the label, on tiny archives.

#include "common/RecordBrowser.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using RecordBrowser::Decision;
using RecordBrowser::LabelRule;
using RecordBrowser::Step;

// Each enum is registered with the meta-type system so that QTest::addColumn and QFETCH can carry
// it through the data table; without these declarations the columns of decide_data would not
// compile.
Q_DECLARE_METATYPE(RecordBrowser::Step)
Q_DECLARE_METATYPE(RecordBrowser::LabelRule)
Q_DECLARE_METATYPE(RecordBrowser::Decision::Kind)

namespace {

// Records are kept to eight bytes so that every fixture archive is a few bytes long; record(c)
// fills a whole record with one letter, so a buffer's content names the record it came from.
constexpr int RecordSize = 8;

QByteArray record(char c) { return QByteArray(RecordSize, c); }

} // namespace

class tst_RecordBrowser : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a step, the label text, the archive's record count and the label rule, and
    // expects the decision's kind, its record number and whether the label is cleared; the row
    // helper defaults the number to 0 and clearing to false.
    void decide_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<LabelRule>("rule");
        QTest::addColumn<Decision::Kind>("kind");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("clearLabel");

        const auto S = LabelRule::Strict;
        const auto L = LabelRule::NotANumberIsZero;
        const auto row = [](const QByteArray &name, Step step, const char *label, qint64 count, LabelRule rule,
                            Decision::Kind kind, qint64 number = 0, bool clear = false) {
            QTest::newRow(name.constData()) << step << QString::fromUtf8(label) << count << rule << kind << number << clear;
        };
        // Every row in this loop is added once for each rule, its name suffixed so that names stay
        // unique; these are the cases where the strict and lenient editors must agree.
        for (const LabelRule rule : {S, L}) {
            const bool strict = rule == S;
            const auto name = [strict](const char *n) { return QByteArray(n) + (strict ? " (strict)" : " (lenient)"); };
            // First and last ignore the label.
            row(name("first"), Step::First, "7", 10, rule, Decision::Read, 1);
            row(name("first, empty archive"), Step::First, "", 0, rule, Decision::EmptyArchive);
            row(name("last"), Step::Last, "", 10, rule, Decision::Read, 10);
            row(name("last, empty archive"), Step::Last, "3", 0, rule, Decision::EmptyArchive);
            // Back.
            row(name("back on 1 stays, even when empty"), Step::Back, " 1 ", 0, rule, Decision::Stay);
            row(name("back, empty archive"), Step::Back, "5", 0, rule, Decision::EmptyArchive);
            row(name("back from new"), Step::Back, "", 10, rule, Decision::Read, 1);
            row(name("back from 2"), Step::Back, "2", 10, rule, Decision::Read, 1);
            row(name("back from 7"), Step::Back, "7", 10, rule, Decision::Read, 6);
            // Back from 12 with 10 records expects 11: the label minus one, not clamped to the
            // last record, so the number asked for can lie past the end.
            row(name("back from past the end"), Step::Back, "12", 10, rule, Decision::Read, 11);
            // A leading zero, a non-number and 0 all fail for Back under both rules; only Next
            // treats them differently by rule.
            row(name("back from 01"), Step::Back, "01", 10, rule, Decision::Failed);
            row(name("back from no number"), Step::Back, "x", 10, rule, Decision::Failed);
            row(name("back from 0"), Step::Back, "0", 10, rule, Decision::Failed);
            // Next.
            row(name("next from new"), Step::Next, "", 10, rule, Decision::Read, 1);
            row(name("next from 7"), Step::Next, "7", 10, rule, Decision::Read, 8);
            row(name("next on the last stays"), Step::Next, "10", 10, rule, Decision::Stay);
            row(name("next past the end stays"), Step::Next, "12", 10, rule, Decision::Stay);
            // Next with an empty archive expects the label cleared, unlike First, Last and Back on
            // an empty archive, which leave it.
            row(name("next, empty archive, empties the label"), Step::Next, "4", 0, rule, Decision::EmptyArchive,
                0, true);
            row(name("next from new, empty archive"), Step::Next, "", 0, rule, Decision::EmptyArchive, 0, true);
            row(name("next from -3"), Step::Next, "-3", 10, rule, Decision::Failed);
        }
        // Where the two editors differ: a label that is no number.
        row("next from no number (strict)", Step::Next, "x", 10, S, Decision::Failed);
        row("next from no number (lenient)", Step::Next, "x", 10, L, Decision::Read, 1);
        row("next from 0 (strict)", Step::Next, "0", 10, S, Decision::Failed);
        row("next from 0 (lenient)", Step::Next, "0", 10, L, Decision::Read, 1);
        row("next from no number, empty archive (strict)", Step::Next, "x", 0, S, Decision::Failed);
        row("next from no number, empty archive (lenient)", Step::Next, "x", 0, L, Decision::EmptyArchive, 0,
            true);
    }

    // All three fields are compared, so rows that leave the number at its default also require a
    // number of 0 for Stay, Failed and EmptyArchive.
    void decide()
    {
        QFETCH(Step, step);
        QFETCH(QString, label);
        QFETCH(qint64, count);
        QFETCH(LabelRule, rule);
        QFETCH(Decision::Kind, kind);
        QFETCH(qint64, number);
        QFETCH(bool, clearLabel);
        const Decision d = RecordBrowser::decide(step, label, count, rule);
        QCOMPARE(d.kind, kind);
        QCOMPARE(d.number, number);
        QCOMPARE(d.clearLabel, clearLabel);
    }

    // Through a real archive: the record read lands in the buffer, a record
    // past the end is a fault, a missing archive is made empty.
    void browseReadsTheChosenRecord()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.prg"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three whole records and a three-byte tail: the tail is no record, so Last must land on
        // record 3.
        f.write(record('A') + record('B') + record('C') + QByteArray(3, 'z'));
        f.close();

        QByteArray buffer(RecordSize, '\0');
        Decision d = RecordBrowser::browse(path, RecordSize, Step::Last, QString(), LabelRule::Strict, buffer.data());
        QCOMPARE(d.kind, Decision::Read);
        QCOMPARE(d.number, qint64(3));
        QCOMPARE(buffer, record('C'));

        // Back from label 3 reads record 2 into the same buffer, replacing C with B.
        d = RecordBrowser::browse(path, RecordSize, Step::Back, QStringLiteral("3"), LabelRule::Strict, buffer.data());
        QCOMPARE(d.number, qint64(2));
        QCOMPARE(buffer, record('B'));

        // Back from 9 asks for record 8 of a three-record archive, which fails when it is read.
        d = RecordBrowser::browse(path, RecordSize, Step::Back, QStringLiteral("9"), LabelRule::Strict, buffer.data());
        QCOMPARE(d.kind, Decision::Failed);

        const QString missing = dir.filePath(QStringLiteral("b.prg"));
        // A browse of an archive that does not exist reports it empty and leaves the file made.
        d = RecordBrowser::browse(missing, RecordSize, Step::First, QString(), LabelRule::Strict, buffer.data());
        QCOMPARE(d.kind, Decision::EmptyArchive);
        QVERIFY(QFile::exists(missing));
    }

    // Each row gives the label, whether the save succeeds, the record number it reports, the whole
    // archive afterwards and the notice shown, starting from an archive of records A and B.
    void save_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("notice");

        // The two notices save returns: one when a new record is appended, one when an existing
        // record is rewritten.
        const QString appended = QStringLiteral("La scheda corrente è stata inserita in archivio.");
        const QString rewritten =
            QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
        const QByteArray before = record('A') + record('B');
        // An empty or blank label saves a new record: with two records in the archive it becomes
        // number 3, appended after them.
        QTest::newRow("new record appended") << "" << true << qint64(3) << before + record('N') << appended;
        QTest::newRow("blank label is a new record") << " \t" << true << qint64(3) << before + record('N') << appended;
        // A label naming an existing record, spaces around it accepted, rewrites that record in
        // place and keeps the archive's length.
        QTest::newRow("record 2 rewritten") << " 2 " << true << qint64(2) << record('A') + record('N') << rewritten;
        QTest::newRow("record 1 rewritten") << "1" << true << qint64(1) << record('N') + record('B') << rewritten;
        // Label 3 names no record of a two-record archive: save fails rather than appending, the
        // file is untouched and no notice is given.
        QTest::newRow("past the end") << "3" << false << qint64(0) << before << QString();
        QTest::newRow("no number") << "x" << false << qint64(0) << before << QString();
        QTest::newRow("zero") << "0" << false << qint64(0) << before << QString();
        QTest::newRow("negative") << "-1" << false << qint64(0) << before << QString();
    }

    // The callback hands save the bytes of the new record; it returns a pointer into fresh, which
    // lives for the whole call.
    void save()
    {
        QFETCH(QString, label);
        QFETCH(bool, ok);
        QFETCH(qint64, number);
        QFETCH(QByteArray, file);
        QFETCH(QString, notice);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.prg"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(record('A') + record('B'));
        f.close();

        const QByteArray fresh = record('N');
        const RecordBrowser::Saved saved =
            RecordBrowser::save(path, RecordSize, label, [&fresh]() { return fresh.constData(); });
        QCOMPARE(saved.ok, ok);
        QCOMPARE(saved.number, number);
        QCOMPARE(saved.notice, notice);
        // The same QFile, closed after the fixture was written, is reopened to read what save left
        // on disk.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), file);
    }
};

QTEST_GUILESS_MAIN(tst_RecordBrowser)
#include "tst_recordbrowser.moc"
