// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The manual compiled into the program: every internal link leads to a page and an anchor
// that exist (as Qt's own rich-text reader sees them), every page is well-formed, a part
// that describes a feature not built yet says so first, and every text of the program that
// the manual quotes (menu items, buttons, keys, dialog captions and controls, messages)
// is the program's own text. Quotes are marked in the pages by a class: "menu" (a path such
// as "File > Save as..."), "button", "key", "dialog", "ui" and "msg". A quote inside an
// element of class "future" may name what is not built yet.

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimer>
#include <QTimerEvent>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "acquisition/run_control.h"
#include "app/about_dialog.h"
#include "app/help_window.h"
#include "app/module_test_dialog.h"
#include "app/option_commands.h"
#include "app/save_question.h"
#include "app/simulation_label.h"
#include "calibration/calibration_procedures.h"
#include "files/file_result.h"
#include "resources/accelerator_resource.h"
#include "resources/command_ids.h"
#include "resources/control_layout.h"
#include "resources/menu_label.h"
#include "resources/menu_resource.h"
#include "resources/message_table.h"
#include "window_fixture.h"

namespace {

constexpr const char* FutureMarker = "Not yet available in this version";

QString PageText(const QString& file) {
  QFile f(":/help/" + file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

std::vector<QString> PageFiles() {
  std::vector<QString> files;
  for (const QString& name : QDir(":/help").entryList({"*.html"})) files.push_back(name);
  return files;
}

// "&Save           F3" as the user reads it: "Save".
std::string Plain(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
    out += text[i];
  }
  return QString::fromStdString(out).simplified().toStdString();
}

// ---- Links and anchors, as the help window's browser reads the pages

struct PageLinks {
  std::set<std::string> Anchors;
  std::vector<std::string> Links;
};

PageLinks LinksOf(const QString& file) {
  QTextBrowser browser;
  browser.setSource(QUrl("qrc:/help/" + file));
  PageLinks page;
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      for (const QString& name : format.anchorNames()) page.Anchors.insert(name.toStdString());
      if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        page.Links.push_back(format.anchorHref().toStdString());
      }
    }
  }
  return page;
}

TEST(Manual, EveryInternalLinkLeadsToAnAnchorThatExists) {
  std::map<std::string, PageLinks> pages;
  for (const QString& file : PageFiles()) pages[file.toStdString()] = LinksOf(file);
  ASSERT_GE(pages.size(), 10u);
  int links = 0;
  for (const auto& [file, page] : pages) {
    EXPECT_FALSE(page.Links.empty()) << file << " links nowhere";
    for (const std::string& href : page.Links) {
      ++links;
      const QUrl url = QUrl("qrc:/help/" + QString::fromStdString(file))
                           .resolved(QUrl(QString::fromStdString(href)));
      ASSERT_EQ(url.scheme(), "qrc") << file << ": " << href << " leaves the manual";
      const std::string target = url.fileName().toStdString();
      const auto found = pages.find(target);
      ASSERT_NE(found, pages.end()) << file << ": " << href << " names no page";
      if (url.hasFragment()) {
        EXPECT_EQ(found->second.Anchors.count(url.fragment().toStdString()), 1u)
            << file << ": " << href << " names no anchor of " << target;
      }
    }
  }
  EXPECT_GT(links, 100);
  // Each page is reached from the contents.
  std::set<std::string> fromIndex;
  for (const std::string& href : pages["index.html"].Links) {
    fromIndex.insert(QUrl(QString::fromStdString(href)).fileName().toStdString());
  }
  for (const auto& [file, page] : pages) {
    if (file == "index.html") continue;
    EXPECT_EQ(fromIndex.count(file), 1u) << file;
  }
}

// ---- Pictures

struct Picture {
  std::string Page;
  QString Source;  // as written in the page: "images/main_window.png"
  QString Alt;
};

std::vector<Picture> PicturesOf(const QString& file) {
  std::vector<Picture> pictures;
  QXmlStreamReader xml(PageText(file));
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("img")) {
      pictures.push_back({file.toStdString(), xml.attributes().value("src").toString(),
                          xml.attributes().value("alt").toString()});
    }
  }
  return pictures;
}

