/*
 * Puts together the GLSL for lit surfaces from string pieces, compiles programs the first time a
 * draw asks for them, and feeds them the frame's camera and lights through one shared uniform
 * buffer. The vertex source is the same for every program, while the fragment source is
 * specialised by #defines placed ahead of its body. Init has to succeed first, with a GL context
 * current, because it creates the buffer that UploadFrame fills, and UploadFrame has to run before
 * a frame's lit draws. Get hands out a cached program or calls Build, and remembers a failure so
 * that it costs one attempt.
 */
#include "platform/render/lit_programs.h"

#include <cstddef>

#include "platform/log/log.h"
#include "platform/render/gl_util.h"

namespace platform::render {

namespace {

// Must match FrameBlock member by member, since UploadFrame copies that struct's bytes unchanged.
// With only a mat4 and vec4s, std140 adds no padding: 64 + 5 * 16 + 2 * 33 * 16 = 1200 bytes. The
// 33 is kMaxFrameLights + 1 written out, so it has to change with that constant; index 32 is
// kNoLight, which the unused entries of uLights point at.
const char* kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 uViewProj;
  vec4 uEye;
  vec4 uSunDir;
  vec4 uSunColor;
  vec4 uAmbient;
  vec4 uBounce;
  vec4 uPointPosRange[33];
  vec4 uPointColor[33];
};
)";

// What is the same for every fragment of a draw (the material, the camera, the lights that reach
// the draw) leaves the vertex shader as flat varyings: llvmpipe reads a uniform in a fragment
// shader lane by lane, about twenty instructions a component, while a flat input is one load.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec3 uMetric;
uniform vec4 uColor;
uniform vec3 uTexColor;
uniform vec2 uTexScale;
uniform vec3 uEmission;
uniform float uSmooth;
uniform ivec4 uLights;  // the frame's point lights that light this draw (or the light that adds nothing)
uniform vec4 uPatternMap;  // pattern coordinates to the baked texture's: xy * p + zw
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec2 vUv;
flat out vec4 fColor;
flat out vec4 fTexColor;     // rgb; w the shine's strength
flat out vec4 fEmission;     // rgb; w half the shininess over 128
flat out vec4 fTexScale;     // xy the pattern's scale; zw the baked texture's scale and offset
flat out vec4 fEye;
flat out vec4 fSunDir;
flat out vec4 fSunColor;
flat out vec4 fAmbient;
flat out vec4 fBounce;
flat out vec4 fPointPos[4];    // xyz position, w 1 / range
flat out vec4 fPointColor[4];  // rgb
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vLocal = aPos * uMetric;
  vLocalNormal = aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
  fColor = uColor;
  fTexColor = vec4(uTexColor, uSmooth * 0.4);
  fEmission = vec4(uEmission, mix(8.0, 96.0, uSmooth) * 0.5 * (1.0 / 128.0));
  fTexScale = vec4(uTexScale, uPatternMap.xz);
  fEye = uEye;
  fSunDir = uSunDir;
  fSunColor = uSunColor;
  fAmbient = uAmbient;
  fBounce = uBounce;
  for (int i = 0; i < 4; ++i) {
    fPointPos[i] = vec4(uPointPosRange[uLights[i]].xyz, uPointColor[uLights[i]].w);
    fPointColor[i] = uPointColor[uLights[i]];
  }
}
)";

// The noise the patterns are made of, and their costly parts as functions of the pattern's
// coordinates: the parts the baker paints into textures.
const char* kPatternFunctions = R"(
float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float fbm(vec2 p) {
  float v = 0.0;
  float a = 0.5;
  for (int i = 0; i < 4; ++i) { v += a * noise(p); p = p * 2.03 + 17.0; a *= 0.5; }
  return v;
}
float plasterMottling(vec2 p) { return fbm(p * 3.0); }
float grimeBlotches(vec2 p) { return smoothstep(0.42, 0.72, fbm(p * 2.2)); }
float grimeStreaks(vec2 p) { return smoothstep(0.5, 0.9, noise(vec2(p.x * 7.0, p.y * 0.6))); }
)";

