#pragma once
// The measuring parameters and description dialogs (205, 206; buttons "&Meas" and
// "&Descr", keys M and D).

class TWindowGraph;
class TWindowPrompts;
struct Experiment;

class TMeasureCommands {
 public:
  // The dialogs edit the experiment's method and options; the graph is drawn again
  // afterwards. Everything given must outlive this.
  TMeasureCommands(Experiment& experiment, TWindowGraph& graph, TWindowPrompts& prompts)
      : Exp(experiment), Graph(graph), Prompts(prompts) {}

  void Measurement();  // 205
  void Description();  // 206

 private:
  [[maybe_unused]] Experiment& Exp;
  [[maybe_unused]] TWindowGraph& Graph;
  [[maybe_unused]] TWindowPrompts& Prompts;
};
