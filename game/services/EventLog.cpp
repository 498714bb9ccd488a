// The game's event record: kept in memory (bounded) and written as JSON lines when a sink is set.
#include "game/services/EventLog.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/core/Engine.h"

namespace ff {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// JSON has no NaN or infinity; a broken value must still leave the line parseable.
void AppendNumber(std::string& out, double value, const char* format) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, format, value);
  std::string_view s(buf);
  // Trailing zeros of a fixed format say nothing; "12.340" reads better as 12.34.
  if (s.find('.') != std::string_view::npos && s.find('e') == std::string_view::npos) {
    while (s.size() > 1 && s.back() == '0') s.remove_suffix(1);
    if (s.back() == '.') s.remove_suffix(1);
  }
  if (s == "-0") s = "0";
  out += s;
}

}  // namespace

const EventLog::Field* EventLog::Event::Find(std::string_view key) const {
  for (const Field& f : fields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

int EventLog::Event::Int(std::string_view key, int fallback) const {
  const Field* f = Find(key);
  if (f == nullptr) return fallback;
  if (const int* v = std::get_if<int>(&f->value)) return *v;
  return fallback;
}

float EventLog::Event::Float(std::string_view key, float fallback) const {
  const Field* f = Find(key);
  if (f == nullptr) return fallback;
  if (const float* v = std::get_if<float>(&f->value)) return *v;
  if (const int* v = std::get_if<int>(&f->value)) return static_cast<float>(*v);
  return fallback;
}

bool EventLog::Event::Bool(std::string_view key, bool fallback) const {
  const Field* f = Find(key);
  if (f == nullptr) return fallback;
  if (const bool* v = std::get_if<bool>(&f->value)) return *v;
  return fallback;
}

std::string EventLog::Event::String(std::string_view key, std::string_view fallback) const {
  const Field* f = Find(key);
  if (f != nullptr) {
    if (const std::string* v = std::get_if<std::string>(&f->value)) return *v;
  }
  return std::string(fallback);
}

std::string EventLog::Event::ToJson() const {
  std::string out;
  AppendJson(out);
  return out;
}

void EventLog::Event::AppendJson(std::string& out) const {
  out += "{\"t\":";
  // Game time advances in steps of 1/60 s and 0.02 s; milliseconds tell every frame apart.
  AppendNumber(out, t, "%.3f");
  out += ",\"event\":";
  AppendEscaped(out, name);
  for (const Field& f : fields) {
    out += ',';
    AppendEscaped(out, f.key);
    out += ':';
    if (const int* i = std::get_if<int>(&f.value)) {
      char buf[16];
      const int len = std::snprintf(buf, sizeof buf, "%d", *i);
      out.append(buf, static_cast<std::size_t>(len));
    } else if (const float* x = std::get_if<float>(&f.value)) {
      AppendNumber(out, static_cast<double>(*x), "%.6g");
    } else if (const bool* b = std::get_if<bool>(&f.value)) {
      out += *b ? "true" : "false";
    } else {
      AppendEscaped(out, std::get<std::string>(f.value));
    }
  }
  out += '}';
}

EventLog::EventLog(Engine& engine) : engine_(engine) {}

EventLog::~EventLog() = default;

EventLog::Event& EventLog::Begin(std::string_view name) {
  if (depth_ == recording_.size()) recording_.push_back(std::make_unique<Event>());
  Event& e = *recording_[depth_];
  e.t = engine_.time().Now();
  e.name.assign(name);
  return e;
}

void EventLog::Record(std::string_view name, std::initializer_list<Field> fields) {
  Event& e = Begin(name);
  e.fields.assign(fields.begin(), fields.end());
  Publish(e);
}

void EventLog::Record(std::string_view name, std::vector<Field> fields) {
  Event& e = Begin(name);
  e.fields = std::move(fields);
  Publish(e);
}

void EventLog::Publish(Event& e) {
  // Released on the way out, also when a listener throws.
  struct Level {
    std::size_t& depth;
    explicit Level(std::size_t& d) : depth(d) { ++depth; }
    ~Level() { --depth; }
  } level(depth_);
  ++total_;
  if (sink_ != nullptr) {
    // One line per event, flushed at once: a run that crashes still leaves what led up to it.
    line_.clear();
    e.AppendJson(line_);
    line_ += '\n';
    std::fwrite(line_.data(), 1, line_.size(), sink_.get());
    std::fflush(sink_.get());
  }
  // Listeners see the event before it is stored, so one that records in turn keeps the order sane.
  // Index loop: a listener may add another while this runs.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    auto listener = listeners_[i];
    listener(e);
  }
  if (capacity_ == 0) return;
  while (events_.size() >= capacity_) events_.pop_front();
  events_.push_back(e);
}

std::vector<const EventLog::Event*> EventLog::Named(std::string_view name) const {
  std::vector<const Event*> out;
  for (const Event& e : events_) {
    if (e.name == name) out.push_back(&e);
  }
  return out;
}

const EventLog::Event* EventLog::Last(std::string_view name) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

std::size_t EventLog::Count(std::string_view name) const {
  std::size_t n = 0;
  for (const Event& e : events_) {
    if (e.name == name) ++n;
  }
  return n;
}

void EventLog::SetCapacity(std::size_t capacity) {
  capacity_ = capacity;
  while (events_.size() > capacity_) events_.pop_front();
}

void EventLog::AddListener(std::function<void(const Event&)> listener) { listeners_.push_back(std::move(listener)); }

void EventLog::SetSinkFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error(path + ": cannot open the events file for writing");
  sink_.reset(file);
}

void EventLog::ClearSink() { sink_.reset(); }

}  // namespace ff
