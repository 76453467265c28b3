#pragma once
// Modal showing of dialogs. The real one runs QDialog::exec(); tests register
// a handler per dialog class that can type and click, then closes the dialog.

#include <functional>

class QDialog;

namespace platform {

using ModalRunner = std::function<int(QDialog *)>;

int showModal(QDialog *dialog);
// Replaces how dialogs are shown (tests); an empty function restores exec().
void setModalRunner(ModalRunner runner);

} // namespace platform
