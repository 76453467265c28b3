/*
 * Shows the program's message boxes and its text prompt through one MessageService, reached by
 * every free function here via messageService(). The current service is a plain pointer that
 * setMessageService() replaces; while it is null, a file-local RealMessages object answers with
 * real QMessageBox and QInputDialog windows. The pointer is not owned, so a service that is set
 * must outlive its use or be reset with nullptr. Each free function picks a MessageKind, and only
 * confirm() and prompt() pass the answer on.
 */
#include "platform/Messages.h"

#include <QInputDialog>
#include <QMessageBox>

namespace platform {
namespace {

class RealMessages : public MessageService
{
public:
    bool show(QWidget *parent, MessageKind kind, const QString &text) override
    {
        // Warning, Error and Information all offer OK and Cancel, and the result is true only for
        // OK; warning(), error() and information() discard it.
        const auto okCancel = QMessageBox::Ok | QMessageBox::Cancel;
        switch (kind) {
        case MessageKind::Warning:
            return QMessageBox::warning(parent, tr("Attenzione"), text, okCancel) == QMessageBox::Ok;
        case MessageKind::Error:
            return QMessageBox::critical(parent, tr("Errore"), text, okCancel) == QMessageBox::Ok;
        case MessageKind::Information:
            return QMessageBox::information(parent, tr("Informazione"), text, okCancel)
                == QMessageBox::Ok;
        // Confirmation offers Yes and No instead, and only Yes gives true.
        case MessageKind::Confirmation:
            return QMessageBox::question(parent, tr("Conferma"), text,
                                         QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        case MessageKind::Plain: {
            // The plain message: the application's name as title, no icon.
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Corvalume"), text,
                            QMessageBox::Ok, parent);
            box.exec();
            // The plain box has only OK, so it always reports true.
            return true;
        }
        }
        // Reached only with a value outside the five enumerators.
        return false;
    }

    std::optional<QString> prompt(QWidget *parent, const QString &title, const QString &label,
                                  const QString &initial) override
    {
        bool ok = false;
        const QString value =
            QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
        // When the dialog is cancelled, whatever was typed is dropped and nullopt is returned.
        if (!ok)
            return std::nullopt;
        return value;
    }

private:
    // Only decodes the UTF-8 literal; no translation catalogue is consulted.
    static QString tr(const char *s) { return QString::fromUtf8(s); }
};

RealMessages realMessages;
// Null selects realMessages in messageService().
MessageService *current = nullptr;

} // namespace

void setMessageService(MessageService *service) { current = service; }

MessageService &messageService() { return current ? *current : realMessages; }

void warning(QWidget *parent, const QString &text)
{
    messageService().show(parent, MessageKind::Warning, text);
}
void error(QWidget *parent, const QString &text)
{
    messageService().show(parent, MessageKind::Error, text);
}
void information(QWidget *parent, const QString &text)
{
    messageService().show(parent, MessageKind::Information, text);
}
bool confirm(QWidget *parent, const QString &text)
{
    return messageService().show(parent, MessageKind::Confirmation, text);
}
void plain(QWidget *parent, const QString &text)
{
    messageService().show(parent, MessageKind::Plain, text);
}
std::optional<QString> prompt(QWidget *parent, const QString &title, const QString &label,
                              const QString &initial)
{
    return messageService().prompt(parent, title, label, initial);
}

} // namespace platform
