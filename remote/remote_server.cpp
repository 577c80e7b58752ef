// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/remote_server.h"

#include <sys/socket.h>

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <charconv>
#include <vector>

#include "remote/access_token.h"
#include "remote/http_request.h"

namespace {

// A client that reads no more than this behind the live points is dropped.
constexpr qint64 MaxUnsentBytes = 8 * 1024 * 1024;
// The status is sent to every live page this often, which also keeps its connection open.
constexpr int HeartbeatMilliseconds = 5000;

// Reads from Qt's resource system, where the ":/" prefix leads, not from the disk. A name that
// cannot be opened gives an empty array.
QByteArray Resource(const char* name) {
  QFile file(QString::fromLatin1(":/kestrom/remote/") + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The defaults are a successful JSON answer, so a handler sets just what differs. ExtraHeaders
// goes into the header block as it stands: every line in it must end with "\r\n", or it runs into
// the next header.
struct Response {
  int Status = 200;
  QByteArray Type = "application/json";
  QByteArray Body;
  QByteArray ExtraHeaders;
};

QByteArray Serialize(const Response& response, bool close) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' +
                   QByteArray::fromStdString(std::string(HttpReason(response.Status))) + "\r\n";
  out += "Content-Type: " + response.Type + "\r\n";
  // On a connection that stays open the client finds the end of the body by this length alone, so
  // it must count bytes, as QByteArray::size does.
  out += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
  out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  out += "X-Frame-Options: DENY\r\nReferrer-Policy: no-referrer\r\n";
  out += response.ExtraHeaders;
  if (close) out += "Connection: close\r\n";
  out += "\r\n";
  out += response.Body;
  return out;
}

// Builds the JSON body by hand: quotes and backslashes get a backslash in front, so a reason such
// as bad "x" goes out as bad \"x\" and does not end the string early. Without `why` the status's
// own reason phrase is the text.
Response Error(int status, std::string_view why = {}) {
  Response response;
  response.Status = status;
  const std::string text = why.empty() ? std::string(HttpReason(status)) : std::string(why);
  QByteArray escaped;
  for (char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  response.Body = "{\"error\":\"" + escaped + "\"}";
  // HTTP requires a 401 to name the scheme that would be accepted.
  if (status == 401) response.ExtraHeaders = "WWW-Authenticate: Bearer realm=\"Kestrom\"\r\n";
  return response;
}

}  // namespace

// Lives on the server's thread: TRemoteServer moves it there and reaches it through queued or
// blocking calls, so Access, Snapshot and Live need no lock. Listen comes first and Shutdown last,
// both on that thread, because the sockets and timers they make and delete belong to it. A plain
// HTTP request goes from Accept through Read to Handle; a WebSocket handshake leaves Read for
// Sockets and comes back through AcceptLive into Live, the list that Broadcast sends to.
class TRemoteWorker : public QObject {
 public:
  TRemoteWorker(std::atomic<int>& clients, std::function<void(const RemoteCommand&)> deliver)
      : Clients(clients), Deliver(std::move(deliver)) {}

  bool Listen(const RemoteServerConfig& config, const RemoteSnapshot& snapshot, std::uint16_t& port,
              std::string& error) {
    Access.AllowOtherComputers = config.AllowOtherComputers;
    Access.AllowControl = config.AllowControl;
    Access.Token = config.Token;
    Idle = config.IdleMilliseconds;
    Snapshot = snapshot;
    Page = Resource("index.html");
    Script = Resource("live.js");
    Style = Resource("live.css");

    Listener = new QTcpServer(this);
    Listener->setMaxPendingConnections(TRemoteServer::MaxClients);
    const QHostAddress address = config.AllowOtherComputers ? QHostAddress(QHostAddress::Any)
                                                            : QHostAddress(QHostAddress::LocalHost);
    if (!Listener->listen(address, config.Port)) {
      error = Listener->errorString().toStdString();
      delete Listener;
      // Sockets and Heartbeat are still null here, so the Shutdown that follows a failed start
      // deletes nothing twice.
      Listener = nullptr;
      return false;
    }
    // With port 0 in the configuration the system chooses one, so the real number is known after
    // listen() and not before. The access rules get this one, not the configured one.
    port = Listener->serverPort();
    Access.Port = port;
    connect(Listener, &QTcpServer::newConnection, this, [this] { Accept(); });

    // This server never listens itself. It gets its connections from Read through
    // handleConnection, so that HTTP and WebSocket share one port.
    Sockets =
        new QWebSocketServer(QStringLiteral("Kestrom"), QWebSocketServer::NonSecureMode, this);
    connect(Sockets, &QWebSocketServer::newConnection, this, [this] { AcceptLive(); });

    Heartbeat = new QTimer(this);
    connect(Heartbeat, &QTimer::timeout, this,
            [this] { Broadcast(LiveStatusMessage(Snapshot, Access.AllowControl)); });
    Heartbeat->start(HeartbeatMilliseconds);
    return true;
  }

  void Shutdown() {
    for (const LivePage& page : Live) {
      // Deleting an open socket can emit disconnected, whose handler erases from Live while this
      // loop walks it. Cutting the connection to this object first prevents that.
      page.Socket->disconnect(this);
      delete page.Socket;
    }
    Live.clear();
    delete Heartbeat;
    delete Sockets;
    // The HTTP connections are the listener's children.
    delete Listener;
    Heartbeat = nullptr;
    Sockets = nullptr;
    Listener = nullptr;
  }

  void SetAccess(bool allowControl, const std::string& token) {
    // Compared before Access.Token is overwritten below; afterwards the two would be equal
    // whatever came in.
    const bool newToken = token != Access.Token;
    Access.AllowControl = allowControl;
    Access.Token = token;
    // A page opened with the old token loses its live data at once.
    if (newToken && Access.AllowOtherComputers) {
      for (const LivePage& page : Live) {
        if (!SameAccessToken(page.Token, token)) {
          page.Socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("token"));
        }
      }
    }
    // Open pages learn at once whether control is allowed now, without waiting for the heartbeat.
    Broadcast(LiveStatusMessage(Snapshot, Access.AllowControl));
  }

  void Replace(const RemoteSnapshot& snapshot) {
    Snapshot = snapshot;
    Broadcast(LiveSnapshotMessage(Snapshot, Access.AllowControl));
  }

  void AddPoint(const RemotePoint& point) {
    // Kept even when no page is live: /api/points and the first message to a new page are made
    // from Snapshot.
    Snapshot.Points.push_back(point);
    // The index is that of the point just added: with 41 points after the append it is 40. The
    // message is not built when nobody would get it.
    if (!Live.empty()) Broadcast(LivePointsMessage(Snapshot, Snapshot.Points.size() - 1));
  }

  void SetMarks(std::vector<RemoteMark> marks) {
    Snapshot.Marks = std::move(marks);
    Broadcast(LiveMarksMessage(Snapshot));
  }

  void SetStatus(const RemoteStatus& status) {
    // Callers may report the status as often as they like; an unchanged one costs no message here,
    // and the heartbeat repeats it anyway.
    if (status == Snapshot.Status) return;
    Snapshot.Status = status;
    Broadcast(LiveStatusMessage(Snapshot, Access.AllowControl));
  }

 private:
  // Token is what the page showed when it connected. It is kept because SetAccess must later
  // compare it with a new token, long after the handshake is gone.
  struct LivePage {
    QWebSocket* Socket;
    std::string Token;
  };

  void Accept() {
    while (Listener->hasPendingConnections()) {
      QTcpSocket* socket = Listener->nextPendingConnection();
      if (Clients.load() >= TRemoteServer::MaxClients) {
        // Refused ones beyond as many again are dropped without a word.
        if (++Refused > TRemoteServer::MaxClients) {
          socket->abort();
          socket->deleteLater();
          continue;
        }
        connect(socket, &QObject::destroyed, this, [this] { --Refused; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Sent without waiting for a request; EndGracefully then reads and discards what the
        // client sends.
        socket->write(Serialize(Error(503, "too many clients"), true));
        EndGracefully(socket);
        continue;
      }
      ++Clients;
      connect(socket, &QObject::destroyed, this, [this] { --Clients; });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      // A child of the socket, so it goes when the socket does and cannot fire on a deleted one.
      // Its abort() emits disconnected, which leads to deleteLater.
      auto* idle = new QTimer(socket);
      idle->setSingleShot(true);
      connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
      idle->start(Idle);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, idle] { Read(socket, idle); });
    }
  }

  // Runs whenever bytes arrive and parses from the front of the buffer each time, so an incomplete
  // request needs no state between calls: it stays in the socket and is parsed again with more
  // bytes. The loop answers several requests that arrived together, in their order.
  void Read(QTcpSocket* socket, QTimer* idle) {
    idle->start(Idle);
    const qint64 most = static_cast<qint64>(Limits.MaxHeaderBytes + Limits.MaxBodyBytes);
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() > 0) {
      // Peeked, not read: a WebSocket's handshake stays in the socket for its server.
      const QByteArray bytes = socket->peek(std::min(socket->bytesAvailable(), most + 1));
      const HttpParseResult parsed = ParseHttpRequest(
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), Limits);
      switch (parsed.Outcome) {
        case HttpParseOutcome::Incomplete:
          if (bytes.size() > most) Refuse(socket, 413);
          return;
        case HttpParseOutcome::Bad:
          Refuse(socket, 400);
          return;
        case HttpParseOutcome::HeadersTooLarge:
          Refuse(socket, 431);
          return;
        case HttpParseOutcome::BodyTooLarge:
          Refuse(socket, 413);
          return;
        case HttpParseOutcome::NotImplemented:
          Refuse(socket, 501);
          return;
        case HttpParseOutcome::Complete:
          break;
      }
      const HttpRequest& request = parsed.Request;
      if (request.WantsWebSocket()) {
        // The live socket needs the right to read and no more; commands go through POST
        // /api/control, which has its own rules.
        if (request.Path != "/api/live" || request.Method != "GET") {
          Refuse(socket, 404);
        } else if (const int refusal = ReadRefusal(request, Access)) {
          Refuse(socket, refusal);
        } else {
          // From here the WebSocket server reads the handshake and owns the socket.
          socket->disconnect(this);
          // Read no longer sees this socket's bytes and cannot restart the timer, which would
          // abort the live connection once the idle time was over.
          delete idle;
          Sockets->handleConnection(socket);
        }
        return;
      }
      // Now the request leaves the buffer, and exactly its own bytes: a following request then
      // starts at the front for the next round.
      socket->read(static_cast<qint64>(parsed.Consumed));
      const bool close = request.WantsClose();
      socket->write(Serialize(Handle(request), close));
      if (close) {
        // Qt closes after the written bytes have gone out, so the response is not cut off.
        socket->disconnectFromHost();
        return;
      }
    }
  }

  void Refuse(QTcpSocket* socket, int status) {
    socket->disconnect(this);
    socket->write(Serialize(Error(status), true));
    EndGracefully(socket);
  }

  // Sends what is written, then ends the sending side alone and reads on: closing at once
  // would answer the client's bytes still on their way with a reset, which throws away the
  // response before the client reads it. The client's close, or a second, ends it.
  void EndGracefully(QTcpSocket* socket) {
    const auto finish = [socket] {
      // Ending the sending side while Qt still holds unsent bytes would lose them, so this does
      // nothing until the buffer is empty.
      if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState) {
        ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
      }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, finish);
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    // With the socket as context the timer is dropped if the socket is deleted within the second.
    QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
    socket->flush();
    // Needed besides the bytesWritten connection: if nothing is left to write by now, that signal
    // may not come again.
    finish();
  }

  // The order of the tests decides the status. An unknown path is 404 whatever the method, then a
  // wrong method is 405, then ReadRefusal speaks: POST /nothing gives 404, POST /api/marks gives
  // 405. The page's own files are answered before ReadRefusal is asked; Control applies its own
  // rules.
  Response Handle(const HttpRequest& request) {
    const std::string& path = request.Path;
    if (path == "/api/control") return Control(request);
    const bool get = request.Method == "GET";
    const auto asset = [&](const QByteArray& body, QByteArray type) {
      Response response;
      response.Type = std::move(type);
      response.Body = body;
      // The browser blocks whatever is not listed here. Inline scripts and styles do not run, so
      // the page must keep them in live.js and live.css, and a new kind of content, such as fonts,
      // needs an entry of its own.
      response.ExtraHeaders =
          "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
          "connect-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
          "frame-ancestors 'none'\r\n";
      return response;
    };
    if (path == "/" || path == "/index.html" || path == "/live.js" || path == "/live.css") {
      if (!get) return Error(405);
      if (path == "/live.js") return asset(Script, "text/javascript; charset=utf-8");
      if (path == "/live.css") return asset(Style, "text/css; charset=utf-8");
      return asset(Page, "text/html; charset=utf-8");
    }
    if (path != "/api/status" && path != "/api/points" && path != "/api/marks" &&
        path != "/api/live") {
      return Error(404);
    }
    if (!get) return Error(405);
    if (const int refusal = ReadRefusal(request, Access)) return Error(refusal);
    Response response;
    if (path == "/api/status") {
      response.Body = StatusJson(Snapshot, Access.AllowControl);
    } else if (path == "/api/marks") {
      response.Body = MarksJson(Snapshot);
    } else if (path == "/api/points") {
      std::size_t from = 0;
      if (const auto text = request.QueryValue("from")) {
        const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), from);
        // The whole text must be a number: "12" gives 12, while "12x" stops early and "", "-1" or
        // a number too large for size_t set an error. A number beyond the last point is not
        // refused here but passed on to PointsJson.
        if (ec != std::errc() || ptr != text->data() + text->size())
          return Error(400, "from is not a number");
      }
      response.Body = PointsJson(Snapshot, from);
    } else {
      // Read has already taken away the WebSocket handshakes, so this is a plain GET of /api/live.
      return Error(426, "connect with a WebSocket");
    }
    return response;
  }

  Response Control(const HttpRequest& request) {
    if (const int refusal = ControlRefusal(request, Access)) return Error(refusal);
    std::string error;
    const std::optional<RemoteCommand> command = ParseControlBody(request.Body, error);
    if (!command) return Error(400, error);
    Deliver(*command);
    Response response;
    // 202 rather than 200: Deliver has queued the command for another thread, and whether it
    // succeeds there is not known yet.
    response.Status = 202;
    response.Body = "{\"accepted\":\"" +
                    QByteArray::fromStdString(std::string(RemoteCommandName(command->What))) +
                    "\"}";
    return response;
  }

  void AcceptLive() {
    while (Sockets->hasPendingConnections()) {
      QWebSocket* socket = Sockets->nextPendingConnection();
      // Takes the socket over from the WebSocket server, so that its lifetime is settled by
      // Shutdown or by the disconnected handler below.
      socket->setParent(this);
      // No handler for incoming messages is connected, so a page has no reason to send anything
      // large.
      socket->setMaxAllowedIncomingMessageSize(1024);
      socket->setMaxAllowedIncomingFrameSize(1024);
      // A browser's WebSocket shows the token in its address alone.
      const std::string token = QUrlQuery(socket->requestUrl())
                                    .queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded)
                                    .toStdString();
      Live.push_back(LivePage{socket, token});
      connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        std::erase_if(Live, [socket](const LivePage& page) { return page.Socket == socket; });
        // The socket is still emitting this signal, so it must not be deleted on the spot.
        socket->deleteLater();
      });
      // The whole snapshot comes first, and later broadcasts build on it. No change can slip in
      // between, as both run on this thread.
      socket->sendTextMessage(
          QString::fromUtf8(LiveSnapshotMessage(Snapshot, Access.AllowControl)));
    }
  }

  void Broadcast(const QByteArray& message) {
    if (Live.empty()) return;
    // Converted once for all pages rather than once for each.
    const QString text = QString::fromUtf8(message);
    for (const LivePage& page : Live) {
      if (page.Socket->bytesToWrite() > MaxUnsentBytes) {
        page.Socket->abort();
        continue;
      }
      page.Socket->sendTextMessage(text);
    }
  }

  // Refers to the counter in TRemoteServer, which other threads read through ClientCount, hence
  // atomic. The server outlives the worker, since Stop deletes it.
  std::atomic<int>& Clients;
  // Called on the server's thread; it must hand the command over and not run it here.
  std::function<void(const RemoteCommand&)> Deliver;
  HttpLimits Limits;
  int Idle = 30000;
  RemoteAccess Access;
  RemoteSnapshot Snapshot;
  int Refused = 0;  // connections refused and not yet closed
  QByteArray Page, Script, Style;
  QTcpServer* Listener = nullptr;
  QWebSocketServer* Sockets = nullptr;
  QTimer* Heartbeat = nullptr;
  std::vector<LivePage> Live;
};

