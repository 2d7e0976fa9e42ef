/*
 * Seeds one shared static generator when the first CRandomInit is constructed; later constructions
 * return early and ignore their seeds.
 */
#include "randominit.h"

#include <cstdint>
#include <ctime>

kiv::util::CMersenneTwister CRandomInit::_lib(0);
bool CRandomInit::_bInitialized = false;

CRandomInit::CRandomInit() : CRandomInit(static_cast<long>(std::time(nullptr))) {}

CRandomInit::CRandomInit(long seed) {
  if (_bInitialized) return;
  _lib.seed(static_cast<std::uint32_t>(seed));
  _bInitialized = true;
}
