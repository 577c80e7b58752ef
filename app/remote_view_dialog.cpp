// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/remote_view_dialog.h"

#include <qrencode.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "remote/access_token.h"

// Lets the user edit the remote view's settings and shows the address they lead to, as a link and
// as a QR code. The widgets and Token hold the edited state, and Settings collects it into one
// value. ShowAddress passes that value to the caller's address function and redraws both labels,
// at the start and after each change of port, reach or token. Nothing is applied here: the caller
// reads Settings once the dialog is accepted.
QImage QrCodeImage(const std::string& text, int scale) {
  // Version 0 lets the library pick the smallest code that fits. Eight-bit mode and the final 1
  // keep upper and lower case apart, which a token needs.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!code) return QImage();
  constexpr int Quiet = 4;
  // A code 29 modules wide at scale 4 gives (29 + 8) * 4 = 148 pixels a side.
  const int size = (code->width + 2 * Quiet) * scale;
  QImage image(size, size, QImage::Format_Grayscale8);
  // White gives the quiet zone and the light modules at once, so the loops draw only the dark
  // ones.
  image.fill(255);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of a module's byte is its colour; the others describe its role in the
      // code.
      if ((code->data[y * code->width + x] & 1) == 0) continue;
      for (int dy = 0; dy < scale; ++dy) {
        // Asked for each row, because QImage pads rows to four bytes and they need not follow each
        // other directly.
        uchar* line = image.scanLine((y + Quiet) * scale + dy);
        for (int dx = 0; dx < scale; ++dx) line[(x + Quiet) * scale + dx] = 0;
      }
    }
  }
  QRcode_free(code);
  return image;
}

TRemoteViewDialog::TRemoteViewDialog(const RemoteSettings& settings,
                                     std::function<std::string(const RemoteSettings&)> address,
                                     QWidget* parent)
    : QDialog(parent), AddressOf(std::move(address)), Token(settings.Token) {
  setWindowTitle(tr("Remote view"));
  Enabled = new QCheckBox(tr("&Turn on the remote view"), this);
  Enabled->setChecked(settings.Enabled);
  Port = new QSpinBox(this);
  // The spin box clamps, so a stored port below 1024 appears as 1024 and is returned so on OK.
  Port->setRange(1024, 65535);
  Port->setValue(settings.Port);
  Others = new QCheckBox(tr("Allow &other computers (the token is needed; the data goes "
                            "unencrypted over the network)"),
                         this);
  Others->setChecked(settings.AllowOtherComputers);
  Control = new QCheckBox(tr("Allow &control (Mark event, Pause, Continue, Stop)"), this);
  Control->setChecked(settings.AllowControl);
  Address = new QLabel(this);
  Address->setOpenExternalLinks(true);
  Address->setTextInteractionFlags(Qt::TextBrowserInteraction);
  Address->setWordWrap(true);
  Code = new QLabel(this);
  Code->setAccessibleName(tr("QR code of the address"));
  auto* newToken = new QPushButton(tr("&New token"), this);
  newToken->setObjectName(QStringLiteral("newToken"));
  // Keeps Enter from pressing this button and changing the token unasked.
  newToken->setAutoDefault(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* form = new QFormLayout;
  form->addRow(tr("&Port:"), Port);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Enabled);
  layout->addLayout(form);
  layout->addWidget(Others);
  layout->addWidget(Control);
  layout->addWidget(Address);
  layout->addWidget(Code, 0, Qt::AlignHCenter);
  layout->addWidget(newToken, 0, Qt::AlignLeft);
  layout->addWidget(buttons);

  // Connected after the initial values are set, so ShowAddress first runs when both labels exist.
  connect(Port, &QSpinBox::valueChanged, this, [this] { ShowAddress(); });
  connect(Others, &QCheckBox::toggled, this, [this] { ShowAddress(); });
  connect(newToken, &QPushButton::clicked, this, [this] {
    Token = NewAccessToken();
    ShowAddress();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ShowAddress();
}

RemoteSettings TRemoteViewDialog::Settings() const {
  RemoteSettings settings;
  settings.Enabled = Enabled->isChecked();
  settings.Port = static_cast<std::uint16_t>(Port->value());
  settings.AllowOtherComputers = Others->isChecked();
  settings.AllowControl = Control->isChecked();
  settings.Token = Token;
  return settings;
}

void TRemoteViewDialog::ShowAddress() {
  const QString address = QString::fromStdString(AddressOf(Settings()));
  // Escaped because the address stands inside markup; the one arg call fills both places.
  Address->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
  Code->setPixmap(QPixmap::fromImage(QrCodeImage(address.toStdString(), 4)));
}
