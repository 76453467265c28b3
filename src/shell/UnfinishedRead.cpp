/*
 * Runs an archive read, turning its expected failures into the message to show, and puts a
 * window's message off until the window is on the screen.
 */
#include "shell/UnfinishedRead.h"

#include "common/MemoryRoom.h"
#include "common/RecordFile.h"

#include <QMetaObject>
#include <QWidget>
#include <new>

namespace kit {

QString whyReadFailed(const std::function<void()> &read)
{
    try {
        read();
    } catch (const ArchiveError &error) {
        return ArchiveErrorMessage(error);
    } catch (const std::bad_alloc &) {
        return MemoryShortMessage();
    }
    return QString();
}

void sayOnceShown(QWidget *window, platform::MessageKind kind, const QString &text)
{
    // Queued, so the message waits for the event loop, after the show under way; with the window
    // as context the call is dropped if it is destroyed first.
    QMetaObject::invokeMethod(
        window, [window, kind, text] { platform::messageService().show(window, kind, text); }, Qt::QueuedConnection);
}

} // namespace kit
