// The library's one process-wide random generator and its seeding.
#ifndef KIV_RANDOMINIT_H
#define KIV_RANDOMINIT_H

#include "mersennetwister.h"

// The generator starts seeded with 0. The first CRandomInit of the process
// seeds it again, from the clock or from its argument; every later one
// leaves it alone. Process-wide and unguarded: the library is used from one
// thread.
class CRandomInit {
 public:
  CRandomInit();
  explicit CRandomInit(long seed);

  static kiv::util::CMersenneTwister _lib;
  static bool _bInitialized;
};

#endif
