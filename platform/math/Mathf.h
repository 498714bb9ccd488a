// Small numeric helpers in single precision, shared by the engine and the game.
#pragma once

#include <algorithm>
#include <cmath>

namespace ff::Mathf {

// Stateless scalar helpers that build on one another: Clamp supports the interpolations, and
// Repeat supports PingPong and the angle functions. SmoothDamp is the one that needs memory
// between calls, and it keeps that in the caller's velocity.
inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Epsilon = 1.1920929e-7f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Zero counts as positive.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// The tolerance grows with the larger magnitude, and the Epsilon term takes over near zero, where
// a relative one would vanish.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// v wrapped into [0, length).
inline float Repeat(float v, float length) {
  // The clamp absorbs rounding in the subtraction, which can also make the result equal length.
  return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}
// Runs up to length and back down: with length 2, v = 2.5 gives 1.5.
inline float PingPong(float v, float length) {
  v = Repeat(v, length * 2.0f);
  return length - std::fabs(v - length);
}

// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// The result is not wrapped: from 350 to 10 at t = 0.5 it is 360.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself once it is within reach prevents overshoot and rounding drift.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Critically damped spring towards target; velocity is carried by the caller between calls.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = INFINITY) {
  // The floor keeps omega finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Rational approximation of e^-x, cheaper than the exact function.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target is what caps the speed; originalTo keeps the real goal for
  // the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step has passed the goal, in either direction; the output then stops on it.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

// Smooth gradient noise in [0, 1] (2D Perlin), used for camera shake.
float PerlinNoise(float x, float y);

}  // namespace ff::Mathf
