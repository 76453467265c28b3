#pragma once
// How much more memory the program can take before the machine runs short.
// A read that keeps all it reads (the export grids) asks first, so that an
// archive too big for the machine is told at once, instead of being read
// until the system refuses memory or, as it does by default, lets the
// program take more than there is and then kills it.

#include <QString>
#include <QtGlobal>

// Bytes: what the system has available without swapping, or less where the
// program's address space is capped and the cap leaves less. -1 when the
// system tells neither.
qint64 MemoryRoom();

// "Attenzione: la memoria del sistema non è sufficiente per caricare tutte le
// schede dell'archivio." LF CR LF CR "Chiudere le altre applicazioni aperte e
// riprovare."
QString MemoryShortMessage();
