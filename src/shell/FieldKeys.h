#pragma once
// What a field does with the keys typed into it: Return actions and chains,
// key filters, trimming as the user types, and the button that is enabled
// while every field it needs holds something.

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace kit {

// Runs `handler` on each key press of `field`; a true result swallows the key.
void onKeyPress(QWidget *field, std::function<bool(int key, const QString &text)> handler);
// Runs `handler` after each key release of `field`.
void onKeyRelease(QWidget *field, std::function<void()> handler);

// Return (or Enter) in `field` runs `action`; the key is not consumed unless
// `swallow` is true.
void onReturn(QWidget *field, std::function<void()> action, bool swallow = false);
// Return moves the focus along `chain`; the last field leads to the first.
void returnChain(const QList<QWidget *> &chain);

enum class KeyFilter { Digits, Money };
// Swallows every key but digits, "," (Money), Backspace, Delete, Left and
// Right. With `returnTarget`, Return first moves the focus there; without one,
// Return is swallowed like any other key. Tab and Escape go to the window.
void installKeyFilter(QWidget *field, KeyFilter filter, QWidget *returnTarget = nullptr);

// After each key release the edit's text becomes its trimmed text (upper-cased
// when `upperCase`); the caret keeps its place in what remains.
void trimOnKeyRelease(QLineEdit *edit, bool upperCase);

// `button` is enabled exactly while every edit's trimmed text is not empty;
// recomputed on change and, unless `changeOnly`, on every key release.
void bindEnabledRule(QWidget *button, const QList<QLineEdit *> &edits, bool changeOnly = false);

} // namespace kit
