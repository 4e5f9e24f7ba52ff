// The one way a feature gives each page editor a helper of its own: the editors open now and every
// editor a later page brings, for as long as the feature's anchor lives.
#pragma once

#include <functional>

class QObject;
class TPageEditor;

// Runs `attach` on every page editor open now and then on each new page's editor, until `context`
// is destroyed. `attach` is never called with a null editor; a helper that must not be attached
// twice checks for itself (its `of(editor)`).
void AttachToEveryEditor(QObject &context, std::function<void(TPageEditor *)> attach);
