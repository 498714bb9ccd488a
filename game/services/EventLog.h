// What happened in the game, in order, with the game time: the record that tests read and that
// `--events FILE` writes as JSON lines. An engine service: engine.Service<EventLog>().
//
// Event names and their fields (game code records exactly these):
//   scene_state       state (string: the scene state's name)
//   ui_state          state (string: the interface state's name); on "SucessLevel" also coins and
//                     multiplier (float: what the result screen is asked to show)
//   coin              amount (int: coins gained), total (int: the session's coins now)
//   wings             count (int: the runner's wings now), delta (int), runner (string: object name)
//   gate              runner (string), before (int), after (int), added (int: wings the gate adds)
//   booster           runner (string), on (bool)
//   death             runner (string), cause (string: "trap", "fall", "strike")
//   enemy_removed     enemy (string: object name), height (float: where it was when it removed
//                     itself, below the course's removal height)
//   bot_knocked_out   bot (string)
//   bot_finished      place (int)
//   bonus_stage       wings (int: wings the player brought to the bonus stage)
//   win               multiplier (int)
//   coins_credited    coins (int: the session's coins), multiplier (int), credited (int), balance (int),
//                     rewarded (bool: a rewarded ad was watched, so the credit is four times)
//   rewarded_ad       outcome (string: "watched" | "skipped" | "failed") — the answer to the success
//                     screen's rewarded button, before the session closes
//   level             level (int), layout (int)               — a session's level was built
//   session_end       level (int), layout (int), result (string: "won" | "failed"), multiplier (int),
//                     coins (int), credited (int), rewarded (bool), place (int), seconds (float: game time from the
//                     start of play to the result screen's request)
//   counter_failed    object (string), reason (string) — a seconds counter's label holds no number;
//                     recorded when its steps start failing, not at every failed step
//   analytics         name (string: "game_started" | "game_finished"), level (string),
//                     completed (bool), score (float) — the last two on game_finished only
// A field a recorder does not know may be left out; readers treat a missing field as absent.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ff {

class Engine;

class EventLog {
 public:
  // One typed field of an event. Text given as a literal stays text (it never turns into a bool).
  struct Field {
    using Value = std::variant<int, float, bool, std::string>;
    Field(std::string_view k, int v) : key(k), value(v) {}
    Field(std::string_view k, long v) : key(k), value(static_cast<int>(v)) {}
    Field(std::string_view k, long long v) : key(k), value(static_cast<int>(v)) {}
    Field(std::string_view k, unsigned v) : key(k), value(static_cast<int>(v)) {}
    Field(std::string_view k, unsigned long v) : key(k), value(static_cast<int>(v)) {}
    Field(std::string_view k, unsigned long long v) : key(k), value(static_cast<int>(v)) {}
    Field(std::string_view k, float v) : key(k), value(v) {}
    Field(std::string_view k, double v) : key(k), value(static_cast<float>(v)) {}
    Field(std::string_view k, bool v) : key(k), value(v) {}
    Field(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
    Field(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    Field(std::string_view k, const std::string& v) : key(k), value(v) {}
    std::string key;
    Value value;
    bool operator==(const Field&) const = default;
  };

  struct Event {
    double t = 0.0;  // game time when it was recorded
    std::string name;
    std::vector<Field> fields;

    const Field* Find(std::string_view key) const;
    // The field's value, or `fallback` when the field is missing or of another type.
    int Int(std::string_view key, int fallback = 0) const;
    float Float(std::string_view key, float fallback = 0.0f) const;  // an int field reads as float too
    bool Bool(std::string_view key, bool fallback = false) const;
    std::string String(std::string_view key, std::string_view fallback = {}) const;
    // The JSON line that the sink writes, without the newline: {"t":12.34,"event":"coin",...}
    std::string ToJson() const;
    // The same line appended to `out`: a kept buffer takes nothing from the heap once it has grown.
    void AppendJson(std::string& out) const;
  };

  // Events kept in memory before the oldest are dropped, so a long soak run stays bounded.
  static constexpr std::size_t DefaultCapacity = 20000;

  explicit EventLog(Engine& engine);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Record(std::string_view name, std::initializer_list<Field> fields = {});
  void Record(std::string_view name, std::vector<Field> fields);

  // --- reading (tests, the headless runner)
  const std::deque<Event>& events() const { return events_; }
  // Every event ever recorded, including those dropped from memory.
  std::size_t totalRecorded() const { return total_; }
  std::vector<const Event*> Named(std::string_view name) const;
  const Event* Last(std::string_view name) const;
  std::size_t Count(std::string_view name) const;
  void Clear() { events_.clear(); }
  void SetCapacity(std::size_t capacity);

  // Called for every event as it is recorded (the runner's result lines); returns nothing to undo.
  void AddListener(std::function<void(const Event&)> listener);

  // --- sink: each event as one JSON line, flushed per line.
  // Opens (truncates) `path`; throws std::runtime_error naming the file when it cannot be opened.
  void SetSinkFile(const std::string& path);
  void ClearSink();

 private:
  // Fills the next kept event and hands it on: sink, listeners, then the store.
  Event& Begin(std::string_view name);
  void Publish(Event& e);

  Engine& engine_;
  // Events being recorded, one per nesting level (a listener may record in turn while it hears
  // one). Each keeps its field list's room, so recording a steady stream of events allocates
  // nothing when the log keeps none in memory.
  std::vector<std::unique_ptr<Event>> recording_;
  std::size_t depth_ = 0;
  std::string line_;  // the sink's line, kept
  std::deque<Event> events_;
  std::size_t capacity_ = DefaultCapacity;
  std::size_t total_ = 0;
  std::vector<std::function<void(const Event&)>> listeners_;
  // Written with <cstdio>: file streams would bring the standard streams into the web build.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink_{nullptr, &std::fclose};
};

}  // namespace ff
