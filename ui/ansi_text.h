#pragma once
// The program's texts are 8-bit ANSI (the records store them so); the toolkit works in
// Unicode. These two conversions are the only crossing point.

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
