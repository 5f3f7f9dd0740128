#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/icon_files.h"

namespace hidaway {

// A picture that owns one icon: copies share it, and the icon is destroyed when the last
// copy goes. An empty picture holds no icon and shows nothing.
class IconPicture {
 public:
  IconPicture() = default;

  // The icon's handle, 0 for an empty picture. Valid only while some copy is alive.
  IconHandle Handle() const { return owner_ ? owner_->icon : 0; }
  bool Empty() const { return owner_ == nullptr; }

 private:
  friend IconPicture IconToPicture(IconFiles& files, IconHandle icon);
  friend class PictureCache;

  struct Owner {
    Owner(IconFiles& f, IconHandle i) : files(f), icon(i) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { files.Destroy(icon); }
    IconFiles& files;
    IconHandle icon;
  };
  std::shared_ptr<const Owner> owner_;
};

// Pictures found again by a key (an icon specification's text) for as long as some copy of them
// lives: the cache itself keeps none alive, so an icon is still destroyed with the last copy.
class PictureCache {
 public:
  // The living picture remembered under `key`; empty when there is none.
  IconPicture Find(const std::string& key) const;
  void Remember(const std::string& key, const IconPicture& picture);

 private:
  std::unordered_map<std::string, std::weak_ptr<const IconPicture::Owner>> pictures_;
};

// Wraps an icon handle in a picture that owns it from now on; the caller must not destroy
// the handle itself. A zero handle gives an empty picture.
IconPicture IconToPicture(IconFiles& files, IconHandle icon);

}  // namespace hidaway
