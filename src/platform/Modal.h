#pragma once
// Modal showing of dialogs. The real one runs QDialog::exec(); tests register
// a handler per dialog class that can type and click, then closes the dialog.
//
// Dialogs are made fresh for each use through runModal(): it makes the dialog
// with the caller as its parent, lets the caller fill it, shows it modally,
// lets the caller read back what it gives, and deletes it however it ends.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QDialog;
class QWidget;

namespace platform {

using ModalRunner = std::function<int(QDialog *)>;

int showModal(QDialog *dialog);
// Replaces how dialogs are shown (tests); an empty function restores exec().
void setModalRunner(ModalRunner runner);

// The step of runModal() a caller has nothing to do in.
struct NoStep
{
    template <typename... Args>
    void operator()(Args &&...) const
    {
    }
};

// `fill(dialog)` runs before the showing, `readBack(dialog, result)` after
// it, with the dialog's result code (QDialog::Accepted, QDialog::Rejected),
// which runModal() returns.
template <typename Dialog, typename Fill = NoStep, typename ReadBack = NoStep>
int runModal(QWidget *owner, Fill &&fill = {}, ReadBack &&readBack = {});

// As runModal(), for a dialog whose constructor takes more than its owner:
// `make()` returns it, made with the caller as its parent.
template <typename Make, typename Fill = NoStep, typename ReadBack = NoStep>
int runModalMade(Make &&make, Fill &&fill = {}, ReadBack &&readBack = {})
{
    const std::unique_ptr<std::remove_pointer_t<decltype(make())>> dialog(make());
    fill(*dialog);
    const int result = showModal(dialog.get());
    readBack(*dialog, result);
    return result;
}

template <typename Dialog, typename Fill, typename ReadBack>
int runModal(QWidget *owner, Fill &&fill, ReadBack &&readBack)
{
    return runModalMade([owner]() { return new Dialog(owner); }, std::forward<Fill>(fill),
                        std::forward<ReadBack>(readBack));
}

} // namespace platform
