#include "projects/MenuReferti.h"

#include "common/CallerTags.h"
#include "common/Clock.h"
#include "common/ProjectRecord.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "projects/ProjectArchiveHelp.h"
#include "projects/ProjectLook.h"
#include "shell/Controls.h"
#include "shell/DeferredContents.h"
#include "shell/FieldKeys.h"
#include "shell/Pictures.h"
#include "shell/TypingLimit.h"
#include "shell/WindowFrame.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using projectlook::verdana;

TfrmMenuReferti::TfrmMenuReferti(QWidget *parent) : kit::LazyWindow(parent)
{
    QWidget *container = projectlook::setupMainWindow(this, QStringLiteral("frmMenuReferti"));
    kit::buildContents(this, [this, container]() { buildControls(container); });
}

void TfrmMenuReferti::buildControls(QWidget *container)
{
    kit::addPicture(container, QStringLiteral("imgTitolo"), QStringLiteral(":/pictures/progetti_banner.svg"),
                    QRect(197, 40, 600, 90));

    lblInfo = kit::named(new QLabel(QStringLiteral("In questo ambiente è possibile gestire i progetti "
                                                   "pianificati dalla propria azienda."),
                                    container),
                         QStringLiteral("lblInfo"));
    lblInfo->setFont(verdana(14));
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setGeometry(97, 150, 800, 30);
    lblInfo->setStyleSheet(QStringLiteral("color: #10243f;"));

    QFrame *box = projectlook::addBox(container, QStringLiteral("shpAnno"), QRect(322, 215, 350, 190));
    intAnnoPreventivi = kit::named(new QLabel(QStringLiteral("Archivio progetti:"), box),
                                   QStringLiteral("intAnnoPreventivi"));
    intAnnoPreventivi->setFont(verdana(12, true));
    intAnnoPreventivi->setGeometry(1, 1, 348, 34);
    intAnnoPreventivi->setIndent(14);
    intAnnoPreventivi->setStyleSheet(QStringLiteral(
        "color: white; background: #173f70; border-top-left-radius: 9px; border-top-right-radius: 9px;"));

    kit::addPicture(box, QStringLiteral("imgAnno"), QStringLiteral(":/pictures/progetti_anno.svg"),
                    QRect(30, 70, 64, 64));
    titAnnoPreventivi = kit::named(new QLabel(QStringLiteral("Anno:"), box), QStringLiteral("titAnnoPreventivi"));
    titAnnoPreventivi->setFont(verdana(20, true));
    titAnnoPreventivi->setGeometry(112, 62, 110, 32);
    titAnnoPreventivi->setStyleSheet(QStringLiteral("color: #10243f;"));

    txtAnnoPreventivi = kit::named(new QLineEdit(box), QStringLiteral("txtAnnoPreventivi"));
    txtAnnoPreventivi->setFont(verdana(14, true));
    txtAnnoPreventivi->setGeometry(112, 100, 100, 32);
    txtAnnoPreventivi->setAlignment(Qt::AlignCenter);
    kit::setTypingLimit(txtAnnoPreventivi, 4);

    btnApriPreventivi = kit::named(new QPushButton(QStringLiteral("Apri"), box),
                                   QStringLiteral("btnApriPreventivi"));
    btnApriPreventivi->setFont(verdana(12));
    btnApriPreventivi->setGeometry(226, 100, 96, 32);
    kit::setHandCursor(btnApriPreventivi);

    imgGuida = kit::addPictureButton(container, QStringLiteral("imgGuida"),
                                     QStringLiteral(":/pictures/progetti_guida.svg"), QRect(870, 620, 48, 48));
    imgGuida->setToolTip(QStringLiteral("Guida"));
    imgEsci = kit::addPictureButton(container, QStringLiteral("imgEsci"),
                                    QStringLiteral(":/pictures/progetti_esci.svg"), QRect(928, 620, 48, 48));
    imgEsci->setToolTip(QStringLiteral("Esci"));

    lblMemory = kit::named(new QLabel(CallerTag::Avvio, this), QStringLiteral("lblMemory"));
    lblMemory->hide();

    setTabOrder(txtAnnoPreventivi, btnApriPreventivi);
    // Return in the year box only moves on to "Apri"; every other key but
    // digits and editing keys is swallowed.
    kit::installKeyFilter(txtAnnoPreventivi, kit::KeyFilter::Digits, btnApriPreventivi);
    kit::onReturn(btnApriPreventivi, [this]() { btnApriPreventivi->click(); }, true);

    connect(btnApriPreventivi, &QPushButton::clicked, this, &TfrmMenuReferti::btnApriPreventiviClick);
    connect(imgGuida, &QAbstractButton::clicked, this, &TfrmMenuReferti::imgGuidaClick);
    connect(imgEsci, &QAbstractButton::clicked, this, &TfrmMenuReferti::imgEsciClick);
}

void TfrmMenuReferti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Every showing starts afresh: this year, and back to the start screen
    // unless a valid year is opened.
    txtAnnoPreventivi->setText(Clock::today().toString(QStringLiteral("yyyy")));
    lblMemory->setText(CallerTag::Avvio);
    txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuReferti::btnApriPreventiviClick()
{
    const QString year = txtAnnoPreventivi->text();
    if (year.size() != 4) {
        platform::warning(this, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The file itself is left to the editor: its first archive operation
    // creates it when it does not exist.
    m_chosenYear = TrimText(year);
    lblMemory->setText(CallerTag::Referti);
    close();
}

void TfrmMenuReferti::imgGuidaClick() { ShowProjectArchiveHelp(this); }

void TfrmMenuReferti::imgEsciClick() { close(); }

void TfrmMenuReferti::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (kit::closedWhileHidden(this))
        return;
    const QString destination = TrimText(lblMemory->text());
    if (destination == CallerTag::Avvio)
        emit startScreenWanted();
    else if (destination == CallerTag::Referti)
        emit yearChosen(YearArchivePath(m_chosenYear), m_chosenYear);
}
