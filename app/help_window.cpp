// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/help_window.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "ui/screen_fit.h"

namespace {

// Runs the manual's window: a table of pages fills the contents list, and page names become
// resource addresses for a text browser. Contents, list clicks and outside requests go through
// ShowPage; when the browser's source changes, by Back or a link too, PageChanged brings caption,
// list and search message into line. The window is held in one guarded pointer, made at the first
// ShowHelp and deleted when the application ends. If a modal dialog is open, ShowHelp makes the
// window its child before showing it, and an event filter frees it again when the dialog hides.
constexpr std::array<HelpPage, 19> Pages = {{
    {"index", "Contents"},
    {"starting", "Starting Kestrom"},
    {"window", "The main window"},
    {"recording", "Recording a membrane"},
    {"options", "Options and ranges"},
    {"parameters", "Measuring parameters and description"},
    {"methods", "Methods and the settings file"},
    {"files", "Experiment files and text export"},
    {"examining", "Examining the curve"},
    {"calibration", "Calibration"},
    {"graph_setup", "Graph setup"},
    {"printing", "Printing and PDF"},
    {"journal", "Recovering an unsaved recording"},
    {"marks", "Event marks"},
    {"membrane", "The membrane"},
    {"remote", "The remote view"},
    {"command_line", "The command line and kestrom-export"},
    {"drivers", "Driver libraries"},
    {"messages", "Messages"},
}};

constexpr const char* HelpCaption = "Kestrom Help";

// Turns null by itself when the window is destroyed, so ShowHelp then makes a new one and
// DeleteInstance deletes null, which does nothing.
QPointer<THelpWindow> Instance;
// The widget the help window is kept usable over (see Over), and the filter that notices
// when it closes.
QPointer<QWidget> ModalOwner;

void DeleteInstance() { delete Instance.data(); }

// As its default action, the action gives the button its text, its enabled state and its effect:
// disabling Back greys the button too.
QToolButton* ToolButton(QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

std::span<const HelpPage> HelpPages() { return Pages; }

QUrl HelpUrl(std::string_view page) {
  const QString text = QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size()));
  // For "recording#pause" the hash is at 9: left(9) gives "recording" for the path and mid(10)
  // gives "pause" for the fragment. Without a hash, indexOf gives -1 and the whole text is the
  // page name.
  const qsizetype hash = text.indexOf('#');
  QUrl url(QStringLiteral("qrc:/help/") + (hash < 0 ? text : text.left(hash)) +
           QStringLiteral(".html"));
  if (hash >= 0) url.setFragment(text.mid(hash + 1));
  return url;
}

// The window's commands, each with its keys.
struct THelpWindow::Actions {
  QAction* Back;
  QAction* Forward;
  QAction* Contents;
  QAction* FindNext;
  QAction* FindPrevious;
  QAction* FindFocus;
  QAction* Close;
};

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("help");
  setWindowTitle(HelpCaption);
  // An open help window does not keep the program running once the main window is closed.
  setAttribute(Qt::WA_QuitOnClose, false);

  // The struct holds bare pointers and may end with the constructor, as the window owns the
  // actions. The order matters: the bar needs the actions, and Connect needs the search field, the
  // list and the page view to exist.
  const Actions actions = MakeActions();
  QHBoxLayout* bar = MakeSearchBar(actions);
  QSplitter* split = MakeContentsAndPage();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split, 1);
  ResizeInsideScreen(*this, QSize(960, 720));
  Connect(actions);
}

THelpWindow::Actions THelpWindow::MakeActions() {
  Actions a{};
  a.Back = new QAction("&Back", this);
  a.Back->setShortcut(QKeySequence::Back);
  a.Forward = new QAction("&Forward", this);
  a.Forward->setShortcut(QKeySequence::Forward);
  a.Contents = new QAction("&Contents", this);
  a.Contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  a.FindNext = new QAction("Find &next", this);
  a.FindNext->setShortcut(QKeySequence::FindNext);
  a.FindPrevious = new QAction("Find &previous", this);
  a.FindPrevious->setShortcut(QKeySequence::FindPrevious);
  // This action and Close have no text and no button; they are reached by their keys.
  a.FindFocus = new QAction(this);
  a.FindFocus->setShortcut(QKeySequence::Find);
  a.Close = new QAction(this);
  a.Close->setShortcuts({QKeySequence::Close, QKeySequence(Qt::Key_Escape)});
  // A shortcut works only once its action belongs to a widget; a button is not made for each of
  // them.
  addActions({a.Back, a.Forward, a.Contents, a.FindNext, a.FindPrevious, a.FindFocus, a.Close});
  return a;
}

