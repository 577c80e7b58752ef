#pragma once
// The graph's commands and mouse: the time and capacitance axis dialogs (301, 302, keys
// X and Y), the graph setup dialog (603), point picking, the slope analysis, the zoom
// rectangle and the double click of the axis strips.

#include "app/back_buffer_widget.h"

class TRunControl;
class TWindowGraph;
class TWindowPrompts;
class TWindowTexts;
struct Experiment;

class TGraphCommands {
 public:
  // The commands change the experiment's axes and graph options and draw on `graph`; the
  // readout goes to the status fields of `texts`; picking waits for run control to be
  // stopped. Everything given must outlive this.
  TGraphCommands(Experiment& experiment, TWindowGraph& graph, TWindowTexts& texts,
                 TWindowPrompts& prompts, const TRunControl& run)
      : Exp(experiment), Graph(graph), Texts(texts), Prompts(prompts), Run(run) {}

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
  [[maybe_unused]] Experiment& Exp;
  [[maybe_unused]] TWindowGraph& Graph;
  [[maybe_unused]] TWindowTexts& Texts;
  [[maybe_unused]] TWindowPrompts& Prompts;
  [[maybe_unused]] const TRunControl& Run;
};
