// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program's texts are 8-bit ANSI (the records store them so); the toolkit works in
// Unicode. These conversions are the only crossing point.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

// Latin-1 is the 8-bit code page the records are read in.
inline QString FromAnsi(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string ToAnsi(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A file name, or a reason that names files: bytes in the system's encoding (as the file
// system and strerror give them), as an ANSI text for the window.
inline std::string AnsiOf(const std::string& native) {
  return ToAnsi(QFile::decodeName(QByteArray::fromStdString(native)));
}
