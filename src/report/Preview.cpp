/*
 * Shows a prepared report page by page in a dialog. The toolbar's actions change the current page
 * or the zoom, and every change goes through showPage, which draws the page afresh with renderPage
 * and then brings the buttons, the page spin box and the thumbnail list into line. renderPage
 * paints one page with drawPage into an image at a given zoom and serves both the page view and
 * the thumbnails, which are all drawn when the window opens. The current page and the zoom are the
 * state the controls share; updateNavigation blocks the spin box's and list's signals while it
 * sets them, so they do not call showPage back.
 */
#include "report/Preview.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report {
namespace {
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4.0;
constexpr double ZoomStep = 1.25;
// The scale of the thumbnails.
constexpr double ThumbnailZoom = 0.18;
// The background of the scroll area around the page.
const QColor Desk(0x80, 0x80, 0x80);

QAction *addTool(QToolBar *bar, const QString &name, const QString &text, const QIcon &icon,
                 const QKeySequence &key = QKeySequence())
{
    QAction *action = bar->addAction(icon, text);
    action->setObjectName(name);
    // When there is a shortcut, the tooltip shows it in the platform's own notation, in
    // parentheses after the action's name.
    action->setToolTip(key.isEmpty() ? text : text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}
} // namespace

PreviewWindow::PreviewWindow(const PreparedReport &prepared, QWidget *parent)
    : QDialog(parent), m_prepared(prepared)
{
    setObjectName(QStringLiteral("frmAnteprima"));
    setWindowTitle(QStringLiteral(" Anteprima di stampa - ") + prepared.name);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Room for a whole portrait page at its real size where the screen allows.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Example: an available area of 1366 × 728 gives a window of 960 × 655.
    resize(std::min(960, screen.width() * 9 / 10), std::min(1160, screen.height() * 9 / 10));
    const auto standard = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    const auto picture = [](const char *file) { return QIcon(QStringLiteral(":/pictures/") + QLatin1String(file)); };

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("barAnteprima"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actStampa = addTool(bar, QStringLiteral("actStampa"), QStringLiteral("Stampa"), picture("scheda_stampante.svg"),
                          QKeySequence::Print);
    bar->addSeparator();
    actZoomPiu = addTool(bar, QStringLiteral("actZoomPiu"), QStringLiteral("Ingrandisci"),
                           picture("anteprima_zoom_piu.svg"), QKeySequence::ZoomIn);
    actZoomMeno = addTool(bar, QStringLiteral("actZoomMeno"), QStringLiteral("Riduci"), picture("anteprima_zoom_meno.svg"),
                            QKeySequence::ZoomOut);
    actPaginaIntera = addTool(bar, QStringLiteral("actPaginaIntera"), QStringLiteral("Pagina intera"),
                                standard(QStyle::SP_FileDialogContentsView));
    lblZoom = new QLabel(bar);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    lblZoom->setMinimumWidth(48);
    lblZoom->setAlignment(Qt::AlignCenter);
    bar->addWidget(lblZoom);
    bar->addSeparator();
    actSchermoIntero = addTool(bar, QStringLiteral("actSchermoIntero"), QStringLiteral("Schermo intero"),
                                 standard(QStyle::SP_TitleBarMaxButton), QKeySequence(Qt::Key_F11));
    actSchermoIntero->setCheckable(true);
    actMiniature = addTool(bar, QStringLiteral("actMiniature"), QStringLiteral("Miniature"),
                             standard(QStyle::SP_FileDialogListView));
    actMiniature->setCheckable(true);
    bar->addSeparator();
    actPrima = addTool(bar, QStringLiteral("actPrima"), QStringLiteral("Prima pagina"), standard(QStyle::SP_MediaSkipBackward),
                         QKeySequence(Qt::CTRL | Qt::Key_Home));
    actPrecedente = addTool(bar, QStringLiteral("actPrecedente"), QStringLiteral("Pagina precedente"),
                              standard(QStyle::SP_MediaSeekBackward), QKeySequence(Qt::Key_PageUp));
    spnPagina = new QSpinBox(bar);
    spnPagina->setObjectName(QStringLiteral("spnPagina"));
    // The top of the range is at least 1, so a report with no pages still gets a valid range.
    spnPagina->setRange(1, std::max(1, int(m_prepared.pages.size())));
    bar->addWidget(spnPagina);
    lblPagine = new QLabel(QStringLiteral(" di %1 ").arg(m_prepared.pages.size()), bar);
    lblPagine->setObjectName(QStringLiteral("lblPagine"));
    bar->addWidget(lblPagine);
    actSuccessiva = addTool(bar, QStringLiteral("actSuccessiva"), QStringLiteral("Pagina successiva"),
                              standard(QStyle::SP_MediaSeekForward), QKeySequence(Qt::Key_PageDown));
    actUltima = addTool(bar, QStringLiteral("actUltima"), QStringLiteral("Ultima pagina"), standard(QStyle::SP_MediaSkipForward),
                          QKeySequence(Qt::CTRL | Qt::Key_End));
    bar->addSeparator();
    actChiudi = addTool(bar, QStringLiteral("actChiudi"), QStringLiteral("Chiudi"), standard(QStyle::SP_DialogCloseButton));
    // Text beside the icon only where a word says more than the picture.
    for (QAction *a : {actZoomPiu, actZoomMeno, actPaginaIntera, actPrima, actPrecedente, actSuccessiva, actUltima})
        if (auto *button = bar->widgetForAction(a))
            static_cast<QToolButton *>(button)->setToolButtonStyle(Qt::ToolButtonIconOnly);

    lstMiniature = new QListWidget(this);
    lstMiniature->setObjectName(QStringLiteral("lstMiniature"));
    lstMiniature->setViewMode(QListView::IconMode);
    lstMiniature->setFlow(QListView::TopToBottom);
    lstMiniature->setMovement(QListView::Static);
    lstMiniature->setWrapping(false);
    lstMiniature->setSpacing(6);
    // This is drawn even when there are no pages: renderPage then returns a blank sheet of the
    // page size, so the icon size and the list width are still set. The list is 40 wider than one
    // thumbnail.
    const QImage first = renderPage(0, ThumbnailZoom);
    lstMiniature->setIconSize(first.size());
    lstMiniature->setFixedWidth(first.width() + 40);
    // Every page is drawn once here, so the thumbnails never need redrawing later.
    for (int i = 0; i < m_prepared.pages.size(); ++i) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(renderPage(i, ThumbnailZoom))),
                                         QString::number(i + 1), lstMiniature);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    // The list stays hidden until the thumbnails action is checked; that action's toggled signal
    // drives its visibility.
    lstMiniature->setVisible(false);

