/*
 * Runs the result list dialogs: ResultListWindow builds the list panel, sets its tab order and
 * handles Trova, Stampa, Chiudi and double clicks on a line, while SearchWindow puts a filter
 * panel in front and shows the list only once a search fills it. Each show that the program asks
 * for clears the find key, the find box and the last failure, then calls shown(). A failed fill
 * keeps its reason in m_unread, which Stampa repeats instead of printing. done() empties the list
 * on every close.
 */
#include "shell/ResultListWindow.h"

#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "report/ListPrint.h"
#include "shell/ResultListKit.h"
#include "shell/ResultListPanels.h"
#include "shell/UnfinishedRead.h"
#include "shell/WindowFrame.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QSize ClientSize(862, 560);
const QSize PanelSize(833, 529);

QWidget *addPanel(QWidget *window, const QString &name)
{
    QWidget *panel = kit::addContainer(window, PanelSize, true, ClientSize);
    panel->setObjectName(name);
    kit::setRoundedPanel(panel, QColor(0xF4, 0xF6, 0xF8), QColor(0x9D, 0xB3, 0xCC), 6);
    return panel;
}

} // namespace

// ---- the list window ---------------------------------------------------------------

ResultListWindow::ResultListWindow(QWidget *owner, const Setup &setup)
    : QDialog(owner), m_kind(setup.kind), m_printTitle(setup.printTitle)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    kit::setupWindow(this, setup.caption, kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, Qt::black, Qt::white);

    m_listPanel = addPanel(this, QStringLiteral("panContainer"));
    panContainer = m_listPanel;
    const kit::ResultListPanel p = kit::buildResultListPanel(m_listPanel, setup.banner, setup.search);
    imgLogo = p.imgLogo;
    lblRigo01 = p.lblRigo01;
    lblRigo02 = p.lblRigo02;
    txtTrova = p.txtTrova;
    btnTrova = p.btnTrova;
    lstRecords = p.lstRecords;
    lblRigo03 = p.lblRigo03;
    lblTrovate = p.lblTrovate;
    btnStampa = p.btnStampa;
    btnChiudi = p.btnChiudi;

    // Searches tab from the find box to Trova and on to the list; the other lists go from the find
    // box straight to the list, with Trova after Stampa. Both orders end at Chiudi.
    if (setup.search) {
        setTabOrder(txtTrova, btnTrova);
        setTabOrder(btnTrova, lstRecords);
        setTabOrder(lstRecords, btnStampa);
    } else {
        setTabOrder(txtTrova, lstRecords);
        setTabOrder(lstRecords, btnStampa);
        setTabOrder(btnStampa, btnTrova);
    }
    setTabOrder(setup.search ? btnStampa : btnTrova, btnChiudi);

    connect(btnTrova, &QPushButton::clicked, this, &ResultListWindow::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &ResultListWindow::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &ResultListWindow::btnChiudiClick);
    // Filtered on the viewport, where the list's mouse events arrive, so eventFilter sees double
    // clicks and presses before the view does.
    lstRecords->viewport()->installEventFilter(this);
}

void ResultListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show sent by the window system keeps the find key, the find box and any earlier failure as
    // they were.
    if (event->spontaneous())
        return;
    lastSearchKey().clear();
    txtTrova->clear();
    // Cleared before shown(), so Stampa prints again unless the next fill fails too.
    m_unread.clear();
    shown();
}

