#include <mutex>

#include "db/SqlLayerInternal.h"

std::recursive_mutex* g_csSql = nullptr;

std::recursive_mutex& GSqlLock() {
  // Never freed: the program may end (std::exit) while a thread holds it.
  static std::once_flag created;
  std::call_once(created, [] { g_csSql = new std::recursive_mutex(); });
  return *g_csSql;
}
