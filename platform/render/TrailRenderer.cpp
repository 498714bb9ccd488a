// TrailRenderer is data only; this file keeps the module's one-source-per-header layout.
#include "platform/render/TrailRenderer.h"
