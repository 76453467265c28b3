/*
 * Hooks typing behaviour onto fields through per-target event filters from watch. onKeyPress and
 * onKeyRelease reach the field and, for an editable combo box, its line edit. The other helpers
 * build on these: Return handling and chains, digit or money key filters, trimming after each key
 * release, and a button enabled only while every listed edit has text.
 */
#include "shell/FieldKeys.h"

#include "common/TextRoutines.h"
#include "shell/EventWatch.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kit {
namespace {
bool isReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

void onKeyPress(QWidget *field, std::function<bool(int key, const QString &text)> handler)
{
    for (QObject *target : keyTargets(field)) {
        watch(target, [handler](QObject *, QEvent *event) {
            if (event->type() != QEvent::KeyPress)
                return false;
            const auto *key = static_cast<QKeyEvent *>(event);
            // The handler's result decides whether the key is swallowed.
            return handler(key->key(), key->text());
        });
    }
}

void onKeyRelease(QWidget *field, std::function<void()> handler)
{
    for (QObject *target : keyTargets(field)) {
        watch(target, [handler](QObject *, QEvent *event) {
            if (event->type() == QEvent::KeyRelease)
                handler();
            // A release handler never swallows the key.
            return false;
        });
    }
}

void onReturn(QWidget *field, std::function<void()> action, bool swallow)
{
    onKeyPress(field, [action, swallow](int key, const QString &) {
        if (!isReturn(key))
            return false;
        action();
        return swallow;
    });
}

void returnChain(const QList<QWidget *> &chain)
{
    for (int i = 0; i < chain.size(); ++i) {
        // The modulo wraps the last field to the first: in a chain of three, field 2 moves to (2 +
        // 1) % 3 = 0. A single field moves to itself.
        QWidget *next = chain.at((i + 1) % chain.size());
        // Swallowed so that a dialog's default button never sees it: moving
        // on is all Return does in a chain.
        onReturn(chain.at(i), [next]() { next->setFocus(Qt::TabFocusReason); }, true);
    }
}

void installKeyFilter(QWidget *field, KeyFilter filter, QWidget *returnTarget)
{
    onKeyPress(field, [filter, returnTarget](int key, const QString &text) {
        // With a target, Return moves the focus there and is swallowed before the filter is asked.
        if (returnTarget && isReturn(key)) {
            returnTarget->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Tab and Shift+Tab belong to the window, and so does Escape, which
        // closes a dialog.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
            return false;
        const bool pass = filter == KeyFilter::Money ? MoneyKeyFilter(key, text)
                                                     : DigitKeyFilter(key, text);
        // A key the filter passes reaches the field; any other is swallowed.
        return !pass;
    });
}

void trimOnKeyRelease(QLineEdit *edit, bool upperCase)
{
    // An editable combo box takes the keys meant for its line edit.
    QWidget *field = edit;
    // When the edit belongs to a combo box, the release is watched through the combo, whose key
    // targets include this edit.
    if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()); combo && combo->lineEdit() == edit)
        field = combo;
    onKeyRelease(field, [edit, upperCase]() {
        const QString text = edit->text();
        QString trimmed = TrimText(text);
        if (upperCase)
            trimmed = UpperAscii(trimmed);
        // Unchanged text is not set again, so the caret and the edit's state stay as they are.
        if (trimmed == text)
            return;
        // Only blanks and control characters go, so the caret moves back by
        // those removed before it.
        int lead = 0;
        // Example: text "  ab" with the caret at 4 trims to "ab"; lead is 2 and the caret goes to
        // 2. All-blank text gives an empty result, lead stays 0, and qBound puts the caret at 0.
        while (lead < text.size() && text.at(lead).unicode() <= 32 && !trimmed.isEmpty())
            ++lead;
        const int caret = qBound(0, edit->cursorPosition() - lead, int(trimmed.size()));
        edit->setText(trimmed);
        edit->setCursorPosition(caret);
    });
}

void bindEnabledRule(QWidget *button, const QList<QLineEdit *> &edits, bool changeOnly)
{
    // The button is enabled only if every edit is filled; an empty list leaves it enabled.
    auto update = [button, edits]() {
        bool filled = true;
        for (QLineEdit *edit : edits)
            filled = filled && !TrimText(edit->text()).isEmpty();
        button->setEnabled(filled);
    };
    // Run once now, so the button starts in the right state before any change.
    update();
    for (QLineEdit *edit : edits) {
        // Using the button as the context object ends the connection when the button is destroyed.
        QObject::connect(edit, &QLineEdit::textChanged, button, update);
        if (!changeOnly)
            onKeyRelease(edit, update);
    }
}

} // namespace kit
