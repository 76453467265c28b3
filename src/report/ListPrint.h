#pragma once
// The printout of a result list: the template "Riepilogo dati" with the
// list's title, its lines in one body memo, and the date of printing.

#include "report/Report.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace report {

// Height of one list line in the body memo, in template units.
constexpr double ListLineHeight = 12.822;

// The template as designed: title "Riepilogo", empty body.
Template ListPrintTemplate();

// The template filled with a title and the lines, the body sized to them.
void fillListPrint(Template &report, const QString &title, const QStringList &lines);

// The pages that printList() prints.
PreparedReport prepareList(const QString &title, const QStringList &lines);

// Prints the lines under the title through the print dialog; no preview.
void printList(QWidget *parent, const QString &title, const QStringList &lines);

} // namespace report
