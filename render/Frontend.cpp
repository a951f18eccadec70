// Frontend: SDL window or offscreen surface, event translation, the real-time loop, screenshots.
#include "render/Frontend.h"

#include <SDL.h>
#include <png.h>

#include <chrono>

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "render/detail/Painter.h"
#include "render/detail/SceneDrawer.h"
#include "render/detail/TextRenderer.h"

namespace render {

using engine::Vec2;

namespace {
// Opens an SDL window or an in-memory surface, draws the engine's state into it and passes SDL
// events on to the EventSystem, Input or Application. Run repeats one order: new input frame,
// events, tick, draw. This pointer and the label measurer are shared by all frontends and set
// together, so labels are measured by the current frontend's TextRenderer; Close clears both
// before that object goes. RenderOffscreen takes over this shared state for one frame, then hands
// it back.
Frontend* g_current = nullptr;

// SDL stays initialised while any frontend or offscreen render needs it.
bool InitSdl(Uint32 flags) {
    // SDL_WasInit returns the subset of the asked flags that is already running, so only an exact
    // match means nothing is left to start.
    if (SDL_WasInit(flags) == flags) return true;
    if (SDL_InitSubSystem(flags) != 0) {
        engine::Debug::LogError("render: SDL_Init failed: {}", SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace

engine::Color FrameImage::At(int x, int yFromBottom) const {
    // Rows are stored from the top: in an image 100 high, yFromBottom 0 is row 99. Testing y after
    // the flip covers both ends, as 100 gives row -1 and so a clear colour.
    int y = height - 1 - yFromBottom;
    if (x < 0 || y < 0 || x >= width || y >= height) return engine::Color::clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

struct Frontend::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<detail::Painter> painter;
    std::unique_ptr<detail::TextRenderer> text;
    bool textInput = false;

    // The measurer holds a plain pointer to this Impl's TextRenderer, so it must be replaced or
    // cleared before text is reset.
    void InstallMeasurer() {
        detail::TextRenderer* t = text.get();
        engine::Text::SetMeasurer(
            [t](const engine::Text& label, float maxWidth) { return t->Measure(label, maxWidth); });
    }
    // Uses the renderer's output size in pixels, which can exceed the window size in points on a
    // high-DPI display, and gives Painter and Screen the same value. A zero size is ignored, so
    // the last usable one stays.
    void SyncSize() {
        int w = 0, h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w > 0 && h > 0) {
            painter->SetSize(w, h);
            engine::Screen::SetSize(w, h);
        }
    }
    // Window coordinates (top-left origin, points) to screen pixels (lower-left origin).
    Vec2 ToScreen(int x, int y) const {
        // For a window of 800x450 points with 1600x900 pixels of output both scales are 2, and the
        // point (100, 50) becomes (200, 800). The std::max calls keep a zero window size out of
        // the division.
        int ww = 1, wh = 1;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(painter->width()) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(painter->height()) / static_cast<float>(std::max(wh, 1));
        return {static_cast<float>(x) * sx,
                static_cast<float>(painter->height()) - static_cast<float>(y) * sy};
    }
    // Text events are wanted only while the selected object holds a focused InputField. SDL is
    // called just when that changes, with textInput remembering the last request.
    void UpdateTextInput() {
        engine::EventSystem* es = engine::EventSystem::current.get();
        engine::GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
        engine::InputField* f = sel ? sel->GetComponent<engine::InputField>() : nullptr;
        bool want = f && f->isFocused();
        if (want != textInput) {
            want ? SDL_StartTextInput() : SDL_StopTextInput();
            textInput = want;
        }
    }
};

Frontend::Frontend() : impl_(std::make_unique<Impl>()) {}

Frontend::~Frontend() {
    Close();
}

Frontend* Frontend::Current() {
    return g_current;
}

void Frontend::MakeCurrent() {
    // Without a renderer there is no TextRenderer to measure with, so a closed frontend leaves the
    // current one in place.
    if (!impl_->renderer) return;
    g_current = this;
    impl_->InstallMeasurer();
}

bool Frontend::OpenWindow(int width, int height, const std::string& title) {
    // Closing first lets the same frontend be opened again; it also means that a failed open
    // leaves it closed rather than in its earlier state.
    Close();
    if (!InitSdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return false;
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        engine::Debug::LogError("render: cannot open a window: {}", SDL_GetError());
        return false;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software rendering when no vsynced renderer can be made; Run then does the
    // pacing with its own delay.
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) {
        engine::Debug::LogError("render: cannot create a renderer: {}", SDL_GetError());
        Close();
        return false;
    }
    impl_->painter = std::make_unique<detail::Painter>(impl_->renderer, width, height);
    impl_->text = std::make_unique<detail::TextRenderer>();
    // Painter was built with the requested size in points; this puts the real pixel size in its
    // place before anything is drawn.
    impl_->SyncSize();
    impl_->InstallMeasurer();
    // SDL2 can switch text input on by itself when video starts, so it is turned off to match the
    // false that textInput holds in a new Impl.
    SDL_StopTextInput();
    g_current = this;
    return true;
}

bool Frontend::OpenOffscreen(int width, int height) {
    Close();
    if (width <= 0 || height <= 0) {
        engine::Debug::LogError("render: bad offscreen size {}x{}", width, height);
        return false;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform, the layout of
    // FrameImage, so ReadPixels can copy rows unconverted.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    impl_->renderer = impl_->surface ? SDL_CreateSoftwareRenderer(impl_->surface) : nullptr;
    if (!impl_->renderer) {
        engine::Debug::LogError("render: cannot create an offscreen surface: {}", SDL_GetError());
        Close();
        return false;
    }
    impl_->painter = std::make_unique<detail::Painter>(impl_->renderer, width, height);
    impl_->text = std::make_unique<detail::TextRenderer>();
    engine::Screen::SetSize(width, height);
    impl_->InstallMeasurer();
    g_current = this;
    return true;
}

void Frontend::Close() {
    if (!impl_) return;
    // Only the current frontend may clear the shared state; closing another one must not take the
    // measurer from the one in use. This has to come before text.reset(), as the measurer points
    // at that object.
    if (g_current == this) {
        g_current = nullptr;
        engine::Text::SetMeasurer(nullptr);
    }
    // The helpers go before the renderer, and the renderer before the surface or window it draws
    // to. The pointers are nulled at the end, so a second Close, such as the destructor's, finds
    // nothing to free.
    impl_->text.reset();
    impl_->painter.reset();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->renderer = nullptr;
    impl_->surface = nullptr;
    impl_->window = nullptr;
}

bool Frontend::isOpen() const {
    return impl_->renderer != nullptr;
}
bool Frontend::isWindow() const {
    return impl_->window != nullptr;
}
int Frontend::width() const {
    return impl_->painter ? impl_->painter->width() : 0;
}
int Frontend::height() const {
    return impl_->painter ? impl_->painter->height() : 0;
}

namespace {
// Only editing and navigation keys are mapped. Typed characters arrive through SDL_TEXTINPUT, so a
// letter key gives None here and is not delivered as a key as well.
engine::KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::KeyCode::Return;
        case SDLK_ESCAPE:
            return engine::KeyCode::Escape;
        case SDLK_BACKSPACE:
            return engine::KeyCode::Backspace;
        case SDLK_DELETE:
            return engine::KeyCode::Delete;
        case SDLK_LEFT:
            return engine::KeyCode::Left;
        case SDLK_RIGHT:
            return engine::KeyCode::Right;
        case SDLK_HOME:
            return engine::KeyCode::Home;
        case SDLK_END:
            return engine::KeyCode::End;
        case SDLK_TAB:
            return engine::KeyCode::Tab;
        default:
            return engine::KeyCode::None;
    }
}
}  // namespace

// Touch arrives as mouse events too (SDL's touch-to-mouse emulation), so finger events are not
// handled separately and a tap is never delivered twice.
void Frontend::PumpEvents() {
    if (!impl_->window) return;
    SDL_Event ev;
    // Motion is coalesced: only the last position before another event (or the frame's end) is
    // delivered, since every delivery hit-tests the whole UI.
    bool motionPending = false;
    Vec2 motion;
    auto flushMotion = [&] {
        if (!motionPending) return;
        motionPending = false;
        engine::EventSystem* es = engine::EventSystem::current.get();
        es ? es->InjectPointerMove(motion) : engine::Input::SetPointerPosition(motion);
    };
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_MOUSEMOTION) {
            motion = impl_->ToScreen(ev.motion.x, ev.motion.y);
            motionPending = true;
            continue;
        }
        // The pending move goes out before the event that followed it, keeping their order: moves
        // A and B, a press, then move C are delivered as B, press, C.
        flushMotion();
        engine::EventSystem* es = engine::EventSystem::current.get();
        switch (ev.type) {
            case SDL_QUIT:
                engine::Application::Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                Vec2 p = impl_->ToScreen(ev.button.x, ev.button.y);
                bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                // SDL's left, middle and right buttons become 0, 2 and 1; extra side buttons also
                // count as 2.
                int button = ev.button.button == SDL_BUTTON_LEFT    ? 0
                             : ev.button.button == SDL_BUTTON_RIGHT ? 1
                                                                    : 2;
                // Only the left button acts through the EventSystem. Other buttons, or any button
                // when there is no EventSystem, are just recorded in Input together with their
                // position.
                if (button == 0 && es) {
                    down ? es->InjectPointerDown(p) : es->InjectPointerUp(p);
                } else {
                    engine::Input::SetPointerPosition(p);
                    engine::Input::SetPointerButton(button, down);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                Vec2 steps{static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
                // With "natural" scrolling SDL reports the steps reversed and marks them as
                // flipped; negating them gives one sign convention.
                if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = steps * -1.0f;
                es ? es->InjectScroll(engine::Input::mousePosition(), steps)
                   : engine::Input::AddScroll(steps);
                break;
            }
            case SDL_TEXTINPUT:
                es ? es->InjectText(ev.text.text) : engine::Input::AddText(ev.text.text);
                break;
            case SDL_KEYDOWN: {
                engine::KeyCode k = MapKey(ev.key.keysym.sym);
                if (k != engine::KeyCode::None) es ? es->InjectKey(k) : engine::Input::AddKey(k);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine::Application::NotifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine::Application::NotifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine::Application::NotifyPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        engine::Application::NotifyPause(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Done at once because ToScreen scales by the painter's size, so later
                        // events in this same pass are already converted with the new one.
                        impl_->SyncSize();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine::Application::NotifyPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine::Application::NotifyPause(false);
                break;
            default:
                break;
        }
    }
    // A move that ended the queue had no later event to flush it. Text input is updated after
    // this, since any of the events may have moved the focus.
    flushMotion();
    impl_->UpdateTextInput();
}

void Frontend::PostSystemEvent(SystemEvent kind, int x, int y) {
    if (!impl_->window) return;
    // The event joins SDL's own queue, so PumpEvents coalesces and converts it like a real one.
    // Mouse presses made here are those of the left button.
    SDL_Event ev{};
    switch (kind) {
        case SystemEvent::Quit:
            ev.type = SDL_QUIT;
            break;
        case SystemEvent::MouseMove:
            ev.type = SDL_MOUSEMOTION;
            ev.motion.x = x;
            ev.motion.y = y;
            ev.motion.windowID = SDL_GetWindowID(impl_->window);
            break;
        case SystemEvent::MouseDown:
        case SystemEvent::MouseUp:
            ev.type = kind == SystemEvent::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
            ev.button.windowID = SDL_GetWindowID(impl_->window);
            break;
    }
    SDL_PushEvent(&ev);
}

void Frontend::RenderFrame() {
    if (!impl_->renderer) return;
    // Both branches set the Screen size before drawing, because another frontend may have left its
    // own size there.
    if (impl_->window)
        impl_->SyncSize();
    else
        engine::Screen::SetSize(impl_->painter->width(), impl_->painter->height());
    detail::DrawFrame(*impl_->painter, *impl_->text);
    // SDL may hold draw commands back until this call; offscreen, ReadPixels copies straight from
    // the surface, so they must have reached it.
    SDL_RenderPresent(impl_->renderer);
}

void Frontend::SetRasterise(bool on) {
    if (impl_->painter) impl_->painter->SetRasterise(on);
}

FrameImage Frontend::ReadPixels() const {
    FrameImage img;
    if (!impl_->renderer) return img;
    img.width = impl_->painter->width();
    img.height = impl_->painter->height();
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    if (impl_->surface) {
        const auto* src = static_cast<const uint8_t*>(impl_->surface->pixels);
        for (int y = 0; y < img.height; ++y) {
            // Copied row by row because the surface's pitch may be larger than width * 4, while
            // rgba has no padding between rows.
            std::copy_n(
                src + static_cast<size_t>(y) * impl_->surface->pitch, static_cast<size_t>(img.width) * 4,
                img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * img.width * 4));
        }
    } else if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                                    img.width * 4) != 0) {
        engine::Debug::LogError("render: cannot read the frame: {}", SDL_GetError());
        // Drops the sized but unfilled buffer, so callers can tell failure by an empty rgba.
        img = {};
    }
    return img;
}

void Frontend::Run(engine::Engine& eng, int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A negative maxFrames means no limit; 0 runs no frame at all.
    for (int frame = 0; !eng.quitRequested() && (maxFrames < 0 || frame < maxFrames); ++frame) {
        engine::Input::BeginFrame();
        PumpEvents();
        // A quit found while pumping events ends the loop before another tick and draw.
        if (eng.quitRequested()) break;
        auto now = Clock::now();
        // Measured from the same point in the previous round, so it includes that round's drawing
        // and delay; the first delta is close to zero.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        eng.Tick(dt);
        RenderFrame();
        // Offscreen runs are not paced and go as fast as the work allows.
        if (!isWindow()) continue;
        // Without vsync, keep to about 60 frames a second.
        double spent = std::chrono::duration<double>(Clock::now() - now).count();
        // If tick and draw took 10 ms, about 6.67 ms remain and the cast makes that a 6 ms delay.
        // When vsync has already used up the time, nothing is added.
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
}

FrameImage RenderOffscreen(int width, int height) {
    int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    Frontend* previous = g_current;
    FrameImage img;
    {
        // The braces end this frontend's life before the restore below: its destructor clears
        // g_current and the measurer, and MakeCurrent then sets them again for the previous one.
        Frontend off;
        if (off.OpenOffscreen(width, height)) {
            off.RenderFrame();
            img = off.ReadPixels();
        }
    }
    if (previous && previous->isOpen()) previous->MakeCurrent();
    engine::Screen::SetSize(oldW, oldH);
    return img;
}

bool WritePng(const std::string& path, const FrameImage& image) {
    // The byte count must match exactly, since libpng is given only a pointer and reads width *
    // height * 4 bytes from it.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        engine::Debug::LogError("render: no image to write to '{}'", path);
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The zero row stride tells libpng that the rows are tightly packed, top row first, as
    // FrameImage stores them.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        engine::Debug::LogError("render: cannot write '{}': {}", path, png.message);
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::string& path, int width, int height) {
    FrameImage img = RenderOffscreen(width, height);
    if (img.rgba.empty()) return false;
    return WritePng(path, img);
}

}  // namespace render
