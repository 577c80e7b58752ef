// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Options > Remote view...: its dialog as the window runs it, the server it turns on and
// off, the window's experiment as the server hands it out, and the real dialog answered by
// keys.

#include "app/remote_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/remote_view_dialog.h"
#include "remote/access_token.h"
#include "resources/command_ids.h"
#include "tests/app/window_fixture.h"
#include "tests/ui/modal_script.h"
#include "ui/qt_prompts.h"

namespace {

// Port 0 makes the system choose an unused port. The probe closes when it goes out of scope, which
// releases the number for the server under test to listen on.
std::uint16_t FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A refused connection ends the wait early with false, so the 30 seconds are an upper bound and
// not the usual cost of a closed port.
bool Listens(std::uint16_t port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  return socket.waitForConnected(30000);
}

// GET `path` from the server as a script does; the body.
QByteArray Fetch(std::uint16_t port, const QByteArray& path) {
  // The waits on this socket block the calling thread without running its event loop, so the reply
  // has to come from a server that does not depend on that loop.
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(30000)) return {};
  // Connection: close asks the server to hang up after its reply. The read loop ends on that
  // hang-up; on a connection left open it would first sit through a full 30 seconds of silence.
  socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
               "\r\nConnection: close\r\n\r\n");
  QByteArray bytes;
  while (socket.waitForReadyRead(30000)) bytes += socket.readAll();
  // The first blank line ends the headers; the 4 skips its own "\r\n\r\n".
  return bytes.mid(bytes.indexOf("\r\n\r\n") + 4);
}

}  // namespace

TEST_F(WindowTest, RemoteViewDialogTurnsTheServerOnAndOff) {
  Make();
  RunHandlers = true;
  TRemoteView& remote = Access::Remote(*Window);
  EXPECT_FALSE(remote.Server().IsRunning());
  // Stored while the server is still off, so finding it in the later fetch shows that points from
  // before the start are handed out too.
  Exp().StorePoint(TDataPoint(0.5, 120));

  const std::uint16_t port = FreePort();
  std::string shownAddress, tokenBefore;
  bool hasCode = false;
  // Queued before Dispatch, because the dialog is run inside that call. The lambda leaves what it
  // saw in the captured locals, which are checked once the dialog has closed.
  Prompts.DialogScripts.push_back([&](QDialog& d) {
    auto& dialog = dynamic_cast<TRemoteViewDialog&>(d);
    // Off, on 127.0.0.1 alone and without control until asked.
    EXPECT_FALSE(dialog.EnabledBox().isChecked());
    EXPECT_FALSE(dialog.OthersBox().isChecked());
    EXPECT_FALSE(dialog.ControlBox().isChecked());
    EXPECT_EQ(dialog.PortBox().value(), 8151);
    tokenBefore = dialog.Settings().Token;
    EXPECT_TRUE(IsAccessTokenText(tokenBefore));
    dialog.EnabledBox().setChecked(true);
    dialog.PortBox().setValue(port);
    QPushButton* newToken = dialog.findChild<QPushButton*>("newToken");
    ASSERT_NE(newToken, nullptr);
    QTest::mouseClick(newToken, Qt::LeftButton);
    shownAddress = dialog.AddressLabel().text().toStdString();
    hasCode = !dialog.CodeLabel().pixmap().isNull();
    dialog.accept();
  });
  Window->Dispatch(CmRemoteView);
  // An empty queue shows that the command did open the dialog and the script was used.
  ASSERT_TRUE(Prompts.DialogScripts.empty());
  EXPECT_EQ(Prompts.DialogTitles.back(), "Remote view");

  const RemoteSettings& settings = remote.Settings();
  EXPECT_TRUE(settings.Enabled);
  EXPECT_NE(settings.Token, tokenBefore);  // New token
  EXPECT_NE(
      shownAddress.find("http://127.0.0.1:" + std::to_string(port) + "/?token=" + settings.Token),
      std::string::npos)
      << shownAddress;
  EXPECT_TRUE(hasCode);
  ASSERT_TRUE(remote.Server().IsRunning());
  EXPECT_EQ(remote.Server().Port(), port);
  // What the window holds, and what it stores next, as a script reads it.
  Exp().StorePoint(TDataPoint(1.0, 130));
  const QByteArray points = Fetch(port, "/api/points");
  EXPECT_TRUE(points.contains("[0.5,120]")) << points.constData();
  // The time 1.0 is expected without a fraction, as 1, while 0.5 keeps its own.
  EXPECT_TRUE(points.contains("[1,130]")) << points.constData();

  Prompts.DialogScripts.push_back([&](QDialog& d) {
    auto& dialog = dynamic_cast<TRemoteViewDialog&>(d);
    EXPECT_TRUE(dialog.EnabledBox().isChecked());
    dialog.EnabledBox().setChecked(false);
    dialog.accept();
  });
  Window->Dispatch(CmRemoteView);
  EXPECT_FALSE(remote.Server().IsRunning());
  // Asks the port itself, so the check does not rest on the server's own report alone.
  EXPECT_FALSE(Listens(port));
}

TEST_F(WindowTest, RemoteViewOnAPortInUseSaysSoAndStaysOff) {
  Make();
  // Lives to the end of the test, so the port is still taken when Apply tries it.
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
  RemoteSettings settings = Access::Remote(*Window).Settings();
  settings.Enabled = true;
  settings.Port = holder.serverPort();
  // Set before Apply, which asks its message before it returns.
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  EXPECT_FALSE(Access::Remote(*Window).Apply(settings, false));
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_NE(Prompts.Messages[0].Text.find("cannot listen on port"), std::string::npos);
  EXPECT_FALSE(Access::Remote(*Window).Server().IsRunning());
}

TEST_F(WindowTest, RealRemoteViewDialogTakesKeys) {
  Make();
  TQtPrompts real;
  RemoteSettings settings;
  settings.Token = NewAccessToken();
  // Built directly and not through the window's command, so just the edited settings are checked.
  // The address callback works from the settings' own port and needs no running server.
  TRemoteViewDialog dialog(
      settings, [](const RemoteSettings& s) { return TRemoteView::AddressOf(s, s.Port); },
      Window.get());
  TModalScript script;
  script.Then<TRemoteViewDialog>([](TRemoteViewDialog& d) {
    // The first control has the focus: Space turns the view on, Return is OK.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, &d.EnabledBox());
    QTest::keyClick(focused, Qt::Key_Space);
    QTest::keyClick(focused, Qt::Key_Return);
  });
  // Started first, because RunDialog does not return until the dialog is closed, and the script's
  // keys are what close it.
  script.Start();
  EXPECT_EQ(real.RunDialog(dialog), QDialog::Accepted);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(dialog.Settings().Enabled);
  // Turning the view on by keys must leave the token as it was given.
  EXPECT_EQ(dialog.Settings().Token, settings.Token);
}
