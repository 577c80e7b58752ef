// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_defaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "files/file_identity.h"
#include "files/safe_file.h"
#include "membrane/membrane_file.h"
#include "records/data_collection.h"

namespace {

// The membrane file of an experiment without points and of no bytes: its reader checks the
// parameter lines exactly as it does for a real one, and refuses any mark (no point holds it).
const FileIdentity& NoExperiment() {
  static const FileIdentity identity = IdentityOf({});
  return identity;
}

}  // namespace

std::filesystem::path MembraneDefaultsFileIn(const std::filesystem::path& configDirectory) {
  return configDirectory / "membrane.txt";
}

std::string MembraneDefaultsText(const MembraneParameters& parameters) {
  MembraneFileContents contents;
  contents.Parameters = parameters;
  std::string text = MembraneFileText(contents, {"defaults", NoExperiment()});
  // The first two lines (format and owner) give way to the defaults' one.
  const std::size_t second = text.find('\n');
  const std::size_t third = text.find('\n', second + 1);
  return std::string(MembraneDefaultsFirstLine) + '\n' + text.substr(third + 1);
}

std::optional<MembraneParameters> ParseMembraneDefaults(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.size() > MaxMembraneFileSize) return std::nullopt;
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view first = text.substr(0, end);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first != MembraneDefaultsFirstLine) return std::nullopt;
  MembraneFileContents none;
  std::string whole = MembraneFileText(none, {"defaults", NoExperiment()});
  whole.resize(whole.find('\n', whole.find('\n') + 1) + 1);  // the format and owner lines
  whole += text.substr(end + 1);
  const std::span<const std::uint8_t> wholeBytes(
      reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
  const MembraneFileReadResult read = ParseMembraneFile(
      wholeBytes, DataCollection(DataCollection::ProgramLimit, 0), NoExperiment());
  if (!read.Result) return std::nullopt;
  return read.Contents.Parameters;
}

std::optional<MembraneParameters> ReadMembraneDefaults(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(file, MaxMembraneFileSize, bytes)) return std::nullopt;
  return ParseMembraneDefaults(bytes);
}

FileResult WriteMembraneDefaults(const std::filesystem::path& file,
                                 const MembraneParameters& parameters) {
  const std::filesystem::path directory = file.parent_path();
  std::error_code ec;
  if (!directory.empty() && !std::filesystem::is_directory(directory, ec)) {
    std::filesystem::create_directories(directory, ec);
    if (!ec) std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ec);
  }
  // A new file is made for the user alone first: the safe writer keeps the bits of the file
  // it replaces.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  return WriteFileSafely(file, MembraneDefaultsText(parameters));
}
