// What a page holds, told by its file's extension: the one page fact the tool chain and the
// grader need, kept below the pages so that they need no page table.
#pragma once

#include <QString>
#include <QtGlobal>

// The values are the ones the recovery store writes.
namespace PageKind {
enum Kind : qint16 { Other = -1, Program = 0, Unit = 1, Plain = 2 };
}

// Kind from the upper-cased path: ".TPR" -> Program, then ".TUN" -> Unit, then ".PAS" -> Plain, a
// later match overriding an earlier one; the text may stand anywhere in the path. Other when none
// matches.
PageKind::Kind KindFromPath(const QString &path);

// "prog.old.pas" in any folder gives "prog"; a name without a dot is taken whole.
QString PageNameFromPath(const QString &path);