// Every picture a page names is compiled in, described for a reader who cannot see it, and
// shown by the help window at its own size (the browser loads it from the resources); and
// every picture compiled in is shown by some page.
TEST(Manual, EveryPictureIsCompiledInDescribedAndShownByTheHelpWindow) {
  std::set<QString> shown;
  THelpWindow& help = ShowHelp();
  for (const QString& file : PageFiles()) {
    const std::vector<Picture> pictures = PicturesOf(file);
    if (pictures.empty()) continue;
    help.ShowPage(QFileInfo(file).completeBaseName().toStdString());
    QTextDocument& document = *help.Browser().document();
    std::set<QString> laidOut;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat()) laidOut.insert(format.toImageFormat().name());
      }
    }
    for (const Picture& picture : pictures) {
      SCOPED_TRACE(picture.Page + ": " + picture.Source.toStdString());
      shown.insert(picture.Source);
      EXPECT_GE(picture.Alt.simplified().size(), 10) << "no description of the picture";
      const QImage file(":/help/" + picture.Source);
      ASSERT_FALSE(file.isNull()) << "not compiled in";
      EXPECT_EQ(laidOut.count(picture.Source), 1u) << "not in the help window's page";
      const QVariant loaded = document.resource(QTextDocument::ImageResource,
                                                help.Browser().source().resolved(picture.Source));
      const QImage image = loaded.value<QImage>().isNull() ? loaded.value<QPixmap>().toImage()
                                                           : loaded.value<QImage>();
      EXPECT_EQ(image.size(), file.size()) << "the help window does not show it";
    }
  }
  delete ExistingHelpWindow();
  const QStringList compiled = QDir(":/help/images").entryList({"*.png"});
  ASSERT_FALSE(compiled.isEmpty());
  for (const QString& name : compiled) {
    EXPECT_EQ(shown.count("images/" + name), 1u) << name.toStdString() << " is shown by no page";
  }
}

// ---- Quoted texts

struct Quote {
  std::string Page;
  std::string Kind;
  std::string Text;
  bool Future = false;
};

struct PageScan {
  std::vector<Quote> Quotes;
  std::vector<std::string> FutureTexts;  // the text of each element of class "future"
  std::string Error;                     // the XML reader's complaint, if any
};

bool HasClass(const QXmlStreamAttributes& attributes, const QString& name) {
  return attributes.value("class").toString().split(' ', Qt::SkipEmptyParts).contains(name);
}

PageScan Scan(const QString& file) {
  static const std::set<std::string> kinds = {"menu", "button", "key", "dialog", "ui", "msg"};
  PageScan scan;
  QXmlStreamReader xml(PageText(file));
  struct Open {
    bool Future;
    std::string Kind;
    QString Text;
  };
  std::vector<Open> open;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QXmlStreamAttributes a = xml.attributes();
      Open element{HasClass(a, "future"), {}, {}};
      for (const std::string& kind : kinds) {
        if (HasClass(a, QString::fromStdString(kind))) element.Kind = kind;
      }
      open.push_back(element);
    } else if (xml.isCharacters()) {
      for (Open& element : open) element.Text += xml.text();
    } else if (xml.isEndElement() && !open.empty()) {
      const Open element = open.back();
      open.pop_back();
      bool inFuture = element.Future;
      for (const Open& outer : open) inFuture |= outer.Future;
      if (element.Future) scan.FutureTexts.push_back(element.Text.simplified().toStdString());
      if (!element.Kind.empty()) {
        scan.Quotes.push_back(
            {file.toStdString(), element.Kind, element.Text.simplified().toStdString(), inFuture});
      }
    }
  }
  if (xml.hasError()) scan.Error = xml.errorString().toStdString();
  return scan;
}

// The texts of a dialog as its user reads them.
void CollectDialog(QDialog& dialog, std::set<std::string>& captions, std::set<std::string>& texts) {
  captions.insert(Plain(dialog.windowTitle().toStdString()));
  for (QLabel* label : dialog.findChildren<QLabel*>())
    texts.insert(Plain(label->text().toStdString()));
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
    texts.insert(Plain(b->text().toStdString()));
  }
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
    texts.insert(Plain(box->title().toStdString()));
  for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
    for (int i = 0; i < list->count(); ++i) texts.insert(Plain(list->itemText(i).toStdString()));
  }
}

