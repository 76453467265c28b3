// The attachments dialog: three path/description slots edited, files chosen
// and opened, and the six texts given back to the editor named by the caller
// tag, which writes them into its hidden labels.

#include "shell/AllegaCartella.h"
#include "platform/FileChooser.h"
#include "projects/Referti.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "workers/Istruttori.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

struct Slot
{
    QLineEdit *path;
    QLineEdit *desc;
    QPushButton *apri;
    QPushButton *sfoglia;
    QAbstractButton *cancella;
};

Slot slotOf(TfrmAllegaCartella &d, int n)
{
    switch (n) {
    case 1: return {ctl<QLineEdit>(&d, "txtFile01"), ctl<QLineEdit>(&d, "txtDesc01"), ctl<QPushButton>(&d, "btnApri01"), ctl<QPushButton>(&d, "btnSfoglia01"), ctl<QAbstractButton>(&d, "imgCancella01")};
    case 2: return {ctl<QLineEdit>(&d, "txtFile02"), ctl<QLineEdit>(&d, "txtDesc02"), ctl<QPushButton>(&d, "btnApri02"), ctl<QPushButton>(&d, "btnSfoglia02"), ctl<QAbstractButton>(&d, "imgCancella02")};
    default: return {ctl<QLineEdit>(&d, "txtFile03"), ctl<QLineEdit>(&d, "txtDesc03"), ctl<QPushButton>(&d, "btnApri03"), ctl<QPushButton>(&d, "btnSfoglia03"), ctl<QAbstractButton>(&d, "imgCancella03")};
    }
}

template <typename Editor>
QStringList attachmentsOf(Editor *e)
{
    return {ctl<QLabel>(e, "lblFile01")->text(), ctl<QLabel>(e, "lblDesc01")->text(), ctl<QLabel>(e, "lblFile02")->text(),
            ctl<QLabel>(e, "lblDesc02")->text(), ctl<QLabel>(e, "lblFile03")->text(), ctl<QLabel>(e, "lblDesc03")->text()};
}

template <typename Editor>
void setAttachments(Editor *e, const QStringList &texts)
{
    QLabel *labels[] = {ctl<QLabel>(e, "lblFile01"), ctl<QLabel>(e, "lblDesc01"), ctl<QLabel>(e, "lblFile02"), ctl<QLabel>(e, "lblDesc02"), ctl<QLabel>(e, "lblFile03"), ctl<QLabel>(e, "lblDesc03")};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(texts.at(i));
}

QStringList listOf(const Attachments &a) { return QStringList(a.begin(), a.end()); }

void fill(TfrmAllegaCartella &d, const QStringList &texts)
{
    QLineEdit *fields[] = {ctl<QLineEdit>(&d, "txtFile01"), ctl<QLineEdit>(&d, "txtDesc01"), ctl<QLineEdit>(&d, "txtFile02"), ctl<QLineEdit>(&d, "txtDesc02"), ctl<QLineEdit>(&d, "txtFile03"), ctl<QLineEdit>(&d, "txtDesc03")};
    for (int i = 0; i < 6; ++i)
        fields[i]->setText(texts.at(i));
}

const QStringList Stored{"/archivio/vecchio1.pdf", "Vecchio 1", "/archivio/vecchio2.pdf",
                         "Vecchio 2", "", ""};

} // namespace

