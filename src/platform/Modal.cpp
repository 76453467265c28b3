/*
 * Shows dialogs modally, through the registered runner when one is set, otherwise through
 * QDialog::exec().
 */
#include "platform/Modal.h"

#include <QDialog>

namespace platform {
namespace {
ModalRunner runner;
}

int showModal(QDialog *dialog)
{
    if (runner)
        return runner(dialog);
    return dialog->exec();
}

void setModalRunner(ModalRunner r) { runner = std::move(r); }

} // namespace platform