// Context belongs to the thread that constructs the server, and that decides where OnCommand runs.
// That thread needs a running event loop to receive commands.
TRemoteServer::TRemoteServer() : Context(std::make_unique<QObject>()) {}

// The thread has to end before its QThread is destroyed; Qt aborts the program otherwise.
TRemoteServer::~TRemoteServer() { Stop(); }

// The call runs after the caller has returned, so it must own what it captures and hold no
// references to arguments. Calls posted from one thread run in the order posted: a point added
// after Replace lands in the new snapshot.
template <class Call>
void TRemoteServer::Post(Call&& call) {
  if (!Worker) return;
  QMetaObject::invokeMethod(Worker, std::forward<Call>(call), Qt::QueuedConnection);
}

bool TRemoteServer::Start(const RemoteServerConfig& config, const RemoteSnapshot& snapshot,
                          std::string& error) {
  Stop();
  QObject* context = Context.get();
  auto deliver = [this, context](const RemoteCommand& command) {
    QMetaObject::invokeMethod(
        context,
        [this, command] {
          // Looked up when the command runs, not when it arrives, so OnCommand may be set after
          // Start. Context survives Stop, so a command already queued can still run after it.
          if (OnCommand) OnCommand(command);
        },
        Qt::QueuedConnection);
  };
  Thread = std::make_unique<QThread>();
  Thread->setObjectName(QStringLiteral("Remote view"));
  // Made without a parent, because moveToThread refuses an object that has one.
  Worker = new TRemoteWorker(Clients, deliver);
  Worker->moveToThread(Thread.get());
  // Must come before the blocking call below, which waits for this thread's event loop and would
  // otherwise wait forever.
  Thread->start();
  bool listening = false;
  std::uint16_t port = 0;
  TRemoteWorker* worker = Worker;
  // Capturing by reference is sound because the caller waits here until Listen has returned.
  QMetaObject::invokeMethod(
      Worker, [&] { listening = worker->Listen(config, snapshot, port, error); },
      Qt::BlockingQueuedConnection);
  if (!listening) {
    Stop();
    return false;
  }
  ListeningPort = port;
  return true;
}

