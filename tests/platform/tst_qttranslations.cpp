// Qt's own texts speak Italian once the process is set up, whatever the
// user's locale: message box buttons, the file chooser, the edit menu.

#include "platform/QtTranslations.h"
#include "app/Startup.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// Gives each button's text with the mnemonic ampersands taken out, so "&Annulla" compares as
// "Annulla".
QStringList captions(const QList<QAbstractButton *> &buttons)
{
    QStringList texts;
    for (const QAbstractButton *b : buttons)
        texts << b->text().remove(QLatin1Char('&'));
    return texts;
}
} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The process is set up first and the Qt catalogue installed after. A failure in
        // initTestCase stops every later slot, so no test compares against untranslated texts.
        Startup::initProcess();
        QVERIFY2(platform::installQtTranslations(),
                 "Qt's Italian catalogue is missing (scripts/setup.sh installs qt6-translations-l10n)");
    }

    void messageBoxButtons()
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Attenzione"), QStringLiteral("x"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        // QCOMPARE on the lists also checks the order in which buttons() gives the buttons.
        QCOMPARE(captions(box.buttons()), (QStringList{"OK", "Annulla"}));
        QMessageBox question(QMessageBox::Question, QStringLiteral("Conferma"), QStringLiteral("x"),
                             QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(captions(question.buttons()), (QStringList{QStringLiteral("Sì"), "No"}));
    }

    void fileChooser()
    {
        QFileDialog dialog;
        // Without the native dialog the chooser is built from Qt widgets, which is the only way
        // its labels and buttons can be found with findChildren.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList labels;
        for (const QLabel *l : dialog.findChildren<QLabel *>())
            labels << l->text().remove(QLatin1Char('&'));
        // Labels are checked by containment, since the chooser has other labels too. On failure
        // the message lists every label found, joined by '|'.
        QVERIFY2(labels.contains(QStringLiteral("Cerca in:")), qPrintable(labels.join('|')));
        QVERIFY2(labels.contains(QStringLiteral("Nome del file:")), qPrintable(labels.join('|')));
        QStringList buttons;
        for (const QPushButton *b : dialog.findChildren<QPushButton *>())
            buttons << b->text().remove(QLatin1Char('&'));
        QVERIFY2(buttons.contains(QStringLiteral("Apri")), qPrintable(buttons.join('|')));
        QVERIFY2(buttons.contains(QStringLiteral("Annulla")), qPrintable(buttons.join('|')));
    }

    void editMenu()
    {
        QLineEdit edit;
        // createStandardContextMenu hands the menu to the caller, and unique_ptr deletes it at the
        // end of the slot.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        QCOMPARE(texts, (QStringList{"Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina",
                                     "Seleziona tutto"}));
    }
};

// QTEST_MAIN creates a QApplication, which the message boxes, the chooser and the menu need.
QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
