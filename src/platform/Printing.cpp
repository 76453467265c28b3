/*
 * Hands out printers and starts print jobs through a replaceable PrintService, with a
 * function-local SystemPrintService used while none is set. choosePrinter() asks the current
 * service for a printer and then puts the request's orientation back, whatever the dialog did. The
 * real service prepares a high-resolution printer with applyRequest(), shows QPrintDialog, and
 * returns the printer only when the dialog is accepted.
 */
#include "platform/Printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {
namespace {
PrintService *service = nullptr;

SystemPrintService &systemService()
{
    static SystemPrintService real;
    return real;
}
} // namespace

void setPrintService(PrintService *s) { service = s; }

PrintService &printService() { return service ? *service : systemService(); }

std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const PrintRequest &request)
{
    auto printer = printService().choosePrinter(parent, request);
    // Skipped when the user cancelled, which gives nullptr, and when the request's layout is
    // invalid, which leaves the printer's own orientation.
    if (printer && request.layout.isValid())
        setOrientation(*printer, request.layout.orientation());
    return printer;
}

bool beginJob(QPainter &painter, QPrinter &printer) { return printService().beginJob(painter, printer); }

bool setOrientation(QPrinter &printer, QPageLayout::Orientation orientation)
{
    // Already right, so no layout is set and the margins stay as they are.
    if (printer.pageLayout().orientation() == orientation)
        return true;
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(orientation);
    // Margins valid on the upright page may not fit the turned one; fall back
    // to none rather than keep the wrong orientation.
    if (!printer.setPageLayout(layout)) {
        layout.setMargins(QMarginsF());
        printer.setPageLayout(layout);
    }
    // False when even the margin-free layout was refused.
    return printer.pageLayout().orientation() == orientation;
}

void applyRequest(QPrinter &printer, const PrintRequest &request)
{
    if (!request.documentName.isEmpty())
        printer.setDocName(request.documentName);
    if (request.layout.isValid())
        printer.setPageLayout(request.layout);
    // Copies are always applied, even when the name and the layout are not.
    printer.setCopyCount(request.copies);
}

std::unique_ptr<QPrinter> SystemPrintService::choosePrinter(QWidget *parent,
                                                            const PrintRequest &request)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applyRequest(*printer, request);
    QPrintDialog dialog(printer.get(), parent);
    if (request.pageCount > 0) {
        dialog.setMinMax(1, request.pageCount);
        // Offered as the range when the user picks one; all pages print otherwise.
        printer->setFromTo(1, request.pageCount);
    }
    // On cancel the printer is destroyed with its unique_ptr.
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

bool SystemPrintService::beginJob(QPainter &painter, QPrinter &printer)
{
    return painter.begin(&printer);
}

} // namespace platform
