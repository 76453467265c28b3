#pragma once
// How much more memory the program can take before the machine runs short.
// A read that keeps all it reads (the export grids) asks first, so that an
// archive too big for the machine is told at once, instead of being read
// until the system refuses memory or, as it does by default, lets the
// program take more than there is and then kills it.

#include <QString>
#include <QtGlobal>

// Bytes: the least of what the system has available without swapping, what
// the memory limit of the program's control group and of each group above it
// leaves, and what a cap on the program's address space leaves. -1 when the
// system tells none of them.
qint64 MemoryRoom();

// The figures of MemoryRoom() that come from files (the system's available
// memory and the control groups' limits), read under `root` as if it were
// "/": /proc/meminfo, /proc/self/cgroup, /proc/self/mountinfo and the mount
// points it names. The address space cap is not among them. Tests point it
// at a made-up tree; MemoryRoom() reads the real one.
qint64 MemoryRoomUnder(const QString &root);

// "Attenzione: la memoria del sistema non è sufficiente per caricare tutte le
// schede dell'archivio." LF CR LF CR "Chiudere le altre applicazioni aperte e
// riprovare."
QString MemoryShortMessage();
