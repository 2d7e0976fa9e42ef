// Objects that last until the process ends and are never destroyed.
#ifndef TORVEX_LASTING_H
#define TORVEX_LASTING_H

#include <memory>
#include <vector>

namespace torvex {

// A new object that is never destroyed. A run's network can hold millions
// of small blocks, and freeing them one by one once the run's work is done
// takes seconds for nothing: the system takes the process's memory back at
// once. The objects stay reachable, so leak checkers do not report them.
template <class T>
T& lastingObject() {
  static std::vector<std::unique_ptr<T>>* kept = new std::vector<std::unique_ptr<T>>();
  kept->push_back(std::make_unique<T>());
  return *kept->back();
}

}  // namespace torvex

#endif
