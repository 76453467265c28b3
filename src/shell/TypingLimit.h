#pragma once
// How much the user may type into an edit.

class QLineEdit;

namespace kit {

// Limits what the user types or pastes to `limit` characters. Unlike
// QLineEdit::setMaxLength it never cuts a text set by code: a longer text
// stays whole and can only be shortened by the user.
void setTypingLimit(QLineEdit *edit, int limit);

} // namespace kit
