// The GL subset's batches drawn with WebGL 1: lines one pixel wide as GL 1.1 draws them (the
// context has no antialiasing), bitmaps as one point per lit pixel, all opaque white, the
// colour the program never changes.
#include "platform/web/webgl_device.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

namespace {

constexpr const char* kVertexShader = R"(
attribute vec4 position;
uniform mat4 transform;
void main() {
  gl_Position = transform * position;
  gl_PointSize = 1.0;
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
void main() { gl_FragColor = vec4(1.0); }
)";

constexpr GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

GLuint CompiledShader(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  glDeleteShader(shader);
  return 0;
}

void SetViewport(WebGLDevice& device, const WebViewport& viewport) {
  const WebViewport& last = device.viewport;
  if (last.x == viewport.x && last.y == viewport.y && last.width == viewport.width && last.height == viewport.height)
    return;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  device.viewport = viewport;
}

void SetDepth(WebGLDevice& device, bool test, uint32_t func) {
  if (device.depthTest != int(test)) {
    if (test)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    device.depthTest = int(test);
  }
  if (test && device.depthFunc != func) {
    glDepthFunc(func);
    device.depthFunc = func;
  }
}

// Lines come in clip coordinates and go through the GL viewport. Bitmap pixels come in window
// coordinates, which may lie outside that viewport: they go through one the size of the
// drawing buffer, and the transform takes them to clip space for it.
void SetTransform(WebGLDevice& device, WebDraw::Kind kind, int width, int height) {
  if (kind == WebDraw::kPixels) {
    const GLfloat toClip[16] = {2.0f / float(width), 0, 0, 0, 0, 2.0f / float(height), 0, 0, 0, 0, 2, 0, -1, -1, -1, 1};
    glUniformMatrix4fv(device.transform, 1, GL_FALSE, toClip);
  } else {
    glUniformMatrix4fv(device.transform, 1, GL_FALSE, kIdentity);
  }
  device.kind = kind;
}

void Clear(WebGLDevice& device, const WebDraw& draw) {
  const float* colour = draw.clearColor.data();
  float* last = device.clearColor;
  if (last[0] != colour[0] || last[1] != colour[1] || last[2] != colour[2] || last[3] != colour[3]) {
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    for (int i = 0; i < 4; ++i) last[i] = colour[i];
  }
  glClear(draw.clearMask);
}

void Draw(WebGLDevice& device, const WebBatch& batch) {
  const size_t bytes = batch.vertices.size() * sizeof(float);
  if (bytes > 0) {
    // The buffer grows to the largest batch and stays; each batch overwrites its start.
    if (bytes > device.bufferBytes) {
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), batch.vertices.data(), GL_STREAM_DRAW);
      device.bufferBytes = bytes;
    } else {
      glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), batch.vertices.data());
    }
  }
  int width = 0, height = 0;
  emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &width, &height);
  for (const WebDraw& draw : batch.draws) {
    if (draw.kind == WebDraw::kClear) {
      Clear(device, draw);
      continue;
    }
    const bool pixels = draw.kind == WebDraw::kPixels;
    SetViewport(device, pixels ? WebViewport{0, 0, width, height} : draw.viewport);
    SetDepth(device, draw.depthTest, draw.depthFunc);
    // The pixel transform depends on the buffer's size, which a resized canvas changes.
    if (pixels || device.kind != draw.kind) SetTransform(device, draw.kind, width, height);
    glDrawArrays(pixels ? GL_POINTS : GL_LINES, GLint(draw.first), GLsizei(draw.count));
  }
}

}  // namespace

bool webOpenDevice(WebGLDevice& device) {
  const GLuint vertex = CompiledShader(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = CompiledShader(GL_FRAGMENT_SHADER, kFragmentShader);
  const GLuint program = vertex != 0 && fragment != 0 ? glCreateProgram() : 0;
  if (program != 0) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
  }
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  if (program != 0) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    glDeleteProgram(program);
    return false;
  }
  device.program = program;
  device.transform = glGetUniformLocation(program, "transform");
  glUseProgram(program);
  glGenBuffers(1, &device.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, device.buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  return true;
}

void webCloseDevice(WebGLDevice& device) {
  glDeleteBuffers(1, &device.buffer);
  glDeleteProgram(device.program);
  device = WebGLDevice{};
}

void webSubmitBatch(void* opaque, WebBatch& batch) {
  WebGLDevice& device = *static_cast<WebGLDevice*>(opaque);
  if (!device.lost) Draw(device, batch);
  batch.vertices.clear();
  batch.draws.clear();
}
