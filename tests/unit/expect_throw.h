// Helper for tests that check the message of a kiv_exception.
#ifndef TESTS_UNIT_EXPECT_THROW_H
#define TESTS_UNIT_EXPECT_THROW_H

#include <gtest/gtest.h>

#include <string>

#include "common.h"

// Runs f and returns the message of the kiv_exception it throws.
template <class F>
std::string thrownMessage(F f) {
  try {
    f();
  } catch (const kiv_exception& e) {
    return e.what();
  }
  ADD_FAILURE() << "no kiv_exception thrown";
  return std::string();
}

#endif
