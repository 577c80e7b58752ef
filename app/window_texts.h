#pragma once
// What the main window shows as text besides the graph: the five status fields (901..905)
// and the caption. The texts are 8-bit ANSI, as the records hold them. UI thread only;
// never blocks.

#include <string>
#include <string_view>

class QWidget;
class TControlRow;

class TWindowTexts {
 public:
  // `window` gets the caption, `controls` holds the status fields; both must outlive this.
  TWindowTexts(QWidget& window, TControlRow& controls);

  // The field's text as shown, replaced as a whole; unknown ids are ignored (set) or read
  // as empty (get).
  void SetStatusText(int id, std::string_view text);
  std::string StatusText(int id) const;
  void SetCaption(std::string_view caption);

 private:
  QWidget& Window;
  TControlRow& Controls;
};

// The caption of an experiment file: "Kestrom" for an empty title, else
// "Kestrom - [" + title + "]".
std::string CaptionFor(std::string_view fileTitle);
