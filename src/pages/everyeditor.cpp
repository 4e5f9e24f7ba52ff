// Helpers attached through the page owner's signal: whatever adds a page, the helper follows.
#include "pages/everyeditor.h"

#include "pages/pagemanager.h"

#include <QObject>

void AttachToEveryEditor(QObject &context, std::function<void(TPageEditor *)> attach) {
  TPageManager &pages = Pages();
  for (TPageEditor *editor : pages.editors()) {
    if (editor)
      attach(editor);
  }
  QObject::connect(&pages, &TPageManager::pageAdded, &context, [attach](int index) {
    if (TPageEditor *editor = Pages().editorAt(index))
      attach(editor);
  });
}