// The row above the page: back, forward, contents, and the search in the page.
QHBoxLayout* THelpWindow::MakeSearchBar(const Actions& a) {
  Search = new QLineEdit(this);
  Search->setObjectName("search");
  Search->setPlaceholderText("Find in this page");
  Search->setClearButtonEnabled(true);
  Search->setAccessibleName("Find in this page");
  // For Shift+Enter, which returnPressed cannot tell from plain Enter; see eventFilter.
  Search->installEventFilter(this);
  SearchResult = new QLabel(this);
  SearchResult->setObjectName("search result");

  auto* bar = new QHBoxLayout;
  bar->addWidget(ToolButton(a.Back, this));
  bar->addWidget(ToolButton(a.Forward, this));
  bar->addWidget(ToolButton(a.Contents, this));
  bar->addSpacing(16);
  auto* findLabel = new QLabel("F&ind:", this);
  findLabel->setBuddy(Search);
  bar->addWidget(findLabel);
  bar->addWidget(Search, 1);
  bar->addWidget(ToolButton(a.FindPrevious, this));
  bar->addWidget(ToolButton(a.FindNext, this));
  bar->addWidget(SearchResult);
  return bar;
}

// The list of the pages beside the page shown.
QSplitter* THelpWindow::MakeContentsAndPage() {
  ContentsList = new QTreeWidget(this);
  ContentsList->setObjectName("contents");
  ContentsList->setAccessibleName("Contents");
  ContentsList->setHeaderHidden(true);
  ContentsList->setRootIsDecorated(false);
  for (const HelpPage& page : Pages) {
    auto* item = new QTreeWidgetItem(ContentsList, {QString::fromUtf8(page.Title)});
    // The page name travels with the item: ContentsChosen opens the page by it and PageChanged
    // finds the item by it.
    item->setData(0, Qt::UserRole, QString::fromUtf8(page.Name));
  }

  View = new QTextBrowser(this);
  View->setObjectName("page");
  View->setAccessibleName("Help page");
  View->setOpenExternalLinks(false);
  View->setSearchPaths({QStringLiteral(":/help")});

  auto* split = new QSplitter(this);
  split->addWidget(ContentsList);
  split->addWidget(View);
  split->setStretchFactor(1, 1);
  split->setSizes({260, 700});
  return split;
}

void THelpWindow::Connect(const Actions& a) {
  connect(a.Back, &QAction::triggered, View, &QTextBrowser::backward);
  connect(a.Forward, &QAction::triggered, View, &QTextBrowser::forward);
  connect(View, &QTextBrowser::backwardAvailable, a.Back, &QAction::setEnabled);
  connect(View, &QTextBrowser::forwardAvailable, a.Forward, &QAction::setEnabled);
  // Nothing has been shown yet, so there is no history; from here on the two signals above keep
  // the state.
  a.Back->setEnabled(false);
  a.Forward->setEnabled(false);
  connect(a.Contents, &QAction::triggered, this, [this] { ShowPage(HelpIndexPage); });
  connect(a.FindNext, &QAction::triggered, this, [this] { Find(Search->text()); });
  connect(a.FindPrevious, &QAction::triggered, this, [this] { Find(Search->text(), true); });
  connect(a.FindFocus, &QAction::triggered, this, [this] {
    Search->setFocus(Qt::ShortcutFocusReason);
    Search->selectAll();
  });
  connect(a.Close, &QAction::triggered, this, &QWidget::close);
  connect(Search, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typing refines the match in place: the search starts again where the match starts.
    QTextCursor cursor = View->textCursor();
    // With "re" matched at 10 to 12, typing "c" searches for "rec" from 10 and can grow the same
    // match to 13. From 12 it would skip to a later one.
    cursor.setPosition(cursor.selectionStart());
    View->setTextCursor(cursor);
    // Find returns at once on empty text and leaves the message alone, so an old "Not found" has
    // to be cleared here.
    if (text.isEmpty()) {
      SearchResult->clear();
      return;
    }
    Find(text);
  });
  connect(Search, &QLineEdit::returnPressed, this, [this] { Find(Search->text()); });
  connect(View, &QTextBrowser::sourceChanged, this, &THelpWindow::PageChanged);
  connect(ContentsList, &QTreeWidget::itemActivated, this, &THelpWindow::ContentsChosen);
  // Where the desktop activates items by a single click, one click may arrive through both
  // signals; the second ShowPage then finds the page already shown and only scrolls to its top.
  connect(ContentsList, &QTreeWidget::itemClicked, this, &THelpWindow::ContentsChosen);
}

