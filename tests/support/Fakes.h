#pragma once
// Fakes for the platform seams: message boxes, modal showing, the system
// opener, the file chooser, the clock and the program folder.

#ifdef CORVALUME_CORE_TEST
#error "Tests of common/ link no widgets: include support/CoreFakes.h instead"
#endif

#include "platform/Messages.h"
#include "platform/Printing.h"
#include "support/CoreFakes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

struct RecordedMessage
{
    platform::MessageKind kind;
    QString text;
};

// Records every message; answers OK/Yes unless told otherwise.
class FakeMessages : public platform::MessageService
{
public:
    FakeMessages();
    ~FakeMessages() override;

    bool show(QWidget *parent, platform::MessageKind kind, const QString &text) override;
    std::optional<QString> prompt(QWidget *parent, const QString &title, const QString &label,
                                  const QString &initial) override;

    QList<RecordedMessage> messages;
    QList<bool> answers;                    // consumed in order; default true
    QList<std::optional<QString>> prompts;  // consumed in order; default nullopt
    // Runs while a box is "open": lets a test see the state at that moment.
    std::function<void(const RecordedMessage &)> onShow;

    int count() const { return messages.size(); }
    RecordedMessage last() const { return messages.isEmpty() ? RecordedMessage{} : messages.last(); }
    void clear() { messages.clear(); }
};

// Modal showing by handler: the test registers what to do with each dialog
// class (by its class name); the dialog is closed afterwards if still open.
// A dialog without a handler is recorded and closed at once.
class FakeModal
{
public:
    FakeModal();
    ~FakeModal();

    void on(const QString &className, std::function<void(QDialog *)> handler);
    QStringList shown;  // class names in the order shown
    QStringList objectNamesSeen;

private:
    QHash<QString, std::function<void(QDialog *)>> handlers;
};

// Records every target handed to the system opener.
class FakeOpener
{
public:
    FakeOpener();
    ~FakeOpener();
    QStringList targets;
};

// Answers the file chooser from a script.
class FakeFileChooser
{
public:
    FakeFileChooser();
    ~FakeFileChooser();
    QStringList answers;  // consumed in order; empty means cancelled
    int calls = 0;
};

// One print job as the fake printer kept it: a PDF in the fake's folder and
// the printer's settings when the job began.
struct PrintedJob
{
    QString file;
    QString documentName;
    QPageLayout layout;
    int resolution = 0;
    int copies = 0;
    int pageCount() const;  // pages in the PDF, once the job has ended
};

// Stands in for the print dialog and the printer: every job goes to its own
// PDF file in a temporary folder.
class FakePrinting : public platform::PrintService
{
public:
    FakePrinting();
    ~FakePrinting() override;

    std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const platform::PrintRequest &request) override;
    bool beginJob(QPainter &painter, QPrinter &printer) override;

    QList<bool> answers;  // consumed in order: false cancels the dialog; default true
    // Plays the user inside an accepted dialog (change copies, turn the page ...).
    std::function<void(QPrinter &)> onDialog;
    bool printerFails = false;  // jobs cannot begin (printer gone, file not writable)
    QList<platform::PrintRequest> requests;  // one per dialog shown
    QList<PrintedJob> jobs;

private:
    std::unique_ptr<QTemporaryDir> dir;
};