// Patterns are painted in metres of the object's own surface (so they keep their size however
// large the object is and move with it), picked from the axis the surface faces. PATTERN is the
// ProceduralTexture's number: only its code is compiled.
const char* kFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec2 vUv;
flat in vec4 fColor;
flat in vec4 fTexColor;
flat in vec4 fEmission;
flat in vec4 fTexScale;
flat in vec4 fEye;
flat in vec4 fSunDir;
flat in vec4 fSunColor;
flat in vec4 fAmbient;
flat in vec4 fBounce;
flat in vec4 fPointPos[4];
flat in vec4 fPointColor[4];
out vec4 fragColor;
#if MASKED
uniform sampler2D uMask;
#endif
#if BAKED
uniform sampler2D uPattern;
#endif

vec2 surfaceCoords() {
  vec3 n = abs(vLocalNormal);
  vec2 q = n.x > n.y && n.x > n.z ? vLocal.zy : (n.y > n.z ? vLocal.xz : vLocal.xy);
  return q * fTexScale.xy;
}
vec3 pattern(vec3 base) {
#if PATTERN == 0
  return base;
#else
  vec2 p = surfaceCoords();
#if BAKED
  vec4 baked = texture(uPattern, p * fTexScale.z + fTexScale.w);
#endif
#if PATTERN == 1  // tiles with grout
  vec2 f = fract(p);
  float edge = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
  float grout = 1.0 - smoothstep(0.015, 0.04, edge);
  float shade = 1.0 + (hash(floor(p)) - 0.5) * 0.08;
  return mix(base * shade, fTexColor.rgb, grout);
#elif PATTERN == 2  // planks with grain
  float plank = floor(p.y * 5.0);
  float along = p.x + hash(vec2(plank, 1.0)) * 7.0;
  float fy = fract(p.y * 5.0);
  float seam = 1.0 - smoothstep(0.0, 0.04, min(fy, 1.0 - fy));
  float fx = fract(along / 1.7);
  seam = max(seam, 1.0 - smoothstep(0.0, 0.006, min(fx, 1.0 - fx)));
  float grain = noise(vec2(along * 2.0, p.y * 90.0)) * 0.6 + noise(vec2(along * 0.4, p.y * 14.0)) * 0.4;
  vec3 c = mix(base * (0.88 + 0.24 * hash(vec2(plank, 3.0))), fTexColor.rgb, grain * 0.35);
  return mix(c, c * 0.5, seam);
#elif PATTERN == 3  // plaster: soft mottling and flecks
#if BAKED
  float m = baked.r;
#else
  float m = plasterMottling(p);
#endif
  float fleck = step(0.985, hash(floor(p * 120.0)));
  return mix(base, fTexColor.rgb, clamp(m * 0.3 + fleck * 0.25, 0.0, 1.0));
#elif PATTERN == 4  // fresh paint: faint roller strokes
  return mix(base, fTexColor.rgb, noise(vec2(p.x * 24.0, p.y * 1.5)) * 0.07);
#elif PATTERN == 5  // brushed metal
  return mix(base, fTexColor.rgb, noise(vec2(p.x * 1.5, p.y * 180.0)) * 0.4);
#else  // grime: blotches, streaks running down and flecks of dirt
#if BAKED
  float blot = baked.r;
  float streak = baked.g;
#else
  float blot = grimeBlotches(p);
  float streak = grimeStreaks(p);
#endif
  float fleck = step(0.97, hash(floor(p * 60.0)));
  return mix(base, fTexColor.rgb, clamp(blot * 0.7 + streak * 0.25 + fleck * 0.5, 0.0, 1.0));
#endif
#endif
}

// Blinn-Phong's shine, (n.h)^s, from (n.h)^2 and s / 2: the logarithm from its series around 1
// and the power as (1 + z / 128)^128, within half a percent of full brightness of the exact
// power everywhere (the highlights' only visible range is close to 1).
float shine(float nh2, float shininess) {  // shininess: half the power over 128
  float t = nh2 - 1.0;
  float q = max(1.0 + shininess * (t + t * t * (-0.5 + t * (1.0 / 3.0))), 0.0);
  q *= q; q *= q; q *= q; q *= q; q *= q; q *= q; q *= q;
  return q;
}

