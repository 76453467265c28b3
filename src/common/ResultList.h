#pragma once
// What every result list shares, apart from its widgets: the order of the
// lines, the find-next over them and the last key each kind of list searched.
//
// A result list holds plain text lines, one per record, and nothing else:
// the line is what the user sees and the only key back to its record. The
// lines stay sorted by their whole text with the ASCII letters folded to
// upper case (no other folding, no locale); equal lines all stay.
//
// Used by the project search, the overdue list, the worker search, the
// renewal list and the cost summary list (shell/ResultListKit builds the
// list box on top of this).

#include <QString>
#include <QStringList>

namespace resultlist {

// <0, 0, >0 as `a` sorts before, with, or after `b`: character by character,
// "a".."z" taken as "A".."Z".
int compareLines(const QString &a, const QString &b);
inline bool lineLess(const QString &a, const QString &b) { return compareLines(a, b) < 0; }

// Where `line` goes among `sorted` lines: after every line that sorts with
// it or before it, so equal lines keep the order they came in.
int insertPosition(const QStringList &sorted, const QString &line);
// The lines in list order (a stable sort). Throws std::bad_alloc when
// memory cannot hold the sort, the lines left as they were.
void sortLines(QStringList &lines);

// The kinds of list window; each keeps one last find key for the whole run,
// shared by every window of that kind.
enum class ListKind { ProjectSearch, OverdueProjects, WorkerSearch, Renewals, CostSummary };
// Empty at the start of the program. The four searchable windows empty it
// each time they are shown; the cost summary keeps its own rule.
QString &LastSearchKey(ListKind kind);

// Find-next over `lines` (non-empty; an empty list is the caller's message)
// for the typed `key`, from the selected line `selected` (-1 for none).
// A key that differs from `lastSearchKey` starts at the first line and tests
// it first (and, after all the others, once more); the same key again starts
// after the selected line, wraps from the last line to the first and tests
// the selected line last. Key and lines are compared as substrings with
// "A".."Z" folded to lower case; the key is not trimmed, and an empty key
// matches nothing. `lastSearchKey` becomes the folded key, found or not.
// Returns the line to select: the match, or the selection the search started
// from (the first line when none was selected).
int FindInList(const QStringList &lines, int selected, const QString &key, QString &lastSearchKey);

} // namespace resultlist
