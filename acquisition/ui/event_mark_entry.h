// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The entry of an event mark: a small frame on the main window's client area, where the
// window puts it (in its tool strip right of the buttons, or below the strip where the
// strip has no room), with the label "Event mark:" and a one-line field of at most 63
// characters. It is not modal: the window, its timer and its ticks go on while the user
// types. Enter hands over the field's text (OnEnter), Escape drops it (OnEscape); either
// way the owner closes the entry. Typing in the field sends no accelerator of the window.
// The field takes a key only while the entry is shown whole inside its parent: what the
// user cannot see typed is not typed (Escape still drops). UI thread only.

#include <QFrame>
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

class TEventMarkEntry : public QFrame {
  Q_OBJECT

 public:
  // A child of `parent` (which owns it) at `place` on it, hidden.
  TEventMarkEntry(QWidget& parent, const QRect& place);

  // Shows the entry with `text` in the field, all of it selected so that typing replaces
  // it, and the keyboard focus in the field.
  void Open(const QString& text);
  // Hides the entry; the focus, if it was in the field, goes back to the parent.
  void Close();
  bool IsOpen() const { return isVisible(); }
  // Shown, and whole inside its parent's rectangle.
  bool IsWhollyShown() const;

  QLineEdit& Field() const { return *Edit; }

  std::function<void(const QString& text)> OnEnter;
  std::function<void()> OnEscape;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* Label = nullptr;
  QLineEdit* Edit = nullptr;
};
