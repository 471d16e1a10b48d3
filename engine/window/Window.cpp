/*
 * Runs the game's SDL window: window-system events become input and application events for the
 * World, and the world is drawn with OpenGL into a picture fitted to the window. Open starts
 * everything in dependency order and last registers two backends through which screenshot and
 * camera-to-texture requests reach Impl. A frame is PollEvents, Draw, then Present; captures are
 * written at the end of Draw, while the back buffer still holds the picture. The ScreenFit in Impl
 * is shared by both directions: events use it to turn window points into reference points, drawing
 * to place the viewport.
 */
#include "engine/window/Window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <dlfcn.h>
#include <link.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/World.h"
#include "engine/ui/TextMetrics.h"
#include "engine/window/Fonts.h"
#include "engine/window/GlProgram.h"
#include "engine/window/RenderLooks.h"
#include "engine/window/SceneDrawer.h"
#include "engine/window/UIDrawer.h"

namespace Engine {

namespace {

// Letters and digits are mapped by their distance from the first one, so KeyCode must keep A to Z
// and Alpha0 to Alpha9 in unbroken order: SDLK_c lies 2 past SDLK_a and gives KeyCode::A + 2. A
// key without a counterpart gives None, which Handle drops.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    default: return KeyCode::None;
    }
}

// Mesa's drivers would be unmapped at exit before a leak checker looks: kept, what they hold to the
// end is reported under their own names.
void KeepGlDriversLoaded() {
    // Names are gathered first and reopened afterwards, so that dlopen is not called from inside
    // the loader's own walk over its libraries.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libGLX_mesa") != std::string::npos) {
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            }
            // A non-zero result would end the walk at this library.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD finds only what is already mapped, so nothing new is loaded; RTLD_NODELETE then
    // marks that library to stay mapped. The returned handle is not needed for that.
    for (const std::string& name : drivers) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// A screenshot asked for but not yet taken. The superSize is a whole enlargement factor; 1 or less
// writes the frame at its own size.
struct Capture {
    std::string path;
    int superSize = 1;
};

}  // namespace

struct Window::Impl {
    // Not owned: events and drawing go through this pointer, so the world has to outlive the
    // window.
    World* world = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // This flag and ttfStarted record how far Open came, so that the destructor shuts down just
    // what was started.
    bool videoStarted = false;
    bool ttfStarted = false;
    bool closed = false;
    // The focus and minimised states last told to the world; HandleWindow compares against them to
    // send changes only.
    bool focused = true;
    bool minimised = false;
    // The first GL error met by Draw. Once it is set, each later Draw returns it without drawing.
    std::string failure;
    ScreenFit fit;
    RenderLooks looks;
    std::shared_ptr<Fonts> fonts;
    SceneDrawer scene;
    UIDrawer ui;
    std::vector<Capture> captures;
    // Window-system finger ids by the game's finger index (0 is also the mouse's).
    std::vector<SDL_FingerID> touches = std::vector<SDL_FingerID>(InputSystem::MaxFingers, 0);
    // Tells whether the id at the same index of touches is in use; an id left in a free slot means
    // nothing.
    std::vector<bool> touchDown = std::vector<bool>(InputSystem::MaxFingers, false);
    // True while the mouse holds finger 0, which keeps a touch from being given that index.
    bool mouseDown = false;

    // The backends registered by Open hold a raw pointer to this object, so they are taken away
    // before its members go. The text metrics share the fonts and are dropped here too, ahead of
    // TTF_Quit in the window's destructor.
    ~Impl() {
        ScreenCapture::SetBackend(nullptr);
        Camera::SetRenderBackend(nullptr);
        if (fonts) TextMetrics::SetCurrent(nullptr);
    }

