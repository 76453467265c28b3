/*
 * Lets the user replace the stored password. The old password is checked against the store first,
 * and the new one must match its confirmation. It is then upper-cased, trimmed, scrambled by
 * TCrypt::Encripta and written through PasswordStore. The controls are built through
 * kit::buildContents and reached only via ui. Each showing starts with empty fields and focus on
 * the old password, and closing on screen emits loginWanted and empties them again. The hidden
 * lblMemory is passed to the old-password check and holds the scrambled new value before the
 * write.
 */
#include "shell/CambiaPassword.h"

#include "common/Crypt.h"
#include "common/PasswordStore.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "shell/AccessWindow.h"
#include "shell/Controls.h"
#include "shell/DeferredContents.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Fonts.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <new>

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent) : kit::LazyWindow(parent)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    kit::setupWindow(this, QStringLiteral("Modifica Password"), kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, access::PaleRose, Qt::white);
    panContainer = kit::addContainer(this, QSize(410, 341), true, QSize(434, 371));
    // Runs buildControls now, or, inside a BuildContentsOnFirstUse scope, defers it to the first
    // showing or first reach through ui.
    kit::buildContents(this, [this]() { buildControls(); });
}

void TfrmCambiaPassword::buildControls()
{
    QWidget *p = panContainer;
    const access::TitleBand band =
        access::addTitleBand(p, QStringLiteral(":/pictures/cambiapassword_titolo.svg"));
    ui->shpSfondo = band.shpSfondo;
    ui->shpTitolo = band.shpTitolo;
    ui->imgLogo = band.imgLogo;
    ui->imgTitolo = band.imgTitolo;

    const QFont verdana = kit::verdana(13);
    const QFont caption = kit::verdana(12);
    ui->lblRigo01 = kit::addLabel(p, QStringLiteral("lblRigo01"),
                                  QStringLiteral("Per cambiare la password, compilare i campi"),
                                  QRect(14, 86, 382, 20), verdana);
    ui->lblRigo02 = kit::addLabel(p, QStringLiteral("lblRigo02"),
                                  QStringLiteral("sottostanti e premere il pulsante OK."),
                                  QRect(14, 104, 382, 20), verdana);

    // The three fields, each under its caption, in tab and Return order.
    struct Field
    {
        // Pointers to the Controls members, so the loop below fills ui's slots in place.
        QLabel **label;
        const char *labelName;
        const char *caption;
        QLineEdit **edit;
        const char *editName;
        QFrame **frame;
    };
    const Field fields[] = {
        {&ui->lblRigo05, "lblRigo05", "Vecchia PW:", &ui->txtPasswordOld, "txtPasswordOld", &ui->effPasswordOld},
        {&ui->lblRigo06, "lblRigo06", "Nuova PW:", &ui->txtPasswordNew, "txtPasswordNew", &ui->effPasswordNew},
        {&ui->lblRigo07, "lblRigo07", "Conferma nuova PW:", &ui->txtConferma, "txtConferma", &ui->effConferma},
    };
    const QFont editFont = kit::verdana(14, true);
    // Each row takes 56 pixels: captions at 132, 188 and 244, with fields 20 below them. The last
    // field ends at 264 + 28 = 292, above the buttons at 302.
    int y = 132;
    for (const Field &f : fields) {
        *f.label = kit::addLabel(p, QString::fromLatin1(f.labelName), QString::fromLatin1(f.caption),
                                 QRect(18, y, 250, 18), caption);
        auto *edit = kit::named(new QLineEdit(p), QString::fromLatin1(f.editName));
        edit->setEchoMode(QLineEdit::Password);
        edit->setFont(editFont);
        edit->setGeometry(18, y + 20, 250, 28);
        *f.edit = edit;
        *f.frame = kit::addFocusFrame(edit);
        y += 56;
    }

    // The key picture's frame spans the three rows, from 132 to 290, right of the fields that end
    // at x 268.
    ui->shpChiave = kit::addRectangle(p, QStringLiteral("shpChiave"), QRect(286, 132, 116, 158),
                                      Qt::white, access::RoseBorder);
    ui->imgChiave = kit::addPicture(p, QStringLiteral("imgChiave"),
                                    QStringLiteral(":/pictures/cambiapassword_chiave.svg"), QRect(298, 151, 92, 120));

    ui->cmdEsci = kit::named(new QPushButton(QStringLiteral("Chiudi"), p), QStringLiteral("cmdEsci"));
    ui->cmdEsci->setGeometry(14, 302, 134, 32);
    ui->cmdOK = kit::named(new QPushButton(QStringLiteral("OK"), p), QStringLiteral("cmdOK"));
    ui->cmdOK->setGeometry(268, 302, 134, 32);
    kit::setHandCursor(ui->cmdEsci);
    kit::setHandCursor(ui->cmdOK);

    ui->lblMemory = kit::named(new QLabel(p), QStringLiteral("lblMemory"));
    ui->lblMemory->hide();

    setTabOrder(ui->txtPasswordOld, ui->txtPasswordNew);
    setTabOrder(ui->txtPasswordNew, ui->txtConferma);
    setTabOrder(ui->txtConferma, ui->cmdEsci);
    setTabOrder(ui->cmdEsci, ui->cmdOK);

    kit::bindEnabledRule(ui->cmdOK, {ui->txtPasswordOld, ui->txtPasswordNew, ui->txtConferma});
    kit::returnChain({ui->txtPasswordOld, ui->txtPasswordNew, ui->txtConferma});
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    // Base handling first. Then every showing, not only the first, empties the fields and
    // lblMemory so nothing from an earlier visit stays.
    QWidget::showEvent(event);
    ui->txtPasswordOld->clear();
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->lblMemory->clear();
    ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    // Closing is never refused.
    event->accept();
    // When kit::closedWhileHidden reports true, the login is not asked for and the fields are left
    // as they are.
    if (kit::closedWhileHidden(this))
        return;
    emit loginWanted();
    // Nothing typed here survives the closing.
    ui->txtPasswordOld->clear();
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->lblMemory->clear();
}

