// The least a WebGL page can do, for bench/web/start_time.mjs to compare the demo with: a
// context, one program, one line, in the first animation frame; then it says when that frame
// ended (window.quendrelPage.firstFrameMs, as the demo's page does).
"use strict";
const canvas = document.querySelector("canvas");
const gl = canvas.getContext("webgl", { alpha: false, antialias: false, depth: true });
const shader = (type, source) => {
  const made = gl.createShader(type);
  gl.shaderSource(made, source);
  gl.compileShader(made);
  return made;
};
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, "attribute vec4 p; void main() { gl_Position = p; }"));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "precision mediump float; void main() { gl_FragColor = vec4(1.0); }"));
gl.bindAttribLocation(program, 0, "p");
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0, 1, 0.5, 0.5, 0, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0);
requestAnimationFrame(() => {
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.drawArrays(gl.LINES, 0, 2);
  window.quendrelPage = { firstFrameMs: performance.now() };
});
