// The shaders: the lit, fogged, instanced world; the sky gradient; the interface's textured quads.
#pragma once

namespace ff::gfx {

// Both world programs are built from these sources: with CLIP defined (for batches that carry a
// clipping plane) and without. A shader that may discard has its depth test after shading, so
// without the plane every hidden fragment of the course would be shaded before it is dropped: on a
// rasteriser that runs on the CPU that was a good part of the frame.
//
// A rasteriser on the CPU pays for every fragment's instructions and every value it interpolates,
// so what is the same across an instance travels flat (its colours, the shaded side's colour made
// once per vertex, the plane only where it clips), and the fragment shader does only what varies
// across a face: the normal, the way to the eye, the fog's distance. Per-frame constants (the light's
// direction made unit length, the fog's scale) come from the renderer.
inline constexpr const char* WorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aDim;
layout(location = 8) in vec4 aPlane;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vDark;
#ifdef CLIP
flat out vec4 vPlane;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Dividing by the squared axis scales turns the model matrix into its inverse transpose for
  // rotation-and-scale matrices, so stretched boxes keep true normals.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
  vColor = aColor;
  // The shaded side's colour: the material's own, or the lit colour darkened where it has none.
  vDark = aDim.a > 0.0 ? aDim.rgb : aColor.rgb * 0.55;
#ifdef CLIP
  vPlane = aPlane;
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* WorldFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vDark;
#ifdef CLIP
flat in vec4 vPlane;
#endif
uniform vec3 uCamera;
uniform vec3 uLight;  // unit length, towards the light
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uRim;
uniform vec3 uRimColor;
uniform vec3 uFogColor;
uniform vec2 uFogScale;  // fog = clamp(distance * x + y, 0, 1); zero without fog
out vec4 fragColor;
void main() {
#ifdef CLIP
  if (dot(vPlane, vPlane) > 0.0 && dot(vPlane.xyz, vWorld) + vPlane.w < 0.0) discard;
#endif
  vec3 n = normalize(vNormal);
  vec3 eye = uCamera - vWorld;
  float distance = length(eye);
  vec3 toEye = eye / max(distance, 1e-20);
  float facing = dot(n, toEye);
  if (facing < 0.0) {
    n = -n;
    facing = -facing;
  }
  float lambert = max(dot(n, uLight), 0.0);
  vec3 c = mix(vDark, vColor.rgb, uAmbient + (1.0 - uAmbient) * lambert) * uLightColor;
  float edge = 1.0 - facing;
  c += uRimColor * (edge * edge * edge * uRim);
  c = mix(c, uFogColor, clamp(distance * uFogScale.x + uFogScale.y, 0.0, 1.0));
  fragColor = vec4(c, vColor.a);
}
)";

inline constexpr const char* SkyVertex = R"(#version 300 es
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = p.y;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uBottom.rgb, uTop.rgb, smoothstep(0.15, 1.0, vHeight)), 1.0);
}
)";

inline constexpr const char* UiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* UiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace ff::gfx