void TfrmCambiaPassword::cmdEsciClick() { close(); }

void TfrmCambiaPassword::cmdOKClick()
{
    // A stored value that is not the scrambler's (a damaged store), a store
    // that cannot be written, or no memory for either.
    const auto changeFailed = [this] {
        ui->lblMemory->clear();
        platform::plain(this, QStringLiteral("Attenzione: si è verificato un errore durante la "
                                             "procedura di modifica della password. Si consiglia "
                                             "di reinstallare il software."));
    };
    try {
        // Checked before anything else: on a wrong old password only that field is emptied, and
        // the new and confirmation fields keep their text.
        if (!access::storedPasswordMatches(ui->lblMemory, ui->txtPasswordOld->text())) {
            platform::plain(this, QStringLiteral("Attenzione: vecchia password errata."));
            ui->txtPasswordOld->clear();
            ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Compared after trimming but before upper-casing: "abc " matches "abc", while "abc" and
        // "ABC" do not, though both would be stored the same.
        if (TrimText(ui->txtPasswordNew->text()) != TrimText(ui->txtConferma->text())) {
            platform::plain(this, QStringLiteral("Attenzione: la nuova password non è stata "
                                                 "confermata correttamente. E' necessario "
                                                 "reinserire entrambi i valori."));
            ui->txtPasswordNew->clear();
            ui->txtConferma->clear();
            ui->txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Example: "  pass1 " is upper-cased and trimmed to "PASS1", then scrambled; the scrambled
        // text passes through lblMemory and is trimmed again before it is written.
        ui->lblMemory->setText(TCrypt::Encripta(TrimText(UpperAscii(ui->txtPasswordNew->text()))));
        PasswordStore::writeValue(TrimText(ui->lblMemory->text()));
        ui->lblMemory->clear();
        platform::plain(this, QStringLiteral("Modifica della password completata con successo."));
        // close runs closeEvent, which emits loginWanted, so a successful change returns to the
        // login.
        close();
    } catch (const PasswordStore::Refused &refused) {
        // Neither the old password is wrong nor the change failed: the store
        // behind the name is not used.
        ui->lblMemory->clear();
        // Caught ahead of the general failures, a refusal gets its own message built from
        // refused() rather than the reinstall advice.
        platform::plain(this, access::RefusedStoreMessage(refused.refused()));
    } catch (const ConversionError &) {
        changeFailed();
    } catch (const PasswordStore::Error &) {
        changeFailed();
    } catch (const std::bad_alloc &) {
        changeFailed();
    }
}
