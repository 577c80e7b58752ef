#pragma once
// Where the settings file and the calibration file are kept: the directory the program was
// started in, as always, unless the program may not write there (started from a menu in a
// read-only directory, say). Then it says so once, with the path, and offers the user's
// configuration directory instead; once that directory exists it is taken without asking
// whenever the start-up directory cannot be written.

#include <filesystem>
#include <functional>

class QWidget;
class TPrompts;

// Whether the program may create and replace files in `directory`.
bool DirectoryWritable(const std::filesystem::path& directory);

// The directory to read the settings and calibration from and write them into. `config` is
// the user's configuration directory (QStandardPaths::AppConfigLocation); it is made (mode
// 0700) when the user agrees. Asks through `prompts` (owned by `owner`, may be null) at most
// once, and reports a configuration directory that cannot be made. Blocks while it asks.
std::filesystem::path ChooseSettingsDirectory(
    const std::filesystem::path& start, const std::filesystem::path& config, TPrompts& prompts,
    QWidget* owner = nullptr,
    const std::function<bool(const std::filesystem::path&)>& writable = DirectoryWritable);
