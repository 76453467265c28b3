/*
 * Builds the about window: a gradient background, a white rectangle framing the logo, and a close
 * button, all on a panel kept at the top left. Below the panel, on the dialog itself, sit an
 * e-mail picture and a link label that shows the support address. Clicking either one opens a new
 * mail through mailTarget and TMisc::Open.
 */
#include "shell/Info.h"

#include "shell/Controls.h"
#include "shell/Links.h"
#include "shell/MakerInfo.h"
#include "shell/OpenURL.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

TfrmInfo::TfrmInfo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInfo"));
    kit::setupWindow(this, QStringLiteral("Informazioni su Corvalume"),
                     kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, Qt::black, Qt::white);
    // This window's panel stays at the top left: the link sits below it.
    panContainer = kit::addContainer(this, QSize(473, 500), false, QSize(473, 579));

    QWidget *p = panContainer;
    // The rectangle is inset 16 pixels in the panel, and the logo 10 pixels further inside it.
    shpSfondo = kit::addRectangle(p, QStringLiteral("shpSfondo"), QRect(16, 16, 441, 420),
                                  Qt::white, QColor(0xC8, 0xC8, 0xC8));
    imgLogo = kit::addPicture(p, QStringLiteral("imgLogo"),
                              QStringLiteral(":/pictures/info_logo.svg"),
                              QRect(26, 26, 421, 400));
    btnChiudi = kit::named(new QPushButton(QStringLiteral("Chiudi"), p), QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(176, 452, 121, 34);
    kit::setHandCursor(btnChiudi);

    // The parent is the dialog, not the panel. The panel is only 500 pixels tall, and the picture
    // at y 520 lies in the 79 pixels the client area adds below it.
    imgEmail = kit::addPictureButton(this, QStringLiteral("imgEmail"),
                                     QStringLiteral(":/pictures/info_email.svg"),
                                     QRect(96, 520, 36, 36));
    lnkWeb = kit::named(new QLabel(Maker::SupportMail, this), QStringLiteral("lnkWeb"));
    lnkWeb->setGeometry(140, 526, 300, 24);
    kit::makeLink(lnkWeb, imgEmail, [this]() { lnkWebClick(); });

    connect(btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
}

QString TfrmInfo::mailTarget()
{
    // Subject and body are appended without percent-encoding, blanks and apostrophe included, and
    // reach the opener exactly as written here.
    return QStringLiteral("mailto:") + Maker::SupportMail
        + QStringLiteral("?subject=Software Corvalume&body=Salve, desidererei avere le seguenti "
                         "informazioni sul software in oggetto:");
}

void TfrmInfo::btnChiudiClick() { close(); }

void TfrmInfo::lnkWebClick()
{
    // The surrounding quotes are removed again by TMisc::Open before the opener runs.
    TMisc::Open(QLatin1Char('"') + mailTarget() + QLatin1Char('"'));
}
