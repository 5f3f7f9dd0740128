#include "tray/icon_picture.h"

namespace hidaway {

IconPicture IconToPicture(IconFiles& files, IconHandle icon) {
  IconPicture picture;
  if (icon != 0) picture.owner_ = std::make_shared<const IconPicture::Owner>(files, icon);
  return picture;
}

}  // namespace hidaway
