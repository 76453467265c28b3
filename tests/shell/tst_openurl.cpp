// The system opener: whatever the target holds, the desktop's opener gets it
// as one single argument, without the double quotes callers wrap it in, and
// nothing in it is ever run.

#include "shell/OpenURL.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Tests the system opener through the faked opener and, outside macOS, through a recording script
// placed on PATH.
class tst_OpenURL : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the target passed to TMisc::Open and the single argument the opener must
    // receive.
    void oneArgumentWithoutSurroundingQuotes_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("argument");

        QTest::newRow("web address, bare")
            << "https://www.corvalume.example/" << "https://www.corvalume.example/";
        // One pair of double quotes at both ends is removed, and nothing else changes.
        QTest::newRow("path with blanks")
            << "\"/home/ufficio/Programmi Ufficio/Guida.pdf\""
            << "/home/ufficio/Programmi Ufficio/Guida.pdf";
        QTest::newRow("mail keeps blanks, comma and colon")
            << "\"mailto:info@corvalume.example?subject=Software Corvalume&body=Salve, desidererei:\""
            << "mailto:info@corvalume.example?subject=Software Corvalume&body=Salve, desidererei:";
        QTest::newRow("empty mail field") << "\"mailto:\"" << "mailto:";
        QTest::newRow("blanks inside the quotes are kept") << "\"  a b  \"" << "  a b  ";
        QTest::newRow("accents") << "\"/dati/perché è così.odt\"" << "/dati/perché è così.odt";
        // Empty quotes give an empty argument, and an empty target stays empty.
        QTest::newRow("empty quotes") << "\"\"" << "";
        QTest::newRow("empty") << "" << "";
        // A single quote character is not taken as an opening and closing pair, and a quote on one
        // side only is kept.
        QTest::newRow("lone quote") << "\"" << "\"";
        QTest::newRow("opening quote only") << "\"/tmp/a b" << "\"/tmp/a b";
        QTest::newRow("closing quote only") << "/tmp/a b\"" << "/tmp/a b\"";

        // Hostile contents: under a shell each of these would run something.
        QTest::newRow("quote break-out and ;")
            << "\"/tmp/x\"; rm -rf ~; \"y\"" << "/tmp/x\"; rm -rf ~; \"y";
        // $( ), backquotes, pipes, ampersands and newlines all arrive as literal text.
        QTest::newRow("command substitution")
            << "\"mailto:$(touch /tmp/owned)@x\"" << "mailto:$(touch /tmp/owned)@x";
        QTest::newRow("backquotes") << "\"/tmp/`id`.pdf\"" << "/tmp/`id`.pdf";
        QTest::newRow("pipe and ampersand") << "\"a | b && c &\"" << "a | b && c &";
        QTest::newRow("newline") << "\"riga1\nriga2\"" << "riga1\nriga2";
        // A bare target is passed unchanged, even with blanks and a semicolon.
        QTest::newRow("bare web address with blanks and ;")
            << "http://x.example/a b;ls" << "http://x.example/a b;ls";
    }
    void oneArgumentWithoutSurroundingQuotes()
    {
        QFETCH(QString, target);
        QFETCH(QString, argument);
        FakeOpener opener;
        TMisc::Open(target);
        QCOMPARE(opener.targets, QStringList{argument});
    }

#ifndef Q_OS_MACOS
    // The real opener, replaced on PATH by a script that records its
    // arguments: nothing the target holds is run, and it arrives whole.
    void realOpenerRunsNothingFromTheTarget()
    {
        // The script writes the argument count and then $1 without a newline. It writes to a .tmp
        // file first and renames it, so the file being waited on appears only when complete.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("args"));
        const QString owned = dir.filePath(QStringLiteral("owned"));
        QFile script(dir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "{ echo \"$#\"; printf '%s' \"$1\"; } > '%1.tmp'\n"
                                    "mv '%1.tmp' '%1'\n")
                         .arg(out)
                         .toUtf8());
        script.close();
        // The script must be executable to be found and run through PATH.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QByteArray oldPath = qgetenv("PATH");
        // Putting the folder first on PATH makes the script take the place of the desktop's own
        // xdg-open.
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + oldPath);
        // Each part of this text (quote break-out, semicolon, $( ) and backquotes) would create
        // the owned file if a shell ran it.
        const QString hostile = QStringLiteral("/tmp/a b\"; touch %1; echo \"$(touch %1)`touch %1`")
                                    .arg(owned);
        TMisc::Open(QLatin1Char('"') + hostile + QLatin1Char('"'));
        // PATH is put back straight after the call, so later tests see the original value.
        qputenv("PATH", oldPath);

        // The opener's process may finish after Open returns, so the test polls for up to 5
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 5000);
        QFile recorded(out);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // A "1" line proves a single argument, and the rest must equal the hostile text, without
        // the quotes.
        QCOMPARE(QString::fromUtf8(recorded.readAll()), QStringLiteral("1\n") + hostile);
        QVERIFY2(!QFile::exists(owned), "a command inside the target was run");
    }
#endif
};

// The tests need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(tst_OpenURL)
#include "tst_openurl.moc"
