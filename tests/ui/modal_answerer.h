// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Answers the program's real message boxes and dialogs (TQtPrompts on the offscreen
// platform) as a user does: each expected step waits for the next modal box or dialog to
// become the active modal widget, checks its caption, text and buttons, and answers it
// with real input. Keys and mouse clicks go through the window system's own entry
// (QTest's QWindow functions), so they take the way a user's input takes: the modality
// check, the application's event filters, the shortcut map, the focus widget.
//
// Steps are queued before the command that shows them; while the command's boxes are
// open the answerer looks for them by processing events (it never sleeps). A modal that
// no step expects fails the test and is closed. A box that neither closes nor gives way to
// another one after its answer is deaf to the input: the test fails and the box is closed
// directly, so that a test never hangs. Single-threaded; one answerer at a time.

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;

// How a message box is answered.
struct BoxAnswer {
  enum class Way { Key, Mnemonic, AltMnemonic, Click };
  Way How = Way::Key;
  Qt::Key Key = Qt::Key_Return;  // Way::Key: Return, Escape...
  std::string Button = {};       // the others: the button's text as shown, without '&'
};
BoxAnswer PressKey(Qt::Key key);
// The underlined letter of the button alone, as a message box takes it.
BoxAnswer PressMnemonic(std::string button);
// Alt and the underlined letter.
BoxAnswer PressAltMnemonic(std::string button);
// A left click in the middle of the button.
BoxAnswer ClickButton(std::string button);

// What a message box shows.
struct ExpectedBox {
  std::string Title;
  std::string Text;               // the whole text; unless TextHas is given
  std::set<std::string> Buttons;  // texts as shown, without '&'
  std::optional<QMessageBox::Icon> Icon = std::nullopt;
  std::vector<std::string> TextHas = {};  // parts the text holds, for texts naming files
};

// The program's boxes, as the toolkit's standard buttons show them.
ExpectedBox SaveQuestionBox();  // "Data not saved. Save the file?", Yes No Cancel
ExpectedBox OkBox(std::string title, std::string text);

class TModalAnswerer : public QObject {
 public:
  // Acts on a dialog: fills it in and ends with the input that closes it or opens the
  // next box.
  using Action = std::function<void(QWidget& modal)>;

  // `deafAfterMs`: how long a box may stay as it was after its answer before it counts as
  // deaf (only a guard against a hanging test: a box that takes its input closes at once).
  explicit TModalAnswerer(qint64 deafAfterMs = 30000);
  ~TModalAnswerer() override;
  TModalAnswerer(const TModalAnswerer&) = delete;
  TModalAnswerer& operator=(const TModalAnswerer&) = delete;

  void ExpectBox(ExpectedBox box, BoxAnswer answer);
  // Any modal widget captioned `title`.
  void ExpectDialog(std::string title, Action act);

  // Fails the test for every step whose modal has not appeared and clears them. Call once
  // the commands have returned; true when every step ran and no modal came unexpected.
  bool Finish();

  // The captions of the modals answered, in order.
  const std::vector<std::string>& Seen() const { return SeenTitles; }

  // Input for dialog actions, through the window system to `window`'s focus widget.
  static void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
  static void Type(QWidget& window, const std::string& text);
  // A left click in the middle of `target`, delivered to its window.
  static void Click(QWidget& target);
  // Checks that `modal` is the message box `expected` and gives it `answer`; what a step
  // of ExpectBox does, for dialog actions that do something else first.
  static void AnswerBox(QWidget& modal, const ExpectedBox& expected, const BoxAnswer& answer);

 private:
  struct Step {
    std::string Title;
    std::function<void(QWidget& modal)> Run;
  };

  void Poll();
  void Answer(QWidget* modal);
  static void Close(QWidget* modal);

  qint64 DeafAfterMs;
  QTimer Poller;
  std::deque<Step> Steps;
  QPointer<QWidget> Candidate;  // the modal seen at the previous look, not answered yet
  QPointer<QWidget> LastActed;  // the modal of the latest step, until it closes or gives way
  bool Pending = false;         // a step is queued for the next pass of the event loop
  bool Failed = false;
  QElapsedTimer AnsweredAt;
  std::vector<std::string> SeenTitles;
};
