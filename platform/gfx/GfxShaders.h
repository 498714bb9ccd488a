// The shaders: the lit, fogged, instanced world; the sky gradient; the interface's textured quads.
#pragma once

namespace ff::gfx {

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
out vec4 vColor;
out vec4 vDim;
out vec4 vPlane;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Dividing by the squared axis scales turns the model matrix into its inverse transpose for
  // rotation-and-scale matrices, so stretched boxes keep true normals.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
  vColor = aColor;
  vDim = aDim;
  vPlane = aPlane;
  gl_Position = uViewProj * world;
}
)";

// Two programs from this source: with CLIP defined (for batches that carry a clipping plane) and
// without. A shader that may discard has its depth test after shading, so without the plane every
// hidden fragment of the course would be shaded before it is dropped: on a rasteriser that runs on
// the CPU that was a good part of the frame.
inline constexpr const char* WorldFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vDim;
in vec4 vPlane;
uniform vec3 uCamera;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uRim;
uniform vec3 uRimColor;
uniform float uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
#ifdef CLIP
  if (dot(vPlane, vPlane) > 0.0 && dot(vPlane.xyz, vWorld) + vPlane.w < 0.0) discard;
#endif
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  if (dot(n, toEye) < 0.0) n = -n;
  float lambert = max(dot(n, -normalize(uLightDir)), 0.0);
  vec3 dark = vDim.a > 0.0 ? vDim.rgb : vColor.rgb * 0.55;
  vec3 c = mix(dark, vColor.rgb, uAmbient + (1.0 - uAmbient) * lambert) * uLightColor;
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * uRim;
  c += uRimColor * rim;
  if (uFog > 0.5) {
    float f = clamp((distance(uCamera, vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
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
