// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The server on an ephemeral port of 127.0.0.1 (or of every interface where other
// computers may connect), asked by plain sockets as a script or a browser asks it.

#include "remote/remote_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <vector>

#include "remote/access_token.h"

namespace {

// Starts a TRemoteServer on loopback and checks its HTTP answers, access rules, live WebSocket
// messages, connection limit and idle timeout. Get and Post build raw request texts, Exchange
// sends one over a fresh socket and splits the answer into a Reply, and Json reads a body. The
// RemoteServer fixture owns the server and its token, and StartServer has to run before Port names
// a listener. Exchange blocks in Qt's waitFor calls, which do not run the event loop, so whatever
// needs the loop, such as QWebSocket signals, is awaited through Await.
QCoreApplication& App() {
  // QCoreApplication keeps references to argc and argv for its whole life, so they are static. The
  // object is created on the first call and not deleted, and later tests share it.
  static int argc = 1;
  static char name[] = "remote_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// Runs the event loop until `done`; false when it did not happen within a minute (a hang,
// not a speed: nothing here is timed).
bool Await(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(60000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // One pass is capped at 20 ms, so a steady stream of events cannot keep the condition or the
    // deadline from being looked at again.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Status stays 0 when no connection was made or no complete head arrived, so a failed exchange
// cannot pass for an answer. Body stays empty when the connection ends before the announced length
// has come.
struct Reply {
  int Status = 0;
  QByteArray Head;
  QByteArray Body;
  bool Closed = false;
};

// Sends `request` on a new connection and reads one response.
Reply Exchange(std::uint16_t port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  Reply reply;
  if (!socket.waitForConnected(30000)) return reply;
  socket.write(request);
  socket.waitForBytesWritten(30000);
  QByteArray bytes;
  for (;;) {
    // What came while the request was written (a refusal answers at once) is in the
    // socket's buffer already, and no readyRead is coming for it when the server has
    // closed since.
    bytes += socket.readAll();
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end >= 0) {
      reply.Head = bytes.left(end);
      // The search runs on a lower-case copy because HTTP header names have no fixed letter case.
      // The text searched for is 16 characters long, so the number begins at at + 16. Without the
      // header the length counts as 0 and the answer ends with its head.
      const QByteArray lower = reply.Head.toLower();
      const qsizetype at = lower.indexOf("content-length: ");
      const qsizetype length =
          at < 0 ? 0 : lower.mid(at + 16, lower.indexOf("\r\n", at) - at - 16).toLongLong();
      // The 4 is the blank line's CR LF CR LF. With end at 120 and a length of 10, the answer is
      // complete once 134 bytes are there.
      if (bytes.size() >= end + 4 + length) {
        reply.Body = bytes.mid(end + 4, length);
        break;
      }
    }
    // A failed wait with bytes still buffered goes round once more, so the last part of an answer
    // is read before the loop gives up.
    if (!socket.waitForReadyRead(30000) && socket.bytesAvailable() == 0) break;
  }
  // In "HTTP/1.1 200 OK" the code is the three characters from offset 9. An empty head gives 0.
  reply.Status = reply.Head.mid(9, 3).toInt();
  reply.Closed = socket.state() != QAbstractSocket::ConnectedState || !socket.waitForReadyRead(0);
  return reply;
}

// The extra text is either empty or whole header lines with their own CRLF. The final CRLF then
// makes the blank line that ends the head; a header line lacking its own would use that one up and
// leave the request unfinished.
QByteArray Get(const QByteArray& target, std::uint16_t port, const QByteArray& extra = {}) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" +
         extra + "\r\n";
}

// Content-Length is counted from the body itself. Origin and token are left to the caller through
// extra, so a case can omit either.
QByteArray Post(const QByteArray& body, std::uint16_t port, const QByteArray& extra) {
  return "POST /api/control HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
         "\r\nContent-Type: application/json\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// Text that holds no JSON object gives an empty one, so lookups in it yield defaults such as 0
// instead of stopping the test.
QJsonObject Json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// Holds the indices 0 and 1, so the first point that a test adds gets index 2.
RemoteSnapshot TwoPoints() {
  RemoteSnapshot s;
  s.Generation = 1;
  s.Status.RunState = "recording";
  s.Points = {{0.1, 100}, {0.2, 110}};
  return s;
}

}  // namespace

// googletest makes a new fixture object for each test, so each begins with a stopped server, its
// own token and Port 0.
class RemoteServer : public testing::Test {
 protected:
  void SetUp() override { App(); }

  void StartServer(RemoteServerConfig config, const RemoteSnapshot& snapshot = TwoPoints()) {
    // Port 0 lets the system choose a free port, so the tests do not depend on a fixed one being
    // unused. The number chosen is read back from the server below.
    config.Port = 0;
    if (config.Token.empty()) config.Token = Token;
    std::string error;
    ASSERT_TRUE(Server.Start(config, snapshot, error)) << error;
    Port = Server.Port();
    ASSERT_NE(Port, 0);
  }

  QByteArray Origin() const {
    return "Origin: http://127.0.0.1:" + QByteArray::number(Port) + "\r\n";
  }
  QByteArray TokenHeader(const std::string& token) const {
    return "X-Kestrom-Token: " + QByteArray::fromStdString(token) + "\r\n";
  }

  const std::string Token = NewAccessToken();
  TRemoteServer Server;
  std::uint16_t Port = 0;
};

namespace {

// Tells an open port from a closed one by connecting; nothing is sent.
bool Listens(std::uint16_t port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  return socket.waitForConnected(30000);
}

}  // namespace

TEST_F(RemoteServer, NothingListensWhileOff) {
  EXPECT_FALSE(Server.IsRunning());
  EXPECT_EQ(Server.Port(), 0);
  StartServer({});
  EXPECT_TRUE(Listens(Port));
  Server.Stop();
  EXPECT_FALSE(Server.IsRunning());
  EXPECT_EQ(Server.Port(), 0);
  // The fixture's Port still holds the number from the start, while Server.Port() is 0 by now, so
  // this tries the port that was open before.
  EXPECT_FALSE(Listens(Port));
  // Hand-overs while off are dropped, not queued for later.
  Server.AddPoint({1, 2});
  Server.SetStatus({});
}

TEST_F(RemoteServer, PortInUseIsSaidAndNothingRuns) {
  StartServer({});
  TRemoteServer second;
  RemoteServerConfig config;
  // The configuration goes straight to Start, because StartServer would put 0 in place of the
  // taken port.
  config.Port = Port;
  std::string error;
  EXPECT_FALSE(second.Start(config, {}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(second.IsRunning());
}

TEST_F(RemoteServer, ServesThePageFromTheProgramAndTheApi) {
  StartServer({});
  const Reply page = Exchange(Port, Get("/", Port));
  EXPECT_EQ(page.Status, 200);
  EXPECT_TRUE(page.Body.contains("<canvas")) << page.Body.constData();
  EXPECT_TRUE(page.Head.contains("Content-Security-Policy: default-src 'none'"));
  EXPECT_TRUE(Exchange(Port, Get("/live.js", Port)).Body.contains("/api/live"));
  EXPECT_EQ(Exchange(Port, Get("/live.css", Port)).Status, 200);

  // Added after the start, so the count of 3 below shows that the API follows later hand-overs and
  // not just the snapshot given to Start.
  Server.AddPoint({0.3, 120});
  const QJsonObject status = Json(Exchange(Port, Get("/api/status", Port)).Body);
  EXPECT_EQ(status["state"].toString(), "recording");
  EXPECT_EQ(status["points"].toInt(), 3);
  // Of the indices 0 to 2, from=1 leaves two points, so entry 1 of the answer is the added one and
  // its second number is 120.
  const QJsonObject points = Json(Exchange(Port, Get("/api/points?from=1", Port)).Body);
  ASSERT_EQ(points["points"].toArray().size(), 2);
  EXPECT_EQ(points["points"].toArray()[1].toArray()[1].toDouble(), 120);
  EXPECT_EQ(Exchange(Port, Get("/api/points?from=x", Port)).Status, 400);
  EXPECT_EQ(Json(Exchange(Port, Get("/api/marks", Port)).Body)["marks"].toArray().size(), 0);

  // No file is served from the disk, whatever the path.
  for (const char* path :
       {"/etc/passwd", "/../../etc/passwd", "/index.html/..", "/api", "/favicon.ico"}) {
    EXPECT_EQ(Exchange(Port, Get(path, Port)).Status, 404) << path;
  }
  // 426 is Upgrade Required: this path expects a WebSocket handshake, and a plain GET asks for no
  // upgrade.
  EXPECT_EQ(Exchange(Port, Get("/api/live", Port)).Status, 426);
  EXPECT_EQ(Exchange(Port, "DELETE /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").Status, 405);
  // Another name for this computer is refused while only 127.0.0.1 listens.
  EXPECT_EQ(Exchange(Port, "GET /api/status HTTP/1.1\r\nHost: attacker.example\r\n\r\n").Status,
            403);
}

TEST_F(RemoteServer, KeepsAConnectionForSeveralRequests) {
  StartServer({});
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, Port);
  ASSERT_TRUE(socket.waitForConnected(30000));
  // Both requests go out in one write, so the server may receive the second together with the
  // first. It has to keep those bytes and answer both on the same connection.
  socket.write(Get("/api/marks", Port) + Get("/api/status", Port));
  QByteArray bytes;
  while (bytes.count("HTTP/1.1 200") < 2 && socket.waitForReadyRead(30000))
    bytes += socket.readAll();
  EXPECT_EQ(bytes.count("HTTP/1.1 200"), 2);
}

TEST_F(RemoteServer, RequestLimits) {
  StartServer({});
  const Reply big = Exchange(Port, Get("/", Port, "X-Big: " + QByteArray(20000, 'a') + "\r\n"));
  EXPECT_EQ(big.Status, 431);
  EXPECT_TRUE(big.Head.contains("Connection: close"));
  // Origin and token are valid here, so neither can account for the refusal of the 5000 bytes.
  EXPECT_EQ(Exchange(Port, Post(QByteArray(5000, ' '), Port, Origin() + TokenHeader(Token))).Status,
            413);
  EXPECT_EQ(Exchange(Port, "GARBAGE\r\n\r\n").Status, 400);
}

TEST_F(RemoteServer, ControlOnlyWhenAllowedWithTokenAndOrigin) {
  RemoteServerConfig config;
  config.AllowControl = false;
  StartServer(config);
  std::vector<RemoteCommand> commands;
  Server.OnCommand = [&](const RemoteCommand& c) { commands.push_back(c); };
  const QByteArray stop = R"({"command":"stop"})";
  // Token and origin are right, so this 403 comes from control being off.
  EXPECT_EQ(Exchange(Port, Post(stop, Port, Origin() + TokenHeader(Token))).Status, 403);

  // Turns control on in the running server with the token unchanged; the requests below go to the
  // same port.
  Server.SetAccess(true, Token);
  EXPECT_EQ(Exchange(Port, Post(stop, Port, Origin())).Status, 401);
  EXPECT_EQ(Exchange(Port, Post(stop, Port, Origin() + TokenHeader(NewAccessToken()))).Status, 401);
  EXPECT_EQ(Exchange(Port, Post(stop, Port, TokenHeader(Token))).Status, 403);
  EXPECT_EQ(Exchange(Port, Post(stop, Port, "Origin: http://evil.example\r\n" + TokenHeader(Token)))
                .Status,
            403);
  EXPECT_EQ(
      Exchange(Port, Post("{\"command\":\"format disk\"}", Port, Origin() + TokenHeader(Token)))
          .Status,
      400);
  EXPECT_TRUE(commands.empty());

  const Reply accepted = Exchange(
      Port, Post(R"({"command":"mark","text":"stirred"})", Port, Origin() + TokenHeader(Token)));
  EXPECT_EQ(accepted.Status, 202);
  EXPECT_EQ(Exchange(Port, Post(stop, Port, Origin() + TokenHeader(Token))).Status, 202);
  // The 202 answers do not show that the callback has run, so it is awaited. That the mark comes
  // first also shows that no refused request was delivered ahead of it.
  ASSERT_TRUE(Await([&] { return commands.size() == 2; }));
  EXPECT_EQ(commands[0], (RemoteCommand{RemoteCommand::Kind::Mark, "stirred"}));
  EXPECT_EQ(commands[1].What, RemoteCommand::Kind::Stop);
}

TEST_F(RemoteServer, OtherComputersNeedTheTokenAndANewOneRefusesTheOld) {
  RemoteServerConfig config;
  config.AllowOtherComputers = true;
  StartServer(config);
  EXPECT_EQ(Exchange(Port, Get("/api/status", Port)).Status, 401);
  EXPECT_EQ(
      Exchange(Port, Get("/api/status?token=" + QByteArray::fromStdString(Token), Port)).Status,
      200);
  EXPECT_EQ(Exchange(Port, Get("/api/points", Port, TokenHeader(Token))).Status, 200);
  // The page itself holds no data and opens to say that the token is wrong.
  EXPECT_EQ(Exchange(Port, Get("/", Port)).Status, 200);

  const std::string fresh = NewAccessToken();
  // Replaces the token without a restart: the old one gives 401 from here on and the new one 200.
  Server.SetAccess(false, fresh);
  EXPECT_EQ(Exchange(Port, Get("/api/status", Port, TokenHeader(Token))).Status, 401);
  EXPECT_EQ(Exchange(Port, Get("/api/status", Port, TokenHeader(fresh))).Status, 200);
}

TEST_F(RemoteServer, LivePageGetsTheWholeCurveFirstThenEachPoint) {
  StartServer({});
  // The constructor argument is the Origin sent with the handshake. It has to carry the port
  // actually in use, since a foreign origin is refused.
  QWebSocket page(QStringLiteral("http://127.0.0.1:") + QString::number(Port));
  std::vector<QJsonObject> messages;
  QObject::connect(&page, &QWebSocket::textMessageReceived,
                   [&](const QString& text) { messages.push_back(Json(text.toUtf8())); });
  page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(Port)));
  ASSERT_TRUE(Await([&] { return !messages.empty(); }));
  EXPECT_EQ(messages[0]["type"].toString(), "snapshot");
  EXPECT_EQ(messages[0]["points"].toArray().size(), 2);
  EXPECT_EQ(Server.ClientCount(), 1);

  Server.AddPoint({0.3, 130});
  ASSERT_TRUE(Await([&] { return messages.size() >= 2; }));
  EXPECT_EQ(messages[1]["type"].toString(), "points");
  // The index of the first point in the message. The snapshot held 0 and 1, so the new point is 2
  // and fits on without a gap.
  EXPECT_EQ(messages[1]["from"].toInt(), 2);
  EXPECT_EQ(messages[1]["points"].toArray()[0].toArray()[1].toDouble(), 130);

  // Three hand-overs in a row must arrive as separate messages in the same order: marks, status,
  // snapshot. With the two already received that makes five, and the last one, from an empty
  // snapshot, replaces the curve by no points.
  Server.SetMarks({{0.3, 2, "remote: stirred"}});
  RemoteStatus stopped;
  stopped.RunState = "stopped";
  Server.SetStatus(stopped);
  Server.Replace(RemoteSnapshot{});
  ASSERT_TRUE(Await([&] { return messages.size() >= 5; }));
  EXPECT_EQ(messages[2]["type"].toString(), "marks");
  EXPECT_EQ(messages[3]["status"].toObject()["state"].toString(), "stopped");
  EXPECT_EQ(messages[4]["type"].toString(), "snapshot");
  EXPECT_EQ(messages[4]["points"].toArray().size(), 0);

  // Stopping the server closes the page's connection.
  bool closed = false;
  // Connected before Stop, so that the signal cannot be missed.
  QObject::connect(&page, &QWebSocket::disconnected, [&] { closed = true; });
  Server.Stop();
  EXPECT_TRUE(Await([&] { return closed; }));
}

TEST_F(RemoteServer, LivePageRefusedWithoutTheTokenOrFromAnotherSite) {
  RemoteServerConfig config;
  config.AllowOtherComputers = true;
  StartServer(config);
  struct Case {
    QString Origin;
    QString Query;
    bool Opens;
  };
  const QString own = QStringLiteral("http://127.0.0.1:") + QString::number(Port);
  const QString token = QString::fromStdString(Token);
  // The first two cases have the right origin with no token or a wrong one, and the third the
  // right token from a foreign site, so either fault alone refuses the page. The case that opens
  // must stay last, because it replaces the token which the cases carry.
  for (const Case& c : {Case{own, "", false}, Case{own, "?token=0", false},
                        Case{"http://evil.example", "?token=" + token, false},
                        Case{own, "?token=" + token, true}}) {
    QWebSocket page(c.Origin);
    bool connected = false, ended = false;
    QObject::connect(&page, &QWebSocket::connected, [&] { connected = true; });
    QObject::connect(&page, &QWebSocket::disconnected, [&] { ended = true; });
    page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live%2").arg(Port).arg(c.Query)));
    // A refused handshake ends in disconnected without connected, so waiting for either signal
    // settles both outcomes.
    ASSERT_TRUE(Await([&] { return connected || ended; }));
    EXPECT_EQ(connected, c.Opens) << c.Origin.toStdString() << c.Query.toStdString();
    if (c.Opens) {
      // A new token closes the live connection opened with the old one.
      Server.SetAccess(false, NewAccessToken());
      EXPECT_TRUE(Await([&] { return ended; }));
    }
  }
}

TEST_F(RemoteServer, AtMostThirtyTwoClients) {
  StartServer({});
  std::vector<std::unique_ptr<QTcpSocket>> held;
  for (int i = 0; i < TRemoteServer::MaxClients; ++i) {
    held.push_back(std::make_unique<QTcpSocket>());
    held.back()->connectToHost(QHostAddress::LocalHost, Port);
    ASSERT_TRUE(held.back()->waitForConnected(30000));
  }
  // A connection can be complete on the client's side before the server has counted it, so the
  // full count is awaited before the one beyond the limit is tried.
  ASSERT_TRUE(Await([&] { return Server.ClientCount() == TRemoteServer::MaxClients; }));
  EXPECT_EQ(Exchange(Port, Get("/api/status", Port)).Status, 503);
  held.pop_back();
  // Destroying the socket closes it, but the server learns of that later; asking at once could
  // still give 503.
  ASSERT_TRUE(Await([&] { return Server.ClientCount() < TRemoteServer::MaxClients; }));
  EXPECT_EQ(Exchange(Port, Get("/api/status", Port)).Status, 200);
}

TEST_F(RemoteServer, IdleConnectionIsClosed) {
  RemoteServerConfig config;
  config.IdleMilliseconds = 100;
  StartServer(config);
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, Port);
  ASSERT_TRUE(socket.waitForConnected(30000));
  // The blank line that ends the head is missing, so the request stays incomplete and the idle
  // limit of 100 ms has to end it.
  socket.write("GET / HTTP/1.1\r\n");  // and then nothing
  EXPECT_TRUE(Await([&] {
    socket.waitForDisconnected(50);
    // The state decides, not the result of the wait, which is false also for a socket that is
    // already unconnected.
    return socket.state() == QAbstractSocket::UnconnectedState;
  }));
}
