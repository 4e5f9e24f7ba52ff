// The process's shell, or a stand-in that does nothing while there is no main window.
#include "common/shell.h"

namespace {
class TNoShell final : public IShell {
public:
  void HabilitaTela(bool) override {}
  void AtualizaTela() override {}
  void showStatusText(const QString &) override {}
  QMdiArea *workspace() const override { return nullptr; }
  void showToolWindow(const QString &) override {}
  bool programEnded() const override { return false; }
};

TNoShell g_noShell;
IShell *g_shell = nullptr;
} // namespace

IShell &Shell() {
  return g_shell ? *g_shell : g_noShell;
}

void SetShell(IShell *shell) {
  g_shell = shell;
}