// One point light, fading to nothing at its range: what it adds to the diffuse light and to the
// shine (before the shine's strength). With l the unit vector to the light and v the one to the
// eye, n.h = (n.v + n.l) / |v + l| and |v + l|^2 = 2 + 2 v.l.
void pointLight(vec4 posInvRange, vec3 color, vec3 n, vec3 v, float nv, float shininess, inout vec3 light, inout vec3 glow) {
  vec3 l = posInvRange.xyz - vWorld;
  float d2 = dot(l, l);
  float inv = inversesqrt(max(d2, 1e-8));
  float att = max(1.0 - d2 * inv * posInvRange.w, 0.0);
  att *= att;
  float nl = dot(n, l) * inv;
  float vl = dot(v, l) * inv;
  float nh = max(nv + nl, 0.0);
  light += color * (max(nl, 0.0) * att);
  glow += color * (shine(nh * nh / (2.0 + 2.0 * vl), shininess) * att);
}

// The sun, the ambient and the bounce light, and the point lights that reach this draw.
void main() {
  float alpha = fColor.a;
#if MASKED
  alpha *= texture(uMask, vUv).a;
  if (alpha < 0.004) discard;
#endif
  vec3 base = pattern(fColor.rgb);
  vec3 n = normalize(vNormal);
  vec3 v = normalize(fEye.xyz - vWorld);
  float nv = dot(n, v);
  float shininess = fEmission.w;
  float ns = -dot(n, fSunDir.xyz);
  vec3 light = fAmbient.rgb + fBounce.rgb * max(-n.y, 0.0) + fSunColor.rgb * max(ns, 0.0);
  float sh = max(nv + ns, 0.0);
  vec3 glow = fSunColor.rgb * shine(sh * sh / (2.0 - 2.0 * dot(v, fSunDir.xyz)), shininess);
  pointLight(fPointPos[0], fPointColor[0].rgb, n, v, nv, shininess, light, glow);
  pointLight(fPointPos[1], fPointColor[1].rgb, n, v, nv, shininess, light, glow);
  pointLight(fPointPos[2], fPointColor[2].rgb, n, v, nv, shininess, light, glow);
  pointLight(fPointPos[3], fPointColor[3].rgb, n, v, nv, shininess, light, glow);
  fragColor = vec4(base * light + glow * fTexColor.w + fEmission.rgb, alpha);
}
)";

// #version has to come before any other code in a shader, so it is added here and the pieces carry
// none. Every fragment shader links against this one source, so the outputs of kVertexBody must
// keep the names and types of kFragmentBody's inputs.
std::string VertexSource() { return std::string("#version 330 core\n") + kFrameBlock + kVertexBody; }

// Turns the variant into preprocessor constants, so that branches not taken are gone before
// compilation instead of being skipped per fragment. Pattern number 3 without a mask but with a
// baked texture gives PATTERN 3, MASKED 0, BAKED 1: plaster that reads its mottling from
// uPattern's red channel and never calls plasterMottling.
std::string FragmentSource(LitVariant v) {
  std::string s = "#version 330 core\n";
  // The enum's numeric value selects the #if branch, so reordering ProceduralTexture would change
  // what each material looks like. A value outside 0 to 5 lands in the last #else, the grime.
  s += "#define PATTERN " + std::to_string(static_cast<int>(v.pattern)) + "\n";
  // Defined as 0 rather than left out, because the body tests the value with #if and GLSL does not
  // take an undefined name there as 0.
  s += std::string("#define MASKED ") + (v.masked ? "1" : "0") + "\n";
  s += std::string("#define BAKED ") + (v.baked ? "1" : "0") + "\n";
  // GLSL wants a function declared before it is called, so hash, noise and the rest go ahead of
  // the body whose pattern() uses them.
  return s + kPatternFunctions + kFragmentBody;
}

std::string Describe(LitVariant v) {
  return "pattern " + std::to_string(static_cast<int>(v.pattern)) + (v.masked ? ", masked" : "") + (v.baked ? ", baked" : "");
}

}  // namespace

int LitVariant::Index() const {
  return (static_cast<int>(pattern) * 2 + (masked ? 1 : 0)) * 2 + (baked ? 1 : 0);
}