void ResultListWindow::listWhenShown(const std::function<QStringList()> &read)
{
    // whyFillFailed leaves the list empty whenever it returns a reason, so the list and m_unread
    // agree: either lines and no message, or a message and no lines.
    m_unread = kit::whyFillFailed(lstRecords, read);
    if (!m_unread.isEmpty())
        kit::sayOnceShown(this, platform::MessageKind::Plain, m_unread);
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void ResultListWindow::done(int result)
{
    // Emptied on every way out, whatever the result, so a closed dialog keeps no lines.
    lstRecords->clear();
    QDialog::done(result);
}

bool ResultListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstRecords->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Consumed, so the view never gets the double click; the line loaded is the one
            // already selected.
            lstRecordsDblClick();
            return true;
        }
        // A click below the lines keeps the chosen line, so that a double
        // click anywhere in the list loads it, as the instruction promises.
        if (event->type() == QEvent::MouseButtonPress
            && !lstRecords->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid()) {
            lstRecords->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ResultListWindow::btnTrovaClick() { kit::findInResultList(this, lstRecords, txtTrova->text(), lastSearchKey()); }

void ResultListWindow::btnStampaClick()
{
    // After a failed fill the list is empty, so the reason is shown again instead of printing the
    // empty list.
    if (!m_unread.isEmpty()) {
        platform::plain(this, m_unread);
        return;
    }
    report::printList(this, m_printTitle, kit::resultLines(lstRecords));
}

void ResultListWindow::btnChiudiClick() { close(); }

void ResultListWindow::lstRecordsDblClick()
{
    // An archive that fails half way may leave an earlier record of the line
    // in the editor, not the last one: whatever was written stays, and the
    // window says so before it closes as after any double click.
    const int row = kit::selectedResultLine(lstRecords);
    // -1 when nothing is selected: nothing is loaded and the dialog simply closes.
    if (row >= 0) {
        const QString unread = kit::whyReadFailed([&] { loadLine(lstRecords->line(row)); });
        if (!unread.isEmpty())
            platform::plain(this, unread);
    }
    close();
}

// ---- the searches -------------------------------------------------------------------

SearchWindow::SearchWindow(QWidget *owner, const Setup &setup, const QList<Filter> &table)
    : ResultListWindow(owner, setup)
{
    // The list panel starts hidden behind the filter panel; btnCercaClick swaps the two after a
    // search that succeeds.
    m_listPanel->hide();
    panAvvio = addPanel(this, QStringLiteral("panAvvio"));
    QList<kit::FilterField> fields;
    for (const Filter &f : table) {
        fields.append(kit::FilterField{f.edit, f.caption});
        // m_fields and the filter edits are both built in table order, so btnCercaClick can pair
        // them by index.
        m_fields.append(f.field);
    }
    const kit::FilterPanel p = kit::buildFilterPanel(panAvvio, fields);
    lblRigo04 = p.lblRigo04;
    lblRigo05 = p.lblRigo05;
    lblRigo06 = p.lblRigo06;
    lblCampo = p.captions;
    filters = p.edits;
    btnAnnulla = p.btnAnnulla;
    btnCerca = p.btnCerca;
    lblConta = p.lblConta;
    lblAttendere = p.lblAttendere;
    lblMemory = p.lblMemory;
    connect(btnCerca, &QPushButton::clicked, this, &SearchWindow::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &SearchWindow::btnAnnullaClick);
}

void SearchWindow::shown()
{
    // A fresh window shows its filters; the list appears with the first search.
    filters.first()->setFocus(Qt::OtherFocusReason);
}

void SearchWindow::done(int result)
{
    // The waiting notice shown on the Cerca press is still up after a failed search, since only a
    // success hides its panel; it is hidden here so the next show starts without it.
    lblAttendere->hide();
    ResultListWindow::done(result);
}

void SearchWindow::btnAnnullaClick() { close(); }

void SearchWindow::setCallerTag(const QString &tag) { lblMemory->setText(tag); }

void SearchWindow::btnCercaClick()
{
    FieldSearch search;
    for (int i = 0; i < filters.size(); ++i)
        search.add(m_fields[i], filters[i]->text());
    // The hidden lblConta takes the FieldSearch's count before the scan runs.
    lblConta->setText(QString::number(search.count()));

    // The scan runs inside whyFillFailed, so an archive or memory failure leaves the list empty
    // and comes back as the message.
    const QString unread = kit::whyFillFailed(lstRecords, [&] { return searchLines(search); });
    if (!unread.isEmpty()) {
        // The filters stay, so the user may try again.
        platform::plain(this, unread);
        return;
    }
    // Counted from the list after the fill, so the line gives the number of lines actually shown.
    lblTrovate->setText(kit::resultCountText(lstRecords->count()));
    m_listPanel->show();
    // The focus goes to the find box before the filters go: hiding the filter
    // that holds it would first send it looking for the next control.
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
    panAvvio->hide();
}
