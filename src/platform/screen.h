#pragma once

namespace hidaway {

// The primary screen, in the units the forms are laid out in.
class Screen {
 public:
  virtual ~Screen() = default;
  // 1440 divided by the screen's horizontal logical pixels per inch.
  virtual double TwipsPerPixelX() const = 0;
  virtual double TwipsPerPixelY() const = 0;
  virtual int WidthTwips() const = 0;
  virtual int HeightTwips() const = 0;
};

}  // namespace hidaway
