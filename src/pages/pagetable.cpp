// The page table's bookkeeping and the naming rules of new and opened pages.
#include "pages/pagetable.h"

#include <QFileInfo>

// Every slot, slot 0 included, becomes a default free slot.
void TPageTable::clearAll() {
  m_slots.fill(PageSlot{});
}

// Counts from slot 1 up to the first free slot, so a free slot in the middle hides every page
// behind it. Release keeps the slots packed for this reason. Example: slots 1 and 2 used and 3
// free gives 2.
int TPageTable::count() const {
  int n = 0;
  while (n < MaxPages && !m_slots[n + 1].isFree())
    ++n;
  return n;
}

// Stops at the first free slot, like count.
int TPageTable::findByPath(const QString &path) const {
  for (int i = 1; i <= MaxPages && !m_slots[i].isFree(); ++i) {
    if (m_slots[i].filePath == path)
      return i;
  }
  return 0;
}

int TPageTable::findByFile(const QString &path) const {
  // A path that does not exist has an empty canonical path, so such a file matches only by
  // identical spelling.
  const QString wanted = QFileInfo(path).canonicalFilePath();
  for (int i = 1; i <= MaxPages && !m_slots[i].isFree(); ++i) {
    const QString &own = m_slots[i].filePath;
    if (own == path || (!wanted.isEmpty() && QFileInfo(own).canonicalFilePath() == wanted))
      return i;
  }
  return 0;
}

QString CaptionText(const QString &text) {
  return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString ProgramTemplate(const QString &name) {
  return QStringLiteral("program %1;\nbegin\n\nend.").arg(name);
}

QString UnitTemplate(const QString &name) {
  return QStringLiteral("Unit %1;\n\ninterface\n\nimplementation\n\nend.").arg(name);
}
