#include "app/graph_commands.h"

#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "graph/graph_setup_block.h"
#include "graph/ui/graph_setup_dialog.h"

// The time axis dialog.
void TGraphCommands::XAxis() {}

// The capacitance axis dialog.
void TGraphCommands::YAxis() {}

// The graph setup dialog: colours, mark lines, partition. The data pen is made again and
// the graph repainted also after Cancel.
void TGraphCommands::GraphSetup() {
  StoreGraphSetup(EditGraphSetup(GraphSetupOf(Exp.Options), Prompts.Seam(), Prompts.Owner()),
                  Exp.Options);
  Graph.RemakeDataPen();
  Graph.Repaint();
}

// Picks the nearest point; Shift corrects it, Ctrl starts the slope analysis.
void TGraphCommands::LeftButtonDown(const MouseInput&) {}

// Opens an axis dialog from its strip, or undoes the zoom.
void TGraphCommands::LeftButtonDoubleClick(const MouseInput&) {}

// Starts the zoom rectangle.
void TGraphCommands::RightButtonDown(const MouseInput&) {}

// Follows the zoom rectangle.
void TGraphCommands::MouseMove(const MouseInput&) {}

// Zooms into the rectangle.
void TGraphCommands::RightButtonUp(const MouseInput&) {}
