/*
 * Fakes for the platform seams: each registers itself in its constructor and unregisters in its
 * destructor, records what the code asked for, and answers from lists a test fills, taking the
 * first entry per call and a default once they are empty. The printing fake sends every job to a
 * numbered PDF in its own temporary folder.
 */
#include "support/Fakes.h"

#include "platform/FileChooser.h"
#include "platform/Modal.h"
#include "platform/Opener.h"

#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

FakeMessages::FakeMessages() { platform::setMessageService(this); }
FakeMessages::~FakeMessages() { platform::setMessageService(nullptr); }

bool FakeMessages::show(QWidget *, platform::MessageKind kind, const QString &text)
{
    // The message is recorded and onShow runs before an answer is taken, so the callback sees the
    // state while the box would be open.
    RecordedMessage m{kind, text};
    messages.append(m);
    if (onShow)
        onShow(m);
    return answers.isEmpty() ? true : answers.takeFirst();
}

std::optional<QString> FakeMessages::prompt(QWidget *, const QString &, const QString &,
                                            const QString &)
{
    return prompts.isEmpty() ? std::nullopt : prompts.takeFirst();
}

FakeModal::FakeModal()
{
    platform::setModalRunner([this](QDialog *dialog) {
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        shown.append(name);
        objectNamesSeen.append(dialog->objectName());
        // Handlers are keyed by the meta-object's class name; with no handler the dialog is never
        // shown and gives back its result as it stood.
        const auto handler = handlers.value(name);
        if (handler) {
            dialog->show();
            handler(dialog);
        }
        // The result is read before the reject below, which would overwrite it; a handler that
        // accepted leaves the dialog hidden and its result kept.
        const int result = dialog->result();
        if (dialog->isVisible())
            dialog->reject();
        return result;
    });
}
FakeModal::~FakeModal() { platform::setModalRunner({}); }

void FakeModal::on(const QString &className, std::function<void(QDialog *)> handler)
{
    handlers.insert(className, std::move(handler));
}

FakeOpener::FakeOpener()
{
    platform::setOpener([this](const QString &t) { targets.append(t); });
}
FakeOpener::~FakeOpener() { platform::setOpener({}); }

FakeFileChooser::FakeFileChooser()
{
    platform::setFileChooser([this](QWidget *, const QString &, const QString &, const QString &) {
        ++calls;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
}
FakeFileChooser::~FakeFileChooser() { platform::setFileChooser({}); }

int PrintedJob::pageCount() const
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    // Page objects, not the page tree ("/Type /Pages").
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf.readAll()).count(page));
}

FakePrinting::FakePrinting() : dir(std::make_unique<QTemporaryDir>())
{
    platform::setPrintService(this);
}
FakePrinting::~FakePrinting() { platform::setPrintService(nullptr); }

std::unique_ptr<QPrinter> FakePrinting::choosePrinter(QWidget *, const platform::PrintRequest &request)
{
    requests.append(request);
    // An empty list accepts; an entry is consumed either way, and false gives no printer.
    if (!answers.isEmpty() && !answers.takeFirst())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    platform::applyRequest(*printer, request);
    if (onDialog)
        onDialog(*printer);
    return printer;
}

bool FakePrinting::beginJob(QPainter &painter, QPrinter &printer)
{
    if (printerFails)
        return false;
    PrintedJob job;
    // Files are numbered by the jobs begun so far plus 1, so the third job writes job-3.pdf; the
    // printer's settings are copied as they stand now.
    job.file = dir->filePath(QStringLiteral("job-%1.pdf").arg(jobs.size() + 1));
    printer.setOutputFileName(job.file);
    job.documentName = printer.docName();
    job.layout = printer.pageLayout();
    job.resolution = printer.resolution();
    job.copies = printer.copyCount();
    jobs.append(job);
    return painter.begin(&printer);
}
