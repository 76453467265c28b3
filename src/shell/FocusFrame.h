#pragma once
// The yellow frame that shows which field has the focus.

#include <functional>

class QFrame;
class QWidget;

namespace kit {

// The yellow frame `eff<Name>` behind a control (4 units larger on every
// side), shown while the control has the focus. `onExit` runs after the frame
// is hidden when the control loses the focus (normalising the field).
QFrame *addFocusFrame(QWidget *control, std::function<void()> onExit = {});

} // namespace kit
