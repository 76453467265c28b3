/*
 * Opens the file-open dialog, or, once a chooser function is set, calls that function in its
 * place.
 */
#include "platform/FileChooser.h"

#include <QFileDialog>

namespace platform {
namespace {
FileChooserFunction chooser;
}

QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    // An empty function, as at start-up or after setting an empty one, falls through to
    // QFileDialog.
    if (chooser)
        return chooser(parent, caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

void setFileChooser(FileChooserFunction f) { chooser = std::move(f); }

} // namespace platform
