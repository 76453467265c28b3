/*
 * Builds a fixed-size date dialog whose calendar opens on today. Its Importa button accepts the
 * dialog only when the hidden caller tag names one of the project editor's two date fields, and
 * Annulla rejects it. The opener must set the tag with setCallerTag before Importa can close the
 * dialog, then reads chosenDate after an accepted exec.
 */
#include "shell/Calendario.h"

#include "common/CallerTags.h"
#include "common/Clock.h"
#include "common/TextRoutines.h"
#include "shell/Controls.h"
#include "shell/Fonts.h"
#include "shell/WindowFrame.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// The panel's children are laid out inside PanelSize: the buttons end at 230 + 32 = 262 of its 266
// height, and the calendar's frame spans its full 230 width.
const QSize ClientSize(253, 294);
const QSize PanelSize(230, 266);
} // namespace

TfrmCalendario::TfrmCalendario(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCalendario"));

    kit::setupWindow(this, QStringLiteral("Importazione data"), kit::Placement::OwnerCentre);
    kit::setGradientBackground(this, QColor(0x5C, 0x3B, 0x1E), Qt::white);
    panContainer = kit::addContainer(this, PanelSize, true, ClientSize);

    lblCampo001 = kit::named(new QLabel(QStringLiteral("Importare una data:"), panContainer),
                             QStringLiteral("lblCampo001"));
    lblCampo001->setFont(kit::verdana(12, true));
    lblCampo001->setStyleSheet(QStringLiteral("QLabel#lblCampo001 { color: white; }"));
    lblCampo001->setGeometry(4, 2, 222, 20);

    bkgCalendario = kit::named(new QFrame(panContainer), QStringLiteral("bkgCalendario"));
    bkgCalendario->setGeometry(0, 24, 230, 196);
    bkgCalendario->setStyleSheet(QStringLiteral(
        "QFrame#bkgCalendario { background: #8A9BB0; border: 2px solid white; border-radius: 3px; }"));

    calAppuntamenti = kit::named(new QCalendarWidget(panContainer), QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setGeometry(5, 29, 220, 186);
    calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calAppuntamenti->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calAppuntamenti->setGridVisible(false);
    // Every opening starts on today, whatever the date field holds.
    calAppuntamenti->setSelectedDate(Clock::today());
    // The framed day is the one imported, so it must lie on the page shown:
    // paging keeps the day number, or takes the month's last day.
    connect(calAppuntamenti, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        const QDate selected = calAppuntamenti->selectedDate();
        if (selected.year() == year && selected.month() == month)
            return;
        // Example: with 31 January framed, turning to February 2023 gives last = 28, so 28
        // February is framed; turning on to March then keeps 28, not 31, since the clamped day is
        // what carries forward.
        const int last = QDate(year, month, 1).daysInMonth();
        calAppuntamenti->setSelectedDate(QDate(year, month, qMin(selected.day(), last)));
    });

    btnImportaData = kit::named(new QPushButton(QStringLiteral("Importa"), panContainer),
                                QStringLiteral("btnImportaData"));
    btnImportaData->setGeometry(0, 230, 110, 32);
    kit::setHandCursor(btnImportaData);
    connect(btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);

    btnAnnulla = kit::named(new QPushButton(QStringLiteral("Annulla"), panContainer),
                            QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(120, 230, 110, 32);
    kit::setHandCursor(btnAnnulla);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);

    lblMemory = kit::named(new QLabel(this), QStringLiteral("lblMemory"));
    lblMemory->hide();

    setTabOrder(calAppuntamenti, btnImportaData);
    setTabOrder(btnImportaData, btnAnnulla);
    // Focus starts on the calendar, so keyboard input goes to it before the buttons.
    calAppuntamenti->setFocus();
}

// The tag lives in a hidden label rather than a member string; only btnImportaDataClick reads it
// back.
void TfrmCalendario::setCallerTag(const QString &tag) { lblMemory->setText(tag); }

QDate TfrmCalendario::chosenDate() const { return calAppuntamenti->selectedDate(); }

void TfrmCalendario::btnImportaDataClick()
{
    // The tag is compared as written: a tag with blanks around it names
    // neither field, and the calendar stays open.
    const QString tag = lblMemory->text();
    if (tag != CallerTag::RefertiDataInizio && tag != CallerTag::RefertiDataScade)
        return;
    // Only an accepted dialog makes chosenDate meaningful to the opener; with an unknown or empty
    // tag Importa does nothing, and the dialog then ends only by rejection.
    accept();
}

void TfrmCalendario::btnAnnullaClick() { reject(); }