// Prompts that read what the program shows: every dialog a command opens, every question
// (answered with Cancel) and every file dialog (cancelled).
class TReadingPrompts : public TPrompts {
 public:
  MessageAnswer AskMessage(QWidget*, const MessageBoxRequest& request) override {
    Messages.insert(request.Text);
    return MessageAnswer::Cancel;
  }
  ListChoiceAnswer AskListChoice(QWidget*, const ListChoiceRequest& request) override {
    Messages.insert(request.Text);
    return {};
  }
  void ShowNotice(QWidget*, const MessageBoxRequest& request) override {
    Messages.insert(request.Text);
  }
  std::optional<FileDialogAnswer> AskOpenFileName(QWidget*, const FileDialogRequest& r) override {
    return File(r);
  }
  std::optional<FileDialogAnswer> AskSaveFileName(QWidget*, const FileDialogRequest& r) override {
    return File(r);
  }
  std::optional<Color> AskColor(QWidget*, Color, std::array<Color, 16>&) override {
    return std::nullopt;
  }
  std::optional<QFont> AskFont(QWidget*, const QFont&) override { return std::nullopt; }
  bool AskPrint(QWidget*, QPrinter&) override { return false; }
  // Reads the dialog, then confirms it with a text that no field takes ("x" in every
  // field), so that its messages for invalid input are asked too.
  int RunDialog(QDialog& dialog) override {
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    CollectDialog(dialog, Captions, Texts);
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) field->setText("x");
    if (auto* ok = dialog.findChild<QPushButton*>("1")) ok->click();
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }
  void Beep() override {}

  std::set<std::string> Captions, Texts, Messages;

 private:
  std::optional<FileDialogAnswer> File(const FileDialogRequest& request) {
    Captions.insert(request.Title);
    for (const FileFilter& filter : request.Filters) Texts.insert(Plain(filter.Name));
    return std::nullopt;
  }
};

class ManualQuotes : public WindowTest {
 protected:
  // What the program shows: the menu and its keys, the buttons, the messages, and the
  // dialogs that its commands open (read through the prompt seam) or that it builds.
  void ReadProgram() {
    for (const MenuPopupResource& popup : MENU_1) {
      const std::string title = Plain(popup.Title);
      Menus[title];
      for (const MenuItemResource& item : popup.Items) {
        if (item.Command != MenuSeparator)
          Menus[title].insert(Plain(SplitMenuLabel(item.Text).Text));
        // The undo of corrections and the event mark are appended to the pop-up that holds
        // Run.
        if (item.Command == CmRun) {
          for (const MenuItemResource* appended : {&UndoCorrectionItem, &MarkEventItem}) {
            Menus[title].insert(Plain(SplitMenuLabel(appended->Text).Text));
          }
        }
        // The membrane's item is appended to the pop-up that holds the calibration.
        if (item.Command == CmCalibration) {
          Menus[title].insert(Plain(SplitMenuLabel(MembraneItem.Text).Text));
        }
        // The remote view's item is appended to the Options pop-up.
        if (item.Command == CmElectrodes2) {
          Menus[title].insert(Plain(SplitMenuLabel(RemoteViewItem.Text).Text));
        }
      }
    }
    for (const AccelResource& accel : MAIN_ACCEL) Keys.insert(AccelKeyName(accel.Key));
    // The keys of the items the window appends to the Work menu.
    for (const MenuItemResource* item : {&UndoCorrectionItem, &MarkEventItem}) {
      Keys.insert(SplitMenuLabel(item->Text).KeyName);
    }
    for (const ButtonResource& button : MainButtons) Buttons.insert(Plain(button.Text));
    for (const MessageResource& message : MessageTable) Messages.insert(message.Text);
    for (std::string_view text :
         {ConverterFaultText, TimerFaultText, AutoZeroPeriodWarning, NotSavedText}) {
      Messages.insert(std::string(text));
    }
    Messages.insert(FullDiskMessage);
    Messages.insert(InvalidCapacitanceText);  // the range calibration's refusal
    Messages.insert(InvalidCalibrationText);  // the procedures' refusals of a result
    Messages.insert(InvalidZeroingText);
    Messages.insert(ConverterNoAnswerText);

    // Two methods, so that Delete method opens its dialog.
    ConfigRecord config = DefaultConfigRecord();
    config.MethodCount = 1;
    config.StoredMethods[1] = config.StoredMethods[0];
    config.MethodNames[1].Set("Second");
    WriteSettings(config);
    Modules = MakeFakeModules();
    TReadingPrompts reading;
    {
      TMainWindow window(MainWindowEnvironment{Modules, reading, Clock, Dir, JournalDir});
      for (int command : {CmOpen, CmSaveAs, CmPageSetup, CmMeasurement, CmDescription, CmXAxis,
                          CmYAxis, CmDamping, CmPeriod, CmVessel, CmInsertMethod, CmDeleteMethod,
                          CmCalibration, CmAutoZero, CmGraphSetup, CmModuleInfo, CmAbout}) {
        window.Dispatch(command);
      }
    }
    Captions = reading.Captions;
    Texts = reading.Texts;
    Texts.insert(std::string(NoAnswerText));  // the status row's capacitance field
    Texts.insert(SimulationLabelText);        // the label right of the buttons
    Messages.insert(reading.Messages.begin(), reading.Messages.end());

    // A converter that does not answer, for the module test's "not ready".
    ModuleSet dead = MakeFakeModules();
    static_cast<TFakeKapmod&>(*dead.Kapmod).Ready = false;
    TModuleTestDialog test(dead);
    test.show();
    QTimer* timer = test.findChild<QTimer*>("refresh");
    ASSERT_NE(timer, nullptr);
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    CollectDialog(test, Captions, Texts);
    TAboutDialog about(Modules.Origin, Dir);
    CollectDialog(about, Captions, Texts);
  }

