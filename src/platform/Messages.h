#pragma once
// The five message boxes of the program and its number prompt. Windows show
// messages only through here, so tests can record and answer them.

#include <QString>
#include <optional>

class QWidget;

namespace platform {

enum class MessageKind {
    Warning,      // OK + Cancel, answer ignored
    Error,        // OK + Cancel, answer ignored
    Information,  // OK + Cancel, answer ignored
    Confirmation, // Yes + No
    Plain         // OK alone
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    // Returns true for OK/Yes, false for Cancel/No.
    virtual bool show(QWidget *parent, MessageKind kind, const QString &text) = 0;
    // A text prompt (e.g. the number of copies); nullopt when cancelled.
    virtual std::optional<QString> prompt(QWidget *parent, const QString &title,
                                          const QString &label, const QString &initial) = 0;
};

// Replaces the service (tests); nullptr returns to the real boxes.
void setMessageService(MessageService *service);
MessageService &messageService();

void warning(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
// True when the answer is Yes.
bool confirm(QWidget *parent, const QString &text);
void plain(QWidget *parent, const QString &text);
std::optional<QString> prompt(QWidget *parent, const QString &title, const QString &label,
                              const QString &initial = QString());

} // namespace platform
