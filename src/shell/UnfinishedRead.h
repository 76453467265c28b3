#pragma once
// What a window says when a read of an archive did not finish, and when it
// says it. A list, grid or summary that could not read its whole archive
// tells so, and is never shown, printed or exported as if it were whole.

#include "platform/Messages.h"

#include <QString>
#include <functional>

class QWidget;

namespace kit {

// Runs `read`; empty when it finished, else the message that says why not.
// Only the failures a read expects are caught: the archive's (it could not
// be opened, locked or read to its end, or was refused), told as
// ArchiveErrorMessage tells it, and memory's (what was read could not be
// held).
QString whyReadFailed(const std::function<void()> &read);

// The message of a window that is being shown, said once the window is on
// the screen, over what it concerns.
void sayOnceShown(QWidget *window, platform::MessageKind kind, const QString &text);

} // namespace kit
