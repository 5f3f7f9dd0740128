/*
 * Plays back scripted answers and runs test callbacks where the program would wait for the user.
 */
#include "fakes/fake_user.h"

namespace hidaway::fakes {

int FakeUser::MessageBox(const std::string& text, const std::string& title, unsigned style) {
  boxes.push_back({text, title, style});
  if (duringMessageBox) duringMessageBox();
  // The low four bits of the style select the button set.
  if (answers.empty()) return (style & 0xF) == kMbYesNo ? kIdYes : kIdOk;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

void FakeUser::WaitForEvents(int milliseconds) {
  // Time moves first, so the pending messages see the later clock.
  if (clock) clock->milliseconds += milliseconds;
  DoEvents();
}

void FakeUser::DoEvents() {
  ++doEventsCalls;
  if (pendingMessages) pendingMessages();
}

}  // namespace hidaway::fakes
