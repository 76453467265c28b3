#include "shell/AccessWindow.h"

#include "common/Crypt.h"
#include "common/PasswordStore.h"
#include "common/TextRoutines.h"
#include "shell/Controls.h"
#include "shell/Pictures.h"

#include <QFrame>
#include <QLabel>

namespace access {

TitleBand addTitleBand(QWidget *panel, const QString &titlePicture)
{
    TitleBand band;
    band.shpSfondo = kit::addRectangle(panel, QStringLiteral("shpSfondo"),
                                       QRect(QPoint(0, 0), panel->size()), Qt::transparent,
                                       RoseBorder);
    band.shpTitolo = kit::addRectangle(panel, QStringLiteral("shpTitolo"), QRect(8, 8, 394, 72),
                                       Qt::white, RoseBorder);
    band.imgLogo = kit::addPicture(panel, QStringLiteral("imgLogo"),
                                   QStringLiteral(":/pictures/app_logo.svg"), QRect(18, 14, 60, 60));
    band.imgTitolo = kit::addPicture(panel, QStringLiteral("imgTitolo"), titlePicture,
                                     QRect(88, 16, 300, 56));
    return band;
}

bool storedPasswordMatches(QLabel *lblMemory, const QString &typed)
{
    try {
        lblMemory->setText(PasswordStore::readValue());
        lblMemory->setText(TCrypt::Desencripta(lblMemory->text()));
    } catch (...) {
        lblMemory->clear();
        throw;
    }
    const bool match = TrimText(lblMemory->text()) == TrimText(UpperAscii(typed));
    lblMemory->clear();
    return match;
}

} // namespace access
