// Every message box, question and file/folder/font/colour dialog of the program goes through here,
// so tests can answer them from a script and see what was asked.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

class Prompts {
public:
  virtual ~Prompts() = default;

  // A simple message with one OK button and the application title as caption.
  virtual void message(const QString &text) = 0;
  // A Yes/No question with its own caption; true for Yes.
  virtual bool question(const QString &caption, const QString &text) = 0;
  // A question whose "Não" throws text away offers "Cancelar" too; Escape and the window's close
  // box answer Cancel, so no key or click meant to get rid of the box ever loses text.
  enum class Answer { Yes, No, Cancel };
  virtual Answer questionWithCancel(const QString &caption, const QString &text) = 0;
  // Empty when cancelled.
  virtual QString openFileName(const QString &caption, const QString &dir,
                               const QString &filter) = 0;
  virtual QString saveFileName(const QString &caption, const QString &dir,
                               const QString &filter) = 0;
  virtual QString existingDirectory(const QString &caption, const QString &dir) = 0;
  // nullopt when cancelled.
  virtual std::optional<QString> inputText(const QString &caption, const QString &label,
                                           const QString &initial) = 0;
  virtual std::optional<QFont> font(const QFont &initial) = 0;
  virtual std::optional<QColor> colour(const QColor &initial) = 0;

  // The process-wide instance: Qt dialogs unless a test installed its own.
  static Prompts &instance();
  static void install(std::unique_ptr<Prompts> prompts);
  // Parent for the dialogs, normally the main window.
  static void setDialogParent(QWidget *parent);
  static QWidget *dialogParent();
};

// The interactive implementation, with Qt's own dialogs.
class QtPrompts : public Prompts {
public:
  void message(const QString &text) override;
  bool question(const QString &caption, const QString &text) override;
  Answer questionWithCancel(const QString &caption, const QString &text) override;
  QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
  QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
  QString existingDirectory(const QString &caption, const QString &dir) override;
  std::optional<QString> inputText(const QString &caption, const QString &label,
                                   const QString &initial) override;
  std::optional<QFont> font(const QFont &initial) override;
  std::optional<QColor> colour(const QColor &initial) override;
};
