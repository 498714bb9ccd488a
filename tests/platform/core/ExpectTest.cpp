// A failed check names its message and the place of the check, from the top of the source tree.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Expect.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ff::test {
namespace {

TEST(ExpectTest, AFailedCheckNamesItsFileAndLine) {
#if GTEST_HAS_DEATH_TEST
  const int line = __LINE__ + 1;
  EXPECT_DEATH(Expect(1 + 1 == 3, "arithmetic broke"),
               "fatal: arithmetic broke \\(tests/platform/core/ExpectTest\\.cpp:" + std::to_string(line) + "\\)");
  // A check inside the engine names the engine's file.
  Ref<SceneObject> none;
  EXPECT_DEATH((void)none->name(), "null or destroyed reference was used \\(platform/core/Ref\\.h:[0-9]+\\)");
#else
  GTEST_SKIP() << "death tests need fork(), which the web build under node lacks";
#endif
}

}  // namespace
}  // namespace ff::test
