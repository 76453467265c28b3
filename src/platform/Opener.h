#pragma once
// The platform's opener: hands one target (web address, mailto: address or
// file path) to the desktop's default application. Never through a shell.

#include <QString>
#include <functional>

namespace platform {

using OpenerFunction = std::function<void(const QString &target)>;

// Starts `open` (macOS) or `xdg-open` with the target as its one argument,
// without waiting for it.
void openWithSystem(const QString &target);
// Replaces the opener (tests); an empty function restores the real one.
void setOpener(OpenerFunction opener);

} // namespace platform
