/*
 * Carries out one browsing decision. Read loads step.number through the callback, EmptyArchive
 * clears the position label when asked and informs, Failed shows step.failure as an error, and
 * Stay does nothing.
 */
#include "shell/EditorKit.h"

#include "platform/Messages.h"

#include <QLabel>

namespace kit {

void showBrowseStep(QWidget *editor, QLabel *lblPosizione, const RecordBrowser::Decision &step,
                    const std::function<void(qint64 n)> &load)
{
    using RecordBrowser::Decision;
    switch (step.kind) {
    case Decision::Read:
        load(step.number);
        break;
    case Decision::EmptyArchive:
        if (step.clearLabel)
            lblPosizione->clear();
        platform::information(editor, RecordBrowser::EmptyArchiveMessage());
        break;
    case Decision::Failed:
        platform::error(editor, step.failure);
        break;
    case Decision::Stay:
        break;
    }
}

} // namespace kit
