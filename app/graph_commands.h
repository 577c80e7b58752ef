#pragma once
// The graph's commands and mouse: the time and capacitance axis dialogs (301, 302, keys
// X and Y), the graph setup dialog (603), point picking, the slope analysis, the zoom
// rectangle and the double click of the axis strips.

#include "app/back_buffer_widget.h"

class TMainWindow;

class TGraphCommands {
 public:
  explicit TGraphCommands(TMainWindow& window) : Window(window) {}

  void XAxis();       // 301
  void YAxis();       // 302
  void GraphSetup();  // 603

  // Mouse messages of the client area, in client pixels.
  void LeftButtonDown(const MouseInput& input);
  void LeftButtonDoubleClick(const MouseInput& input);
  void RightButtonDown(const MouseInput& input);
  void MouseMove(const MouseInput& input);
  void RightButtonUp(const MouseInput& input);

 private:
  [[maybe_unused]] TMainWindow& Window;
};
