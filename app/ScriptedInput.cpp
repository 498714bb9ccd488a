// Parsing and replay of scripted input; every bad action is a content error naming file and place.
#include "app/ScriptedInput.h"

#include "app/InputRecorder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentReader.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/core/Engine.h"

namespace ff::app {

namespace {

// Frame times are sums of 1/60 s: an action at 0.5 s must land in frame 30, not 31.
constexpr double TimeSlack = 1e-9;

// Letters and digits are cast straight from their character code, so this relies on Key's values
// for them being the uppercase ASCII codes. A single character that is neither is refused without
// a look at the named keys. On false, `out` keeps its old value.
bool ParseKey(const std::string& name, ff::Key& out) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') {
      out = static_cast<ff::Key>(c);
      return true;
    }
    if (c >= 'a' && c <= 'z') {
      // Folds lower case onto the same key: 'j' is 106, and 106 - 97 + 65 = 74, which is 'J'.
      out = static_cast<ff::Key>(c - 'a' + 'A');
      return true;
    }
    if (c >= '0' && c <= '9') {
      out = static_cast<ff::Key>(c);
      return true;
    }
    return false;
  }
  static const std::pair<const char*, ff::Key> named[] = {
      {"Space", ff::Key::Space},         {"Escape", ff::Key::Escape}, {"Enter", ff::Key::Enter},
      {"Backspace", ff::Key::Backspace}, {"Tab", ff::Key::Tab},       {"Left", ff::Key::LeftArrow},
      {"Right", ff::Key::RightArrow},    {"Up", ff::Key::UpArrow},    {"Down", ff::Key::DownArrow},
  };
  // Names must match exactly, case included: "Space" is found, "space" is not.
  for (const auto& [n, k] : named) {
    if (name == n) {
      out = k;
      return true;
    }
  }
  return false;
}

}  // namespace

// Takes the list as given, without Parse's checks on time and order. An action listed behind a
// later one has to wait for it: with times 2 and then 1, the second is fed only once 2 is reached.
ScriptedInput::ScriptedInput(std::vector<Action> actions) : actions_(std::move(actions)) {}

ScriptedInput ScriptedInput::Parse(const std::string& text, const std::string& file) {
  const ContentReader reader(file);
  const nlohmann::json doc = reader.Parse(text);
  const std::size_t n = reader.ArraySize(doc, "");
  std::vector<Action> actions;
  actions.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const nlohmann::json& a = ContentReader::Element(doc, i);
    const std::string p = ContentReader::Child("", i);
    reader.ExpectObject(a, p);
    reader.ExpectOnlyKeys(a, p, {"t", "type", "x", "y", "key"}, "an input action");
    // The reference points into `doc`, which outlives the loop. Fail must not return here, or the
    // end iterator would be dereferenced.
    auto member = [&](const char* key) -> const nlohmann::json& {
      auto it = a.find(key);
      if (it == a.end()) reader.Fail(ContentReader::Child(p, key), "expected this member");
      return *it;
    };

    Action action;
    // Read as double: a float's 0.1 lies above the frame that reaches 0.1 s and would slip a frame.
    const nlohmann::json& tv = member("t");
    if (!tv.is_number()) reader.Fail(ContentReader::Child(p, "t"), "expected a number");
    action.t = tv.get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, would be refused too.
    // 0 is accepted, 1e7 itself is not.
    if (!(action.t >= 0.0 && action.t < 1e7)) {
      reader.Fail(ContentReader::Child(p, "t"), "expected a time from 0 to 10000000 seconds");
    }
    // FeedUntil stops at the first action that is not due, so an earlier time behind a later one
    // would be fed late. Equal times pass and keep their order in the file: 0.5 then 0.5 is fine,
    // 0.5 then 0.4 fails.
    if (!actions.empty() && action.t < actions.back().t) {
      reader.Fail(ContentReader::Child(p, "t"), "expected a time no earlier than the action before");
    }

    std::string type;
    reader.Decode(member("type"), ContentReader::Child(p, "type"), type);
    if (type == "down" || type == "move" || type == "up") {
      action.type = type == "down" ? Type::Down : type == "move" ? Type::Move : Type::Up;
      // The key list above admits the members of both kinds of action, so a member of the wrong
      // kind has to be refused here.
      if (a.contains("key")) reader.Fail(ContentReader::Child(p, "key"), "expected no key on a pointer action");
      reader.Decode(member("x"), ContentReader::Child(p, "x"), action.position.x);
      reader.Decode(member("y"), ContentReader::Child(p, "y"), action.position.y);
    } else if (type == "key") {
      action.type = Type::Key;
      if (a.contains("x") || a.contains("y")) {
        reader.Fail(ContentReader::Child(p, a.contains("x") ? "x" : "y"), "expected no position on a key action");
      }
      std::string key;
      reader.Decode(member("key"), ContentReader::Child(p, "key"), key);
      if (!ParseKey(key, action.key)) {
        reader.Fail(ContentReader::Child(p, "key"),
                    "expected a letter, a digit, Space, Escape, Enter, Backspace, Tab, Left, Right, Up or Down");
      }
    } else {
      reader.Fail(ContentReader::Child(p, "type"), "expected \"down\", \"move\", \"up\" or \"key\"");
    }
    actions.push_back(action);
  }
  return ScriptedInput(std::move(actions));
}

ScriptedInput ScriptedInput::Load(const std::string& path) {
  // Binary mode keeps the platform from translating line ends, so Parse gets the file's bytes as
  // they are.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileNotFoundError(path + ": the input script cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

void ScriptedInput::FeedUntil(Input& input, double frameEndTime, InputRecorder* recorder) {
  // `next_` carries over between calls, so each action is fed once, and one call may feed several.
  // The slack covers rounding: a time that adds up to a hair under 0.5 still releases the action
  // at 0.5.
  while (next_ < actions_.size() && actions_[next_].t <= frameEndTime + TimeSlack) {
    const Action& a = actions_[next_++];
    // The recorder gets both the input and the action and takes the place of the switch below;
    // without the `continue` the action would also be fed from here.
    if (recorder != nullptr) {
      recorder->Feed(input, a);
      continue;
    }
    switch (a.type) {
      case Type::Down: input.PointerDown(a.position); break;
      case Type::Move: input.PointerMove(a.position); break;
      case Type::Up: input.PointerUp(a.position); break;
      case Type::Key: input.KeyDown(a.key); break;
    }
  }
}

double ScriptedInput::FrameEndTime(const Engine& engine, double realDelta) {
  const GameTime& time = engine.time();
  // The cap comes before the scale, in the order the engine's step is taken to have: at scale 2 a
  // long stall advances twice MaxFrameDelta. A negative delta counts as 0, and at scale 0 the
  // result is Now(), so only actions already due are fed. If this differed from the engine's own
  // step, actions would land in the wrong frame.
  const double delta = std::min(std::max(0.0, realDelta), static_cast<double>(GameTime::MaxFrameDelta)) *
                       static_cast<double>(time.Scale());
  return time.Now() + delta;
}

void ScriptedInput::BeforeFrame(Engine& engine, double realDelta, InputRecorder* recorder) {
  FeedUntil(engine.input(), FrameEndTime(engine, realDelta), recorder);
}

}  // namespace ff::app
