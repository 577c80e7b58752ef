// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// "Simulated modules": a label on the tool strip right of the command buttons, shown for as
// long as the window runs on the built-in simulated modules, so that a simulated recording
// is never taken for a measurement. Its tooltip says why the modules are simulated. It is a
// widget of its own over the strip: the graph's back buffer and the printed page do not
// have it.

#include <QString>

class QLabel;
class QWidget;
struct ModuleSet;

inline constexpr const char* SimulationLabelText = "Simulated modules";

// The tooltip for `modules`: why they are simulated (ModuleSet::SimulatedBecause, such as
// "no driver library installed"), else their origin ("simulated (normal)").
QString SimulationToolTip(const ModuleSet& modules);

// Creates the label as a child of `client` (which owns it), visible exactly when `modules`
// are the simulated ones.
QLabel* MakeSimulationLabel(QWidget& client, const ModuleSet& modules);
