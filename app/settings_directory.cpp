#include "app/settings_directory.h"

#include <unistd.h>

#include <QFile>
#include <string>
#include <system_error>

#include "app/program_info.h"
#include "ui/ansi_text.h"
#include "ui/prompts.h"

namespace {

// Paths are bytes in the system's encoding; message texts are ANSI.
std::string Shown(const std::filesystem::path& path) {
  return ToAnsi(QFile::decodeName(QByteArray::fromStdString(path.string())));
}

}  // namespace

bool DirectoryWritable(const std::filesystem::path& directory) {
  return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path ChooseSettingsDirectory(
    const std::filesystem::path& start, const std::filesystem::path& config, TPrompts& prompts,
    QWidget* owner, const std::function<bool(const std::filesystem::path&)>& writable) {
  if (writable(start)) return start;
  std::error_code error;
  if (std::filesystem::is_directory(config, error)) return config;

  const std::string question =
      "The start-up directory \"" + Shown(start) +
      "\" cannot be written: the settings (File > Config write) and the calibration could not "
      "be saved there.\nKeep the settings and the calibration in \"" +
      Shown(config) + "\" instead?";
  const MessageAnswer answer = prompts.AskMessage(
      owner,
      MessageBoxRequest{ProgramName, question, MessageIcon::Question, MessageButtons::YesNo});
  if (answer != MessageAnswer::Yes) return start;

  std::filesystem::create_directories(config, error);
  if (!error) {
    std::filesystem::permissions(config, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    error.clear();
  }
  if (error || !std::filesystem::is_directory(config, error)) {
    prompts.AskMessage(
        owner,
        MessageBoxRequest{ProgramName,
                          "The directory \"" + Shown(config) + "\" cannot be made (" +
                              error.message() + "). The settings stay in \"" + Shown(start) + "\".",
                          MessageIcon::Exclamation, MessageButtons::Ok});
    return start;
  }
  return config;
}
