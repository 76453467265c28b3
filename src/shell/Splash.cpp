/*
 * The credits window's constructor builds the frame and its controls once; the close button and
 * the web link, through picture or text, are the only actions, closing the window or opening the
 * maker's web address.
 */
#include "shell/Splash.h"

#include "shell/Controls.h"
#include "shell/Links.h"
#include "shell/MakerInfo.h"
#include "shell/OpenURL.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

TfrmSplash::TfrmSplash(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSplash"));
    kit::setupWindow(this, QStringLiteral("Corvalume - Realizzato da ") + Maker::Name,
                     kit::Placement::OwnerCentre);
    kit::setGradientBackground(this, QColor(0x4A, 0x2C, 0x17), Qt::white);
    // The 625 by 440 panel sits centred in a fixed 661 by 467 client area: (661 − 625) / 2 = 18
    // pixels at each side and (467 − 440) / 2 = 13 at the top, the gradient showing around it.
    panContainer = kit::addContainer(this, QSize(625, 440), true, QSize(661, 467));

    QWidget *p = panContainer;
    imgLogo = kit::addPicture(p, QStringLiteral("imgLogo"), QStringLiteral(":/pictures/crediti_logo.svg"),
                              QRect(0, 0, 625, 380));
    imgWeb = kit::addPictureButton(p, QStringLiteral("imgWeb"), QStringLiteral(":/pictures/crediti_web.svg"),
                                   QRect(4, 396, 36, 36));
    lnkWeb = kit::named(new QLabel(Maker::WebAddress, p), QStringLiteral("lnkWeb"));
    lnkWeb->setGeometry(48, 402, 330, 24);
    // Both the text and the picture act as the link: a left-button release inside either runs
    // lnkWebClick.
    kit::makeLink(lnkWeb, imgWeb, [this]() { lnkWebClick(); });
    btnChiudi = kit::named(new QPushButton(QStringLiteral("Chiudi"), p), QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(504, 398, 121, 34);
    kit::setHandCursor(btnChiudi);

    connect(btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
}

void TfrmSplash::btnChiudiClick() { close(); }

void TfrmSplash::lnkWebClick() { TMisc::Open(Maker::WebAddress); }