    // Takes the size in drawable pixels, the unit of GL viewports, which on a high-density display
    // can differ from the window's size in screen coordinates.
    void UpdateFit() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        fit = ScreenFit::For(w, h, Screen::width(), Screen::height());
    }

    InputSystem& input() { return world->GetOrAddService<InputSystem>(); }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: closed = true; break;
        case SDL_WINDOWEVENT: HandleWindow(e.window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as fingers too; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // Finger 0 can have one holder at a time: a press is ignored while the mouse or a
                // touch already has it.
                if (mouseDown || touchDown[0]) break;
                auto p = fit.ToReference(x, y);
                // A press without a reference point starts nothing; as mouseDown stays false, the
                // motions and the release that follow are ignored too.
                if (!p) break;
                mouseDown = true;
                input().InjectFingerDown(0, *p);
            } else if (mouseDown) {
                // The move comes first so that the finger is lifted at the release point. The
                // clamped mapping lets a drag that began in the picture end outside it, where
                // ToReference could give no point and the finger would stay down.
                input().InjectFingerMove(0, fit.ToReferenceClamped(x, y));
                input().InjectFingerUp(0);
                mouseDown = false;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // Motion counts only during a press; hovering is not passed to the game.
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown) {
                input().InjectFingerMove(0, fit.ToReferenceClamped(static_cast<float>(e.motion.x),
                                                                    static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleTouch(e.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-downs; dropping them leaves the game one down and one
            // up per press.
            if (e.key.repeat) break;
            KeyCode key = MapKey(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (e.type == SDL_KEYDOWN) {
                input().InjectKeyDown(key);
            } else {
                input().InjectKeyUp(key);
            }
            break;
        }
        // Typed characters for the selected input field, already in the keyboard's layout.
        case SDL_TEXTINPUT: input().InjectText(e.text.text); break;
        default: break;
        }
    }

    // Gives each touch a finger index on its way down and keeps it until the touch lifts. SDL's
    // touch positions run from 0 to 1 across the window, so they are scaled up first: 0.5 in a
    // window 540 wide is 270.
    void HandleTouch(const SDL_TouchFingerEvent& t) {
        float x = t.x * static_cast<float>(fit.windowWidth), y = t.y * static_cast<float>(fit.windowHeight);
        int index = -1;
        for (int i = 0; i < InputSystem::MaxFingers; ++i) {
            // The id counts only while its slot is down, as lifted touches leave their ids behind.
            if (touchDown[static_cast<size_t>(i)] && touches[static_cast<size_t>(i)] == t.fingerId) index = i;
        }
        if (t.type == SDL_FINGERDOWN) {
            if (index >= 0) return;
            auto p = fit.ToReference(x, y);
            if (!p) return;
            // The lowest free index wins, but 0 is passed over while the mouse holds it: with the
            // button pressed, the first touch becomes finger 1.
            for (int i = 0; i < InputSystem::MaxFingers && index < 0; ++i) {
                if (!touchDown[static_cast<size_t>(i)] && !(i == 0 && mouseDown)) index = i;
            }
            // With every index taken the touch is dropped, and its later motion and lift find no
            // slot and are dropped as well.
            if (index < 0) return;
            touchDown[static_cast<size_t>(index)] = true;
            touches[static_cast<size_t>(index)] = t.fingerId;
            input().InjectFingerDown(index, *p);
            return;
        }
        if (index < 0) return;
        input().InjectFingerMove(index, fit.ToReferenceClamped(x, y));
        if (t.type == SDL_FINGERUP) {
            // The slot is freed only after the last move and the lift went out under its index.
            input().InjectFingerUp(index);
            touchDown[static_cast<size_t>(index)] = false;
        }
    }

    void HandleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: closed = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateFit(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            // Gained and lost share one branch: the event gives the new state, and a repeat of the
            // known state sends nothing. Minimised and restored work the same way below, as
            // application pause.
            bool now = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (now != focused) {
                focused = now;
                world->SendApplicationFocus(now);
            }
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
            bool now = w.event == SDL_WINDOWEVENT_MINIMIZED;
            if (now != minimised) {
                minimised = now;
                world->SendApplicationPause(now);
            }
            break;
        }
        default: break;
        }
    }

    // The scene and the world canvases through a camera into its texture, in an offscreen target of
    // the texture's size; the window's own picture is left as it was.
    bool RenderInto(const Camera& camera, RenderTexture& target) {
        // Drops errors left by earlier GL calls, so that the check at the end blames this camera
        // only for its own.
        TakeGlError();
        const int w = target.width(), h = target.height();
        GLuint fbo = 0, colour = 0, depth = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        // A texture without depth bits gets no depth buffer. Up to 16 bits takes the 16-bit format
        // and anything above takes 24, so a request for 32 also gets 24.
        if (target.depth() > 0) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, target.depth() <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                                  w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            // glClear obeys the scissor box and the depth mask, so the one is switched off and the
            // other on before clearing; otherwise parts of the target would keep undefined
            // contents.
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, w, h);
            Color sky = camera.backgroundColor;
            glClearColor(sky.r, sky.g, sky.b, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene.Draw(*world, camera, looks);
            // The scale takes reference units to texture pixels: a texture 270 wide for a screen
            // 1080 wide gives 0.25.
            ui.Draw(*world, looks, static_cast<float>(w) / static_cast<float>(Screen::width()), &camera, true);
            // GL pads rows to 4 bytes by default. A row of 5 RGB pixels is 15 bytes and would be
            // written as 16, shifting the rows after it and running past a tightly packed buffer.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            // GL's rows run bottom up, as the texture's do.
            glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, target.pixels().data());
        }
        // Reached on success and failure alike, so the temporary objects are always freed and
        // later drawing goes to the window again. Viewport and clear colour stay changed;
        // Window::Draw sets its own.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &fbo);
        std::string error = TakeGlError();
        if (!complete || !error.empty()) {
            Log::Error("Window", "camera \"" + camera.gameObject().name + "\" not rendered into its " +
                                     std::to_string(w) + "x" + std::to_string(h) + " texture: " +
                                     (error.empty() ? std::string("the offscreen target is incomplete") : error));
            target.Release();
            return false;
        }
        return true;
    }

    // Captures are taken below the data folder: the path is the game's, already checked to stay below.
    bool Queue(const std::string& path, int superSize) {
        std::filesystem::path full = std::filesystem::path(Application::persistentDataPath()) / path;
        // Only noted here: the file is written at the end of the next successful Draw, so true
        // means queued, not saved.
        captures.push_back({full.string(), superSize});
        return true;
    }

    // One read of the back buffer serves all queued captures. If it fails, each capture is logged
    // as failed, and the queue is emptied either way, so none is tried again on the next frame.
    void TakeCaptures(const Window& self) {
        if (captures.empty()) return;
        auto frame = self.ReadFrame();
        for (const Capture& c : captures) {
            if (!frame) {
                Log::Error("Window", "screenshot \"" + c.path + "\" failed: " + frame.error());
                continue;
            }
            // A copy, because the frame is still needed for the captures after this one.
            RgbImage image = *frame;
            // Enlarges by repeating pixels, not by drawing again at a higher resolution. With
            // factor 2 a 540 x 960 frame becomes 1080 x 1920, and its pixel (5, 3) is taken from
            // (2, 1) by whole-number division.
            if (c.superSize > 1) {
                RgbImage big;
                big.width = frame->width * c.superSize;
                big.height = frame->height * c.superSize;
                big.pixels.resize(static_cast<size_t>(big.width) * big.height * 3);
                for (int y = 0; y < big.height; ++y) {
                    for (int x = 0; x < big.width; ++x) {
                        std::copy_n(frame->At(x / c.superSize, y / c.superSize), 3,
                                    &big.pixels[(static_cast<size_t>(y) * big.width + x) * 3]);
                    }
                }
                image = std::move(big);
            }
            std::error_code ec;
            // The error code keeps this call from throwing; a folder that could not be made shows
            // up as a failed write below.
            std::filesystem::create_directories(std::filesystem::path(c.path).parent_path(), ec);
            if (auto r = PngFile::Write(c.path, image); !r) {
                Log::Error("Window", "screenshot failed: " + r.error());
            } else {
                Log::Info("Window", "screenshot written: " + c.path);
            }
        }
        captures.clear();
    }
};

