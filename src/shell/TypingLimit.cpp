#include "shell/TypingLimit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>

namespace kit {
namespace {

// Keeps a user edit within the limit: of a typed or pasted text only what fits
// goes in, the rest is dropped. A text set by code (the edit is not "modified"
// while it is being set) passes whole, and an over-long text may still be
// shortened but never grows.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit *edit, int limit) : QValidator(edit), m_edit(edit), m_limit(limit)
    {
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString &text) { m_length = text.size(); });
        m_length = edit->text().size();
        edit->installEventFilter(this);
    }

    State validate(QString &input, int &pos) const override
    {
        if (input.size() <= m_limit || !m_edit->isModified() || input.size() <= m_length)
            return Acceptable;
        // Inserts that do not come through paste() below (a drop, the X11
        // selection, an input method): the caret stands right after what was
        // just inserted and the text before it fitted (or was only shortened),
        // so the excess lies wholly inside the inserted piece and its tail goes.
        const qsizetype excess = input.size() - qMax<qsizetype>(m_limit, m_length);
        if (excess > pos)
            return Invalid;
        input.remove(pos - excess, excess);
        pos -= int(excess);
        return Acceptable;
    }

    // The clipboard's text cut to the room left, inserted as one undoable step.
    void paste()
    {
        if (m_edit->isReadOnly())
            return;
        const QString clip = QGuiApplication::clipboard()->text();
        const qsizetype kept = m_edit->text().size() - m_edit->selectedText().size();
        const qsizetype room = qMax<qsizetype>(m_limit, m_edit->text().size()) - kept;
        separateUndoStep();
        m_edit->insert(clip.left(qMax<qsizetype>(0, room)));
        separateUndoStep();
    }

private:
    // The edit closes an undo step whenever its caret moves, as its own paste
    // does before and after inserting: a step there and back, keeping the
    // selection, makes the paste one step of its own.
    void separateUndoStep()
    {
        const qsizetype size = m_edit->text().size();
        if (size == 0)
            return;
        const int caret = m_edit->cursorPosition();
        const int from = m_edit->selectionStart();
        const int length = int(m_edit->selectedText().size());
        m_edit->setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
        if (length > 0)
            m_edit->setSelection(from, length);
        else
            m_edit->setCursorPosition(caret);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            // The standard menu, with its Paste bound to the paste that fits.
            // The action is known by its caption, translated as the menu's is.
            QMenu *menu = m_edit->createStandardContextMenu();
            const QString pasteCaption = QLineEdit::tr("&Paste");
            for (QAction *action : menu->actions()) {
                if (action->text().section(QLatin1Char('\t'), 0, 0) != pasteCaption)
                    continue;
                QObject::disconnect(action, &QAction::triggered, m_edit, nullptr);
                QObject::connect(action, &QAction::triggered, this, [this] { paste(); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    QLineEdit *m_edit;
    int m_limit;
    qsizetype m_length = 0;
};

} // namespace

void setTypingLimit(QLineEdit *edit, int limit)
{
    edit->setMaxLength(32767);
    edit->setValidator(new TypingLimit(edit, limit));
}

} // namespace kit
