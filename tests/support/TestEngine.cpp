// Test support library anchor.
#include "TestEngine.h"
