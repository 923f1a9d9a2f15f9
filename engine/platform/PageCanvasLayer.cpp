#include "engine/platform/PageCanvasLayer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <unordered_map>
#include <vector>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

// The page's side. Its context is a WebGL context of its own, not Emscripten's: SDL's GL
// calls never reach it, and nothing here touches SDL's.
EM_JS(int, pageLayerOpen, (const char* id), {
    var canvas = document.getElementById(UTF8ToString(id));
    if (!canvas || !canvas.getContext) return 0;
    var gl = canvas.getContext('webgl', {alpha: true, premultipliedAlpha: true, depth: false, stencil: false,
                                         antialias: false, preserveDrawingBuffer: false});
    if (!gl) return 0;
    function shader(type, text) {
        var s = gl.createShader(type);
        gl.shaderSource(s, text);
        gl.compileShader(s);
        return s;
    }
    var program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
        'attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 screen; varying vec2 vt; varying vec4 vc;' +
        'void main() { vt = t; vc = c; gl_Position = vec4(p.x * 2.0 / screen.x - 1.0, 1.0 - p.y * 2.0 / screen.y, 0.0, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
        'precision mediump float; uniform sampler2D image; varying vec2 vt; varying vec4 vc;' +
        'void main() { gl_FragColor = texture2D(image, vt) * vc; }'));
    gl.bindAttribLocation(program, 0, 'p');
    gl.bindAttribLocation(program, 1, 't');
    gl.bindAttribLocation(program, 2, 'c');
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return 0;
    gl.useProgram(program);
    gl.uniform1i(gl.getUniformLocation(program, 'image'), 0);
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    // x, y, u, v as floats, then the tint as four bytes: 20 bytes a corner.
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
    // Straight alpha in, premultiplied out: the page composites the canvas over the world as
    // if the quads had been drawn on it.
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    var layer = {canvas: canvas, gl: gl, screen: gl.getUniformLocation(program, 'screen'), textures: {}, resized: true};
    // The canvas fills the window: its size changes with the window's (a turn, a zoom, full
    // screen), which is when it is measured again.
    window.addEventListener('resize', function() { layer.resized = true; });
    Module.pageLayer = layer;
    return 1;
});

// The canvas's size in device pixels, kept equal to its size on the page. Measured only after
// the window changed: each measure may make the browser lay the page out.
EM_JS(void, pageLayerSize, (int* out), {
    var layer = Module.pageLayer;
    if (layer.resized) {
        var ratio = window.devicePixelRatio || 1;
        var w = Math.max(1, Math.round(layer.canvas.clientWidth * ratio));
        var h = Math.max(1, Math.round(layer.canvas.clientHeight * ratio));
        if (layer.canvas.width !== w || layer.canvas.height !== h) {
            layer.canvas.width = w;
            layer.canvas.height = h;
        }
        layer.resized = false;
    }
    HEAP32[out >> 2] = layer.canvas.width;
    HEAP32[(out >> 2) + 1] = layer.canvas.height;
});

EM_JS(void, pageLayerUpload, (int handle, int w, int h, const uint8_t* rgba, int smooth), {
    var gl = Module.pageLayer.gl;
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8.subarray(rgba, rgba + w * h * 4));
    var filter = smooth ? gl.LINEAR : gl.NEAREST;
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    Module.pageLayer.textures[handle] = t;
});

EM_JS(void, pageLayerRelease, (int handle), {
    var layer = Module.pageLayer;
    layer.gl.deleteTexture(layer.textures[handle]);
    delete layer.textures[handle];
});

// Clears the canvas and draws `runs` runs of (texture handle, first corner, corners).
EM_JS(void, pageLayerDraw, (const uint8_t* corners, int cornerCount, const int32_t* runs, int runCount), {
    var layer = Module.pageLayer;
    var gl = layer.gl;
    gl.viewport(0, 0, layer.canvas.width, layer.canvas.height);
    gl.uniform2f(layer.screen, layer.canvas.width, layer.canvas.height);
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (cornerCount === 0) return;
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(corners, corners + cornerCount * 20), gl.STREAM_DRAW);
    for (var i = 0; i < runCount; ++i) {
        var r = (runs >> 2) + i * 3;
        gl.bindTexture(gl.TEXTURE_2D, layer.textures[HEAP32[r]]);
        gl.drawArrays(gl.TRIANGLES, HEAP32[r + 1], HEAP32[r + 2]);
    }
});

// A texture not drawn for this many frames is freed (old text).
constexpr uint64_t kUnusedFrames = 120;

class PageCanvasLayer final : public InterfaceLayer {
public:
    Vec2 size() override {
        int wh[2] = {0, 0};
        pageLayerSize(wh);
        return {static_cast<float>(wh[0]), static_cast<float>(wh[1])};
    }

    void beginFrame() override {
        ++frame_;
        corners_.clear();
        runs_.clear();
    }

    void drawQuad(const Texture& texture, const Vertex (&q)[4]) override {
        const int32_t handle = upload(texture);
        // Quads in a row from one texture are one draw call.
        const int32_t first = static_cast<int32_t>(corners_.size());
        if (runs_.empty() || runs_[runs_.size() - 3] != handle) runs_.insert(runs_.end(), {handle, first, 0});
        for (int i : {0, 1, 2, 0, 2, 3}) corners_.push_back(q[i]);
        runs_.back() += 6;
    }

    void endFrame() override {
        pageLayerDraw(reinterpret_cast<const uint8_t*>(corners_.data()), static_cast<int>(corners_.size()), runs_.data(),
                      static_cast<int>(runs_.size() / 3));
        if (frame_ % 60 == 0) releaseUnused();
    }

private:
    struct Upload {
        int32_t handle;
        uint64_t lastUsed;
    };

    int32_t upload(const Texture& texture) {
        auto [it, added] = uploads_.try_emplace(texture.id(), Upload{nextHandle_, frame_});
        it->second.lastUsed = frame_;
        if (added) {
            ++nextHandle_;
            pageLayerUpload(it->second.handle, texture.width(), texture.height(), texture.image().pixels.data(),
                            texture.smooth() ? 1 : 0);
        }
        return it->second.handle;
    }

    void releaseUnused() {
        for (auto it = uploads_.begin(); it != uploads_.end();) {
            if (frame_ - it->second.lastUsed > kUnusedFrames) {
                pageLayerRelease(it->second.handle);
                it = uploads_.erase(it);
            } else {
                ++it;
            }
        }
    }

    static_assert(sizeof(Vertex) == 20, "the page reads 20 bytes a corner");
    std::vector<Vertex> corners_;
    std::vector<int32_t> runs_;  // texture handle, first corner, corner count
    std::unordered_map<uint64_t, Upload> uploads_;
    int32_t nextHandle_ = 1;
    uint64_t frame_ = 0;
};

}  // namespace

std::unique_ptr<InterfaceLayer> openPageCanvasLayer(const std::string& elementId) {
    if (!pageLayerOpen(elementId.c_str())) return nullptr;
    return std::make_unique<PageCanvasLayer>();
}

#else

std::unique_ptr<InterfaceLayer> openPageCanvasLayer(const std::string&) { return nullptr; }

#endif

}  // namespace engine