    // The label has no parent; setWidget below gives the scroll area ownership of it.
    imgPagina = new QLabel;
    imgPagina->setObjectName(QStringLiteral("imgPagina"));
    scrPagina = new QScrollArea(this);
    scrPagina->setObjectName(QStringLiteral("scrPagina"));
    scrPagina->setWidget(imgPagina);
    scrPagina->setAlignment(Qt::AlignCenter);
    // The scroll area paints the Dark role around a page smaller than its viewport, and that role
    // is set to Desk here.
    scrPagina->setBackgroundRole(QPalette::Dark);
    QPalette desk = scrPagina->palette();
    desk.setColor(QPalette::Dark, Desk);
    scrPagina->setPalette(desk);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(lstMiniature);
    body->addWidget(scrPagina, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);

    connect(actStampa, &QAction::triggered, this, [this] { print(this, m_prepared); });
    connect(actZoomPiu, &QAction::triggered, this, [this] { setZoom(m_zoom * ZoomStep); });
    connect(actZoomMeno, &QAction::triggered, this, [this] { setZoom(m_zoom / ZoomStep); });
    connect(actPaginaIntera, &QAction::triggered, this, &PreviewWindow::fitWholePage);
    connect(actSchermoIntero, &QAction::triggered, this, &PreviewWindow::toggleFullScreen);
    connect(actMiniature, &QAction::toggled, lstMiniature, &QWidget::setVisible);
    connect(actPrima, &QAction::triggered, this, [this] { showPage(0); });
    // Stepping past the first or the last page does no harm, because showPage clamps the index.
    connect(actPrecedente, &QAction::triggered, this, [this] { showPage(m_page - 1); });
    connect(actSuccessiva, &QAction::triggered, this, [this] { showPage(m_page + 1); });
    // With no pages this asks for page -1, and showPage returns without change.
    connect(actUltima, &QAction::triggered, this, [this] { showPage(m_prepared.pages.size() - 1); });
    connect(actChiudi, &QAction::triggered, this, &QDialog::accept);
    // The spin box counts from 1, while pages count from 0.
    connect(spnPagina, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) { showPage(n - 1); });
    // currentRowChanged reports -1 when the list loses its current row, and that must not move the
    // page.
    connect(lstMiniature, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showPage(row);
    });

    // setZoom fills the zoom label and draws the current page, which is still 0. showPage(0) then
    // sets the page explicitly.
    setZoom(1.0);
    showPage(0);
}