// The order matters: Shutdown runs on the server's thread, where the sockets and timers live, then
// the loop ends, and after wait() the worker can be deleted from here. Hand-overs queued earlier
// run before Shutdown. Must not be called on the server's own thread, which would wait for itself.
// A second call does nothing.
void TRemoteServer::Stop() {
  if (!Worker) return;
  TRemoteWorker* worker = Worker;
  QMetaObject::invokeMethod(
      Worker, [worker] { worker->Shutdown(); }, Qt::BlockingQueuedConnection);
  Thread->quit();
  Thread->wait();
  delete Worker;
  Worker = nullptr;
  Thread.reset();
  ListeningPort = 0;
}

void TRemoteServer::SetAccess(bool allowControl, const std::string& token) {
  if (!Worker) return;
  TRemoteWorker* worker = Worker;
  // Queued behind earlier hand-overs, so the wait includes them.
  QMetaObject::invokeMethod(
      Worker, [worker, allowControl, token] { worker->SetAccess(allowControl, token); },
      Qt::BlockingQueuedConnection);
}

void TRemoteServer::Replace(const RemoteSnapshot& snapshot) {
  // May be null while stopped; Post then drops the call and the pointer is never used. The copy
  // also spares the server's thread from reading the Worker member, which belongs to the owner's
  // thread.
  TRemoteWorker* worker = Worker;
  Post([worker, snapshot] { worker->Replace(snapshot); });
}

void TRemoteServer::AddPoint(const RemotePoint& point) {
  TRemoteWorker* worker = Worker;
  Post([worker, point] { worker->AddPoint(point); });
}

void TRemoteServer::SetMarks(std::vector<RemoteMark> marks) {
  TRemoteWorker* worker = Worker;
  // `mutable` lets the captured vector be moved on to the worker instead of copied again.
  Post([worker, marks = std::move(marks)]() mutable { worker->SetMarks(std::move(marks)); });
}

void TRemoteServer::SetStatus(const RemoteStatus& status) {
  TRemoteWorker* worker = Worker;
  Post([worker, status] { worker->SetStatus(status); });
}