// Needs the GL context current if anything was built. An id of 0 marks a slot or buffer that was
// never made, so an object that was never initialised makes no GL call here.
LitPrograms::~LitPrograms() {
  for (const LitProgram& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (frameBuffer_) glDeleteBuffers(1, &frameBuffer_);
}

// Bare function definitions with no #version and no main, so the baker can put its own header
// before them and its own main after. Sharing the text keeps the baked texels and the per-fragment
// path on the same formulas.
const char* LitPrograms::PatternFunctions() { return kPatternFunctions; }

bool LitPrograms::Init(std::string& error) {
  // Leaves before the buffer exists when this fails; frameBuffer_ stays 0 and the destructor skips
  // it.
  if (!Build(LitVariant{}, error)) return false;
  glGenBuffers(1, &frameBuffer_);
  glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
  // Only reserves the size: the contents are undefined until the first UploadFrame.
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  return true;
}

// Compiles and links a program, then records its uniform locations in the slot that Index() gives.
// The slot is written only after the link succeeded, so a failure leaves its id at 0, which Get
// reads as not built.
bool LitPrograms::Build(LitVariant v, std::string& error) {
  const std::string vs = VertexSource(), fs = FragmentSource(v);
  const GLuint id = BuildProgram(vs.c_str(), fs.c_str(), error);
  if (!id) {
    error = "lit program (" + Describe(v) + "): " + error;
    return false;
  }
  LitProgram& p = programs_[static_cast<std::size_t>(v.Index())];
  p.id = id;
  // A name the linked program does not use gives -1, and the glUniform calls ignore location -1.
  // Neither the lookups here nor the draw code therefore has to ask which uniforms survived in a
  // given program.
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  p.model = at("uModel");
  p.normalMat = at("uNormalMat");
  p.metric = at("uMetric");
  p.color = at("uColor");
  p.texColor = at("uTexColor");
  p.texScale = at("uTexScale");
  p.emission = at("uEmission");
  p.smooth = at("uSmooth");
  p.lights = at("uLights");
  p.patternMap = at("uPatternMap");
  // GLSL 3.30 cannot name a block's binding point in the shader, so each new program is tied to it
  // here. UploadFrame attaches the buffer at the same constant; the two have to agree.
  glUniformBlockBinding(id, glGetUniformBlockIndex(id, "Frame"), kFrameBinding);
  // glUniform1i writes to the program in use, so the new one has to be made current for the
  // sampler setup. Get can bring us here in the middle of a frame, so the caller's program is put
  // back afterwards.
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glUseProgram(id);
  // The texture unit of a sampler is stored in the program, so once is enough and draws only bind
  // textures to these units. Without MASKED or BAKED the sampler does not exist and the call does
  // nothing.
  glUniform1i(at("uMask"), kMaskUnit);
  glUniform1i(at("uPattern"), kPatternUnit);
  glUseProgram(static_cast<GLuint>(previous));
  return true;
}

// Usually just an array lookup; the first request for a slot compiles on the spot and holds up
// that draw. The pointer leads into a fixed array and stays valid as long as this object lives, so
// a caller can compare pointers to see whether the program changed.
const LitProgram* LitPrograms::Get(LitVariant v) {
  const auto i = static_cast<std::size_t>(v.Index());
  if (programs_[i].id) return &programs_[i];
  // Draws ask again every frame, so without this a broken shader would be recompiled and logged
  // each time.
  if (failed_[i]) return nullptr;
  std::string error;
  if (Build(v, error)) return &programs_[i];
  failed_[i] = true;
  log::Error("renderer: " + error);
  return nullptr;
}

// A new store for the block each frame, so that the driver need not wait for the frame before
// that still reads the old one.
void LitPrograms::UploadFrame(const FrameBlock& block) {
  // The whole block is replaced, so the caller has to fill every field each time, the kNoLight
  // entry included: a draw reached by fewer than four lights reads it.
  glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), &block, GL_STREAM_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  // Shaders read from the indexed binding point, not from the plain GL_UNIFORM_BUFFER target used
  // above for filling, so the buffer is attached there as well.
  glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameBuffer_);
}

}  // namespace platform::render