class tst_AllegaCartella : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        workers = new TfrmIstruttori;
        setAttachments(workers, Stored);
        projects = new TfrmReferti;
        setAttachments(projects, Stored);
    }
    void cleanup()
    {
        delete workers;
        workers = nullptr;
        delete projects;
        projects = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    void freshDialog()
    {
        TfrmAllegaCartella d;
        QCOMPARE(d.objectName(), QStringLiteral("frmAllegaCartella"));
        QCOMPARE(d.windowTitle(), QStringLiteral(" Allega file"));
        QCOMPARE(d.size(), QSize(634, 534));
        QCOMPARE(ctl<QWidget>(&d, "panContainer")->size(), QSize(609, 503));
        QVERIFY(ctl<QLabel>(&d, "lblMemory")->isHidden());
        QCOMPARE(ctl<QLabel>(&d, "lblRigo03")->text(),
                 QStringLiteral("Per aprire un file è sufficiente premere il pulsante Apri."));
        QCOMPARE(ctl<QLabel>(&d, "lblCampo03")->text(), QStringLiteral("Percorso 2° file allegato:"));
        QCOMPARE(ctl<QLabel>(&d, "lblCampo06")->text(), QStringLiteral("Descrizione 3° file allegato:"));
        QCOMPARE(ctl<QPushButton>(&d, "btnApplica")->text(), QStringLiteral("Applica e chiudi"));
        for (int n = 1; n <= 3; ++n) {
            const Slot s = slotOf(d, n);
            QVERIFY(s.path->text().isEmpty());
            QVERIFY(s.desc->text().isEmpty());
            QVERIFY(s.path->isReadOnly());
            QVERIFY(!s.desc->isReadOnly());
            QVERIFY(!s.apri->isEnabled());
            QCOMPARE(s.sfoglia->text(), QStringLiteral("Sfoglia..."));
        }
        for (QWidget *w : ctl<QWidget>(&d, "panContainer")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(ctl<QWidget>(&d, "panContainer")->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    void tabOrder()
    {
        TfrmAllegaCartella d;
        const QList<QWidget *> expected{ctl<QLineEdit>(&d, "txtFile01"), ctl<QPushButton>(&d, "btnSfoglia01"), ctl<QPushButton>(&d, "btnApri01"), ctl<QLineEdit>(&d, "txtDesc01"),
                                        ctl<QLineEdit>(&d, "txtFile02"), ctl<QPushButton>(&d, "btnSfoglia02"), ctl<QPushButton>(&d, "btnApri02"), ctl<QLineEdit>(&d, "txtDesc02"),
                                        ctl<QLineEdit>(&d, "txtFile03"), ctl<QPushButton>(&d, "btnSfoglia03"), ctl<QPushButton>(&d, "btnApri03"), ctl<QLineEdit>(&d, "txtDesc03"),
                                        ctl<QPushButton>(&d, "btnApplica"), ctl<QPushButton>(&d, "btnAnnulla")};
        // What Tab visits: the focus chain without the widgets Tab skips.
        auto nextByTab = [](QWidget *w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        for (int i = 0; i + 1 < expected.size(); ++i)
            QCOMPARE(nextByTab(expected.at(i)), expected.at(i + 1));
    }

    // Apri follows its own path field only: enabled exactly when the trimmed
    // path is not empty.
    void apriFollowsItsPath_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("enabled");
        for (int n = 1; n <= 3; ++n) {
            const QByteArray s = QByteArray::number(n);
            QTest::newRow(s + " path") << n << "/dati/a.pdf" << true;
            QTest::newRow(s + " blanks around") << n << "  /dati/a b.pdf  " << true;
            QTest::newRow(s + " blanks only") << n << "   " << false;
            QTest::newRow(s + " control characters") << n << "\t\r\n" << false;
            QTest::newRow(s + " empty") << n << "" << false;
        }
    }
    void apriFollowsItsPath()
    {
        QFETCH(int, slot);
        QFETCH(QString, path);
        QFETCH(bool, enabled);
        TfrmAllegaCartella d;
        fill(d, {"/x1", "", "/x2", "", "/x3", ""});
        slotOf(d, slot).path->setText(path);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(slotOf(d, n).apri->isEnabled(), n == slot ? enabled : true);
    }

    void eraserEmptiesThePathOnly()
    {
        for (int n = 1; n <= 3; ++n) {
            TfrmAllegaCartella d;
            fill(d, {"/p1", "d1", "/p2", "d2", "/p3", "d3"});
            d.show();
            QTest::mouseClick(slotOf(d, n).cancella, Qt::LeftButton);
            for (int m = 1; m <= 3; ++m) {
                const Slot s = slotOf(d, m);
                QCOMPARE(s.path->text(), m == n ? QString() : QStringLiteral("/p%1").arg(m));
                QCOMPARE(s.apri->isEnabled(), m != n);
                QCOMPARE(s.desc->text(), QStringLiteral("d%1").arg(m));
            }
            d.close();
        }
    }

    void browse_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("answer");  // "!" throws
        QTest::addColumn<QString>("path");
        QTest::newRow("chosen") << 1 << "/home/ufficio/Contratto firmato.pdf"
                                << "/home/ufficio/Contratto firmato.pdf";
        QTest::newRow("replaces") << 2 << "/home/ufficio/nuovo" << "/home/ufficio/nuovo";
        QTest::newRow("cancelled keeps the slot") << 2 << "" << "/vecchio/percorso.odt";
        QTest::newRow("failure empties the slot") << 3 << "!" << "";
    }
    void browse()
    {
        QFETCH(int, slot);
        QFETCH(QString, answer);
        QFETCH(QString, path);
        QStringList captions;
        platform::setFileChooser([&](QWidget *, const QString &caption, const QString &,
                                     const QString &filter) -> QString {
            captions << caption << filter;
            if (answer == QLatin1String("!"))
                throw std::runtime_error("file dialog failed");
            return answer;
        });
        TfrmAllegaCartella d;
        const Slot s = slotOf(d, slot);
        s.path->setText(QStringLiteral("/vecchio/percorso.odt"));
        s.desc->setText(QStringLiteral("descrizione"));
        d.show();
        QTest::mouseClick(s.sfoglia, Qt::LeftButton);
        platform::setFileChooser({});

        QCOMPARE(captions, (QStringList{"Selezionare il file da allegare:", "Tutti i file (*)"}));
        QCOMPARE(s.path->text(), path);
        QCOMPARE(s.apri->isEnabled(), !path.isEmpty());
        QCOMPARE(s.desc->text(), QStringLiteral("descrizione"));
        QVERIFY(d.isVisible());
        d.close();
    }

    // The opener receives the trimmed path whole, blanks inside included,
    // and the dialog stays open.
    void apriOpensTheTrimmedPath()
    {
        FakeOpener opener;
        TfrmAllegaCartella d;
        fill(d, {"  /home/ufficio/Documenti utente/Contratto firmato.pdf \t", "",
                 "/a;b $(c) `d`.txt", "", "\"/quoted path\"", ""});
        d.show();
        QTest::mouseClick(ctl<QPushButton>(&d, "btnApri01"), Qt::LeftButton);
        QTest::mouseClick(ctl<QPushButton>(&d, "btnApri02"), Qt::LeftButton);
        QTest::mouseClick(ctl<QPushButton>(&d, "btnApri03"), Qt::LeftButton);
        QCOMPARE(opener.targets,
                 (QStringList{"/home/ufficio/Documenti utente/Contratto firmato.pdf",
                              "/a;b $(c) `d`.txt", "\"/quoted path\""}));
        QVERIFY(d.isVisible());
        d.close();
    }

    // With the trimmed tag of an editor, Applica gives the six trimmed texts
    // back and closes. Any other tag gives nothing and the dialog stays open.
    void applyByTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("target");  // "" for none
        QTest::newRow("istruttori") << "istruttori" << "workers";
        QTest::newRow("referti") << "referti" << "projects";
        QTest::newRow("blanks around") << "  istruttori " << "workers";
        QTest::newRow("trailing blank") << "referti " << "projects";
        QTest::newRow("control characters around") << "\treferti\r\n" << "projects";
        QTest::newRow("other case") << "Istruttori" << "";
        QTest::newRow("calendar tag") << "referti_datainizio" << "";
        QTest::newRow("empty") << "" << "";
    }
    void applyByTag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, target);
        TfrmAllegaCartella d;
        d.setCallerTag(tag);
        fill(d, {" /nuovo/uno.pdf ", "  Uno  ", "", "Due senza file", "\t/nuovo/tre.ods", "Tre\n"});
        d.show();
        QTest::mouseClick(ctl<QPushButton>(&d, "btnApplica"), Qt::LeftButton);

        const QStringList written{"/nuovo/uno.pdf", "Uno", "", "Due senza file", "/nuovo/tre.ods", "Tre"};
        QCOMPARE(listOf(d.attachments()), written);
        QCOMPARE(d.result(), int(target.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(d.isVisible(), target.isEmpty());
        d.close();
    }

    // The editors' attachment button: the dialog opens filled with the
    // record's six texts, trimmed, and its Apri buttons follow them.
    void fromTheEditors_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("tag");
        QTest::newRow("project editor") << "projects" << "referti";
        QTest::newRow("worker editor") << "workers" << "istruttori";
    }
    void fromTheEditors()
    {
        QFETCH(QString, editor);
        QFETCH(QString, tag);
        const QStringList onScreen{"  /archivio/con spazi.pdf ", " Prima ", "", "Seconda", "\t", ""};
        if (editor == "projects")
            setAttachments(projects, onScreen);
        else
            setAttachments(workers, onScreen);

        FakeModal modal;
        QString seenTag;
        QStringList seen;
        QList<bool> apri;
        modal.on(QStringLiteral("TfrmAllegaCartella"), [&](QDialog *dialog) {
            auto *d = qobject_cast<TfrmAllegaCartella *>(dialog);
            seenTag = ctl<QLabel>(d, "lblMemory")->text();
            seen = QStringList{ctl<QLineEdit>(d, "txtFile01")->text(), ctl<QLineEdit>(d, "txtDesc01")->text(), ctl<QLineEdit>(d, "txtFile02")->text(),
                               ctl<QLineEdit>(d, "txtDesc02")->text(), ctl<QLineEdit>(d, "txtFile03")->text(), ctl<QLineEdit>(d, "txtDesc03")->text()};
            apri = {ctl<QPushButton>(d, "btnApri01")->isEnabled(), ctl<QPushButton>(d, "btnApri02")->isEnabled(), ctl<QPushButton>(d, "btnApri03")->isEnabled()};
            ctl<QLineEdit>(d, "txtDesc03")->setText(QStringLiteral("  Terza  "));
            QTest::mouseClick(ctl<QPushButton>(d, "btnApplica"), Qt::LeftButton);
        });
        if (editor == "projects")
            projects->cmdFileClick();
        else
            workers->cmdFileClick();

        QCOMPARE(modal.shown, QStringList{"TfrmAllegaCartella"});
        QCOMPARE(seenTag, tag);
        QCOMPARE(seen, (QStringList{"/archivio/con spazi.pdf", "Prima", "", "Seconda", "", ""}));
        QCOMPARE(apri, (QList<bool>{true, false, false}));
        const QStringList after{"/archivio/con spazi.pdf", "Prima", "", "Seconda", "", "Terza"};
        QCOMPARE(editor == "projects" ? attachmentsOf(projects) : attachmentsOf(workers), after);
        QCOMPARE(editor == "projects" ? attachmentsOf(workers) : attachmentsOf(projects), Stored);
    }

    // Return in a field is no way to press a button: no file dialog, no
    // apply; on a focused button it presses that button.
    void returnInAFieldDoesNothing()
    {
        FakeFileChooser chooser;
        FakeOpener opener;
        TfrmAllegaCartella d;
        ctl<QLabel>(&d, "lblMemory")->setText(QStringLiteral("istruttori"));
        fill(d, {"/p1", "d1", "/p2", "d2", "/p3", "d3"});
        d.show();
        for (QWidget *field : {static_cast<QWidget *>(ctl<QLineEdit>(&d, "txtFile01")), static_cast<QWidget *>(ctl<QLineEdit>(&d, "txtDesc01")),
                               static_cast<QWidget *>(ctl<QLineEdit>(&d, "txtDesc02")), static_cast<QWidget *>(ctl<QLineEdit>(&d, "txtDesc03"))}) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter);
        }
        QCOMPARE(chooser.calls, 0);
        QVERIFY(opener.targets.isEmpty());
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));

        ctl<QPushButton>(&d, "btnApri02")->setFocus();
        QTest::keyClick(ctl<QPushButton>(&d, "btnApri02"), Qt::Key_Return);
        QCOMPARE(opener.targets, QStringList{"/p2"});
        for (QPushButton *b : d.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
        ctl<QPushButton>(&d, "btnApplica")->setFocus();
        QTest::keyClick(ctl<QPushButton>(&d, "btnApplica"), Qt::Key_Enter);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(listOf(d.attachments()), (QStringList{"/p1", "d1", "/p2", "d2", "/p3", "d3"}));
    }

    void annullaWritesNothing()
    {
        FakeModal modal;
        bool closed = false;
        modal.on(QStringLiteral("TfrmAllegaCartella"), [&](QDialog *dialog) {
            auto *d = qobject_cast<TfrmAllegaCartella *>(dialog);
            fill(*d, {"/x", "x", "/y", "y", "/z", "z"});
            QTest::mouseClick(ctl<QPushButton>(d, "btnAnnulla"), Qt::LeftButton);
            closed = !d->isVisible();
        });
        workers->cmdFileClick();
        QVERIFY(closed);
        QCOMPARE(attachmentsOf(workers), Stored);
    }

private:
    TfrmIstruttori *workers = nullptr;
    TfrmReferti *projects = nullptr;
};

QTEST_MAIN(tst_AllegaCartella)
#include "tst_allegacartella.moc"
