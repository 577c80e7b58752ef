// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "Membrane" (Setup > "Membrane..."): the aperture the bilayer spans, as its
// diameter in micrometres or its area in square millimetres (a blank field: unknown, then
// no specific capacitance or thickness is shown), the relative permittivity of the
// hydrophobic core, and the three settings of the detection (plateau window, plateau limit,
// rupture drop). OK takes the values only when every one lies in its range
// (membrane_parameters.h): the first one that does not is named in a message box and its
// field gets the focus, the dialog staying open. Escape and Cancel keep the parameters as
// they were.
//
// The fields carry object names for scripts and tests: "aperture kind" (a list: diameter,
// area), "aperture", "permittivity", "plateau window", "plateau limit", "rupture drop".

#include <QDialog>

#include "membrane/membrane_parameters.h"

class QComboBox;
class QLineEdit;
class TPrompts;

class TMembraneDialog : public QDialog {
 public:
  // The dialog shows `parameters`; the prompts show its message box. Both and the parent
  // must outlive it.
  TMembraneDialog(const MembraneParameters& parameters, TPrompts& prompts,
                  QWidget* parent = nullptr);

  // The parameters as OK took them; the ones given until then.
  const MembraneParameters& Parameters() const { return Result; }

  QLineEdit& Field(MembraneField field) const;
  QComboBox& ApertureKind() const { return *Kind; }

  void accept() override;

 private:
  // The values of the fields, or the first problem with them (and its field).
  std::optional<MembraneParameterProblem> Read(MembraneParameters& into) const;

  MembraneParameters Result;
  TPrompts& Prompts;
  QComboBox* Kind;
  QLineEdit* Aperture;
  QLineEdit* Permittivity;
  QLineEdit* Window;
  QLineEdit* Limit;
  QLineEdit* Drop;
};