Window::Window() : _impl(std::make_unique<Impl>()) {}

Window::~Window() {
    // The drawers' GL objects go with the context.
    Impl* d = _impl.get();
    // Deleting GL objects acts on the current context, so this window's context must be current
    // before the drawers are destroyed.
    if (d->context) SDL_GL_MakeCurrent(d->window, d->context);
    // The handles and flags are copied out because they live in Impl, which is destroyed before
    // they are used.
    auto window = d->window;
    auto context = d->context;
    bool ttf = d->ttfStarted, video = d->videoStarted;
    // Impl goes first, while the context still lives; after it come the context, the window, and
    // then the libraries in reverse order of their start.
    _impl.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ttf) TTF_Quit();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Any early return destroys self, whose destructor undoes the steps taken so far; a new step that
// needs cleaning up must therefore be recorded in Impl as soon as it succeeds.
Result<std::unique_ptr<Window>> Window::Open(World& world, const WindowOptions& options) {
    using R = Result<std::unique_ptr<Window>>;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, and the failure is given before SDL
    // is started.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return R::Fail("no display");
    std::unique_ptr<Window> self(new Window());
    Impl& d = *self->_impl;
    d.world = &world;
    // Asks SDL not to make mouse events out of touches, which HandleTouch handles itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return R::Fail(std::string("video did not start: ") + SDL_GetError());
    d.videoStarted = true;
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window) return R::Fail(std::string("no window: ") + SDL_GetError());
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) return R::Fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    // epoxy gives the version as ten times the major number plus the minor one, so 33 stands for
    // 3.3.
    if (epoxy_gl_version() < 33) return R::Fail("no OpenGL 3.3 core context");
    // Only libraries already mapped are found, so this has to follow the creation of the context,
    // which brings the driver in.
    KeepGlDriversLoaded();
    if (options.vsync) SDL_GL_SetSwapInterval(1);
    TakeGlError();
    // Text arrives as typed characters (layout and compose keys applied) for the toolkit's fields.
    SDL_StartTextInput();

    // Missing fonts are logged but do not stop the window from opening; the UI drawer is
    // initialised in either case.
    if (TTF_Init() == 0) {
        d.ttfStarted = true;
        d.fonts = Fonts::Open(Fonts::DefaultRegularPath(), Fonts::DefaultBoldPath());
    }
    if (!d.fonts || !d.fonts->ok()) {
        Log::Error("Window", "the fonts " + Fonts::DefaultRegularPath() + " and " + Fonts::DefaultBoldPath() +
                                 " did not open; text shows as boxes");
    } else {
        TextMetrics::SetCurrent(std::make_shared<FontTextMetrics>(d.fonts));
    }
    if (auto r = d.scene.Init(); !r) return R::Fail(r.error());
    if (auto r = d.ui.Init(d.fonts); !r) return R::Fail(r.error());
    d.looks = RenderLooks::Load(options.contentDir);
    d.UpdateFit();
    // Impl sits on the heap, so this pointer stays good when self is moved out to the caller.
    // ~Impl withdraws both backends before it goes stale.
    Impl* impl = &d;
    ScreenCapture::SetBackend([impl](const std::string& path, int superSize) { return impl->Queue(path, superSize); });
    Camera::SetRenderBackend([impl](const Camera& camera, RenderTexture& target) { return impl->RenderInto(camera, target); });
    // Catches GL errors from the drawers' setup that their own results did not report.
    if (std::string error = TakeGlError(); !error.empty()) return R::Fail(error);
    return R::Ok(std::move(self));
}

