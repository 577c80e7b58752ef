// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The command numbers of the menu, the accelerators and the buttons, and the control
// numbers of the status row. Plain data: no toolkit types, usable by the core and tests.

// File menu.
inline constexpr int CmNew = 101;
inline constexpr int CmOpen = 102;
inline constexpr int CmSave = 103;
inline constexpr int CmSaveAs = 104;
inline constexpr int CmPageSetup = 105;
inline constexpr int CmPrint = 106;
inline constexpr int CmConfigWrite = 107;
inline constexpr int CmExit = 108;

// Work menu; Run, Pause and Stop double as the values of the run state.
inline constexpr int CmRun = 201;
inline constexpr int CmPause = 202;
inline constexpr int CmStop = 203;
inline constexpr int CmContinue = 204;
inline constexpr int CmMeasurement = 205;
inline constexpr int CmDescription = 206;
// The undo of point corrections (Ctrl+Z): an item the window appends to the Work menu, not
// one of the menu resource.
inline constexpr int CmUndoCorrection = 207;
// An event mark (key E): an item the window appends to the Work menu, not one of the menu
// resource.
inline constexpr int CmMarkEvent = 208;

// Range menu.
inline constexpr int CmXAxis = 301;
inline constexpr int CmYAxis = 302;
inline constexpr int CmDamping = 303;
inline constexpr int CmPeriod = 304;
inline constexpr int CmVessel = 305;

// Options menu: electrode configuration n is the command 399 + n.
inline constexpr int CmElectrodes2 = 401;
inline constexpr int CmElectrodes3 = 402;
inline constexpr int CmElectrodes4 = 403;
inline constexpr int CmWaitForMembrane = 404;
inline constexpr int CmStopOnBreak = 405;
inline constexpr int CmBeginBeep = 406;
inline constexpr int CmEndBeep = 407;
inline constexpr int CmStopAtMaxTime = 408;
inline constexpr int CmSlopeAnalysis = 409;
// The remote view's dialog: an item the window appends to the Options menu, not one of the
// menu resource.
inline constexpr int CmRemoteView = 410;
inline constexpr int ElectrodeCommand(int electrodes) { return 399 + electrodes; }

// Methods menu: the entry of method slot k is the command 519 - k.
inline constexpr int CmInsertMethod = 501;
inline constexpr int CmDeleteMethod = 502;
inline constexpr int CmMethodFirst = 510;  // slot 9
inline constexpr int CmMethodLast = 519;   // slot 0

// Setup menu.
inline constexpr int CmCalibration = 601;
inline constexpr int CmAutoZero = 602;
inline constexpr int CmGraphSetup = 603;
// The membrane's aperture, permittivity and detection: an item the window appends to the
// Setup menu, not one of the menu resource.
inline constexpr int CmMembrane = 604;

// Help menu.
inline constexpr int CmHelpIndex = 701;
inline constexpr int CmModuleInfo = 702;
inline constexpr int CmAbout = 703;

// The status fields of the top row.
inline constexpr int StatusState = 901;        // program state ("Measuring", "   Pause"...)
inline constexpr int StatusTime = 902;         // elapsed time or time of a picked point
inline constexpr int StatusCapacitance = 903;  // latest or picked capacitance
inline constexpr int StatusCount = 904;        // number of points or picked index
inline constexpr int StatusReadout = 905;      // readout of picking and slope analysis
