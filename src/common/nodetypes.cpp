/*
 * Translates between the store's node-type names and the library's node classes by scanning one
 * table from either side, so a pair added there serves both directions.
 */
#include "common/nodetypes.h"

#include <utility>

namespace torvex {

namespace {

const std::pair<const char*, kiv::EMetaMatrix> kNames[] = {
    {"Agent", kiv::MMP}, {"Organization", kiv::MMO}, {"Location", kiv::MML},
    {"Task", kiv::MMT},  {"Event", kiv::MME},        {"Resource", kiv::MMR},
    {"Skill", kiv::MMK}, {"Role", kiv::MMROL},       {"Action", kiv::MMACT},
};

}  // namespace

kiv::EMetaMatrix nodeType2EMM(std::string nodeType) {
  for (const auto& name : kNames)
    if (nodeType == name.first) return name.second;
  return kiv::MMNONE;
}

std::string EMM2nodeType(kiv::EMetaMatrix type) {
  for (const auto& name : kNames)
    if (type == name.second) return name.first;
  // Reached for MMNONE too, so an unknown name converted there and back comes out empty.
  return "";
}

}  // namespace torvex
