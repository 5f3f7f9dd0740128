/*
 * Keeps two lists: open_ holds dialogs and boxes in opening order, held_ one record per window
 * below a dialog, with its first recorded state and its holders. Open and Close update both and
 * return the handles whose state the caller must change; no window is touched here. Boxes enter
 * open_ alone, so they count for Top and Empty but hold nothing.
 */
#include "dialogs/modal_stack.h"

#include <algorithm>

namespace hidaway {

std::vector<WindowHandle> ModalStack::Open(WindowHandle dialog, const std::vector<Below>& below) {
  std::vector<WindowHandle> disable;
  if (dialog == 0 || IsOpen(dialog)) return disable;
  open_.push_back({dialog, false});
  for (const Below& b : below) {
    if (b.window == 0 || b.window == dialog) continue;
    auto held = std::find_if(held_.begin(), held_.end(),
                             [&](const Held& h) { return h.window == b.window; });
    // The first recorded state stands: b.enabled is ignored here, as an earlier dialog may already
    // have had the window disabled.
    if (held != held_.end()) {
      if (std::find(held->holders.begin(), held->holders.end(), dialog) == held->holders.end())
        held->holders.push_back(dialog);
      continue;
    }
    held_.push_back({b.window, b.enabled, {dialog}});
    if (b.enabled) disable.push_back(b.window);
  }
  return disable;
}

void ModalStack::OpenBox(WindowHandle owner) { open_.push_back({owner, true}); }

std::vector<WindowHandle> ModalStack::Close(WindowHandle dialog) {
  std::vector<WindowHandle> enable;
  auto entry = std::find_if(open_.begin(), open_.end(),
                            [&](const Entry& e) { return e.window == dialog && !e.box; });
  if (entry == open_.end()) return enable;
  open_.erase(entry);
  for (auto held = held_.begin(); held != held_.end();) {
    auto& holders = held->holders;
    // If A and then B opened over W, closing A first leaves B as holder, so W is returned only
    // when B closes.
    holders.erase(std::remove(holders.begin(), holders.end(), dialog), holders.end());
    // A dialog that closes is no longer a window below anything.
    if (holders.empty() || held->window == dialog) {
      if (held->wasEnabled && held->window != dialog) enable.push_back(held->window);
      held = held_.erase(held);
    } else {
      ++held;
    }
  }
  return enable;
}

void ModalStack::CloseBox(WindowHandle owner) {
  for (auto e = open_.rbegin(); e != open_.rend(); ++e)
    if (e->box && e->window == owner) {
      // A reverse iterator's base() lies one element past it, so stepping on first yields the
      // forward iterator to e itself.
      open_.erase(std::next(e).base());
      return;
    }
}

bool ModalStack::IsOpen(WindowHandle dialog) const {
  return std::any_of(open_.begin(), open_.end(),
                     [&](const Entry& e) { return e.window == dialog && !e.box; });
}

std::vector<WindowHandle> ModalStack::Dialogs() const {
  std::vector<WindowHandle> dialogs;
  for (const Entry& e : open_)
    if (!e.box) dialogs.push_back(e.window);
  return dialogs;
}

ModalStack::Front ModalStack::Top() const {
  if (open_.empty()) return {};
  return {open_.back().window, open_.back().box};
}

}  // namespace hidaway
