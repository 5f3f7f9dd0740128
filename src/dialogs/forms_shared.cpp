#include "dialogs/forms_shared.h"

namespace hidaway {

void CenterForm(Form& form, const Screen& screen) {
  form.MoveTwips((screen.WidthTwips() - form.WidthTwips()) / 2,
                 (screen.HeightTwips() - form.HeightTwips()) / 2);
}

}  // namespace hidaway
