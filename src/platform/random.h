#pragma once

namespace hidaway {

// A source of random numbers.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Seeds the generator from the clock, so each seeding starts a different sequence.
  virtual void Randomize() = 0;
  // A number from 0 to n - 1, each equally likely; n is at least 1.
  virtual int Below(int n) = 0;
};

}  // namespace hidaway
