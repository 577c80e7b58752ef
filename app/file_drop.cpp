// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/file_drop.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

// Reads what a drag offers without changing it: a path comes out only for exactly one local URL
// with the right suffix, and the action is the first offered of copy and link.
std::optional<std::filesystem::path> DroppedExperimentFile(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data.urls();
  // The count is tested first, so front() never meets an empty list.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QString file = urls.front().toLocalFile();
  if (!file.endsWith(QStringLiteral(".frm"), Qt::CaseInsensitive)) return std::nullopt;
  return std::filesystem::path(QFile::encodeName(file).toStdString());
}

Qt::DropAction ExperimentDropAction(Qt::DropActions possible) {
  if (possible.testFlag(Qt::CopyAction)) return Qt::CopyAction;
  if (possible.testFlag(Qt::LinkAction)) return Qt::LinkAction;
  return Qt::IgnoreAction;
}