// Empties the whole queue on each call, even after a close event, and keeps returning false from
// then on because closed is never reset.
bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) _impl->Handle(e);
    return !_impl->closed;
}

bool Window::closed() const {
    return _impl->closed;
}

Result<Unit> Window::Draw() {
    Impl& d = *_impl;
    if (!d.failure.empty()) return Fail(d.failure);
    // Refitted every frame, so a resize is honoured even if its event has not been handled yet.
    d.UpdateFit();
    const ScreenFit& f = d.fit;
    // Two clears: the whole window to black, which leaves the bars, then the fitted picture to the
    // camera's sky colour. The scissor box is what confines the second, as glClear ignores the
    // viewport.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, f.windowWidth, f.windowHeight);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(f.x, f.y, f.width, f.height);
    glScissor(f.x, f.y, f.width, f.height);
    glEnable(GL_SCISSOR_TEST);
    Camera* camera = Camera::main();
    Color sky = camera ? camera->backgroundColor : Color(0, 0, 0, 1);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (camera) d.scene.Draw(*d.world, *camera, d.looks);
    // Reference units to window pixels: a picture 540 wide for a reference width of 1080 gives
    // 0.5. The UI is drawn even without a main camera.
    d.ui.Draw(*d.world, d.looks, static_cast<float>(f.width) / static_cast<float>(f.referenceWidth), camera);
    glDisable(GL_SCISSOR_TEST);
    if (std::string error = TakeGlError(); !error.empty()) {
        d.failure = error;
        Log::Error("Window", error);
        return Fail(error);
    }
    // Taken before Present, since the back buffer's contents are undefined after a swap.
    d.TakeCaptures(*this);
    return Ok();
}

