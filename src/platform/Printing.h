#pragma once
// The print dialog and the printer. Everything that prints asks for its
// printer here and starts its jobs here, so tests can script the dialog and
// keep what was printed.

#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// What the caller wants before the dialog opens.
struct PrintRequest
{
    QString documentName;
    // Page size, orientation and margins; an invalid layout keeps the printer's own.
    QPageLayout layout;
    int copies = 1;
    // Pages of the document when known: lets the dialog offer a page range.
    int pageCount = 0;
};

class PrintService
{
public:
    virtual ~PrintService() = default;
    // Shows the print dialog for a printer prepared from the request; nullptr
    // when the user cancels. The request's orientation is put back afterwards
    // by choosePrinter() whatever the dialog did to it.
    virtual std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const PrintRequest &request) = 0;
    // Begins one print job (one document) on the printer; the job ends with
    // painter.end(). False when the printer cannot be opened.
    virtual bool beginJob(QPainter &painter, QPrinter &printer) = 0;
};

// Replaces the service (tests); nullptr returns to the real dialog and printer.
void setPrintService(PrintService *service);
PrintService &printService();

std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const PrintRequest &request);
bool beginJob(QPainter &painter, QPrinter &printer);

// Sets the orientation through a whole page layout and reads it back: setting
// it alone can be refused silently (margins that do not fit the turned page),
// and some print dialogs turn the page behind the caller's back. True when the
// printer now has the orientation.
bool setOrientation(QPrinter &printer, QPageLayout::Orientation orientation);

// The real service: QPrintDialog over a high-resolution QPrinter.
class SystemPrintService : public PrintService
{
public:
    std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const PrintRequest &request) override;
    bool beginJob(QPainter &painter, QPrinter &printer) override;
};

// Applies the request to a printer (used by the real service and the fakes).
void applyRequest(QPrinter &printer, const PrintRequest &request);

} // namespace platform