void THelpWindow::ShowPage(std::string_view page) {
  const QUrl url = HelpUrl(page);
  if (url == View->source()) {
    // The same address again: back to its anchor or its top, as a link would.
    if (url.hasFragment()) {
      View->scrollToAnchor(url.fragment());
    } else {
      View->moveCursor(QTextCursor::Start);
      View->ensureCursorVisible();
    }
    return;
  }
  View->setSource(url);
}

bool THelpWindow::Find(const QString& text, bool backwards) {
  if (text.isEmpty()) return false;
  // Without FindCaseSensitively the search ignores case.
  const QTextDocument::FindFlags flags =
      backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool found = View->find(text, flags);
  if (!found) {
    // Round the end of the page.
    const QTextCursor before = View->textCursor();
    // With the cursor at 500 and the only match at 120, the forward search fails, starts again at
    // 0 and finds it. If that fails too, the old cursor is put back, so a vain search does not
    // lose the reader's place or selection.
    View->moveCursor(backwards ? QTextCursor::End : QTextCursor::Start);
    found = View->find(text, flags);
    if (!found) View->setTextCursor(before);
  }
  SearchResult->setText(found ? QString() : QStringLiteral("Not found"));
  return found;
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Search && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers().testFlag(Qt::ShiftModifier)) {
      Find(Search->text(), true);
      // The key is used up here; passed on, it would also emit returnPressed, and the forward
      // search would undo the step back.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void THelpWindow::PageChanged(const QUrl& url) {
  const QString title = View->documentTitle();
  setWindowTitle(title.isEmpty() ? QString(HelpCaption)
                                 : QString(HelpCaption) + QStringLiteral(" - ") + title);
  // "recording.html" loses its last 5 characters and gives "recording". The fragment is not part
  // of fileName, so an anchor selects the entry of its page.
  const QString name = url.fileName().chopped(url.fileName().endsWith(".html") ? 5 : 0);
  for (int i = 0; i < ContentsList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ContentsList->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toString() == name) {
      // Making an item current neither clicks nor activates it, so this does not come back through
      // ContentsChosen.
      ContentsList->setCurrentItem(item);
      break;
    }
  }
  SearchResult->clear();
}

void THelpWindow::ContentsChosen(QTreeWidgetItem* item) {
  if (!item) return;
  ShowPage(item->data(0, Qt::UserRole).toString().toStdString());
}

THelpWindow* ExistingHelpWindow() { return Instance.data(); }

namespace {

// A modal dialog blocks the input of every window that is not its own: while one is open
// (the calibration dialog's Help button), the help window becomes a window of that dialog,
// and a free window again when the dialog closes.
class TModalWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Hiding comes before the dialog's destruction, in time to take the help window out of its
    // children, which would be deleted with it.
    if (event->type() == QEvent::Hide && watched == ModalOwner.data() && Instance) {
      watched->removeEventFilter(this);
      // setParent hides a widget and may move it, so visibility and place are read first and
      // restored afterwards.
      const bool visible = Instance->isVisible();
      const QRect where = Instance->geometry();
      ModalOwner = nullptr;
      Instance->setParent(nullptr, Qt::Window);
      Instance->setGeometry(where);
      if (visible) Instance->show();
    }
    return QObject::eventFilter(watched, event);
  }
};

void KeepUsableOver(THelpWindow& window, QWidget* modal) {
  // The window cannot be its own parent; null makes it a free window.
  if (modal == &window) modal = nullptr;
  const QWidget* current = window.parentWidget();
  // With the right parent already, setting it again would only hide the window for a moment.
  if (current == modal) return;
  static QPointer<TModalWatch> watch;
  // The filter belongs to the application object, and one is enough, since a single owner is
  // watched at a time: the former owner loses it before the new one gets it.
  if (!watch) watch = new TModalWatch(qApp);
  if (ModalOwner) ModalOwner->removeEventFilter(watch);
  const bool wasShown = window.isVisible();
  const QRect where = window.geometry();
  // This leaves the window hidden; the show() in ShowHelp brings it back.
  window.setParent(modal, Qt::Window);
  if (wasShown) window.setGeometry(where);
  ModalOwner = modal;
  if (modal) modal->installEventFilter(watch);
}

}  // namespace

THelpWindow& ShowHelp(std::string_view page) {
  if (!Instance) {
    Instance = new THelpWindow;
    // Before the application object takes its windows down.
    qAddPostRoutine(DeleteInstance);
  }
  // Has to come before show(), since changing the parent hides the window. With no modal dialog
  // open the argument is null.
  KeepUsableOver(*Instance, QApplication::activeModalWidget());
  Instance->ShowPage(page);
  Instance->show();
  Instance->raise();
  Instance->activateWindow();
  return *Instance;
}
