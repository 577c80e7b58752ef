// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/remote_settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdlib>

#include "remote/access_token.h"

namespace {

// Takes exactly "true" or "false". Anything else, such as "True" or "1", leaves `flag` as it was,
// which is how ReadRemoteSettings keeps a default without looking at the result.
bool ParseFlag(const QByteArray& value, bool& flag) {
  if (value == "true") {
    flag = true;
  } else if (value == "false") {
    flag = false;
  } else {
    return false;
  }
  return true;
}

// Must write the very words ParseFlag accepts.
QByteArray Flag(bool on) { return on ? "true" : "false"; }

}  // namespace

std::filesystem::path RemoteSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // The XDG rules have a relative path ignored, so it is treated like an unset variable.
  if (config && std::filesystem::path(config).is_absolute()) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    // Without HOME the folder is looked for below the current directory.
    base = std::filesystem::path(home ? home : ".") / ".config";
  }
  return base / "Kestrom" / "remote.ini";
}

RemoteSettings ReadRemoteSettings(const std::filesystem::path& file) {
  RemoteSettings settings;
  QFile in(QString::fromStdString(file.string()));
  // The file is a handful of short lines; anything longer is not ours.
  if (in.open(QIODevice::ReadOnly) && in.size() <= 4096) {
    const QList<QByteArray> lines = in.readAll().split('\n');
    for (const QByteArray& raw : lines) {
      const QByteArray line = raw.trimmed();
      const qsizetype equals = line.indexOf('=');
      // Skips lines without '=' (-1) and with nothing before it (0), which covers blank lines and
      // the heading. A commented "#port=1" gets through, but "#port" matches no key. When a key is
      // repeated, the last valid value wins.
      if (equals <= 0) continue;
      const QByteArray key = line.left(equals).trimmed();
      const QByteArray value = line.mid(equals + 1).trimmed();
      if (key == "enabled") {
        ParseFlag(value, settings.Enabled);
      } else if (key == "allow_other_computers") {
        ParseFlag(value, settings.AllowOtherComputers);
      } else if (key == "allow_control") {
        ParseFlag(value, settings.AllowControl);
      } else if (key == "port") {
        bool ok = false;
        const uint port = value.toUInt(&ok);
        // "0", "70000" and "abc" all leave the default port in place.
        if (ok && port >= 1 && port <= 65535) settings.Port = static_cast<std::uint16_t>(port);
      } else if (key == "token" && IsAccessTokenText(value.toStdString())) {
        settings.Token = value.toStdString();
      }
    }
  }
  // The new token exists in the result alone; the caller must write the settings to keep it.
  if (settings.Token.empty()) settings.Token = NewAccessToken();
  return settings;
}

bool WriteRemoteSettings(const std::filesystem::path& file, const RemoteSettings& settings,
                         std::string& error) {
  const QString name = QString::fromStdString(file.string());
  const QString folder = QString::fromStdString(file.parent_path().string());
  if (!QDir().mkpath(folder)) {
    error = "cannot make the folder " + file.parent_path().string();
    return false;
  }
  // Also applied to a folder that was already there, for which mkpath succeeds.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Nothing replaces the old file until commit(); returning earlier discards the temporary one.
  QSaveFile out(name);
  if (!out.open(QIODevice::WriteOnly)) {
    error = out.errorString().toStdString();
    return false;
  }
  // The temporary file is the user's alone before the token is written into it.
  out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The keys must stay the same as those ReadRemoteSettings compares with.
  QByteArray text = "# Kestrom's remote view (per user)\n";
  text += "enabled=" + Flag(settings.Enabled) + "\n";
  text += "port=" + QByteArray::number(settings.Port) + "\n";
  text += "allow_other_computers=" + Flag(settings.AllowOtherComputers) + "\n";
  text += "allow_control=" + Flag(settings.AllowControl) + "\n";
  text += "token=" + QByteArray::fromStdString(settings.Token) + "\n";
  // A short write counts as a failure, and commit() is then not tried.
  if (out.write(text) != text.size() || !out.commit()) {
    error = out.errorString().toStdString();
    return false;
  }
  return true;
}
