// The fixed table of open pages and the pure rules that name, classify and place a page.
#pragma once

#include "common/pagekind.h"

#include <QString>
#include <array>

class TPageEditor;

constexpr int MaxPages = 1000;

struct PageSlot {
  QChar state = QLatin1Char('%');         // 'F' unmodified, 'T' modified, '%' free
  QString exePath = QStringLiteral("%");  // last built executable, "%" until the first build
  QString filePath = QStringLiteral("%"); // "-" for a page that was never saved
  QString name = QStringLiteral("%");
  TPageEditor *editor = nullptr;              // owned by its tab, never by the table
  qint16 kind = PageKind::Other;              // a PageKind::Kind
  QString lineBreak = QStringLiteral("\r\n"); // what the page's file uses; kept on saving

  bool isFree() const { return state == QLatin1Char('%'); }
};

class TPageTable {
public:
  // Slots are numbered 1..MaxPages; slot 0 is never used.
  PageSlot &operator[](int page) { return m_slots.at(page); }
  const PageSlot &operator[](int page) const { return m_slots.at(page); }

  void clearAll();   // every slot free
  int count() const; // used slots, contiguous from slot 1
  bool isFull() const { return count() >= MaxPages; }

  // Releases the slot of a removed page and closes the gap behind it. `pos` is the 1-based
  // number of the removed page, or 0 when it was the last tab; `tabsLeft` is the number of
  // tabs after the removal. `between` runs after every slot moved (the window keeps painting).
  template <typename F> void release(int pos, int tabsLeft, F between);
  void release(int pos, int tabsLeft) {
    release(pos, tabsLeft, [] {});
  }

  // 1-based page whose file path equals `path` exactly (letter case included), 0 when none.
  int findByPath(const QString &path) const;
  // 1-based page showing the file `path` names, however it is spelled (a symbolic link, "//",
  // "./", "../"): canonical paths are compared. 0 when none.
  int findByFile(const QString &path) const;

private:
  std::array<PageSlot, MaxPages + 1> m_slots{};
};

template <typename F> void TPageTable::release(int pos, int tabsLeft, F between) {
  const int start = pos > 0 ? pos : tabsLeft + 1;
  for (int j = start; j >= 1 && j < MaxPages; ++j) {
    if (m_slots[j].isFree())
      break;
    m_slots[j] = m_slots[j + 1];
    between();
  }
  // With a full table no free slot follows the last page, so the last slot is freed by hand.
  m_slots[MaxPages] = PageSlot{};
}


// A page's name or path as a tab or menu caption shows it: an '&' is doubled, so it is shown
// as itself and not taken as an access letter.
QString CaptionText(const QString &text);

QString ProgramTemplate(const QString &name);
QString UnitTemplate(const QString &name);
