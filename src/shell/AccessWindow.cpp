/*
 * Builds the rose title band of the login and password change windows and checks a typed password
 * against the store. The stored value is read, unscrambled and compared inside the hidden label
 * lblMemory, which a scope guard empties on every exit.
 */
#include "shell/AccessWindow.h"

#include "common/Crypt.h"
#include "common/PasswordStore.h"
#include "common/TextRoutines.h"
#include "shell/Controls.h"
#include "shell/Pictures.h"

#include <QFrame>
#include <QLabel>
#include <QScopeGuard>

namespace access {

TitleBand addTitleBand(QWidget *panel, const QString &titlePicture)
{
    TitleBand band;
    // The frame takes the panel's size at the time of this call; later sizes are not looked at
    // here.
    band.shpSfondo = kit::addRectangle(panel, QStringLiteral("shpSfondo"),
                                       QRect(QPoint(0, 0), panel->size()), Qt::transparent,
                                       RoseBorder);
    band.shpTitolo = kit::addRectangle(panel, QStringLiteral("shpTitolo"), QRect(8, 8, 394, 72),
                                       Qt::white, RoseBorder);
    band.imgLogo = kit::addPicture(panel, QStringLiteral("imgLogo"),
                                   QStringLiteral(":/pictures/app_logo.svg"), QRect(18, 14, 60, 60));
    // 88 + 300 = 388 keeps the title picture inside the white band, which ends at 8 + 394 = 402.
    band.imgTitolo = kit::addPicture(panel, QStringLiteral("imgTitolo"), titlePicture,
                                     QRect(88, 16, 300, 56));
    return band;
}

bool storedPasswordMatches(QLabel *lblMemory, const QString &typed)
{
    // Emptied on every way out, a store that cannot be read or unscrambled too.
    const auto forget = qScopeGuard([lblMemory] { lblMemory->clear(); });
    const PasswordStore::Reading stored = PasswordStore::read();
    // A refused store throws before anything is put in the label, and the guard still clears it.
    if (stored.refused != FolderLinks::Refusal::None)
        throw PasswordStore::Refused(stored.refused);
    lblMemory->setText(stored.value);
    lblMemory->setText(TCrypt::Desencripta(lblMemory->text()));
    return TrimText(lblMemory->text()) == TrimText(UpperAscii(typed));
}

QString RefusedStoreMessage(FolderLinks::Refusal refused)
{
    return FolderLinks::refusalMessage(refused, QStringLiteral("file delle password unins000.dll"),
                                       QStringLiteral("file delle password"));
}

} // namespace access
