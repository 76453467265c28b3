/*
 * Runs the year chooser that leads into the project archive. The constructor only sets up the
 * window frame and hands buildControls() to the deferred builder, so the controls come into being
 * through the lazy ui member. Each showing started by the program resets the year to the current
 * one and puts the start-screen tag in the hidden destination label. "Apri" accepts a
 * four-character year, records it, switches the label to the editor's tag and closes. closeEvent
 * then reads the label and emits startScreenWanted() or yearChosen() with the year's archive path.
 */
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

// The container is the frame's content area, and every visible control goes inside it; only the
// hidden tag label is parented to the window itself.
TfrmMenuReferti::TfrmMenuReferti(QWidget *parent) : kit::LazyWindow(parent)
{
    QWidget *container = projectlook::setupMainWindow(this, QStringLiteral("frmMenuReferti"));
    kit::buildContents(this, [this, container]() { buildControls(container); });
}

void TfrmMenuReferti::buildControls(QWidget *container)
{
    kit::addPicture(container, QStringLiteral("imgTitolo"), QStringLiteral(":/pictures/progetti_banner.svg"),
                    QRect(197, 40, 600, 90));

    ui->lblInfo = kit::named(new QLabel(QStringLiteral("In questo ambiente è possibile gestire i progetti "
                                                       "pianificati dalla propria azienda."),
                                        container),
                             QStringLiteral("lblInfo"));
    ui->lblInfo->setFont(verdana(14));
    ui->lblInfo->setAlignment(Qt::AlignCenter);
    ui->lblInfo->setGeometry(97, 150, 800, 30);
    ui->lblInfo->setStyleSheet(QStringLiteral("color: #10243f;"));

    QFrame *box = projectlook::addBox(container, QStringLiteral("shpAnno"), QRect(322, 215, 350, 190));
    ui->intAnnoPreventivi = kit::named(new QLabel(QStringLiteral("Archivio progetti:"), box),
                                       QStringLiteral("intAnnoPreventivi"));
    ui->intAnnoPreventivi->setFont(verdana(12, true));
    ui->intAnnoPreventivi->setGeometry(1, 1, 348, 34);
    ui->intAnnoPreventivi->setIndent(14);
    ui->intAnnoPreventivi->setStyleSheet(QStringLiteral(
        "color: white; background: #173f70; border-top-left-radius: 9px; border-top-right-radius: 9px;"));

    kit::addPicture(box, QStringLiteral("imgAnno"), QStringLiteral(":/pictures/progetti_anno.svg"),
                    QRect(30, 70, 64, 64));
    ui->titAnnoPreventivi = kit::named(new QLabel(QStringLiteral("Anno:"), box), QStringLiteral("titAnnoPreventivi"));
    ui->titAnnoPreventivi->setFont(verdana(20, true));
    ui->titAnnoPreventivi->setGeometry(112, 62, 110, 32);
    ui->titAnnoPreventivi->setStyleSheet(QStringLiteral("color: #10243f;"));

    ui->txtAnnoPreventivi = kit::named(new QLineEdit(box), QStringLiteral("txtAnnoPreventivi"));
    ui->txtAnnoPreventivi->setFont(verdana(14, true));
    ui->txtAnnoPreventivi->setGeometry(112, 100, 100, 32);
    ui->txtAnnoPreventivi->setAlignment(Qt::AlignCenter);
    kit::setTypingLimit(ui->txtAnnoPreventivi, 4);

    ui->btnApriPreventivi = kit::named(new QPushButton(QStringLiteral("Apri"), box),
                                       QStringLiteral("btnApriPreventivi"));
    ui->btnApriPreventivi->setFont(verdana(12));
    ui->btnApriPreventivi->setGeometry(226, 100, 96, 32);
    kit::setHandCursor(ui->btnApriPreventivi);

    ui->imgGuida = kit::addPictureButton(container, QStringLiteral("imgGuida"),
                                         QStringLiteral(":/pictures/progetti_guida.svg"), QRect(870, 620, 48, 48));
    ui->imgGuida->setToolTip(QStringLiteral("Guida"));
    ui->imgEsci = kit::addPictureButton(container, QStringLiteral("imgEsci"),
                                        QStringLiteral(":/pictures/progetti_esci.svg"), QRect(928, 620, 48, 48));
    ui->imgEsci->setToolTip(QStringLiteral("Esci"));

    // It starts with the start-screen tag, so a window closed before any year is accepted leads
    // back there; being hidden, it only serves as a store for closeEvent.
    ui->lblMemory = kit::named(new QLabel(CallerTag::Avvio, this), QStringLiteral("lblMemory"));
    ui->lblMemory->hide();

    setTabOrder(ui->txtAnnoPreventivi, ui->btnApriPreventivi);
    // Return in the year box only moves on to "Apri"; every other key but
    // digits and editing keys is swallowed.
    kit::installKeyFilter(ui->txtAnnoPreventivi, kit::KeyFilter::Digits, ui->btnApriPreventivi);
    // Return on the button presses it, so Return in the year box followed by a second Return opens
    // the year.
    kit::onReturn(ui->btnApriPreventivi, [this]() { ui->btnApriPreventivi->click(); }, true);

    connect(ui->btnApriPreventivi, &QPushButton::clicked, this, &TfrmMenuReferti::btnApriPreventiviClick);
    connect(ui->imgGuida, &QAbstractButton::clicked, this, &TfrmMenuReferti::imgGuidaClick);
    connect(ui->imgEsci, &QAbstractButton::clicked, this, &TfrmMenuReferti::imgEsciClick);
}

void TfrmMenuReferti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimized window;
    // they keep the typed year and the destination as they were.
    if (event->spontaneous())
        return;
    // Every showing starts afresh: this year, and back to the start screen
    // unless a valid year is opened.
    ui->txtAnnoPreventivi->setText(Clock::today().toString(QStringLiteral("yyyy")));
    ui->lblMemory->setText(CallerTag::Avvio);
    ui->txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuReferti::btnApriPreventiviClick()
{
    const QString year = ui->txtAnnoPreventivi->text();
    // Only the length is checked, and before trimming: since the key filter admits only digits, a
    // short entry such as "202" is refused here and focus goes back to the box.
    if (year.size() != 4) {
        platform::warning(this, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        ui->txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The file itself is left to the editor: its first archive operation
    // creates it when it does not exist.
    m_chosenYear = TrimText(year);
    // Set before close() because closeEvent runs inside that call and must find the editor's tag
    // to emit yearChosen().
    ui->lblMemory->setText(CallerTag::Referti);
    close();
}

void TfrmMenuReferti::imgGuidaClick() { ShowProjectArchiveHelp(this); }

void TfrmMenuReferti::imgEsciClick() { close(); }

void TfrmMenuReferti::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A close while the window is not on screen emits nothing, so it brings up no other window.
    if (kit::closedWhileHidden(this))
        return;
    const QString destination = TrimText(ui->lblMemory->text());
    // The label is trimmed before the comparison; text that matches neither tag closes the window
    // without any signal.
    if (destination == CallerTag::Avvio)
        emit startScreenWanted();
    else if (destination == CallerTag::Referti)
        emit yearChosen(YearArchivePath(m_chosenYear), m_chosenYear);
}
