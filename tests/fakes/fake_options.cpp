/*
 * ShowModal saves the opening model, then runs the user script with the events Create stored.
 */
#include "fakes/fake_options.h"

namespace hidaway::fakes {

void FakeOptionsView::Create(const OptionsModel& m, OptionsEvents& e) {
  shown = m;
  events = &e;
  exists = true;
  ++creates;
}

void FakeOptionsView::ShowModal() {
  ++modalShows;
  visible = true;
  shownOnOpen = shown;
  if (user && events) user(*events);
}

}  // namespace hidaway::fakes
