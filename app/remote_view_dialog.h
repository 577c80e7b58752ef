// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// TRemoteViewDialog: "Remote view": on or off, the port, Allow other computers, Allow
// control, the address with the token as a link and as a QR code, and "New token" (the old
// token stops working when the dialog's OK applies it). Returns the settings chosen.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "remote/remote_settings.h"

class QCheckBox;
class QImage;
class QLabel;
class QSpinBox;

class TRemoteViewDialog : public QDialog {
 public:
  // `address` gives the address of settings and a port, for the link and the QR code.
  TRemoteViewDialog(const RemoteSettings& settings,
                    std::function<std::string(const RemoteSettings&)> address, QWidget* parent);

  RemoteSettings Settings() const;

  QCheckBox& EnabledBox() const { return *Enabled; }
  QCheckBox& OthersBox() const { return *Others; }
  QCheckBox& ControlBox() const { return *Control; }
  QSpinBox& PortBox() const { return *Port; }
  QLabel& AddressLabel() const { return *Address; }
  QLabel& CodeLabel() const { return *Code; }

 private:
  void ShowAddress();

  std::function<std::string(const RemoteSettings&)> AddressOf;
  std::string Token;
  QCheckBox* Enabled;
  QSpinBox* Port;
  QCheckBox* Others;
  QCheckBox* Control;
  QLabel* Address;
  QLabel* Code;
};

// The QR code of `text` as an image of black modules on white, `scale` pixels a module with
// a quiet zone of four modules; a null image when the text does not fit a code.
QImage QrCodeImage(const std::string& text, int scale);
