#pragma once
// The project sheet Scheda_Progetto.rtf: a title and 24 labelled fields of
// one project, in Rich Text Format, written as 8-bit text piece by piece
// (see DocumentFile).

#include <QString>
#include <QStringList>

namespace ProjectSheet {

constexpr int FieldCount = 24;

// The sheet's own labels, in field order ("Nome progetto:" ...).
const QStringList &Labels();

// The RTF charset number of a code page's fonts (0 for Windows-1252).
int FontCharset(int codePage);

// Writes the sheet into `path` with the 24 values in field order (each is
// written trimmed). Throws DocumentError when the file cannot be created or
// written; the previous sheet then stays as it was.
void Write(const QString &path, const QStringList &values);

} // namespace ProjectSheet