  // Whether the program has the quoted text; a menu path names a pop-up and an item of it.
  bool Known(const Quote& q) const {
    if (q.Kind == "menu") {
      const QStringList path = QString::fromStdString(q.Text).split(" > ");
      const auto popup = Menus.find(path.front().trimmed().toStdString());
      if (popup == Menus.end() || path.size() > 2) return false;
      return path.size() == 1 || popup->second.count(path.back().trimmed().toStdString()) == 1;
    }
    if (q.Kind == "button") return Buttons.count(q.Text) == 1;
    if (q.Kind == "key") return Keys.count(q.Text) == 1;
    if (q.Kind == "dialog") return Captions.count(q.Text) == 1;
    if (q.Kind == "ui") return Texts.count(q.Text) == 1;
    return Messages.count(q.Text) == 1;
  }

  std::map<std::string, std::set<std::string>> Menus;
  std::set<std::string> Keys, Buttons, Messages, Captions, Texts;
};

TEST_F(ManualQuotes, QuotedTextsAreTheProgramsOwn) {
  ReadProgram();
  std::map<std::string, int> checked;
  for (const QString& file : PageFiles()) {
    const PageScan scan = Scan(file);
    EXPECT_EQ(scan.Error, "") << file.toStdString() << " is not well-formed";
    for (const std::string& text : scan.FutureTexts) {
      EXPECT_EQ(text.rfind(FutureMarker, 0), 0u)
          << file.toStdString()
          << ": a part of class future that does not say so first: " << text.substr(0, 80);
    }
    for (const Quote& q : scan.Quotes) {
      if (q.Future) continue;
      ++checked[q.Kind];
      EXPECT_TRUE(Known(q)) << q.Page << ": " << q.Kind << " \"" << q.Text
                            << "\" is not the program's";
    }
  }
  // Each kind is quoted somewhere, so that a page that lost its mark-up cannot pass.
  for (const char* kind : {"menu", "button", "key", "dialog", "ui", "msg"}) {
    EXPECT_GT(checked[kind], 0) << kind;
  }
}

// The check itself: a quote that the program does not have is found, in each kind, and a
// future part may name it.
TEST_F(ManualQuotes, AQuoteThatIsNotTheProgramsIsFound) {
  ReadProgram();
  EXPECT_TRUE(Known({"", "menu", "File > Save as..."}));
  EXPECT_TRUE(Known({"", "menu", "Options > 3 electrodes"}));
  EXPECT_FALSE(Known({"", "menu", "File > Save As..."}));
  EXPECT_FALSE(Known({"", "menu", "Help > Save"}));
  EXPECT_FALSE(Known({"", "button", "Continue"}));
  EXPECT_FALSE(Known({"", "key", "F4"}));
  EXPECT_TRUE(Known({"", "dialog", "Measurement period"}));
  EXPECT_FALSE(Known({"", "dialog", "Period"}));
  EXPECT_TRUE(Known({"", "ui", "Value of damping:"}));
  EXPECT_FALSE(Known({"", "ui", "Value of damping"}));
  EXPECT_TRUE(Known({"", "msg", "Invalid value of damping"}));
  EXPECT_FALSE(Known({"", "msg", "Invalid damping"}));
}

}  // namespace
