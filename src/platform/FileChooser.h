#pragma once
// The file-open dialog.

#include <QString>
#include <functional>

class QWidget;

namespace platform {

using FileChooserFunction =
    std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                          const QString &filter)>;

// The chosen file's full path, or empty when cancelled.
QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &dir = QString(),
                       const QString &filter = QString());
void setFileChooser(FileChooserFunction chooser);

} // namespace platform
