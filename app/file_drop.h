// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What a drag from a file manager onto the window may bring: one experiment file, a local
// file whose name ends in .frm (in any case, as the desktop's file type matches it).
// Several files, a folder's remote files and text are refused.

#include <QtCore/qnamespace.h>

#include <filesystem>
#include <optional>

class QMimeData;

// The experiment file that `data` names, or nullopt.
std::optional<std::filesystem::path> DroppedExperimentFile(const QMimeData& data);

// The action to take of those a drag offers: a copy, else a link; never a move, which
// would have the file manager delete the file once it is dropped. Qt::IgnoreAction when
// neither is offered.
Qt::DropAction ExperimentDropAction(Qt::DropActions possible);
