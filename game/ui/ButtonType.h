// The two buttons of a result screen; both end the session alike.
#pragma once

namespace ff {

enum class ButtonType : int {
  Rewarded = 0,
  Normal = 1,
};

}  // namespace ff