QImage PreviewWindow::renderPage(int index, double zoom) const
{
    // The image is drawn at the screen's pixel ratio and tagged with it, so on a 2× screen it has
    // twice the pixels but shows at its logical size. Example: a page 1000 units wide at zoom 0.5
    // and ratio 2 gives 1000 pixels, shown 500 wide.
    const qreal ratio = devicePixelRatioF();
    const QSize size(qRound(m_prepared.pageSize.width() * zoom * ratio),
                     qRound(m_prepared.pageSize.height() * zoom * ratio));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // An index outside the pages leaves the image blank white.
    if (index >= 0 && index < m_prepared.pages.size()) {
        QPainter painter(&image);
        drawPage(painter, m_prepared.pages[index], m_prepared.pageSize, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

void PreviewWindow::showPage(int index)
{
    if (m_prepared.pages.isEmpty())
        return;
    // Any index is accepted and clamped: -1 becomes 0, and 7 on a 5-page report becomes 4.
    m_page = std::clamp(index, 0, int(m_prepared.pages.size()) - 1);
    imgPagina->setPixmap(QPixmap::fromImage(renderPage(m_page, m_zoom)));
    // The label takes the image's logical size, so the scroll area knows how far it can scroll.
    imgPagina->resize(imgPagina->pixmap().deviceIndependentSize().toSize());
    // Each page change starts at the top of the page. So does each zoom change, since setZoom
    // calls this method.
    scrPagina->verticalScrollBar()->setValue(0);
    updateNavigation();
}

void PreviewWindow::setZoom(double zoom)
{
    // The zoom is kept within 0.25 and 4.0 whatever the caller asks. The label shows it rounded to
    // a whole percent, so 1.5625 appears as 156%.
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    lblZoom->setText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    showPage(m_page);
}

void PreviewWindow::fitWholePage()
{
    // The room is 8 pixels less than the viewport, so the page's edges stay clear of it. Example:
    // a viewport of 808 × 608 and a page of 1000 × 800 units give min(0.8, 0.75) = 0.75, so the
    // whole height fits.
    const QSize room = scrPagina->viewport()->size() - QSize(8, 8);
    setZoom(std::min(room.width() / m_prepared.pageSize.width(), room.height() / m_prepared.pageSize.height()));
}

void PreviewWindow::updateNavigation()
{
    // With one page, last is 0 and all four navigation actions are disabled. Because setZoom
    // clamps to the exact bounds, the zoom actions turn off at 4.0 and at 0.25.
    const int last = m_prepared.pages.size() - 1;
    actPrima->setEnabled(m_page > 0);
    actPrecedente->setEnabled(m_page > 0);
    actSuccessiva->setEnabled(m_page < last);
    actUltima->setEnabled(m_page < last);
    actZoomPiu->setEnabled(m_zoom < MaxZoom);
    actZoomMeno->setEnabled(m_zoom > MinZoom);
    // Without the blockers, setting the spin box or the current row would fire their signals and
    // call showPage again, drawing the same page a second time.
    const QSignalBlocker blockSpin(spnPagina);
    spnPagina->setValue(m_page + 1);
    const QSignalBlocker blockList(lstMiniature);
    lstMiniature->setCurrentRow(m_page);
}

void PreviewWindow::toggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    // The action is checkable, so a click has already flipped it. Setting it from the real window
    // state keeps the check mark matching the window.
    actSchermoIntero->setChecked(isFullScreen());
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves full screen first; a second Escape closes the preview.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        toggleFullScreen();
        return;
    }
    // Any other key, and Escape outside full screen, gets QDialog's own handling, where Escape
    // rejects the dialog.
    QDialog::keyPressEvent(event);
}

} // namespace report
