/*
 * A default engine with an empty scene must survive construction, one frame and teardown.
 */
#include "TestEngine.h"
TEST(Smoke, Builds) { ff::Engine e; e.Frame(1.0 / 60.0); }
