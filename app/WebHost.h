// The page's host: the site, portal or ad network that embeds the game and gives it, through the
// page's window.featherfallHost object, an ad network for the rewarded button, a collector for
// analytics and a say in when the game pauses or plays sound (docs/PUBLISHING.md). The game tells
// it when play starts and stops and how each level ended. Without a host none of this happens: no
// ads, nothing sent, the game runs as it does on its own. Web build only (app/WebHost.js is its page
// side).
#pragma once

#include <string>

#include "game/services/EventLog.h"

namespace ff {
class Engine;
}

namespace ff::app {

class WebHost {
 public:
  // Reads the host's settings, installs the rewarded-ad provider and the analytics sink in `engine`
  // and listens to its event log.
  explicit WebHost(Engine& engine);
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // What the host asked for; a paused game runs no frames, a muted one plays no sound.
  bool paused() const { return paused_; }
  bool muted() const { return muted_; }
  void SetPaused(bool paused);
  void SetMuted(bool muted);

  // The page was hidden or shown again.
  void SetVisible(bool visible);
  // The level map is up for the first time.
  void GameReady();

  // Whether sound must be held off now: the host muted the game or a rewarded ad is running.
  bool HoldsSound() const;

 private:
  void OnEvent(const EventLog::Event& e);
  void UpdateGameplay(const char* reason);

  Engine& engine_;
  bool inGame_ = false;
  bool visible_ = true;
  bool paused_ = false;
  bool muted_ = false;
  bool gameplay_ = false;  // what the host was last told
};

}  // namespace ff::app
