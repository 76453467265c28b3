// The look for the files a killed export left behind, when memory runs short
// as a document is begun: every allocation on the way failing in turn is
// told to the caller, never the end of the program, leaves no thread running
// unjoined and no descriptor open, and the folder is still looked at once
// memory is there.

#include "common/ReplacingFile.h"
#include "support/FailingAllocations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size()); }

} // namespace

class tst_LeftBehind : public QObject
{
    Q_OBJECT

private slots:
    // Each round a new folder, so that every allocation of the look's way
    // gets its turn to fail, the thread's own start and its place in the
    // list of looks among them; then the same folder again, which a look
    // refused memory has not yet looked at.
    void memoryRefusedAnywhereOnTheWay()
    {
        const int descriptors = openDescriptors();
        int refusals = 0;
        for (long long nth = 1;; ++nth) {
            QVERIFY2(nth < 200, "the new file is never made");
            QTemporaryDir folder;
            const QString leftBehind = folder.filePath(QStringLiteral(".Progetti.xls.4242.00000000000000ab"));
            QFile file(leftBehind);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("Progetti.xls")));
            const auto create = [&](long long failing) {
                ReplacingFile replacement;
                failingallocations::failNth(failing);
                bool refused = false;
                try {
                    replacement.create(path);
                } catch (const std::bad_alloc &) {
                    refused = true;
                }
                [&] { QCOMPARE(failingallocations::disarm(), refused); }();
                return refused;
            };
            const bool refused = create(nth);
            if (QTest::currentTestFailed())
                return;
            ReplacingFile::waitForLooksAtLeftBehind();
            QCOMPARE(openDescriptors(), descriptors);
            QCOMPARE(QFile::exists(leftBehind), refused);
            if (!refused)
                break;
            ++refusals;
            // Memory back: the folder is looked at.
            QVERIFY(!create(1000000));
            ReplacingFile::waitForLooksAtLeftBehind();
            QVERIFY(!QFile::exists(leftBehind));
            QCOMPARE(openDescriptors(), descriptors);
        }
        QVERIFY(refusals > 0);
    }
};

QTEST_GUILESS_MAIN(tst_LeftBehind)
#include "tst_leftbehind.moc"
