#include "tray/tray_icon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hidaway {

clsTrayIcon::clsTrayIcon(NotificationArea& shell, const Screen& screen)
    : shell_(shell), screen_(screen) {
  TrayToolTip("Hello World");
  record_.flags = kNifMessage | kNifIcon | kNifTip;
}

clsTrayIcon::~clsTrayIcon() {
  if (shown_) RemoveIcon();
}

void clsTrayIcon::IconToShow(IconHandle icon) {
  record_.icon = icon;
  record_.flags = kNifIcon;
  if (shown_) ShowIcon();
}

void clsTrayIcon::ObjectToReceiveEvent(WindowHandle receiver) { record_.receiver = receiver; }

void clsTrayIcon::IconID(std::uint32_t id) { record_.id = id; }

void clsTrayIcon::TrayToolTip(const std::string& text) {
  record_.flags = kNifTip;
  // A fixed field: left-aligned, blank-padded, cut after 64 characters, no terminator of
  // its own (callers end their text with a NUL so the shell sees the text alone).
  std::memset(record_.tip, ' ', kTipLength);
  std::memcpy(record_.tip, text.data(), std::min<std::size_t>(text.size(), kTipLength));
  if (shown_) ShowIcon();
}

std::string clsTrayIcon::TrayToolTip() const { return std::string(record_.tip, kTipLength); }

void clsTrayIcon::ShowIcon() {
  if (record_.receiver == 0 || record_.icon == 0) return;
  if (shown_) {
    // Carries only what the last setter changed.
    shell_.Notify(kNimModify, record_);
    return;
  }
  Add();
}

void clsTrayIcon::Add() {
  record_.flags = kNifMessage | kNifIcon | kNifTip;
  shell_.Notify(kNimAdd, record_);
  shown_ = true;
}

void clsTrayIcon::ShowIconAgain() {
  if (shown_) Add();
}

void clsTrayIcon::RemoveIcon() {
  shown_ = false;
  shell_.Notify(kNimDelete, record_);
}

std::int16_t clsTrayIcon::TrayEvent(float sglXValue) {
  // Undo the receiver's pixel-to-twips scaling; lrint rounds halves to the even neighbour.
  const double pixels = static_cast<double>(sglXValue) / screen_.TwipsPerPixelX();
  const std::int32_t n = std::isfinite(pixels) && std::fabs(pixels) < 2147483647.0
                             ? static_cast<std::int32_t>(std::lrint(pixels))
                             : 0;
  lastMessage_ = n;
  if (eventBusy_) return 0;
  eventBusy_ = true;
  std::int16_t code = -1;
  if (n >= 513 && n <= 518) code = static_cast<std::int16_t>(n - 512);
  eventBusy_ = false;
  return code;
}

}  // namespace hidaway
