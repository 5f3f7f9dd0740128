#include "tray/icon_picture.h"

#include <iterator>

namespace hidaway {

IconPicture IconToPicture(IconFiles& files, IconHandle icon) {
  IconPicture picture;
  if (icon != 0) picture.owner_ = std::make_shared<const IconPicture::Owner>(files, icon);
  return picture;
}

IconPicture PictureCache::Find(const std::string& key) const {
  IconPicture picture;
  if (auto it = pictures_.find(key); it != pictures_.end()) picture.owner_ = it->second.lock();
  return picture;
}

void PictureCache::Remember(const std::string& key, const IconPicture& picture) {
  if (picture.Empty()) return;
  // Keys whose pictures are gone are dropped, so the cache holds no more keys than pictures live.
  for (auto it = pictures_.begin(); it != pictures_.end();)
    it = it->second.expired() ? pictures_.erase(it) : std::next(it);
  pictures_[key] = picture.owner_;
}

}  // namespace hidaway
