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

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent) : kit::LazyWindow(parent)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    kit::setupWindow(this, QStringLiteral("Modifica Password"), kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, access::PaleRose, Qt::white);
    panContainer = kit::addContainer(this, QSize(410, 341), true, QSize(434, 371));
    kit::buildContents(this, [this]() { buildControls(); });
}

void TfrmCambiaPassword::buildControls()
{
    QWidget *p = panContainer;
    const access::TitleBand band =
        access::addTitleBand(p, QStringLiteral(":/pictures/cambiapassword_titolo.svg"));
    shpSfondo = band.shpSfondo;
    shpTitolo = band.shpTitolo;
    imgLogo = band.imgLogo;
    imgTitolo = band.imgTitolo;

    const QFont verdana = kit::verdana(13);
    const QFont caption = kit::verdana(12);
    lblRigo01 = kit::addLabel(p, QStringLiteral("lblRigo01"),
                              QStringLiteral("Per cambiare la password, compilare i campi"),
                              QRect(14, 86, 382, 20), verdana);
    lblRigo02 = kit::addLabel(p, QStringLiteral("lblRigo02"),
                              QStringLiteral("sottostanti e premere il pulsante OK."),
                              QRect(14, 104, 382, 20), verdana);

    // The three fields, each under its caption, in tab and Return order.
    struct Field
    {
        QLabel **label;
        const char *labelName;
        const char *caption;
        QLineEdit **edit;
        const char *editName;
        QFrame **frame;
    };
    const Field fields[] = {
        {&lblRigo05, "lblRigo05", "Vecchia PW:", &txtPasswordOld, "txtPasswordOld", &effPasswordOld},
        {&lblRigo06, "lblRigo06", "Nuova PW:", &txtPasswordNew, "txtPasswordNew", &effPasswordNew},
        {&lblRigo07, "lblRigo07", "Conferma nuova PW:", &txtConferma, "txtConferma", &effConferma},
    };
    const QFont editFont = kit::verdana(14, true);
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

    shpChiave = kit::addRectangle(p, QStringLiteral("shpChiave"), QRect(286, 132, 116, 158),
                                  Qt::white, access::RoseBorder);
    imgChiave = kit::addPicture(p, QStringLiteral("imgChiave"),
                                QStringLiteral(":/pictures/cambiapassword_chiave.svg"), QRect(298, 151, 92, 120));

    cmdEsci = kit::named(new QPushButton(QStringLiteral("Chiudi"), p), QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(14, 302, 134, 32);
    cmdOK = kit::named(new QPushButton(QStringLiteral("OK"), p), QStringLiteral("cmdOK"));
    cmdOK->setGeometry(268, 302, 134, 32);
    kit::setHandCursor(cmdEsci);
    kit::setHandCursor(cmdOK);

    lblMemory = kit::named(new QLabel(p), QStringLiteral("lblMemory"));
    lblMemory->hide();

    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdEsci);
    setTabOrder(cmdEsci, cmdOK);

    kit::bindEnabledRule(cmdOK, {txtPasswordOld, txtPasswordNew, txtConferma});
    kit::returnChain({txtPasswordOld, txtPasswordNew, txtConferma});
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
    txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (kit::closedWhileHidden(this))
        return;
    emit loginWanted();
    // Nothing typed here survives the closing.
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
}

void TfrmCambiaPassword::cmdEsciClick() { close(); }

void TfrmCambiaPassword::cmdOKClick()
{
    try {
        if (!access::storedPasswordMatches(lblMemory, txtPasswordOld->text())) {
            platform::plain(this, QStringLiteral("Attenzione: vecchia password errata."));
            txtPasswordOld->clear();
            txtPasswordOld->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (TrimText(txtPasswordNew->text()) != TrimText(txtConferma->text())) {
            platform::plain(this, QStringLiteral("Attenzione: la nuova password non è stata "
                                                 "confermata correttamente. E' necessario "
                                                 "reinserire entrambi i valori."));
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        lblMemory->setText(TCrypt::Encripta(TrimText(UpperAscii(txtPasswordNew->text()))));
        PasswordStore::writeValue(TrimText(lblMemory->text()));
        lblMemory->clear();
        platform::plain(this, QStringLiteral("Modifica della password completata con successo."));
        close();
    } catch (...) {
        lblMemory->clear();
        platform::plain(this, QStringLiteral("Attenzione: si è verificato un errore durante la "
                                             "procedura di modifica della password. Si consiglia "
                                             "di reinstallare il software."));
    }
}
