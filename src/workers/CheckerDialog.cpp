/*
 * Builds the window that every identifier checker shares, all from one CheckerLayout: a gradient
 * background, a grey card holding logo, title and a banner with the edit and the Controlla button,
 * and Chiudi below the card. The subclass supplies only the layout and btnControllaClick, which
 * the Controlla button's clicked signal runs. The check reports back through rejectInput, which
 * keeps the window open, or through answerValid or answerInvalid, which close it. setValue fills
 * the edit before the window is shown, and showEvent then puts the focus in it.
 */
#include "workers/CheckerDialog.h"

#include "platform/Messages.h"
#include "shell/Controls.h"
#include "shell/FieldKeys.h"
#include "shell/Fonts.h"
#include "shell/Pictures.h"
#include "shell/TypingLimit.h"
#include "shell/WindowFrame.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor MidnightBlue(0x19, 0x19, 0x70);
const QColor LightGrey(0xD3, 0xD3, 0xD3);
// Margin is both the gap between the card and the panel's top and the inset of everything inside
// the card and the banner.
constexpr int Margin = 8;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 30;
constexpr int FrameHeight = 50;
constexpr int EditHeight = 32;

// A window-role palette colour paints a plain widget only when autoFillBackground is on.
void fill(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *b = kit::named(new QPushButton(text, parent), name);
    b->setFont(kit::verdana(12));
    b->setGeometry(geometry);
    kit::setHandCursor(b);
    return b;
}

} // namespace

CheckerDialog::CheckerDialog(QWidget *owner, const CheckerLayout &layout) : QDialog(owner)
{
    setObjectName(layout.objectName);
    kit::setupWindow(this, layout.caption, kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, MidnightBlue, Qt::white);
    // The panel is smaller than the window: the gradient shows around it.
    panContainer = kit::addContainer(this, layout.panelSize, true, layout.clientSize);

    // Centres the card in the panel; for the credit card layout (490 - 473) / 2 = 8.
    const int containerX = (layout.panelSize.width() - layout.containerSize.width()) / 2;
    shpContainer = kit::named(new QFrame(panContainer), QStringLiteral("shpContainer"));
    shpContainer->setGeometry(QRect(QPoint(containerX, Margin), layout.containerSize));
    fill(shpContainer, LightGrey);

    const int innerWidth = layout.containerSize.width() - 2 * Margin;
    imgLogo = kit::addPicture(shpContainer, QStringLiteral("imgLogo"), layout.logo,
                              QRect(Margin, Margin, innerWidth, layout.logoHeight));

    // The banner sits at the card's bottom, and the title fills the space between the logo and the
    // banner. With the credit card sizes, frameY = 169 - 8 - 50 = 111 and logoBottom = 8 + 73 =
    // 81, so the title is 30 high.
    const int frameY = layout.containerSize.height() - Margin - FrameHeight;
    const int logoBottom = Margin + layout.logoHeight;
    lblTitolo = kit::named(new QLabel(layout.title, shpContainer), QStringLiteral("lblTitolo"));
    lblTitolo->setFont(kit::pixelFont(QStringLiteral("Arial"), 12));
    lblTitolo->setGeometry(Margin, logoBottom, innerWidth, frameY - logoBottom);
    lblTitolo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    shpCodFisc = kit::named(new QFrame(shpContainer), QStringLiteral("shpCodFisc"));
    shpCodFisc->setGeometry(Margin, frameY, innerWidth, FrameHeight);
    kit::setGradientBackground(shpCodFisc, MidnightBlue, Qt::white);

    m_edit = kit::named(new QLineEdit(shpCodFisc), layout.editName);
    m_edit->setFont(kit::pixelFont(QStringLiteral("Courier New"), 20, true));
    // (50 - 32) / 2 = 9 centres the edit vertically in the banner.
    m_edit->setGeometry(Margin, (FrameHeight - EditHeight) / 2, layout.editWidth, EditHeight);
    kit::setTypingLimit(m_edit, layout.typingLimit);
    if (layout.trimOnRelease)
        kit::trimOnKeyRelease(m_edit, true);

    // Right-aligned in the banner, one margin in: with innerWidth 457 it starts at 457 - 8 - 100 =
    // 349.
    btnControlla = button(shpCodFisc, QStringLiteral("btnControlla"), QStringLiteral("Controlla"),
                          QRect(innerWidth - Margin - ButtonWidth, (FrameHeight - ButtonHeight) / 2,
                                ButtonWidth, ButtonHeight));
    // Chiudi is right-aligned with the card and centred in the strip below it: 177 + (222 - 177 -
    // 30) / 2 = 184 for the credit card layout.
    const int containerBottom = Margin + layout.containerSize.height();
    btnChiudi = button(panContainer, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"),
                       QRect(containerX + layout.containerSize.width() - ButtonWidth,
                             containerBottom + (layout.panelSize.height() - containerBottom - ButtonHeight) / 2,
                             ButtonWidth, ButtonHeight));

    // Return only moves on to the check button; pressing that runs the check.
    if (layout.digitsOnly)
        kit::installKeyFilter(m_edit, kit::KeyFilter::Digits, btnControlla);
    else
        kit::onReturn(m_edit, [this]() { btnControlla->setFocus(Qt::TabFocusReason); }, true);

    // The explicit tab order runs from the edit to the check button to the close button.
    setTabOrder(m_edit, btnControlla);
    setTabOrder(btnControlla, btnChiudi);

    connect(btnControlla, &QPushButton::clicked, this, [this]() { btnControllaClick(); });
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void CheckerDialog::showEvent(QShowEvent *event)
{
    // The focus is set after the base handling, once the dialog is being shown.
    QDialog::showEvent(event);
    m_edit->setFocus();
}

void CheckerDialog::rejectInput(const QString &warning)
{
    // The window stays open so the entry can be corrected.
    platform::warning(this, warning);
    m_edit->setFocus();
}

void CheckerDialog::answerValid(const QString &text)
{
    // Both answers end the check: after the message box the dialog closes.
    platform::information(this, text);
    close();
}

void CheckerDialog::answerInvalid(const QString &text)
{
    platform::warning(this, text);
    close();
}

void CheckerDialog::setValue(const QString &value) { m_edit->setText(value); }
