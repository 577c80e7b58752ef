// Where the settings and the calibration are kept when the start-up directory cannot be
// written: one question naming both paths, the configuration directory made on Yes and
// taken without asking once it exists; once with the real message box answered by a key.

#include "app/settings_directory.h"

#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "ui/qt_prompts.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

struct PlaceCase {
  const char* Name;
  bool StartWritable;
  bool ConfigExists;
  MessageAnswer Answer;  // None: no question expected
  bool UsesConfig;
  friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }
};

class SettingsPlace : public WindowTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SettingsPlace, AsksOnlyWhenTheStartDirectoryCannotBeWritten) {
  const PlaceCase& c = GetParam();
  const fs::path start = Dir / "start";
  const fs::path config = Dir / "home" / ".config" / "Kestrom";
  fs::create_directories(start);
  if (c.ConfigExists) fs::create_directories(config);
  if (c.Answer != MessageAnswer::None) Prompts.MessageAnswers = {c.Answer};
  const fs::path chosen =
      ChooseSettingsDirectory(start, config, Prompts, nullptr,
                              [&](const fs::path& d) { return d != start || c.StartWritable; });
  EXPECT_EQ(chosen, c.UsesConfig ? config : start);
  ASSERT_EQ(Prompts.Messages.size(), c.Answer == MessageAnswer::None ? 0u : 1u);
  if (!Prompts.Messages.empty()) {
    const MessageBoxRequest& m = Prompts.Messages[0];
    EXPECT_EQ(m.Caption, "Kestrom");
    EXPECT_EQ(m.Buttons, MessageButtons::YesNo);
    EXPECT_NE(m.Text.find("\"" + start.string() + "\" cannot be written"), std::string::npos)
        << m.Text;
    EXPECT_NE(m.Text.find("\"" + config.string() + "\" instead?"), std::string::npos) << m.Text;
  }
  EXPECT_EQ(fs::is_directory(config), c.ConfigExists || c.UsesConfig);
  if (c.UsesConfig && !c.ConfigExists) {
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlace,
    ::testing::Values(PlaceCase{"Writable", true, false, MessageAnswer::None, false},
                      PlaceCase{"WritableEvenWithAConfigDirectory", true, true, MessageAnswer::None,
                                false},
                      PlaceCase{"ChosenBefore", false, true, MessageAnswer::None, true},
                      PlaceCase{"Yes", false, false, MessageAnswer::Yes, true},
                      PlaceCase{"No", false, false, MessageAnswer::No, false}));

TEST_F(WindowTest, AConfigurationDirectoryThatCannotBeMadeIsReported) {
  const fs::path start = Dir / "start";
  fs::create_directories(start);
  std::ofstream(Dir / "file") << "x";  // a file where a directory would have to be
  const fs::path config = Dir / "file" / "Kestrom";
  Prompts.MessageAnswers = {MessageAnswer::Yes, MessageAnswer::Ok};
  EXPECT_EQ(ChooseSettingsDirectory(start, config, Prompts, nullptr,
                                    [](const fs::path&) { return false; }),
            start);
  ASSERT_EQ(Prompts.Messages.size(), 2u);
  EXPECT_NE(Prompts.Messages[1].Text.find("cannot be made"), std::string::npos);
}

TEST_F(WindowTest, RealQuestionAnsweredYesByReturn) {
  const fs::path start = Dir / "start";
  const fs::path config = Dir / "config";
  fs::create_directories(start);
  TQtPrompts real;
  std::string text;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    text = box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Return);
  });
  poll.start(10);
  EXPECT_EQ(
      ChooseSettingsDirectory(start, config, real, nullptr, [](const fs::path&) { return false; }),
      config);
  EXPECT_NE(text.find(start.string()), std::string::npos);
  EXPECT_TRUE(fs::is_directory(config));
}

// The real check on a directory: one that nobody may write is refused, unless the program
// runs as a user that may write anywhere.
TEST_F(WindowTest, DirectoryWritableLooksAtTheDirectory) {
  EXPECT_TRUE(DirectoryWritable(Dir));
  EXPECT_FALSE(DirectoryWritable(Dir / "missing"));
  const fs::path locked = Dir / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() == 0) {
    fs::permissions(locked, fs::perms::owner_all);
    GTEST_SKIP() << "root may write into any directory";
  }
  EXPECT_FALSE(DirectoryWritable(locked));
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
