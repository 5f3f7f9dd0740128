/*
 * ShowModal runs the user script synchronously, after saving the model and focus it opened with;
 * Create must come first.
 */
#include "fakes/fake_new_edit.h"

namespace hidaway::fakes {

void FakeNewEditView::Create(const NewEditModel& m, NewEditEvents& e) {
  shown = m;
  events = &e;
  exists = true;
  ++creates;
}

void FakeNewEditView::ShowModal() {
  ++modalShows;
  visible = true;
  shownOnOpen = shown;
  focusOnOpen = focus;
  if (user && events) user(*events);
}

}  // namespace hidaway::fakes
