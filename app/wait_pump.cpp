#include "app/wait_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

TWaitPump::TWaitPump(QObject* heldTimer) : HeldTimer(heldTimer) {
  QCoreApplication::instance()->installEventFilter(this);
}

TWaitPump::~TWaitPump() { QCoreApplication::instance()->removeEventFilter(this); }

bool TWaitPump::Pump() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return Escape;
}

bool TWaitPump::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) Escape = true;
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:  // the window stays until the command has finished
      return true;
    case QEvent::Timer:
      return watched == HeldTimer;
    default:
      return false;
  }
}
