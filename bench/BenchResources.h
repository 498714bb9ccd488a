// Where benchmarks find the game's resources: the build's generated folder and the source tree's,
// each overridden by the same variables as the tests (FF_GENERATED_RESOURCES, FF_RESOURCES).
#pragma once

#include <cstdlib>
#include <string>

namespace ff::bench {

inline std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : std::string(fallback);
}

inline std::string GeneratedRoot() { return EnvOr("FF_GENERATED_RESOURCES", FF_BENCH_GENERATED_RESOURCES); }
inline std::string SourceRoot() { return EnvOr("FF_RESOURCES", FF_BENCH_RESOURCES); }

}  // namespace ff::bench
