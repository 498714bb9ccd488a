// Writing fed input back out in the scripted-input format.
#include "app/InputRecorder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace ff::app {

namespace {

std::string KeyName(ff::Key key) {
  const int k = static_cast<int>(key);
  // Letters and digits rely on their key codes being the ASCII ones: code 65 becomes "A" with no
  // table entry.
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
  switch (key) {
    case ff::Key::Space: return "Space";
    case ff::Key::Escape: return "Escape";
    case ff::Key::Enter: return "Enter";
    case ff::Key::Backspace: return "Backspace";
    case ff::Key::Tab: return "Tab";
    case ff::Key::LeftArrow: return "Left";
    case ff::Key::RightArrow: return "Right";
    case ff::Key::UpArrow: return "Up";
    case ff::Key::DownArrow: return "Down";
    default: return "";
  }
}

// Whole pixels read best and are what a finger reports; anything finer is written as it is.
std::string Number(float v) {
  char buf[32];
  // The tolerance hides float noise: 300.00003 is written as 300, while 12.5 takes the other
  // branch and stays 12.5.
  if (std::fabs(v - std::round(v)) < 1e-4f) {
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  } else {
    // Nine significant digits are enough for any float to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  }
  return buf;
}

}  // namespace

void InputRecorder::Feed(Input& input, const ScriptedInput::Action& action) {
  switch (action.type) {
    case ScriptedInput::Type::Down: input.PointerDown(action.position); break;
    case ScriptedInput::Type::Move: input.PointerMove(action.position); break;
    case ScriptedInput::Type::Up: input.PointerUp(action.position); break;
    case ScriptedInput::Type::Key: input.KeyDown(action.key); break;
  }
  // Actions are kept in call order and ToJson does not sort them, so the order of calls becomes
  // the order in the script.
  Keep(action);
}

std::string InputRecorder::ToJson() const {
  std::string out = "[\n";
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const ScriptedInput::Action& a = actions_[i];
    char t[40];
    // Enough digits that a time read back lands in the same 1/60 s frame.
    std::snprintf(t, sizeof t, "%.6f", a.t);
    // A finished pointer line looks like {"t":1.250000,"type":"down","x":300,"y":412.5}; a key
    // line carries "key" in place of x and y.
    std::string line = std::string("  {\"t\":") + t + ",\"type\":";
    switch (a.type) {
      case ScriptedInput::Type::Down: line += "\"down\""; break;
      case ScriptedInput::Type::Move: line += "\"move\""; break;
      case ScriptedInput::Type::Up: line += "\"up\""; break;
      case ScriptedInput::Type::Key: line += "\"key\""; break;
    }
    if (a.type == ScriptedInput::Type::Key) {
      // The name needs no JSON escaping, since KeyName returns nothing but letters and digits.
      line += ",\"key\":\"" + KeyName(a.key) + "\"}";
    } else {
      line += ",\"x\":" + Number(a.position.x) + ",\"y\":" + Number(a.position.y) + "}";
    }
    // JSON allows no comma after the last element. With no actions the loop is skipped and the
    // result is still a valid empty array.
    out += line + (i + 1 < actions_.size() ? ",\n" : "\n");
  }
  out += "]\n";
  return out;
}

void InputRecorder::Write(const std::string& path) const {
  // Binary mode keeps the line ends as plain \n on every platform, and trunc replaces an earlier
  // recording.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error(path + ": the input recording cannot be written");
  f << ToJson();
  // Flushing before the check brings out errors such as a full disk, which the destructor would
  // swallow silently.
  f.flush();
  if (!f) throw std::runtime_error(path + ": the input recording cannot be written");
}

}  // namespace ff::app
