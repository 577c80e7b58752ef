#pragma once
// Keeps the window painted while a command blocks the UI thread (the wait for a
// membrane): while open, each Pump() handles the pending events but swallows all user
// input and the messages of the window timer, so that no other command can run, and
// notes the Escape key. Single-threaded; Pump() returns at once.

#include <QObject>

class TWaitPump : public QObject {
 public:
  // `heldTimer`: the timer whose messages wait until the pump closes (may be null).
  explicit TWaitPump(QObject* heldTimer);
  ~TWaitPump() override;
  TWaitPump(const TWaitPump&) = delete;
  TWaitPump& operator=(const TWaitPump&) = delete;

  // Handles the pending events once. True when Escape has been pressed since the pump
  // was opened.
  bool Pump();
  bool EscapePressed() const { return Escape; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* HeldTimer;
  bool Escape = false;
};
