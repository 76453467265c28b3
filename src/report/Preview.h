#pragma once
// The preview window of prepared pages: print, zoom, full screen, page
// thumbnails and page navigation. The pages cannot be edited.

#include "report/Report.h"

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QScrollArea;
class QSpinBox;

namespace report {

class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewWindow(const PreparedReport &prepared, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }  // 0-based
    double zoom() const { return m_zoom; }      // 1 = the sheet at its real size on a 96 dpi screen

    void showPage(int index);
    void setZoom(double zoom);
    void fitWholePage();

    // One page drawn at `zoom` (the thumbnails and the page view share it).
    QImage renderPage(int index, double zoom) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *actStampa = nullptr;
    QAction *actZoomPiu = nullptr;
    QAction *actZoomMeno = nullptr;
    QAction *actPaginaIntera = nullptr;
    QAction *actSchermoIntero = nullptr;
    QAction *actMiniature = nullptr;
    QAction *actPrima = nullptr;
    QAction *actPrecedente = nullptr;
    QAction *actSuccessiva = nullptr;
    QAction *actUltima = nullptr;
    QAction *actChiudi = nullptr;
    QSpinBox *spnPagina = nullptr;
    QLabel *lblPagine = nullptr;
    QLabel *lblZoom = nullptr;
    QListWidget *lstMiniature = nullptr;
    QScrollArea *scrPagina = nullptr;
    QLabel *imgPagina = nullptr;

    void updateNavigation();
    void toggleFullScreen();

    PreparedReport m_prepared;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace report