void Window::Present() {
    SDL_GL_SwapWindow(_impl->window);
}

// Reads the back buffer at the size found by the last UpdateFit, bars included, so it belongs
// between Draw and Present.
Result<RgbImage> Window::ReadFrame() const {
    const ScreenFit& f = _impl->fit;
    RgbImage image;
    image.width = f.windowWidth;
    image.height = f.windowHeight;
    std::vector<uint8_t> raw(static_cast<size_t>(image.width) * image.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    if (std::string error = TakeGlError(); !error.empty()) return Result<RgbImage>::Fail(error);
    image.pixels.resize(raw.size());
    size_t row = static_cast<size_t>(image.width) * 3;
    // GL's rows run bottom up; the picture's top row comes first.
    for (int y = 0; y < image.height; ++y) {
        // Copies whole rows in reverse: in a picture 960 high, row 0 comes from GL's row 959.
        std::copy_n(&raw[static_cast<size_t>(image.height - 1 - y) * row], row, &image.pixels[static_cast<size_t>(y) * row]);
    }
    return Result<RgbImage>::Ok(std::move(image));
}

// Unlike a queued capture, the path is used as given, and the folder is not created here.
Result<Unit> Window::SaveFrame(const std::string& path) const {
    auto frame = ReadFrame();
    if (!frame) return Fail(frame.error());
    return PngFile::Write(path, *frame);
}

// The new size arrives through events, so the wait has to keep polling, and input that comes
// meanwhile is handled as usual. A size that is not granted ends the wait after 200 polls of 5 ms,
// about a second.
void Window::Resize(int width, int height) {
    SDL_SetWindowSize(_impl->window, width, height);
    for (int i = 0; i < 200; ++i) {
        PollEvents();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(_impl->window, &w, &h);
        if (w == width && h == height) break;
        SDL_Delay(5);
    }
    _impl->UpdateFit();
}

const ScreenFit& Window::fit() const {
    return _impl->fit;
}

std::string Window::description() const {
    // glGetString gives null when it fails, for instance without a current context, and a
    // std::string must not be built from null.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

// Only queues the event; it takes effect at the next PollEvents, by the same path as a real click.
// Coordinates lose their fraction: 12.9 becomes 12.
void Window::PushMouseButton(float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(_impl->window);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    SDL_PushEvent(&e);
}

// Reaches the game only between a button press and its release, as Handle ignores motion
// otherwise.
void Window::PushMouseMotion(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(_impl->window);
    e.motion.x = static_cast<int>(x);
    e.motion.y = static_cast<int>(y);
    SDL_PushEvent(&e);
}

void Window::PushText(const std::string& utf8) {
    // Zero-filling supplies the terminator, which std::string::copy does not write; text beyond 31
    // bytes is cut off.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(_impl->window);
    // The event holds at most 31 bytes; callers push short runs.
    utf8.copy(e.text.text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void Window::PushKey(const std::string& keyName, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(_impl->window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A name SDL does not know gives SDLK_UNKNOWN, which MapKey turns into None, so the event is
    // dropped without a message.
    e.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

}  // namespace Engine
